/*
 * Holds the tip operation's out-of-line virtual destructor.
 */
#include "model/ops/drawablenodetipop.h"

namespace Orbel::Document {

DrawableNodeTipOp::~DrawableNodeTipOp() = default;

} // namespace Orbel::Document
