/*
 * Holds the out-of-line destructor of the table set operation.
 */
#include "model/ops/tablenodetablesetop.h"

namespace Orbel::Document {

TableNodeTableSetOp::~TableNodeTableSetOp() = default;

} // namespace Orbel::Document
