/*
 * Gives the unlink operation its defaulted destructor, which the header only declares.
 */
#include "model/ops/drawablenodeunlinkop.h"

namespace Orbel::Document {

DrawableNodeUnlinkOp::~DrawableNodeUnlinkOp() = default;

} // namespace Orbel::Document
