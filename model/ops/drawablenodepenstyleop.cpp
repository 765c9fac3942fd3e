/*
 * Defines the pen-style operation's virtual destructor, once and out of line.
 */
#include "model/ops/drawablenodepenstyleop.h"

namespace Orbel::Document {

DrawableNodePenStyleOp::~DrawableNodePenStyleOp() = default;

} // namespace Orbel::Document
