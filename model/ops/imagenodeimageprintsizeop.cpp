/*
 * Defines the print size operation's destructor outside the class body.
 */
#include "model/ops/imagenodeimageprintsizeop.h"

namespace Orbel::Document {

ImageNodeImagePrintSizeOp::~ImageNodeImagePrintSizeOp() = default;

} // namespace Orbel::Document
