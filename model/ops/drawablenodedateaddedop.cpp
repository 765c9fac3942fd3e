/*
 * Keeps the added-date operation's virtual destructor in one translation unit.
 */
#include "model/ops/drawablenodedateaddedop.h"

namespace Orbel::Document {

DrawableNodeDateAddedOp::~DrawableNodeDateAddedOp() = default;

} // namespace Orbel::Document
