#pragma once

#include "model/ops/documentopactor.h"
#include "model/ops/nodeop.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QString>

namespace Orbel::Document {

// The identity of an operation class, taken from static members of the
// class itself, so that each class states it once instead of overriding
// five functions:
//
//   static constexpr int TypeId = 84;
//   static constexpr int KindFlags = MajorChange;
//   static constexpr char ElementName[] = "DrawableNodeLinkOp";
//   static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "link node");
//   static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeLinkOp;
//
// Base is the operation class it extends (NodeOp unless given), whose
// constructors it passes on. The menu text is translated in the
// operations' context; blank operations carry it too. A class reads its own
// XML attributes in readAttributes, after the base has read its own.
template <typename Derived, typename Base = NodeOp>
class TypedNodeOp : public Base
{
public:
    using Base::Base;

    int typeId() const override { return Derived::TypeId; }
    QString elementName() const override { return QString::fromLatin1(Derived::ElementName); }
    QString defaultText() const override { return menuText(); }
    int kindFlags() const override { return Derived::KindFlags; }

    void accept(DocumentOpActor* actor) override
    {
        if (actor)
            (actor->*Derived::Handler)(static_cast<Derived*>(this));
    }

    bool readDom(const QDomNode& node) override
    {
        if (!Base::readDom(node))
            return false;
        const QDomElement element = node.toElement();
        return element.isNull() || readAttributes(element);
    }

    static QString menuText()
    {
        return QCoreApplication::translate("Orbel::Document::NodeOperations", Derived::MenuText);
    }

protected:
    // False when a required attribute is missing; those present are still
    // taken over.
    virtual bool readAttributes(const QDomElement& element)
    {
        Q_UNUSED(element)
        return true;
    }
};

// Reads a required attribute through the conversion into value; false when
// the element does not have it.
template <typename T, typename Convert>
bool readAttribute(const QDomElement& element, const QString& name, Convert convert, T* value)
{
    if (!element.hasAttribute(name))
        return false;
    *value = static_cast<T>(convert(element.attribute(name)));
    return true;
}

} // namespace Orbel::Document
