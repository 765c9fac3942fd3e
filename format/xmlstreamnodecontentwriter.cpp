#include "format/xmlstreamnodecontentwriter.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/settingscontainer.h"
#include "core/uiutil/xmlescape.h"
#include "core/global/ideanodetypes.h"
#include "format/xmlstreamshapecontentwriter.h"
#include "model/bibref/bibrefstruct.h"
#include "model/idea/ideanode.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/drawablenode.h"
#include "model/node/rootnode.h"
#include "model/node/shapenode.h"
#include "model/settings/documentsettings.h"
#include "shapes/shapesfactory.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QLoggingCategory>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Orbel::Persistence {

using namespace Orbel::Document;

namespace {

Q_LOGGING_CATEGORY(lcContentWriter, "orbel.format")

const QString pngFormat = QStringLiteral("PNG");

// The value's text when it has one that an XML document can carry.
bool xmlTextOf(const QVariant& value, QString* text)
{
    QVariant converted = value;
    if (!value.canConvert<QString>() || !converted.convert(QMetaType::fromType<QString>()))
        return false;
    *text = converted.toString();
    return UIUtil::isXmlText(*text);
}

// A picture worth storing: not null, and wide and high.
bool hasPixels(const QImage& image)
{
    return !image.isNull() && image.width() > 0 && image.height() > 0;
}

} // namespace

XMLStreamNodeContentWriter::XMLStreamNodeContentWriter(QXmlStreamWriter* writer)
    : writer(writer)
{
}

XMLStreamNodeContentWriter::~XMLStreamNodeContentWriter() = default;

void XMLStreamNodeContentWriter::writeCData(const QString& element, const QString& text)
{
    writer->writeStartElement(element);
    // The stream writer splits a "]]>" inside the text itself; characters XML
    // forbids would make a file that no longer opens.
    writer->writeCDATA(UIUtil::toXmlText(text));
    writer->writeEndElement();
}

void XMLStreamNodeContentWriter::preBlob(BlobNode* node)
{
    if (!node || !writer)
        return;
    const QByteArray data = node->blob();
    if (!data.isEmpty())
        writeCData(QStringLiteral("BlobZ64"), UIUtil::byteArrayToCompressedBase64(data));
}

void XMLStreamNodeContentWriter::preShape(ShapeNode* node)
{
    if (!node || !writer)
        return;
    ShapeLib::Shape* shape = node->shape();
    // A node whose shape is gone is drawn, and so saved, with the registered
    // circle; the factory keeps it.
    if (!shape && ShapeLib::ShapesFactory::hasInstance())
        shape = ShapeLib::ShapesFactory::Instance()->defaultShape();
    XMLStreamShapeContentWriter::writeShape(writer, shape);
}

void XMLStreamNodeContentWriter::preCanvas(CanvasNode* node)
{
    if (!node || !writer)
        return;
    const QString element = QStringLiteral("PNGImageZ64");
    const QString layerName = QStringLiteral("layer");
    // Every picture carries its layer: one without it is not read back.
    const auto writePicture = [&](int index) {
        const QImage image = node->image(index);
        if (image.isNull())
            return;
        writer->writeStartElement(element);
        writer->writeAttribute(layerName, QString::number(index));
        writer->writeCDATA(UIUtil::imageToCompressedBase64(&image, pngFormat));
        writer->writeEndElement();
    };
    if (!allLayers) {
        writePicture(layer);
        return;
    }
    for (int index = 0; index < node->layerCount(); ++index)
        writePicture(index);
}

void XMLStreamNodeContentWriter::preDrawable(DrawableNode* node)
{
    if (!node || !writer)
        return;
    if (!node->tip().isEmpty())
        writeCData(QStringLiteral("RTFTip"), node->tip());
}

void XMLStreamNodeContentWriter::preIdea(IdeaNode* node)
{
    if (!node || !writer)
        return;
    preDrawable(node);
    const QString body = node->text();
    if (!body.isEmpty())
        writeCData(QStringLiteral("RTFText"), body);
    const QByteArray file = node->fileBlob();
    if (!file.isEmpty())
        writeCData(QStringLiteral("BlobZ64"), UIUtil::byteArrayToCompressedBase64(file));
    const QImage preview = node->preview();
    if (hasPixels(preview))
        writeCData(QStringLiteral("PreviewPNGImageZ64"), UIUtil::imageToCompressedBase64(&preview, pngFormat));
    const QImage image = node->image();
    if (hasPixels(image))
        writeCData(QStringLiteral("ImagePNGImageZ64"), UIUtil::imageToCompressedBase64(&image, pngFormat));
    const QByteArray movie = node->movie();
    if (!movie.isEmpty())
        writeCData(QStringLiteral("MovieZ64"), UIUtil::byteArrayToCompressedBase64(movie));
    for (const int field : node->refFieldIds())
        BibRefLib::writeRefField(writer, field, node->refFieldValue(field));
    if (node->ideaType() == IdeaNodeTypes::Table)
        writeTable(node);
}

void XMLStreamNodeContentWriter::writeTable(const IdeaNode* node)
{
    // The live table's text, else the stored one; copied token by token so
    // that the table's own element lands in this stream unchanged.
    const QString xml = node->tableXML();
    if (xml.isEmpty())
        return;
    // Checked whole before anything is written: a text that breaks off
    // halfway would leave the file's own elements unbalanced.
    QXmlStreamReader check(xml);
    bool hasElement = false;
    while (!check.atEnd()) {
        if (check.readNext() == QXmlStreamReader::StartElement)
            hasElement = true;
    }
    if (check.hasError() || !hasElement) {
        qCWarning(lcContentWriter, "The table of idea \"%s\" is not readable XML (%s); it is not written",
                  qUtf8Printable(node->title().left(64)), qUtf8Printable(check.errorString()));
        return;
    }
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::NoToken:
            // The end of the table's document would close this one's
            // elements; a document type belongs to no element.
            break;
        case QXmlStreamReader::Characters:
            // Layout between the table's elements is this file's own, as
            // for every other element; reading drops it anyway.
            if (reader.isWhitespace() && !reader.isCDATA())
                break;
            writer->writeCurrentToken(reader);
            break;
        default:
            writer->writeCurrentToken(reader);
            break;
        }
    }
}

void XMLStreamNodeContentWriter::preRoot(RootNode* node)
{
    if (!node || !writer)
        return;
    QStringList names = node->variableNames();
    if (includeSettingsVariables && node->title() == QLatin1String("root")) {
        if (const DocumentSettings* settings = node->documentSettings())
            names += settings->declaredNames(true);
    }
    names.sort(Qt::CaseSensitive);
    names.removeDuplicates();
    for (const QString& name : std::as_const(names)) {
        const QVariant value = node->variable(name);
        if (value.isValid())
            writeVariable(name, value);
    }
}

void XMLStreamNodeContentWriter::writeVariable(const QString& name, const QVariant& value)
{
    writer->writeStartElement(QStringLiteral("Variable"));
    writer->writeAttribute(QStringLiteral("name"), UIUtil::toXmlText(name));
    QString text;
    if (xmlTextOf(value, &text)) {
        writer->writeAttribute(QStringLiteral("type"), UIUtil::variantTypeName(value));
        writer->writeAttribute(QStringLiteral("value"), text);
    } else {
        // Also a text XML cannot carry: the byte-list form keeps it whole.
        writer->writeAttribute(QStringLiteral("type"), QStringLiteral("ComplexVariant"));
        writer->writeCDATA(UIUtil::variantToString(value));
    }
    writer->writeEndElement();
}

} // namespace Orbel::Persistence
