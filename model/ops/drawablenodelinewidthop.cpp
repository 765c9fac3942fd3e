/*
 * Supplies the line-width operation's virtual destructor as a separate definition.
 */
#include "model/ops/drawablenodelinewidthop.h"

namespace Orbel::Document {

DrawableNodeLineWidthOp::~DrawableNodeLineWidthOp() = default;

} // namespace Orbel::Document
