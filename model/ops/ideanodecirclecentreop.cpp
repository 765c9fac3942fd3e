/*
 * Provides the defaulted destructor; the centre is read and stored through the template arguments.
 */
#include "model/ops/ideanodecirclecentreop.h"

namespace Orbel::Document {

IdeaNodeCircleCentreOp::~IdeaNodeCircleCentreOp() = default;

} // namespace Orbel::Document
