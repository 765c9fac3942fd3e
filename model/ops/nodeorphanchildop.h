#pragma once

#include "model/ops/nodeop.h"

#include <QPointer>
#include <QUuid>

namespace Orbel::Document {

// Takes a child out of the operation's node without deleting it. Undo
// gives the child back its parent pointer only. Only stored histories
// carry it; the program never makes one. The operation owns the child
// while it is out of every child list.
class NodeOrphanChildOp : public NodeOp
{
public:
    static constexpr int TypeId = 7;

    NodeOrphanChildOp(Node* node, const QUuid& childId);
    // A blank operation without text.
    NodeOrphanChildOp();
    ~NodeOrphanChildOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    QUuid childId() const { return m_childId; }

private:
    QUuid m_childId;
    QPointer<Node> m_orphan;
};

} // namespace Orbel::Document
