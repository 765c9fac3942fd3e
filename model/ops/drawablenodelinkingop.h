#pragma once

#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/typednodeop.h"

#include <QDomElement>
#include <QString>
#include <QUuid>
#include <QXmlStreamWriter>

namespace Orbel::Document {

// The one body of the two operations that join and separate two drawable
// nodes on a layer: with LinksOnRedo the redo makes them neighbours and the
// undo separates them, without it the other way round. The other node is
// looked up by id in the whole tree of the operation's node at every
// application; nothing happens when it is not found. Written as "linkedid"
// (without braces) and "layer", both required when read.
template <typename Derived, bool LinksOnRedo>
class DrawableNodeLinkingOp : public TypedNodeOp<Derived>
{
public:
    DrawableNodeLinkingOp(DrawableNode* node, const QUuid& linkedId, int layer)
        : TypedNodeOp<Derived>(node, TypedNodeOp<Derived>::menuText())
        , m_linkedId(linkedId)
        , m_layer(layer)
    {
    }

    DrawableNodeLinkingOp() { this->setText(TypedNodeOp<Derived>::menuText()); }

    void writeAttributes(QXmlStreamWriter* writer) const override
    {
        NodeOp::writeAttributes(writer);
        writer->writeAttribute(QStringLiteral("linkedid"), UIUtil::toString(m_linkedId));
        writer->writeAttribute(QStringLiteral("layer"), QString::number(m_layer));
    }

    void redoOnNode(Node* node) override { apply(node, LinksOnRedo); }
    void undoOnNode(Node* node) override { apply(node, !LinksOnRedo); }

    QUuid linkedId() const { return m_linkedId; }
    int layer() const { return m_layer; }

protected:
    bool readAttributes(const QDomElement& element) override
    {
        const bool hasId = readAttribute(element, QStringLiteral("linkedid"), &UIUtil::stringToUuid, &m_linkedId);
        return readAttribute(element, QStringLiteral("layer"), &UIUtil::stringToInt, &m_layer) && hasId;
    }

private:
    void apply(Node* node, bool link)
    {
        DrawableNode* drawable = drawableNodeCast(node);
        if (!drawable)
            return;
        Node* top = node;
        while (Node* parent = top->parentNode()) {
            if (parent == top || parent->state() == Node::Zombie)
                break;
            top = parent;
        }
        DrawableNode* other = drawableNodeCast(top->findDescendantById(m_linkedId));
        if (link)
            drawable->addNeighbour_p(m_layer, other);
        else
            drawable->removeNeighbour_p(m_layer, other);
    }

    QUuid m_linkedId;
    int m_layer = -1;
};

} // namespace Orbel::Document
