#pragma once

#include "model/idea/ideanode.h"
#include "model/ops/drawablenodeop.h"
#include "model/ops/typednodeop.h"

#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

#include <utility>

namespace Orbel::Document {

// The one body of the content operations of ideas that also stamp the
// idea's modified date: applying it, in redo and undo alike, hands the held
// value to the idea's store routine and keeps the value the getter gave
// before. The value is written as "val" after "datemodified". A node that
// is not an idea is left alone, its date included.
//
// A concrete operation names its value type, getter, store routine and
// text conversions, and declares its identity (see TypedNodeOp).
template <typename Derived, typename Value, auto Getter, auto Setter, auto ToText, auto FromText>
class IdeaContentValueOp : public TypedNodeOp<Derived, DrawableNodeOp>
{
public:
    IdeaContentValueOp(IdeaNode* idea, const Value& value)
        : TypedNodeOp<Derived, DrawableNodeOp>(idea, TypedNodeOp<Derived, DrawableNodeOp>::menuText())
        , m_value(value)
    {
    }

    // A blank operation, with its menu text.
    IdeaContentValueOp() { this->setText(TypedNodeOp<Derived, DrawableNodeOp>::menuText()); }

    void writeAttributes(QXmlStreamWriter* writer) const override
    {
        DrawableNodeOp::writeAttributes(writer);
        writer->writeAttribute(QStringLiteral("val"), ToText(m_value));
    }

    void redoOnNode(Node* node) override
    {
        if (ideaNodeCast(node))
            DrawableNodeOp::redoOnNode(node);
    }

    void undoOnNode(Node* node) override
    {
        if (ideaNodeCast(node))
            DrawableNodeOp::undoOnNode(node);
    }

    void redoValue(DrawableNode* node) override { undoValue(node); }

    void undoValue(DrawableNode* node) override
    {
        IdeaNode* idea = ideaNodeCast(node);
        if (!idea)
            return;
        Value kept = (idea->*Getter)();
        (idea->*Setter)(m_value);
        m_value = std::move(kept);
    }

    Value value() const { return m_value; }

protected:
    bool readAttributes(const QDomElement& element) override
    {
        return readAttribute(element, QStringLiteral("val"), FromText, &m_value);
    }

    Value m_value{};
};

} // namespace Orbel::Document
