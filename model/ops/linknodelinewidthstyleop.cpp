/*
 * Defines the line width style operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/linknodelinewidthstyleop.h"

namespace Orbel::Document {

LinkNodeLineWidthStyleOp::~LinkNodeLineWidthStyleOp() = default;

} // namespace Orbel::Document
