/*
 * Defines the destructor out of line; CanvasNodeValueOp supplies the behaviour.
 */
#include "model/ops/canvasnodesnaptogridop.h"

namespace Orbel::Document {

CanvasNodeSnapToGridOp::~CanvasNodeSnapToGridOp() = default;

} // namespace Orbel::Document
