/*
 * Supplies the blob operation's destructor body, so users of the class must link it.
 */
#include "model/ops/hyperlinknodeblobop.h"

namespace Orbel::Document {

HyperlinkNodeBlobOp::~HyperlinkNodeBlobOp() = default;

} // namespace Orbel::Document
