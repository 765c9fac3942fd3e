#pragma once

#include "core/uiutil/valuetext.h"
#include "model/ops/typednodeop.h"

#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

#include <type_traits>
#include <utility>

namespace Orbel::Document {

// The one body of every operation that holds a single stored value of a
// node: applying it, in redo and undo alike, reads the node's current value,
// hands the held value to the node's raw setter and keeps what it read. It
// writes the value as the attribute "val" (per-layer values also "layer")
// and reads both back; reading fails when one is missing, but what is there
// is still taken over.
//
// A concrete operation names its node class, value type, getter, raw setter
// and the value's text conversions, and declares its identity (see
// TypedNodeOp):
//
//   class DrawableNodeFillColorOp
//       : public NodeValueOp<DrawableNodeFillColorOp, DrawableNode, QColor, &DrawableNode::fillColor,
//                            &DrawableNode::setFillColor_p, &UIUtil::colorToString, &UIUtil::stringToColor>
//   {
//   public:
//       static constexpr int TypeId = 67;
//       static constexpr int KindFlags = PatchChange;
//       static constexpr char ElementName[] = "DrawableNodeFillColorOp";
//       static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change fill color");
//       static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeFillColorOp;
//
//       using NodeValueOp::NodeValueOp;
//       ~DrawableNodeFillColorOp() override;
//   };
//
// A getter that takes the layer (value(layer) const, setter(layer, value))
// makes a per-layer operation, built from (node, layer, value). A class
// whose XML uses other attribute names declares them:
//
//   static constexpr char ValueAttribute[] = "name";
//   static constexpr char LayerAttribute[] = "layerno";
//
// A class may add to it (a merge rule, a special getter) like any other
// operation. Blank operations (registry factories) hold a default value and
// layer -1, which no node stores; the text conversions must take the
// value's text to the value whatever it holds.
template <typename Derived, typename NodeClass, typename Value, auto Getter, auto Setter, auto ToText, auto FromText>
class NodeValueOp : public TypedNodeOp<Derived>
{
public:
    static constexpr bool PerLayer = std::is_invocable_v<decltype(Getter), const NodeClass*, int>;

    NodeValueOp(NodeClass* node, const Value& value)
        requires(!PerLayer)
        : TypedNodeOp<Derived>(node, TypedNodeOp<Derived>::menuText())
        , m_value(value)
    {
    }

    NodeValueOp(NodeClass* node, int layer, const Value& value)
        requires PerLayer
        : TypedNodeOp<Derived>(node, TypedNodeOp<Derived>::menuText())
        , m_value(value)
        , m_layer(layer)
    {
    }

    NodeValueOp() { this->setText(TypedNodeOp<Derived>::menuText()); }

    void writeAttributes(QXmlStreamWriter* writer) const override
    {
        NodeOp::writeAttributes(writer);
        writer->writeAttribute(valueAttribute(), ToText(m_value));
        if constexpr (PerLayer)
            writer->writeAttribute(layerAttribute(), QString::number(m_layer));
    }

    void undoOnNode(Node* node) override
    {
        NodeClass* target = qobject_cast<NodeClass*>(node);
        if (!target)
            return;
        if constexpr (PerLayer) {
            Value kept = (target->*Getter)(m_layer);
            (target->*Setter)(m_layer, m_value);
            m_value = std::move(kept);
        } else {
            Value kept = (target->*Getter)();
            (target->*Setter)(m_value);
            m_value = std::move(kept);
        }
    }

    void redoOnNode(Node* node) override { undoOnNode(node); }

    Value value() const { return m_value; }
    int layer() const
        requires PerLayer
    {
        return m_layer;
    }

protected:
    bool readAttributes(const QDomElement& element) override
    {
        const bool hasValue = readAttribute(element, valueAttribute(), FromText, &m_value);
        if constexpr (PerLayer)
            return readAttribute(element, layerAttribute(), &UIUtil::stringToInt, &m_layer) && hasValue;
        return hasValue;
    }

    static QString valueAttribute()
    {
        if constexpr (requires { Derived::ValueAttribute; })
            return QString::fromLatin1(Derived::ValueAttribute);
        else
            return QStringLiteral("val");
    }

    static QString layerAttribute()
    {
        if constexpr (requires { Derived::LayerAttribute; })
            return QString::fromLatin1(Derived::LayerAttribute);
        else
            return QStringLiteral("layer");
    }

    Value m_value{};
    int m_layer = -1;
};

// The text conversion of a value that is text already.
inline QString textAsIs(const QString& text)
{
    return text;
}

} // namespace Orbel::Document
