/*
 * Defines the collapsed-flag operation's virtual destructor out of line, once.
 */
#include "model/ops/drawablenodecollapsedop.h"

namespace Orbel::Document {

DrawableNodeCollapsedOp::~DrawableNodeCollapsedOp() = default;

} // namespace Orbel::Document
