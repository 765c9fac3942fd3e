/*
 * Provides the single definition of the visited-date operation's virtual destructor.
 */
#include "model/ops/drawablenodedatevisitedop.h"

namespace Orbel::Document {

DrawableNodeDateVisitedOp::~DrawableNodeDateVisitedOp() = default;

} // namespace Orbel::Document
