#include "model/document/nodeclipboard.h"

#include "core/util/exception.h"
#include "model/modellog.h"
#include "model/node/node.h"
#include "model/node/nodetreereader.h"
#include "model/node/nodewriterhook.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QMimeData>
#include <QSet>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

namespace Orbel::Document {

namespace {

const QLatin1String rootElementName("Nodes");

// Whether the text is well-formed XML whose root element is "Nodes".
bool isNodesText(const QString& text)
{
    if (text.size() > MaxNodesDataSize)
        return false;
    QXmlStreamReader reader(text);
    bool rootSeen = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && !rootSeen) {
            if (reader.name() != rootElementName)
                return false;
            rootSeen = true;
        }
    }
    return rootSeen && !reader.hasError();
}

// The node data of the mime data as text: the node format first, else a
// text that is node XML; none when there is neither or it is too large.
std::optional<QString> nodesText(const QMimeData* data)
{
    const QString mimeType = nodesMimeType();
    if (data->hasFormat(mimeType)) {
        const QByteArray bytes = data->data(mimeType);
        if (bytes.size() > MaxNodesDataSize)
            return std::nullopt;
        // As a text stream reads it: UTF-8 unless a byte order mark says
        // otherwise.
        QTextStream stream(bytes);
        return stream.readAll();
    }
    if (data->hasText()) {
        const QString text = data->text();
        if (isNodesText(text))
            return text;
    }
    return std::nullopt;
}

} // namespace

QString nodesMimeType()
{
    return QStringLiteral("application/orbel-space");
}

bool canReadNodesFromMimeData(const QMimeData* data)
{
    if (!data)
        return false;
    // The node format is taken on trust here (it is read only on paste);
    // a text must show that it is node data.
    if (data->hasFormat(nodesMimeType()))
        return true;
    return data->hasText() && isNodesText(data->text());
}

bool writeNodesToMimeData(QMimeData* data, const QList<Node*>& nodes, int layer)
{
    if (!data || nodes.isEmpty())
        return false;
    const NodeWriter write = nodeWriter();
    if (!write) {
        qCWarning(lcModel, "writeNodesToMimeData: no node writer is registered");
        return false;
    }

    QList<Node*> distinct;
    QSet<Node*> seen;
    for (Node* node : nodes) {
        if (!seen.contains(node)) {
            seen.insert(node);
            distinct.append(node);
        }
    }

    QByteArray bytes;
    QXmlStreamWriter stream(&bytes);
    try {
        stream.writeStartDocument();
        stream.writeStartElement(rootElementName);
        for (Node* node : std::as_const(distinct))
            write(&stream, node, layer);
        stream.writeEndElement();
        stream.writeEndDocument();
    } catch (const Util::Exception& e) {
        qCWarning(lcModel, "writeNodesToMimeData: %s", qUtf8Printable(e.message()));
        return false;
    }
    if (stream.hasError())
        return false;
    data->setData(nodesMimeType(), bytes);
    return true;
}

bool readNodesFromMimeData(const QMimeData* data, Node* target, QMap<QUuid, QUuid>* idMap, int state)
{
    if (!data || !target)
        return false;
    const std::optional<QString> text = nodesText(data);
    if (!text)
        return false;

    // Only data that parses completely is read: a damaged paste must not
    // leave half of itself in the target.
    QDomDocument document;
    QString parseError;
    int line = 0;
    int column = 0;
    if (!document.setContent(*text, false, &parseError, &line, &column)) {
        qCWarning(lcModel, "readNodesFromMimeData: %s at line %d, column %d", qUtf8Printable(parseError), line,
                  column);
        return false;
    }

    QMap<QUuid, QUuid> readIds;
    try {
        // The importing form: every node keeps the new id it was made with,
        // and the map records the data's id for it.
        NodeTreeReader::readNode(target, document, &readIds, false, true, false, true, nullptr);
        target->resolveIdsAfterLoad(readIds);
        if (idMap)
            *idMap = readIds;
        target->initChildren();
        target->afterLoad();
        target->setStateRecursive(state);
    } catch (const Util::Exception& e) {
        qCWarning(lcModel, "readNodesFromMimeData: %s", qUtf8Printable(e.message()));
        return false;
    }
    return true;
}

} // namespace Orbel::Document
