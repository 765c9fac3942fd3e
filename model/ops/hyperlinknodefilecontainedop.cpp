/*
 * Defaults the destructor outside the class, leaving the value handling to the NodeValueOp base.
 */
#include "model/ops/hyperlinknodefilecontainedop.h"

namespace Orbel::Document {

HyperlinkNodeFileContainedOp::~HyperlinkNodeFileContainedOp() = default;

} // namespace Orbel::Document
