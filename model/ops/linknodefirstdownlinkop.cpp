/*
 * Defines the first down link operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/linknodefirstdownlinkop.h"

namespace Orbel::Document {

LinkNodeFirstDownLinkOp::~LinkNodeFirstDownLinkOp() = default;

} // namespace Orbel::Document
