/*
 * Defines the from idea operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/linknodefromideaop.h"

namespace Orbel::Document {

LinkNodeFromIdeaOp::~LinkNodeFromIdeaOp() = default;

} // namespace Orbel::Document
