#pragma once

#include "model/ops/nodeop.h"

#include <QList>
#include <QUuid>

namespace Orbel::Document {

// Deletes a child of the operation's node. Each redo records, from the
// child as it is then, the operations that re-create it with its whole
// subtree; undo runs them. The operation owns that list.
class NodeDeleteChildOp : public NodeOp
{
public:
    static constexpr int TypeId = 6;

    NodeDeleteChildOp(Node* node, const QUuid& childId);
    // A blank operation without text.
    NodeDeleteChildOp();
    ~NodeDeleteChildOp() override;

    NodeDeleteChildOp(const NodeDeleteChildOp&) = delete;
    NodeDeleteChildOp& operator=(const NodeDeleteChildOp&) = delete;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    // Reads "childid" and the recorded operations, one per child element;
    // a missing "childid" fails the read, but the operations are read.
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void writeContent(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    QUuid childId() const { return m_childId; }
    // The recorded operations, still owned by this operation.
    QList<NodeOp*> operations() const { return m_operations; }

private:
    void clearOperations();
    bool rebuildsOnlyTheChild() const;

    QUuid m_childId;
    QList<NodeOp*> m_operations;
};

} // namespace Orbel::Document
