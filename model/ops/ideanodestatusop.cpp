/*
 * Holds the status operation's destructor, defaulted outside the class body.
 */
#include "model/ops/ideanodestatusop.h"

namespace Orbel::Document {

IdeaNodeStatusOp::~IdeaNodeStatusOp() = default;

} // namespace Orbel::Document
