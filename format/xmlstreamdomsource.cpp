#include "format/xmlstreamdomsource.h"

#include "format/xmldocversionreader.h"

#include <QByteArrayView>
#include <QDomCDATASection>
#include <QDomComment>
#include <QDomProcessingInstruction>
#include <QDomText>
#include <QXmlStreamAttributes>

#include <utility>

namespace Orbel::Persistence {

namespace {

constexpr QByteArrayView rootTag("<Orbel");

} // namespace

XMLStreamDomSource::XMLStreamDomSource(const QByteArray& bytes)
    : m_reader(bytes)
    // Not the null document of the default constructor, which makes no nodes.
    , m_document(QString())
{
    // As QDomDocument::setContent() without namespace processing: prefixes
    // and "xmlns" declarations stay part of the names.
    m_reader.setNamespaceProcessing(false);
    m_open.append(m_document);
}

XMLStreamDomSource::~XMLStreamDomSource() = default;

bool XMLStreamDomSource::streamable(const QByteArray& bytes)
{
    if (!XMLDocVersionReader::declaresUtf8(bytes) || XMLDocVersionReader::hasMalformedUtf8(bytes))
        return false;
    // Declared entities need the whole DOM; a second "Orbel" element (even
    // one in a text) could carry the file's version. Both are left to the
    // reading of the whole tree.
    if (bytes.contains("<!DOCTYPE"))
        return false;
    const qsizetype first = bytes.indexOf(rootTag);
    return first >= 0 && bytes.indexOf(rootTag, first + rootTag.size()) < 0;
}

bool XMLStreamDomSource::start()
{
    while (m_open.size() < 2) {
        if (!advance())
            return false;
    }
    return m_open.at(1).nodeName() == QLatin1String("Orbel");
}

bool XMLStreamDomSource::finish()
{
    while (advance()) {
    }
    return !m_failed;
}

bool XMLStreamDomSource::isOpen(const QDomNode& node) const
{
    for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
        if (m_open.at(i) == node)
            return true;
    }
    return false;
}

bool XMLStreamDomSource::handedOut(const QDomElement& element) const
{
    // The containers of the node tree are read as they come; everything
    // else is read through the DOM alone and must be whole.
    return !element.isNull() && (!isOpen(element) || element.tagName().compare(QLatin1String("node"), Qt::CaseInsensitive) == 0);
}

QDomElement XMLStreamDomSource::firstChildOf(const QDomNode& parent)
{
    for (;;) {
        const QDomElement first = parent.firstChildElement();
        if (!isOpen(parent) || handedOut(first))
            return first;
        if (!advance())
            return QDomElement();
    }
}

QDomElement XMLStreamDomSource::nextSiblingOf(const QDomElement& element)
{
    for (;;) {
        const QDomElement next = element.nextSiblingElement();
        if (handedOut(next))
            return next;
        if (next.isNull() && !isOpen(element.parentNode()))
            return next;
        if (!advance())
            return QDomElement();
    }
}

bool XMLStreamDomSource::attributesOf(const QDomNode& element, QList<Document::DomAttribute>* attributes) const
{
    for (int age = 0; age < keptElements; ++age) {
        const Built& built = m_built[(m_newest - age + keptElements) % keptElements];
        if (built.element.isNull())
            return false;
        if (built.element == element) {
            // Only as long as the element holds what it was built with.
            if (element.attributes().count() != built.attributes.size())
                return false;
            *attributes = built.attributes;
            return true;
        }
    }
    return false;
}

bool XMLStreamDomSource::advance()
{
    if (m_failed || m_ended)
        return false;
    const QXmlStreamReader::TokenType token = m_reader.readNext();
    QDomNode& current = m_open.last();
    switch (token) {
    case QXmlStreamReader::StartDocument:
        // QDom keeps the declaration as a processing instruction.
        if (!m_reader.documentVersion().isEmpty()) {
            QString value = QStringLiteral("version='") + m_reader.documentVersion().toString() + QLatin1Char('\'');
            if (!m_reader.documentEncoding().isEmpty())
                value += QStringLiteral(" encoding='") + m_reader.documentEncoding().toString() + QLatin1Char('\'');
            if (m_reader.isStandaloneDocument())
                value += QStringLiteral(" standalone='yes'");
            current.appendChild(m_document.createProcessingInstruction(QStringLiteral("xml"), value));
        }
        return true;
    case QXmlStreamReader::StartElement: {
        QDomElement element = m_document.createElement(m_reader.qualifiedName().toString());
        const QXmlStreamAttributes attributes = m_reader.attributes();
        m_newest = (m_newest + 1) % keptElements;
        Built& built = m_built[m_newest];
        built.element = element;
        built.attributes.clear();
        built.attributes.reserve(attributes.size());
        for (const QXmlStreamAttribute& attribute : attributes) {
            Document::DomAttribute entry{ attribute.qualifiedName().toString(), attribute.value().toString() };
            element.setAttribute(entry.name, entry.value);
            // A name given twice is no well-formed XML: the parse fails.
            built.attributes.append(std::move(entry));
        }
        current.appendChild(element);
        m_open.append(element);
        return true;
    }
    case QXmlStreamReader::EndElement:
        m_open.removeLast();
        return true;
    case QXmlStreamReader::Characters:
        if (m_reader.isCDATA())
            current.appendChild(m_document.createCDATASection(m_reader.text().toString()));
        else if (!m_reader.text().trimmed().isEmpty())
            current.appendChild(m_document.createTextNode(m_reader.text().toString()));
        return true;
    case QXmlStreamReader::Comment:
        current.appendChild(m_document.createComment(m_reader.text().toString()));
        return true;
    case QXmlStreamReader::ProcessingInstruction:
        current.appendChild(m_document.createProcessingInstruction(m_reader.processingInstructionTarget().toString(),
                                                                    m_reader.processingInstructionData().toString()));
        return true;
    case QXmlStreamReader::EndDocument:
        m_ended = true;
        return false;
    case QXmlStreamReader::NoToken:
    case QXmlStreamReader::Invalid:
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        break;
    }
    // A fault, or what only a document type declaration brings.
    m_failed = true;
    return false;
}

} // namespace Orbel::Persistence
