/*
 * Swaps the idea positions and the canvas rect of one layer between the operation and its node, so
 * the same step serves redo and undo. What the operation holds is therefore the state to apply
 * next, and redo and undo have to alternate. The XML form carries that held state as text, and
 * reading replaces it.
 */
#include "model/ops/nodesetallcoordsop.h"

#include "core/uiutil/listtext.h"
#include "core/uiutil/valuetext.h"
#include "model/node/node.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

NodeSetAllCoordsOp::NodeSetAllCoordsOp(Node* node, int layer, const QMap<QUuid, QPointF>& positions,
                                       const QRectF& rect)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "set all coordinates"))
    , m_layer(layer)
    , m_positions(positions)
    , m_rect(rect)
{
}

NodeSetAllCoordsOp::NodeSetAllCoordsOp() = default;

NodeSetAllCoordsOp::~NodeSetAllCoordsOp() = default;

bool NodeSetAllCoordsOp::mergeWith(const QUndoCommand* other)
{
    if (NodeOp::mergeWith(other))
        return true;
    // The later operation has already been applied when QUndoStack offers it here. With positions
    // P0 on the node, this one setting P1 and the later one P2 on the same layer, this holds P0
    // and the later holds P1; undoing this puts P0 back and keeps P2 for redo.
    const auto* later = dynamic_cast<const NodeSetAllCoordsOp*>(other);
    return later && later->documentId() == documentId() && later->nodeId() == nodeId();
}

int NodeSetAllCoordsOp::typeId() const
{
    return TypeId;
}

QString NodeSetAllCoordsOp::elementName() const
{
    return QStringLiteral("NodeSetAllCoordsOp");
}

QString NodeSetAllCoordsOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "set all coordinates");
}

void NodeSetAllCoordsOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeSetAllCoordsOp(this);
}

int NodeSetAllCoordsOp::kindFlags() const
{
    return PatchChange;
}

bool NodeSetAllCoordsOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("coords")))
        return false;
    m_positions = UIUtil::stringToUuidPointMap(element.attribute(QStringLiteral("coords")));
    // The positions are already replaced here, so a missing rect fails the read with new positions
    // beside the old rect.
    if (!element.hasAttribute(QStringLiteral("rect")))
        return false;
    m_rect = UIUtil::stringToRectF(element.attribute(QStringLiteral("rect")));
    return true;
}

void NodeSetAllCoordsOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("coords"), UIUtil::uuidPointMapToString(m_positions));
    writer->writeAttribute(QStringLiteral("rect"), UIUtil::rectFToString(m_rect));
}

void NodeSetAllCoordsOp::undoOnNode(Node* node)
{
    redoOnNode(node);
}

void NodeSetAllCoordsOp::redoOnNode(Node* node)
{
    // Both values are read before the setter runs, since it overwrites them on the node.
    const QMap<QUuid, QPointF> positions = node->ideaPositions(m_layer);
    const QRectF rect = node->canvasRect(m_layer);
    node->setAllCoords(m_layer, m_positions, m_rect);
    m_positions = positions;
    m_rect = rect;
}

} // namespace Orbel::Document
