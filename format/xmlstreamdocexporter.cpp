#include "format/xmlstreamdocexporter.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"
#include "core/util/exception.h"
#include "core/util/versionid.h"
#include "format/xmlstreamnodetreewriter.h"
#include "model/document/documentobj.h"
#include "model/node/rootnode.h"
#include "model/settings/documentsettings.h"

#include <QImage>
#include <QIODevice>
#include <QStringEncoder>
#include <QTextStream>
#include <QXmlStreamWriter>

namespace Orbel::Persistence {

namespace {

void writePreview(QXmlStreamWriter* writer, const QString& format, const QString& type, const QString& payload)
{
    writer->writeStartElement(QStringLiteral("Preview"));
    writer->writeAttribute(QStringLiteral("encoding"), QStringLiteral("z64"));
    writer->writeAttribute(QStringLiteral("format"), format);
    writer->writeAttribute(QStringLiteral("type"), type);
    writer->writeCDATA(payload);
    writer->writeEndElement();
}

// The preview's PNG at zlib's fastest level (Qt's PNG writer takes a quality
// of 80 as level 1): on a large map the default level cost more than twice as
// much for a picture no smaller. The z64 frame around it keeps the default
// level that every payload of the file is written with.
constexpr int previewPngQuality = 80;

} // namespace

const char* const XMLStreamDocExporter::formatVersion = "1.19";

XMLStreamDocExporter::XMLStreamDocExporter()
    : DocStreamExporter(QString())
{
}

XMLStreamDocExporter::~XMLStreamDocExporter() = default;

QString XMLStreamDocExporter::name() const
{
    return QStringLiteral("XMLStreamDocExporter");
}

QStringList XMLStreamDocExporter::extraFiles(const QString& fileName, Document::DocumentObj* doc) const
{
    Q_UNUSED(fileName)
    Q_UNUSED(doc)
    return {};
}

bool XMLStreamDocExporter::needsMapImage() const
{
    return true;
}

QSize XMLStreamDocExporter::mapImageBound() const
{
    return previewSize;
}

bool XMLStreamDocExporter::writeStream(QTextStream& stream, Document::DocumentObj* doc)
{
    QIODevice* device = stream.device();
    if (!doc || !device || !doc->isValidLayerIndex(layer))
        return false;

    if (trueUnicode) {
        // Qt's writer makes UTF-8 only: the text is built in memory and
        // encoded, with a declaration that says so.
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n");
        {
            QXmlStreamWriter writer(&text);
            writer.setAutoFormatting(formatted);
            writer.setAutoFormattingIndent(-1);
            writeContent(&writer, doc, &text);
            writer.writeEndDocument();
        }
        stream.flush();
        QStringEncoder encoder(QStringConverter::Utf16, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(text);
        if (device->write(bytes) != bytes.size())
            throw Util::Exception(tr("The document could not be written completely (reason: '%1').")
                                      .arg(device->errorString()));
        return true;
    }

    // The writer fills a text that goes to the device in large UTF-8 blocks
    // between nodes: a writer on the device itself encodes and writes every
    // name, quote and value on its own, which took a third of a save.
    stream.flush();
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    bool refused = false;
    const auto hand = [&](qsizetype atLeast) {
        if (text.size() < atLeast || refused)
            return;
        const QByteArray bytes = text.toUtf8();
        refused = device->write(bytes) != bytes.size();
        text.resize(0);
    };
    constexpr qsizetype blockSize = 128 * 1024;
    {
        QXmlStreamWriter writer(&text);
        writer.setAutoFormatting(formatted);
        writer.setAutoFormattingIndent(-1);
        writeContent(&writer, doc, &text, [&] { hand(blockSize); });
        writer.writeEndDocument();
    }
    hand(1);
    // A save that lost some bytes must not count as done.
    if (refused)
        throw Util::Exception(tr("The document could not be written completely (reason: '%1').")
                                  .arg(device->errorString()));
    return true;
}

void XMLStreamDocExporter::writeContent(QXmlStreamWriter* writerPtr, Document::DocumentObj* doc,
                                        QString* directText, const std::function<void()>& nodeWritten) const
{
    QXmlStreamWriter& writer = *writerPtr;
    using UIUtil::boolToString;
    using UIUtil::toXmlText;
    // Texts lose the characters XML cannot hold: the file must open again.
    writer.writeStartElement(QStringLiteral("Orbel"));
    writer.writeAttribute(QStringLiteral("version"), QLatin1String(formatVersion));
    // In full: a version read from a text of fewer parts is otherwise written
    // with one part more than it was read with, and its next read writes
    // another ("5" became "5.0", then "5.0.0").
    const Util::VersionId version = doc->version();
    writer.writeAttribute(QStringLiteral("contentver"),
                          QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.patch()));
    writer.writeAttribute(QStringLiteral("author"), toXmlText(doc->author()));
    writer.writeAttribute(QStringLiteral("title"), toXmlText(doc->title()));
    writer.writeAttribute(QStringLiteral("notes"), toXmlText(doc->notes()));
    writer.writeAttribute(QStringLiteral("tags"), toXmlText(doc->tags().join(QLatin1Char(';'))));
    writer.writeAttribute(QStringLiteral("accessible"), boolToString(doc->isAccessible()));
    writer.writeAttribute(QStringLiteral("categories"), toXmlText(doc->categories().join(QLatin1Char(';'))));
    writer.writeAttribute(QStringLiteral("priority"), QString::number(doc->priority()));
    writer.writeAttribute(QStringLiteral("language"), toXmlText(doc->language()));
    writer.writeAttribute(QStringLiteral("autosave"), boolToString(doc->autoSaveEnabled()));
    writer.writeAttribute(QStringLiteral("locked"), boolToString(doc->isUserLocked()));

    if (writePreviews)
        writePreviewElements(&writer);

    if (Document::DocumentSettings* settings = doc->documentSettings())
        settings->writeXml(&writer, Document::DocumentSettings::AllStyleTypes);

    XMLStreamNodeTreeWriter treeWriter(&writer);
    treeWriter.includeSettingsVariables = writeSettingsVariables;
    treeWriter.skipContentNodes = structureOnly;
    treeWriter.setLayer(layer);
    treeWriter.setAllLayers(layersEnabled);
    treeWriter.nodeWritten = nodeWritten;
    treeWriter.setDirectText(directText);
    treeWriter.writeNode(doc->rootNode());

    writer.writeEndElement();
}

void XMLStreamDocExporter::writePreviewElements(QXmlStreamWriter* writer) const
{
    if (!mapImage.isNull()) {
        const QImage image = mapImage.toImage().scaled(previewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        writePreview(writer, QStringLiteral("png"), QStringLiteral("image"),
                     UIUtil::imageToCompressedBase64(&image, QStringLiteral("png"), previewPngQuality));
    }
    if (!mapPicture.isNull()) {
        const QByteArray bytes(mapPicture.data(), mapPicture.size());
        writePreview(writer, QStringLiteral("svg"), QStringLiteral("picture"),
                     UIUtil::byteArrayToCompressedBase64(bytes));
    }
}

} // namespace Orbel::Persistence
