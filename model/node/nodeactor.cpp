/*
 * Passes each default operation on to that of a more general class, before and after a node's
 * children alike, until preNode() or postNode() ends the chain by doing nothing.
 */
#include "model/node/nodeactor.h"

#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/drawablenode.h"
#include "model/node/rootnode.h"
#include "model/node/shapenode.h"

namespace Orbel::Document {

NodeActor::~NodeActor() = default;

void NodeActor::preBlob(BlobNode* node)
{
    preNode(node);
}

void NodeActor::preShape(ShapeNode* node)
{
    preNode(node);
}

void NodeActor::preCanvas(CanvasNode* node)
{
    preLayered(node);
}

void NodeActor::preDrawable(DrawableNode* node)
{
    preLayered(node);
}

// The call is virtual, so an override further along still gets the node: an idea goes through
// preDrawable(), preLayered() and preNode(), and stops at the first override that doesn't call its
// base.
void NodeActor::preIdea(IdeaNode* node)
{
    preDrawable(node);
}

void NodeActor::preLink(LinkNode* node)
{
    preDrawable(node);
}

void NodeActor::preLayered(Node* node)
{
    preNode(node);
}

// A root skips preLayered(), so an override there doesn't see it.
void NodeActor::preRoot(RootNode* node)
{
    preNode(node);
}

void NodeActor::preNode(Node*)
{
}

void NodeActor::postBlob(BlobNode* node)
{
    postNode(node);
}

void NodeActor::postShape(ShapeNode* node)
{
    postNode(node);
}

void NodeActor::postCanvas(CanvasNode* node)
{
    postLayered(node);
}

void NodeActor::postDrawable(DrawableNode* node)
{
    postLayered(node);
}

void NodeActor::postIdea(IdeaNode* node)
{
    postDrawable(node);
}

void NodeActor::postLink(LinkNode* node)
{
    postDrawable(node);
}

void NodeActor::postLayered(Node* node)
{
    postNode(node);
}

void NodeActor::postRoot(RootNode* node)
{
    postNode(node);
}

// Ends every post chain that no override cut short.
void NodeActor::postNode(Node*)
{
}

} // namespace Orbel::Document
