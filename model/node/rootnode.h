#pragma once

#include "model/node/node.h"

namespace Orbel::Document {

// The top node of every document tree, owned by the document object.
class RootNode : public Node
{
    Q_OBJECT

public:
    explicit RootNode(const QUuid& id = QUuid());
    ~RootNode() override;

    int type() const override;
    // The root neither acts on the folder nor passes it on.
    void makePathsRelative(const QString& folder) override;
    std::unique_ptr<Node> clone() const override;
    void acceptPre(NodeActor* actor) override;
    void acceptPost(NodeActor* actor) override;
};

// Node::deleteChild's routine for root nodes: one operation in which the
// parent pushes the deletion. Nothing without a parent.
void deleteRootNode(Node* node);

} // namespace Orbel::Document
