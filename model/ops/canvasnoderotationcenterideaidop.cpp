/*
 * Defines the destructor out of line; CanvasNodeValueOp supplies the behaviour.
 */
#include "model/ops/canvasnoderotationcenterideaidop.h"

namespace Orbel::Document {

CanvasNodeRotationCenterIdeaIdOp::~CanvasNodeRotationCenterIdeaIdOp() = default;

} // namespace Orbel::Document
