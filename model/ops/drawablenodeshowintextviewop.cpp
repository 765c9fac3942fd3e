/*
 * Defines the text-view operation's destructor outside its header.
 */
#include "model/ops/drawablenodeshowintextviewop.h"

namespace Orbel::Document {

DrawableNodeShowInTextViewOp::~DrawableNodeShowInTextViewOp() = default;

} // namespace Orbel::Document
