/*
 * Gives the shape visitor its out-of-line destructor, kept virtual for derived visitors.
 */
#include "shapes/shapeactor.h"

namespace Orbel::ShapeLib {

ShapeActor::~ShapeActor() = default;

} // namespace Orbel::ShapeLib
