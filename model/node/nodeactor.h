#pragma once

namespace Orbel::Document {

class Node;
class RootNode;

// The visitor over node classes: one operation before a node's children and
// one after, per class. Each default passes the node on to the operation of
// the more general class, so an actor overrides only what it needs. The
// actor does not walk the tree; the caller chooses the order.
class NodeActor
{
public:
    virtual ~NodeActor();

    virtual void preRoot(RootNode* node);
    virtual void preNode(Node* node);
    virtual void postRoot(RootNode* node);
    virtual void postNode(Node* node);
};

} // namespace Orbel::Document
