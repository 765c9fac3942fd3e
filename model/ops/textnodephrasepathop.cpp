/*
 * Holds the out-of-line destructor of the phrase path operation.
 */
#include "model/ops/textnodephrasepathop.h"

namespace Orbel::Document {

TextNodePhrasePathOp::~TextNodePhrasePathOp() = default;

} // namespace Orbel::Document
