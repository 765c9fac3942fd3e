/*
 * Defines the link operation's destructor; the linking itself is inherited.
 */
#include "model/ops/drawablenodelinkop.h"

namespace Orbel::Document {

DrawableNodeLinkOp::~DrawableNodeLinkOp() = default;

} // namespace Orbel::Document
