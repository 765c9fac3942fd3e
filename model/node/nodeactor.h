#pragma once

namespace Orbel::Document {

class BlobNode;
class CanvasNode;
class DrawableNode;
class IdeaNode;
class LinkNode;
class Node;
class RootNode;
class ShapeNode;

// The visitor over node classes: one operation before a node's children and
// one after, per class. Each default passes the node on to the operation of
// the more general class, so an actor overrides only what it needs. The
// actor does not walk the tree; the caller chooses the order.
class NodeActor
{
public:
    virtual ~NodeActor();

    virtual void preBlob(BlobNode* node);
    virtual void preShape(ShapeNode* node);
    virtual void preCanvas(CanvasNode* node);
    virtual void preDrawable(DrawableNode* node);
    virtual void preIdea(IdeaNode* node);
    virtual void preLink(LinkNode* node);
    // Layered nodes, and by default the canvas and drawable nodes that live
    // in one: hence a plain node.
    virtual void preLayered(Node* node);
    virtual void preRoot(RootNode* node);
    virtual void preNode(Node* node);
    virtual void postBlob(BlobNode* node);
    virtual void postShape(ShapeNode* node);
    virtual void postCanvas(CanvasNode* node);
    virtual void postDrawable(DrawableNode* node);
    virtual void postIdea(IdeaNode* node);
    virtual void postLink(LinkNode* node);
    virtual void postLayered(Node* node);
    virtual void postRoot(RootNode* node);
    virtual void postNode(Node* node);
};

} // namespace Orbel::Document
