/*
 * Defines the destructor that the exam points operation declares without a body.
 */
#include "model/ops/ideanodeexampointsop.h"

namespace Orbel::Document {

IdeaNodeExamPointsOp::~IdeaNodeExamPointsOp() = default;

} // namespace Orbel::Document
