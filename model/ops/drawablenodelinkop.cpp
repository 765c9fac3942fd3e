#include "model/ops/drawablenodelinkop.h"

#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

namespace {

// The drawable node of that id in the whole tree of the node.
DrawableNode* findInTree(Node* node, const QUuid& id)
{
    Node* top = node;
    while (Node* parent = top->parentNode()) {
        if (parent == top || parent->state() == Node::Zombie)
            break;
        top = parent;
    }
    return drawableNodeCast(top->findDescendantById(id));
}

} // namespace

DrawableNodeLinkOp::DrawableNodeLinkOp(DrawableNode* node, const QUuid& linkedId, int layer)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "link node"))
    , m_linkedId(linkedId)
    , m_layer(layer)
{
}

DrawableNodeLinkOp::DrawableNodeLinkOp()
{
    setText(defaultText());
}

DrawableNodeLinkOp::~DrawableNodeLinkOp() = default;

int DrawableNodeLinkOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeLinkOp::elementName() const
{
    return QStringLiteral("DrawableNodeLinkOp");
}

QString DrawableNodeLinkOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "link node");
}

void DrawableNodeLinkOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeLinkOp(this);
}

int DrawableNodeLinkOp::kindFlags() const
{
    return MajorChange;
}

bool DrawableNodeLinkOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    bool complete = true;
    if (element.hasAttribute(QStringLiteral("linkedid")))
        m_linkedId = UIUtil::stringToUuid(element.attribute(QStringLiteral("linkedid")));
    else
        complete = false;
    if (element.hasAttribute(QStringLiteral("layer")))
        m_layer = element.attribute(QStringLiteral("layer")).toInt();
    else
        complete = false;
    return complete;
}

void DrawableNodeLinkOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("linkedid"), UIUtil::toString(m_linkedId));
    writer->writeAttribute(QStringLiteral("layer"), QString::number(m_layer));
}

void DrawableNodeLinkOp::undoOnNode(Node* node)
{
    if (DrawableNode* drawable = drawableNodeCast(node))
        drawable->removeNeighbour_p(m_layer, findInTree(node, m_linkedId));
}

void DrawableNodeLinkOp::redoOnNode(Node* node)
{
    if (DrawableNode* drawable = drawableNodeCast(node))
        drawable->addNeighbour_p(m_layer, findInTree(node, m_linkedId));
}

} // namespace Orbel::Document
