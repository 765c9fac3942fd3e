/*
 * Fills the operation registry with the basic node operations, each entry pairing a name and a
 * type id with a function that makes a blank operation. Code that reads stored operations, such as
 * NodeDeleteChildOp::readDom(), asks the registry for an operation by tag name and then lets it
 * read its own element.
 */
#include "model/ops/nodeoperations.h"

#include "model/ops/nodeblocksignalsop.h"
#include "model/ops/nodeconnecttoop.h"
#include "model/ops/nodecreatechildop.h"
#include "model/ops/nodedeletechildop.h"
#include "model/ops/nodedisconnectfromop.h"
#include "model/ops/nodeidop.h"
#include "model/ops/nodenameop.h"
#include "model/ops/nodenopop.h"
#include "model/ops/nodeorphanchildop.h"
#include "model/ops/nodesetallcoordsop.h"
#include "model/ops/nodestateop.h"
#include "model/ops/opregistry.h"

namespace Orbel::Document {

namespace {

// Gives the creators one common signature, so their addresses fit the same registry parameter. T
// needs a public default constructor.
template <typename T>
std::unique_ptr<DocumentOp> make()
{
    return std::make_unique<T>();
}

} // namespace

// Must run before stored operations are read, since a name that yields no operation is skipped by
// NodeDeleteChildOp::readDom().
void registerNodeOperations()
{
    registerOpCreator(QStringLiteral("NodeBlockSignalsOp"), NodeBlockSignalsOp::TypeId, &make<NodeBlockSignalsOp>);
    registerOpCreator(QStringLiteral("NodeConnectToOp"), NodeConnectToOp::TypeId, &make<NodeConnectToOp>);
    registerOpCreator(QStringLiteral("NodeCreateChildOp"), NodeCreateChildOp::TypeId, &make<NodeCreateChildOp>);
    registerOpCreator(QStringLiteral("NodeDeleteChildOp"), NodeDeleteChildOp::TypeId, &make<NodeDeleteChildOp>);
    registerOpCreator(QStringLiteral("NodeDisconnectFromOp"), NodeDisconnectFromOp::TypeId, &make<NodeDisconnectFromOp>);
    // The name repeats the string that elementName() returns, so change both together; the id
    // comes from the class constant and follows it.
    registerOpCreator(QStringLiteral("NodeIdOp"), NodeIdOp::TypeId, &make<NodeIdOp>);
    registerOpCreator(QStringLiteral("NodeNameOp"), NodeNameOp::TypeId, &make<NodeNameOp>);
    registerOpCreator(QStringLiteral("NodeNopOp"), NodeNopOp::TypeId, &make<NodeNopOp>);
    registerOpCreator(QStringLiteral("NodeOrphanChildOp"), NodeOrphanChildOp::TypeId, &make<NodeOrphanChildOp>);
    registerOpCreator(QStringLiteral("NodeSetAllCoordsOp"), NodeSetAllCoordsOp::TypeId, &make<NodeSetAllCoordsOp>);
    registerOpCreator(QStringLiteral("NodeStateOp"), NodeStateOp::TypeId, &make<NodeStateOp>);
}

} // namespace Orbel::Document
