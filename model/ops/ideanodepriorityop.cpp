/*
 * Defines the destructor; priority values pass through the getter and store routine bound in the
 * header.
 */
#include "model/ops/ideanodepriorityop.h"

namespace Orbel::Document {

IdeaNodePriorityOp::~IdeaNodePriorityOp() = default;

} // namespace Orbel::Document
