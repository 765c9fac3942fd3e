#include "format/xmlstreamnodecontentwriter.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/settingscontainer.h"
#include "core/uiutil/xmlescape.h"
#include "format/xmlstreamshapecontentwriter.h"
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
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QXmlStreamWriter>

namespace Orbel::Persistence {

using namespace Orbel::Document;

namespace {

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
    // The idea kinds' own content (body text, hyperlink file and preview,
    // picture, movie, reference fields, table) follows the drawable's tip
    // once the model holds it.
    preDrawable(node);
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
