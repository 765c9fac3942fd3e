/*
 * Keeps the text-colour operation's destructor definition in one unit.
 */
#include "model/ops/drawablenodetextcolorop.h"

namespace Orbel::Document {

DrawableNodeTextColorOp::~DrawableNodeTextColorOp() = default;

} // namespace Orbel::Document
