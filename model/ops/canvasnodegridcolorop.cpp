/*
 * Defines the destructor out of line; CanvasNodeValueOp supplies the behaviour.
 */
#include "model/ops/canvasnodegridcolorop.h"

namespace Orbel::Document {

CanvasNodeGridColorOp::~CanvasNodeGridColorOp() = default;

} // namespace Orbel::Document
