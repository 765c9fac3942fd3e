/*
 * Defines the destructor only; the kind's key conversions are bound in the header.
 */
#include "model/ops/ideanodeconvertop.h"

namespace Orbel::Document {

IdeaNodeConvertOp::~IdeaNodeConvertOp() = default;

} // namespace Orbel::Document
