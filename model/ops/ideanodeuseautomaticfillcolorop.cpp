/*
 * Contains the defaulted destructor of the automatic fill colour operation.
 */
#include "model/ops/ideanodeuseautomaticfillcolorop.h"

namespace Orbel::Document {

IdeaNodeUseAutomaticFillColorOp::~IdeaNodeUseAutomaticFillColorOp() = default;

} // namespace Orbel::Document
