/*
 * Defines the line style operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/linknodelinestyleop.h"

namespace Orbel::Document {

LinkNodeLineStyleOp::~LinkNodeLineStyleOp() = default;

} // namespace Orbel::Document
