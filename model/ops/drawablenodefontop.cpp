/*
 * Gives the font operation's virtual destructor its one definition.
 */
#include "model/ops/drawablenodefontop.h"

namespace Orbel::Document {

DrawableNodeFontOp::~DrawableNodeFontOp() = default;

} // namespace Orbel::Document
