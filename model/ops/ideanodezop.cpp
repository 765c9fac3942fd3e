/*
 * Defines the z value operation's destructor, which the class only declares.
 */
#include "model/ops/ideanodezop.h"

namespace Orbel::Document {

IdeaNodeZOp::~IdeaNodeZOp() = default;

} // namespace Orbel::Document
