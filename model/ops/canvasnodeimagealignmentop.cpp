/*
 * Defines the destructor out of line; CanvasNodeValueOp supplies the behaviour.
 */
#include "model/ops/canvasnodeimagealignmentop.h"

namespace Orbel::Document {

CanvasNodeImageAlignmentOp::~CanvasNodeImageAlignmentOp() = default;

} // namespace Orbel::Document
