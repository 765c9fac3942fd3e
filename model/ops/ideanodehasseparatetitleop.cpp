/*
 * Supplies the defaulted destructor, the one definition the header leaves open.
 */
#include "model/ops/ideanodehasseparatetitleop.h"

namespace Orbel::Document {

IdeaNodeHasSeparateTitleOp::~IdeaNodeHasSeparateTitleOp() = default;

} // namespace Orbel::Document
