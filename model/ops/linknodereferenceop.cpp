/*
 * Defines the reference operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/linknodereferenceop.h"

namespace Orbel::Document {

LinkNodeReferenceOp::~LinkNodeReferenceOp() = default;

} // namespace Orbel::Document
