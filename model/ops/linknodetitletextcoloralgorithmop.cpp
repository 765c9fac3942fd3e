/*
 * Defines the title text colour algorithm operation's destructor out of line, giving its vtable
 * one home.
 */
#include "model/ops/linknodetitletextcoloralgorithmop.h"

namespace Orbel::Document {

LinkNodeTitleTextColorAlgorithmOp::~LinkNodeTitleTextColorAlgorithmOp() = default;

} // namespace Orbel::Document
