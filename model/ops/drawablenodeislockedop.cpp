/*
 * Defines the lock-flag operation's virtual destructor in one place.
 */
#include "model/ops/drawablenodeislockedop.h"

namespace Orbel::Document {

DrawableNodeIsLockedOp::~DrawableNodeIsLockedOp() = default;

} // namespace Orbel::Document
