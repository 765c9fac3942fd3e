/*
 * Defines the destructor out of line; the header binds everything that concerns the value.
 */
#include "model/ops/ideanodefittitletoshapeop.h"

namespace Orbel::Document {

IdeaNodeFitTitleToShapeOp::~IdeaNodeFitTitleToShapeOp() = default;

} // namespace Orbel::Document
