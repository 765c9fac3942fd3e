#pragma once

#include "model/ops/typednodeop.h"

#include <QUuid>

class QDomElement;
class QXmlStreamWriter;

namespace Orbel::Document {

class IdeaNode;
class Node;

// Changes which shape node under "resources" holds an idea's shape, and
// re-attaches the shape at every application. The id is written with
// braces and read in either form.
class IdeaNodeShapeNodeIdOp : public TypedNodeOp<IdeaNodeShapeNodeIdOp>
{
public:
    static constexpr int TypeId = 211;
    static constexpr int KindFlags = MinorChange;
    static constexpr char ElementName[] = "IdeaNodeShapeNodeIdOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change image");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeShapeNodeIdOp;

    IdeaNodeShapeNodeIdOp(IdeaNode* idea, const QUuid& shapeNodeId);
    // A blank operation, with its menu text and the null id.
    IdeaNodeShapeNodeIdOp();
    ~IdeaNodeShapeNodeIdOp() override;

    void writeAttributes(QXmlStreamWriter* writer) const override;
    // The same swap both ways.
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    QUuid value() const { return m_shapeNodeId; }

protected:
    bool readAttributes(const QDomElement& element) override;

private:
    QUuid m_shapeNodeId;
};

} // namespace Orbel::Document
