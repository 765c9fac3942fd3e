/*
 * Defines the title fill colour algorithm operation's destructor out of line, giving its vtable
 * one home.
 */
#include "model/ops/linknodetitlefillcoloralgorithmop.h"

namespace Orbel::Document {

LinkNodeTitleFillColorAlgorithmOp::~LinkNodeTitleFillColorAlgorithmOp() = default;

} // namespace Orbel::Document
