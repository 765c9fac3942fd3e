/*
 * Gives the word count operation the destructor body its header leaves out.
 */
#include "model/ops/ideanoderequiredwordcountop.h"

namespace Orbel::Document {

IdeaNodeRequiredWordCountOp::~IdeaNodeRequiredWordCountOp() = default;

} // namespace Orbel::Document
