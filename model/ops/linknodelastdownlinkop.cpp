/*
 * Defines the last down link operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/linknodelastdownlinkop.h"

namespace Orbel::Document {

LinkNodeLastDownLinkOp::~LinkNodeLastDownLinkOp() = default;

} // namespace Orbel::Document
