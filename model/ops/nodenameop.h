#pragma once

#include "model/ops/nodeop.h"

#include <QString>

namespace Orbel::Document {

// Changes a node's title. Applying it swaps the stored title with the node's.
class NodeNameOp : public NodeOp
{
public:
    static constexpr int TypeId = 2;

    NodeNameOp(Node* node, const QString& title);
    // A blank operation, with its menu text.
    NodeNameOp();
    ~NodeNameOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

private:
    QString m_title;
};

} // namespace Orbel::Document
