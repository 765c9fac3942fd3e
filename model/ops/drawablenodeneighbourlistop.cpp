/*
 * Defines the neighbour-list operation's destructor; the value change is inherited.
 */
#include "model/ops/drawablenodeneighbourlistop.h"

namespace Orbel::Document {

DrawableNodeNeighbourListOp::~DrawableNodeNeighbourListOp() = default;

} // namespace Orbel::Document
