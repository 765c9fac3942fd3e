/*
 * Walks XML trees for the document styles and holds the texts they share, name and description.
 * Writing is a fixed frame: writeXml opens the element, asks the virtual attribute and child
 * writers for its content and closes it. Reading goes through the virtual readDom, called for each
 * matching element by readFromDom or for a whole parsed document by readXmlString; subclasses can
 * use readSubtree there to reach the nodes below. Both walks climb by parent links instead of
 * recursing.
 */
#include "model/style/stylebase.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QXmlStreamWriter>

namespace Orbel::Document {

namespace {

// The next node after current in document order within root's subtree,
// skipping current's children when asked; null at the end.
QDomNode nextInSubtree(const QDomNode& root, QDomNode current, bool descend)
{
    if (descend && current.hasChildNodes())
        return current.firstChild();
    // Climbs until a node has a next sibling. With root A and its children B and C, C follows B;
    // after C the climb reaches A, the loop ends and the walk is over. Siblings of root are not
    // looked at.
    while (current != root) {
        const QDomNode sibling = current.nextSibling();
        if (!sibling.isNull())
            return sibling;
        current = current.parentNode();
    }
    return QDomNode();
}

} // namespace

StyleBase::StyleBase(QObject* parent, const QString& name, const QString& description)
    : QObject(parent)
    , m_version("0.0.0")
    , m_name(name)
    , m_description(description)
{
}

StyleBase::~StyleBase() = default;

void StyleBase::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged(m_name);
}

void StyleBase::setDescription(const QString& description)
{
    if (description == m_description)
        return;
    m_description = description;
    emit descriptionChanged(m_description);
}

void StyleBase::copyFrom(const StyleBase* other)
{
    if (!other)
        return;
    setName(other->name());
    setDescription(other->description());
}

void StyleBase::readFromDom(const QDomNode& node)
{
    const QString tagName = elementName();
    QDomNode current = node;
    while (!current.isNull()) {
        const bool own = !elementNamed(current, tagName).isNull();
        if (own)
            readDom(current);
        // Descends only where the element was not the style's own, because readDom has been handed
        // that one with its whole subtree.
        current = nextInSubtree(node, current, !own);
    }
}

void StyleBase::writeXml(QXmlStreamWriter* writer) const
{
    writer->writeStartElement(elementName());
    writeXmlAttributes(writer);
    writeXmlChildren(writer);
    writer->writeEndElement();
}

bool StyleBase::canReadDom(const QDomNode& node) const
{
    if (!elementNamed(node, elementName()).isNull())
        return true;
    const Util::VersionId found(node, elementName());
    if (found == Util::VersionId("0.0.0"))
        return false;
    return found.major() <= m_version.major();
}

void StyleBase::writeXmlAttributes(QXmlStreamWriter* writer) const
{
    writer->writeAttribute(QStringLiteral("version"), styleVersion().toString());
    writer->writeAttribute(QStringLiteral("name"), m_name);
    writer->writeAttribute(QStringLiteral("description"), m_description);
}

void StyleBase::writeXmlChildren(QXmlStreamWriter*) const {}

bool StyleBase::readDom(const QDomNode& node)
{
    // A node that is not an element has an empty map, so the loop does nothing; an attribute that
    // is absent leaves its value as it is.
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        if (attribute.nodeName() == QLatin1String("name"))
            setName(attribute.nodeValue());
        else if (attribute.nodeName() == QLatin1String("description"))
            setDescription(attribute.nodeValue());
    }
    return true;
}

QString StyleBase::toXmlString() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartDocument();
    // A style's own text is indented; a writer handed in keeps its setting.
    writer.setAutoFormatting(true);
    writeXml(&writer);
    writer.writeEndDocument();
    return text;
}

void StyleBase::readXmlString(const QString& xml)
{
    QDomDocument document;
    if (!document.setContent(xml))
        return;
    // Passes the document node, not the root element, so an override has to search downwards for
    // its own element.
    readDom(document);
}

bool StyleBase::readSubtree(const QDomNode& node, const std::function<bool(const QDomNode&)>& readElement,
                            const std::function<void(const QDomNode&)>& finished)
{
    QDomNode current = node;
    while (!current.isNull()) {
        // Ends the walk at once, without calling finished for the nodes still open.
        if (!readElement(current))
            return false;
        if (current.hasChildNodes()) {
            current = current.firstChild();
            continue;
        }
        // A leaf: close it and every ancestor whose last child it ends.
        for (;;) {
            // For A holding B and D, with C inside B, readElement sees A, B, C, D and finished
            // sees C, B, D, A.
            if (finished)
                finished(current);
            // Checked before the sibling step, so the walk does not leave the subtree it was
            // given.
            if (current == node)
                return true;
            const QDomNode sibling = current.nextSibling();
            if (!sibling.isNull()) {
                current = sibling;
                break;
            }
            current = current.parentNode();
        }
    }
    return true;
}

QDomElement StyleBase::elementNamed(const QDomNode& node, const QString& tagName)
{
    const QDomElement element = node.toElement();
    if (element.isNull() || element.tagName() != tagName)
        return QDomElement();
    return element;
}

} // namespace Orbel::Document
