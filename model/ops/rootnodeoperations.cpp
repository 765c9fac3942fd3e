/*
 * Hands the registry an element name, a type id and a creator of blank objects for each variable
 * operation.
 */
#include "model/ops/rootnodeoperations.h"

#include "model/ops/opregistry.h"
#include "model/ops/rootnodeaddvariableop.h"
#include "model/ops/rootnoderemovevariableop.h"
#include "model/ops/rootnodesetvariableop.h"

#include <memory>

namespace Orbel::Document {

namespace {

template <typename Op>
void registerOp()
{
    // elementName() is not static, so a blank temporary is made just to ask it.
    registerOpCreator(Op().elementName(), Op::TypeId, []() -> std::unique_ptr<DocumentOp> { return std::make_unique<Op>(); });
}

} // namespace

void registerRootNodeOperations()
{
    registerOp<RootNodeAddVariableOp>();
    registerOp<RootNodeRemoveVariableOp>();
    registerOp<RootNodeSetVariableOp>();
}

} // namespace Orbel::Document
