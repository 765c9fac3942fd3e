/*
 * Defines the still picture operation's destructor, declared in its class.
 */
#include "model/ops/imagenodeimageop.h"

namespace Orbel::Document {

ImageNodeImageOp::~ImageNodeImageOp() = default;

} // namespace Orbel::Document
