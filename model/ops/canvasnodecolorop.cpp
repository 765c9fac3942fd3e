/*
 * Defines the destructor out of line; CanvasNodeValueOp supplies the behaviour.
 */
#include "model/ops/canvasnodecolorop.h"

namespace Orbel::Document {

CanvasNodeColorOp::~CanvasNodeColorOp() = default;

} // namespace Orbel::Document
