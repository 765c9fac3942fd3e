#pragma once

#include "core/util/versionid.h"

#include <QObject>
#include <QString>

#include <functional>

class QDomElement;
class QDomNode;
class QXmlStreamWriter;

namespace Orbel::Document {

// Base of the document styles: a name and a description, and the protocol by
// which a style is written as exactly one XML element and read back, from a
// document's settings element or from its own serialised text.
class StyleBase : public QObject
{
    Q_OBJECT

public:
    StyleBase(QObject* parent, const QString& name, const QString& description);
    ~StyleBase() override;

    // Reads every element of this style in the subtree, in document order;
    // the style's own element is not searched again for nested ones.
    virtual void readFromDom(const QDomNode& node);
    // Writes the style as one element.
    virtual void writeXml(QXmlStreamWriter* writer) const;
    // Whether the node is this style's element, or holds one whose version
    // this style can read.
    virtual bool canReadDom(const QDomNode& node) const;
    // "version", "name" and "description"; subclasses call it first.
    virtual void writeXmlAttributes(QXmlStreamWriter* writer) const;
    virtual void writeXmlChildren(QXmlStreamWriter* writer) const;
    // Reads name and description from one element; the subclasses read
    // their element and every one below it. Always true here.
    virtual bool readDom(const QDomNode& node);
    virtual QString elementName() const = 0;
    // The format version written in the "version" attribute.
    virtual Util::VersionId styleVersion() const = 0;

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    // Stays 0.0.0: readers compare with it, nothing changes it.
    const Util::VersionId& version() const { return m_version; }

    // Name and description, each with its signal when it changes.
    void copyFrom(const StyleBase* other);

    // An XML document holding the style's element.
    QString toXmlString() const;
    // Text that does not parse leaves the style as it is.
    void readXmlString(const QString& xml);

signals:
    void nameChanged(const QString& name);
    void descriptionChanged(const QString& description);

public slots:
    void setName(const QString& name);
    void setDescription(const QString& description);

protected:
    // Stores the value and answers true when it differs from the field; a
    // NaN never equals, so it is always stored.
    template<typename T>
    static bool assignIfChanged(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    // Calls readElement on the node and on every node below it in document
    // order until one answers false, which is then the answer; finished,
    // when given, is called for each node once its whole subtree is read.
    // Iterative, so deeply nested input cannot exhaust the stack.
    static bool readSubtree(const QDomNode& node, const std::function<bool(const QDomNode&)>& readElement,
                            const std::function<void(const QDomNode&)>& finished = {});
    // The node as an element when its tag is exactly the name; else null.
    static QDomElement elementNamed(const QDomNode& node, const QString& tagName);

private:
    Util::VersionId m_version;
    QString m_name;
    QString m_description;
};

} // namespace Orbel::Document
