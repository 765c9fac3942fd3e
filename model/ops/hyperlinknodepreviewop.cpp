/*
 * Defines the preview operation's one member that the header declares without a body.
 */
#include "model/ops/hyperlinknodepreviewop.h"

namespace Orbel::Document {

HyperlinkNodePreviewOp::~HyperlinkNodePreviewOp() = default;

} // namespace Orbel::Document
