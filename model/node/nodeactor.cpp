#include "model/node/nodeactor.h"

#include "model/node/rootnode.h"

namespace Orbel::Document {

NodeActor::~NodeActor() = default;

void NodeActor::preRoot(RootNode* node)
{
    preNode(node);
}

void NodeActor::preNode(Node*)
{
}

void NodeActor::postRoot(RootNode* node)
{
    postNode(node);
}

void NodeActor::postNode(Node*)
{
}

} // namespace Orbel::Document
