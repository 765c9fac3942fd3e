/*
 * Holds the link operation's defaulted destructor, needed at link time wherever the class is used.
 */
#include "model/ops/hyperlinknodeurlop.h"

namespace Orbel::Document {

HyperlinkNodeURLOp::~HyperlinkNodeURLOp() = default;

} // namespace Orbel::Document
