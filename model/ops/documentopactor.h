#pragma once

namespace Orbel::Document {

class NodeBlockSignalsOp;
class NodeConnectToOp;
class NodeCreateChildOp;
class NodeDeleteChildOp;
class NodeDisconnectFromOp;
class NodeIdOp;
class NodeNameOp;
class NodeNopOp;
class NodeOrphanChildOp;
class NodeSetAllCoordsOp;
class NodeStateOp;

// A visitor over operation classes: DocumentOp::accept calls the handler of
// the operation's own class. Each handler does nothing unless overridden.
class DocumentOpActor
{
public:
    virtual ~DocumentOpActor();

    virtual void handleNodeNopOp(NodeNopOp* op);
    virtual void handleNodeIdOp(NodeIdOp* op);
    virtual void handleNodeNameOp(NodeNameOp* op);
    virtual void handleNodeStateOp(NodeStateOp* op);
    virtual void handleNodeBlockSignalsOp(NodeBlockSignalsOp* op);
    virtual void handleNodeCreateChildOp(NodeCreateChildOp* op);
    virtual void handleNodeDeleteChildOp(NodeDeleteChildOp* op);
    virtual void handleNodeOrphanChildOp(NodeOrphanChildOp* op);
    virtual void handleNodeSetAllCoordsOp(NodeSetAllCoordsOp* op);
    virtual void handleNodeConnectToOp(NodeConnectToOp* op);
    virtual void handleNodeDisconnectFromOp(NodeDisconnectFromOp* op);
};

} // namespace Orbel::Document
