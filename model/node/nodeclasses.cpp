#include "model/node/nodeclasses.h"

#include "model/node/node.h"
#include "model/node/rootnode.h"

namespace Orbel::Document {

namespace {

template <typename T>
std::unique_ptr<Node> make(const QUuid& id)
{
    return std::make_unique<T>(id);
}

} // namespace

void registerNodeClasses()
{
    Node::registerNodeClass(Node::PlainNodeType, &make<Node>);
    Node::registerNodeClass(Node::RootNodeType, &make<RootNode>);
    Node::registerDeleteRoutine(Node::RootNodeType, &deleteRootNode);
}

} // namespace Orbel::Document
