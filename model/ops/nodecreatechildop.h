#pragma once

#include "model/ops/nodeop.h"

#include <QUuid>

namespace Orbel::Document {

// Creates a child of the operation's node; undo deletes it again.
class NodeCreateChildOp : public NodeOp
{
public:
    static constexpr int TypeId = 5;

    NodeCreateChildOp(Node* node, int childType, const QUuid& childId);
    // A blank operation without text.
    NodeCreateChildOp();
    ~NodeCreateChildOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    int childType() const { return m_childType; }
    QUuid childId() const { return m_childId; }

private:
    int m_childType = 0;
    QUuid m_childId;
};

} // namespace Orbel::Document
