/*
 * Completes the visibility operation with its destructor; its value handling comes from
 * NodeValueOp.
 */
#include "model/ops/drawablenodevisibleop.h"

namespace Orbel::Document {

DrawableNodeVisibleOp::~DrawableNodeVisibleOp() = default;

} // namespace Orbel::Document
