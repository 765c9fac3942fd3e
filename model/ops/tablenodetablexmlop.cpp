/*
 * Holds the out-of-line destructor of the whole-table operation.
 */
#include "model/ops/tablenodetablexmlop.h"

namespace Orbel::Document {

TableNodeTableXMLOp::~TableNodeTableXMLOp() = default;

} // namespace Orbel::Document
