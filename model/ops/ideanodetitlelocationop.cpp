/*
 * Defines the title location operation's destructor outside its class.
 */
#include "model/ops/ideanodetitlelocationop.h"

namespace Orbel::Document {

IdeaNodeTitleLocationOp::~IdeaNodeTitleLocationOp() = default;

} // namespace Orbel::Document
