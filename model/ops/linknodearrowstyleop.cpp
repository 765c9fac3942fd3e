/*
 * Defines the arrow style operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/linknodearrowstyleop.h"

namespace Orbel::Document {

LinkNodeArrowStyleOp::~LinkNodeArrowStyleOp() = default;

} // namespace Orbel::Document
