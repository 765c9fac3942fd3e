/*
 * Defines the frame width operation's destructor outside the class body.
 */
#include "model/ops/imagenodeimageframewidthop.h"

namespace Orbel::Document {

ImageNodeImageFrameWidthOp::~ImageNodeImageFrameWidthOp() = default;

} // namespace Orbel::Document
