/*
 * Defines the out-of-line destructor of the operation on the table-of-contents flag.
 */
#include "model/ops/ideanodeshowintocop.h"

namespace Orbel::Document {

IdeaNodeShowInTOCOp::~IdeaNodeShowInTOCOp() = default;

} // namespace Orbel::Document
