#include "format/xmlstreamnodetreewriter.h"

#include "format/xmlstreamnodeattribwriter.h"
#include "format/xmlstreamnodecontentwriter.h"
#include "model/node/node.h"
#include "model/node/nodevectoriterator.h"

#include <QXmlStreamWriter>

namespace Orbel::Persistence {

using Document::Node;

namespace {

// The node classes that structureless writing leaves out: drawables (ideas
// and links), shape nodes and blob nodes.
bool isContentNode(const Node* node)
{
    return node->isOfType(Node::DrawableNodeType) || node->isOfType(Node::ShapeNodeType)
        || node->isOfType(Node::BlobNodeType);
}

} // namespace

XMLStreamNodeTreeWriter::XMLStreamNodeTreeWriter(QXmlStreamWriter* writer)
    : m_writer(writer)
    , m_contentWriter(std::make_unique<XMLStreamNodeContentWriter>(writer))
    , m_attribWriter(std::make_unique<XMLStreamNodeAttribWriter>(writer))
{
}

XMLStreamNodeTreeWriter::~XMLStreamNodeTreeWriter() = default;

void XMLStreamNodeTreeWriter::setLayer(int layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    m_attribWriter->layer = qMax(0, layer);
    m_contentWriter->layer = qMax(0, layer);
}

void XMLStreamNodeTreeWriter::setDirectText(QString* text)
{
    m_attribWriter->directText = text;
}

void XMLStreamNodeTreeWriter::setAllLayers(bool allLayers)
{
    if (allLayers == m_allLayers)
        return;
    m_allLayers = allLayers;
    m_attribWriter->allLayers = allLayers;
    m_contentWriter->allLayers = allLayers;
}

void XMLStreamNodeTreeWriter::writeNode(Node* node)
{
    if (!node || !m_writer)
        return;
    const int layer = qMax(0, m_layer);
    // Without line breaks, ideas and links (most of a document) get their
    // tags straight in the text: the stream writer's tags cost over a
    // thousand instructions each. Whatever else is written for them goes
    // through the stream writer as before, which then has no tag open.
    QString* const direct = m_attribWriter->directText;
    const bool ownTags = direct && !m_writer->autoFormatting() && node->isOfType(Node::DrawableNodeType);
    const QString name = node->typeName();
    qsizetype startTagEnd = -1;
    bool childWritten = false;
    if (ownTags) {
        // Closes a start tag the stream writer still holds open.
        m_writer->writeCharacters(QString());
        direct->append(QLatin1Char('<'));
        direct->append(name);
    } else {
        m_writer->writeStartElement(name);
    }

    // Attributes first: the stream takes them only right after the start tag.
    m_attribWriter->layer = layer;
    m_attribWriter->allLayers = m_allLayers;
    node->acceptPre(m_attribWriter.get());
    if (ownTags) {
        direct->append(QLatin1Char('>'));
        startTagEnd = direct->size();
    }

    m_contentWriter->includeSettingsVariables = includeSettingsVariables;
    m_contentWriter->layer = layer;
    m_contentWriter->allLayers = m_allLayers;
    node->acceptPre(m_contentWriter.get());

    // The iterator walks a copy, so a child deleted meanwhile reads as none;
    // one deleted but not yet destroyed is a zombie and is no longer part of
    // the document either.
    for (Document::NodeVectorIterator children = node->childIterator(); !children.atEnd();
         children.next(Node::PlainNodeType)) {
        Node* child = children.currentNode();
        if (!child || child->state() == Node::Zombie)
            continue;
        if (skipContentNodes && isContentNode(child))
            continue;
        writeNode(child);
        childWritten = true;
    }

    if (!ownTags) {
        m_writer->writeEndElement();
    } else if (!childWritten && direct->size() == startTagEnd) {
        // Nothing inside: an empty-element tag, as the stream writer writes
        // it. A child's being written may hand the text on, so only with none.
        direct->chop(1);
        direct->append(QLatin1String("/>"));
    } else {
        direct->append(QLatin1String("</"));
        direct->append(name);
        direct->append(QLatin1Char('>'));
    }
    if (nodeWritten)
        nodeWritten();
}

} // namespace Orbel::Persistence
