/*
 * Defines the fill-style operation's destructor outside the class body.
 */
#include "model/ops/drawablenodefillstyleop.h"

namespace Orbel::Document {

DrawableNodeFillStyleOp::~DrawableNodeFillStyleOp() = default;

} // namespace Orbel::Document
