#include "model/node/rootnode.h"

#include "model/node/nodeactor.h"

#include <QCoreApplication>

namespace Orbel::Document {

RootNode::RootNode(const QUuid& id)
    : Node(id)
{
}

RootNode::~RootNode() = default;

int RootNode::type() const
{
    return RootNodeType;
}

void RootNode::makePathsRelative(const QString&)
{
}

std::unique_ptr<Node> RootNode::clone() const
{
    auto copy = std::make_unique<RootNode>();
    copyNodeState(copy.get(), this);
    return copy;
}

void RootNode::acceptPre(NodeActor* actor)
{
    if (actor)
        actor->preRoot(this);
}

void RootNode::acceptPost(NodeActor* actor)
{
    if (actor)
        actor->postRoot(this);
}

void deleteRootNode(Node* node)
{
    Node* parent = node ? node->parentNode() : nullptr;
    if (!parent)
        return;
    const OrbelUtil::OperationHandle operation = parent->startOperation(
        QCoreApplication::translate("Orbel::Document::RootNode", "delete root node"));
    parent->pushDeleteChildOp(node);
}

} // namespace Orbel::Document
