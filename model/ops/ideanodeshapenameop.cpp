/*
 * Defines the shape name operation's destructor; the name itself is handled by NodeValueOp.
 */
#include "model/ops/ideanodeshapenameop.h"

namespace Orbel::Document {

IdeaNodeShapeNameOp::~IdeaNodeShapeNameOp() = default;

} // namespace Orbel::Document
