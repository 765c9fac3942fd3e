/*
 * Swaps the shape node id held by the operation with the idea's, so one routine serves undo and
 * redo, and writes or reads the held id as "val".
 */
#include "model/ops/ideanodeshapenodeidop.h"

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"

#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

namespace Orbel::Document {

IdeaNodeShapeNodeIdOp::IdeaNodeShapeNodeIdOp(IdeaNode* idea, const QUuid& shapeNodeId)
    : TypedNodeOp(idea, menuText())
    , m_shapeNodeId(shapeNodeId)
{
}

IdeaNodeShapeNodeIdOp::IdeaNodeShapeNodeIdOp()
{
    // The id stays null until readAttributes fills it.
    setText(menuText());
}

IdeaNodeShapeNodeIdOp::~IdeaNodeShapeNodeIdOp() = default;

void IdeaNodeShapeNodeIdOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::uuidToString(m_shapeNodeId));
}

bool IdeaNodeShapeNodeIdOp::readAttributes(const QDomElement& element)
{
    return readAttribute(element, QStringLiteral("val"), &UIUtil::stringToUuid, &m_shapeNodeId);
}

void IdeaNodeShapeNodeIdOp::undoOnNode(Node* node)
{
    // For a node that is not an idea, nothing changes and the held id is kept.
    if (IdeaNode* idea = ideaNodeCast(node)) {
        // Read before the store overwrites it. With A on the idea and B held, redo leaves B on the
        // idea and A held; undo reverses that.
        const QUuid previous = idea->shapeNodeId();
        idea->setShapeNodeId_p(m_shapeNodeId, true);
        m_shapeNodeId = previous;
    }
}

void IdeaNodeShapeNodeIdOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
