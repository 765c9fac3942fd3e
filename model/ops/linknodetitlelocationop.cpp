/*
 * Defines the title location operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/linknodetitlelocationop.h"

namespace Orbel::Document {

LinkNodeTitleLocationOp::~LinkNodeTitleLocationOp() = default;

} // namespace Orbel::Document
