/*
 * Defines the orientation operation's destructor, which the class declaration leaves without a
 * body.
 */
#include "model/ops/ideanodeorientationop.h"

namespace Orbel::Document {

IdeaNodeOrientationOp::~IdeaNodeOrientationOp() = default;

} // namespace Orbel::Document
