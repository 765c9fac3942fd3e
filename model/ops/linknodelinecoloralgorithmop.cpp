/*
 * Defines the line colour algorithm operation's destructor out of line, giving its vtable one
 * home.
 */
#include "model/ops/linknodelinecoloralgorithmop.h"

namespace Orbel::Document {

LinkNodeLineColorAlgorithmOp::~LinkNodeLineColorAlgorithmOp() = default;

} // namespace Orbel::Document
