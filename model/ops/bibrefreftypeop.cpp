/*
 * Defines the destructor out of line; the behaviour comes from IdeaContentValueOp.
 */
#include "model/ops/bibrefreftypeop.h"

namespace Orbel::Document {

BibRefRefTypeOp::~BibRefRefTypeOp() = default;

} // namespace Orbel::Document
