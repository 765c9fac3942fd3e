/*
 * Defines the line-colour operation's virtual destructor apart from its header.
 */
#include "model/ops/drawablenodelinecolorop.h"

namespace Orbel::Document {

DrawableNodeLineColorOp::~DrawableNodeLineColorOp() = default;

} // namespace Orbel::Document
