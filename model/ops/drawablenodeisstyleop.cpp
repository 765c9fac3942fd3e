/*
 * Contains the style-flag operation's destructor, declared in the class header.
 */
#include "model/ops/drawablenodeisstyleop.h"

namespace Orbel::Document {

DrawableNodeIsStyleOp::~DrawableNodeIsStyleOp() = default;

} // namespace Orbel::Document
