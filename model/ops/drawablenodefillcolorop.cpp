/*
 * Places the fill-colour operation's virtual destructor in its own unit.
 */
#include "model/ops/drawablenodefillcolorop.h"

namespace Orbel::Document {

DrawableNodeFillColorOp::~DrawableNodeFillColorOp() = default;

} // namespace Orbel::Document
