/*
 * Defines the caption operation's destructor; the behaviour comes from its base.
 */
#include "model/ops/imagenodeimagecaptionop.h"

namespace Orbel::Document {

ImageNodeImageCaptionOp::~ImageNodeImageCaptionOp() = default;

} // namespace Orbel::Document
