/*
 * Contains the defaulted destructor of the automatic line colour operation.
 */
#include "model/ops/ideanodeuseautomaticlinecolorop.h"

namespace Orbel::Document {

IdeaNodeUseAutomaticLineColorOp::~IdeaNodeUseAutomaticLineColorOp() = default;

} // namespace Orbel::Document
