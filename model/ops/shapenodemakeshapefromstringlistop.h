#pragma once

#include "model/ops/nodeop.h"

#include <QString>
#include <QStringList>

namespace Orbel::Document {

// Gives a shape node a new shape made from a shape's string-list form (class
// name, then attributes), which also carries shapes the factory does not
// register. Applying it swaps the stored list with the node shape's list.
class ShapeNodeMakeShapeFromStringListOp : public NodeOp
{
public:
    static constexpr int TypeId = 306;

    ShapeNodeMakeShapeFromStringListOp(Node* node, const QStringList& list);
    // A blank operation, with its menu text.
    ShapeNodeMakeShapeFromStringListOp();
    ~ShapeNodeMakeShapeFromStringListOp() override;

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
    QStringList m_list;
};

} // namespace Orbel::Document
