/*
 * Holds the modified-date operation's one out-of-line member, its destructor.
 */
#include "model/ops/drawablenodedatemodifiedop.h"

namespace Orbel::Document {

DrawableNodeDateModifiedOp::~DrawableNodeDateModifiedOp() = default;

} // namespace Orbel::Document
