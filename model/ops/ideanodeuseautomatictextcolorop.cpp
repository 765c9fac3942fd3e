/*
 * Contains the defaulted destructor of the automatic text colour operation.
 */
#include "model/ops/ideanodeuseautomatictextcolorop.h"

namespace Orbel::Document {

IdeaNodeUseAutomaticTextColorOp::~IdeaNodeUseAutomaticTextColorOp() = default;

} // namespace Orbel::Document
