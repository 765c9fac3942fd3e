/*
 * Defines the destructor out of line; CanvasNodeValueOp supplies the behaviour.
 */
#include "model/ops/canvasnodegridlinedistanceop.h"

namespace Orbel::Document {

CanvasNodeGridLineDistanceOp::~CanvasNodeGridLineDistanceOp() = default;

} // namespace Orbel::Document
