/*
 * Defines the destructor out of line; CanvasNodeValueOp supplies the behaviour.
 */
#include "model/ops/canvasnodegridvisibilityop.h"

namespace Orbel::Document {

CanvasNodeGridVisibilityOp::~CanvasNodeGridVisibilityOp() = default;

} // namespace Orbel::Document
