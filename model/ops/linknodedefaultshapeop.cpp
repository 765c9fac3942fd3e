/*
 * Defines the default shape operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/linknodedefaultshapeop.h"

namespace Orbel::Document {

LinkNodeDefaultShapeOp::~LinkNodeDefaultShapeOp() = default;

} // namespace Orbel::Document
