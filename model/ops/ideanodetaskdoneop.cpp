/*
 * Supplies the out-of-line destructor for the operation on the task flag.
 */
#include "model/ops/ideanodetaskdoneop.h"

namespace Orbel::Document {

IdeaNodeTaskDoneOp::~IdeaNodeTaskDoneOp() = default;

} // namespace Orbel::Document
