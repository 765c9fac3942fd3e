#include "model/ops/documentopactor.h"

namespace Orbel::Document {

DocumentOpActor::~DocumentOpActor() = default;

void DocumentOpActor::handleNodeNopOp(NodeNopOp*)
{
}

void DocumentOpActor::handleNodeIdOp(NodeIdOp*)
{
}

void DocumentOpActor::handleNodeNameOp(NodeNameOp*)
{
}

void DocumentOpActor::handleNodeStateOp(NodeStateOp*)
{
}

void DocumentOpActor::handleNodeBlockSignalsOp(NodeBlockSignalsOp*)
{
}

void DocumentOpActor::handleNodeCreateChildOp(NodeCreateChildOp*)
{
}

void DocumentOpActor::handleNodeDeleteChildOp(NodeDeleteChildOp*)
{
}

void DocumentOpActor::handleNodeOrphanChildOp(NodeOrphanChildOp*)
{
}

void DocumentOpActor::handleNodeSetAllCoordsOp(NodeSetAllCoordsOp*)
{
}

void DocumentOpActor::handleNodeConnectToOp(NodeConnectToOp*)
{
}

void DocumentOpActor::handleNodeDisconnectFromOp(NodeDisconnectFromOp*)
{
}

} // namespace Orbel::Document
