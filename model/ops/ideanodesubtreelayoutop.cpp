/*
 * Defines the subtree layout operation's destructor, the only code needed here.
 */
#include "model/ops/ideanodesubtreelayoutop.h"

namespace Orbel::Document {

IdeaNodeSubtreeLayoutOp::~IdeaNodeSubtreeLayoutOp() = default;

} // namespace Orbel::Document
