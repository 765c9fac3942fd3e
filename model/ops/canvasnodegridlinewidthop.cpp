/*
 * Defines the destructor out of line; CanvasNodeValueOp supplies the behaviour.
 */
#include "model/ops/canvasnodegridlinewidthop.h"

namespace Orbel::Document {

CanvasNodeGridLineWidthOp::~CanvasNodeGridLineWidthOp() = default;

} // namespace Orbel::Document
