/*
 * Defines the level operation's destructor; reading and storing the level are bound in the header.
 */
#include "model/ops/ideanodelevelop.h"

namespace Orbel::Document {

IdeaNodeLevelOp::~IdeaNodeLevelOp() = default;

} // namespace Orbel::Document
