/*
 * Defines the direction operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/linknodedirectionop.h"

namespace Orbel::Document {

LinkNodeDirectionOp::~LinkNodeDirectionOp() = default;

} // namespace Orbel::Document
