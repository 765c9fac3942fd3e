/*
 * Defines the animation operation's destructor, which its class only declares.
 */
#include "model/ops/imagenodemovieop.h"

namespace Orbel::Document {

ImageNodeMovieOp::~ImageNodeMovieOp() = default;

} // namespace Orbel::Document
