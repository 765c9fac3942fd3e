/*
 * Gives the title visibility operation its one out-of-line member, the destructor.
 */
#include "model/ops/ideanodeshowtitleintextviewop.h"

namespace Orbel::Document {

IdeaNodeShowTitleInTextViewOp::~IdeaNodeShowTitleInTextViewOp() = default;

} // namespace Orbel::Document
