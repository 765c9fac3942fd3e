/*
 * Defines the image set operation's destructor outside its class body.
 */
#include "model/ops/imagenodeimagesetop.h"

namespace Orbel::Document {

ImageNodeImageSetOp::~ImageNodeImageSetOp() = default;

} // namespace Orbel::Document
