#pragma once

#include "model/ops/nodeop.h"

#include <QString>

namespace Orbel::Document {

// Gives a shape node a new shape of a registered shape name. Applying it
// swaps the stored name with the name of the node's shape.
class ShapeNodeMakeShapeFromTypeNameOp : public NodeOp
{
public:
    static constexpr int TypeId = 305;

    ShapeNodeMakeShapeFromTypeNameOp(Node* node, const QString& name);
    // A blank operation, with its menu text.
    ShapeNodeMakeShapeFromTypeNameOp();
    ~ShapeNodeMakeShapeFromTypeNameOp() override;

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
    QString m_name;
};

} // namespace Orbel::Document
