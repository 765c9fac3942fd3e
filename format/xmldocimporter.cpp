#include "format/xmldocimporter.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/inflate.h"
#include "core/uiutil/vec2d.h"
#include "core/util/exception.h"
#include "format/xmldocversionreader.h"
#include "format/xmlstreamdocexporter.h"
#include "format/xmlstreamdomsource.h"
#include "media/markup/xmltag.h"
#include "model/document/docmetadata.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/nodetreereader.h"
#include "model/ops/currenttime.h"
#include "model/ops/documentop.h"
#include "model/ops/documentundostack.h"
#include "model/ops/ideanodexyop.h"

#include <QBuffer>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPointF>
#include <QRectF>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace Orbel::Persistence {

namespace {

// Info with the status-bar and record bits: shown and kept by the log window.
constexpr int progressLevel = UIUtil::LogClient::Info | UIUtil::LogClient::StatusBar | UIUtil::LogClient::Record;

// The picture preview is a list of paint commands that a caller replays;
// a real one is a few hundred kilobytes.
constexpr qsizetype maxPreviewPictureBytes = qsizetype(16) * 1024 * 1024;

// The text of the first "Preview" element among the first start elements,
// when its attributes pass the test; a null text otherwise.
template<typename Accept>
QString previewPayload(QIODevice* device, Accept accept)
{
    if (!device)
        return {};
    QXmlStreamReader reader(device);
    int otherElements = 0;
    while (!reader.atEnd() && !reader.hasError() && otherElements < 4) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name().toString().toLower() != QLatin1String("preview")) {
            ++otherElements;
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString encoding = attributes.value(QLatin1String("encoding")).toString().toLower();
        const QString format = attributes.value(QLatin1String("format")).toString();
        const QString type = attributes.value(QLatin1String("type")).toString().toLower();
        // Both previews may be present, the image first: a preview of the
        // other kind is passed over, or the picture could never be read.
        if (!accept(encoding, format, type)) {
            ++otherElements;
            continue;
        }
        if (reader.readNext() != QXmlStreamReader::Characters || !reader.isCDATA() || reader.text().isNull())
            return {};
        return reader.text().toString();
    }
    return {};
}

// The whole text of the device from its start. A buffer's text is shared
// rather than copied: a second copy of a large file costs as much fresh
// memory again, only to be dropped after the read. A buffer opened as text
// reads with its line ends translated, so it is read as any device is.
QByteArray wholeText(QIODevice* device)
{
    // A buffer of a class of its own may read otherwise.
    if (device->metaObject() == &QBuffer::staticMetaObject && !device->isTextModeEnabled() && device->pos() == 0) {
        QByteArray text = static_cast<const QBuffer*>(device)->data();
        device->seek(device->size());
        return text;
    }
    return device->readAll();
}

template<typename Result>
Result readFromFile(const QString& fileName, Result (*read)(QIODevice*))
{
    const QFileInfo info(fileName);
    QFile file(fileName);
    if ((info.exists() && info.size() == 0) || !file.open(QIODevice::ReadOnly))
        return Result();
    return read(&file);
}

} // namespace

XMLDocImporter::XMLDocImporter()
{
    setObjectName(QStringLiteral("XMLDocImporter"));
}

XMLDocImporter::~XMLDocImporter() = default;

Util::VersionId XMLDocImporter::newerVersionTolerated()
{
    return Util::VersionId("1.20.0");
}

bool XMLDocImporter::Import(QIODevice* device, const QString& fileName, Document::DocumentObj*& doc, bool flag)
{
    const QString openFailed = tr("Failed to open file '%1' for reading (reason: '%2')");
    if (!device)
        throw Util::Exception(openFailed.arg(fileName, tr("no device")));
    if (!device->isOpen())
        device->open(QIODevice::ReadOnly);
    if (!device->isOpen() || !device->isReadable())
        throw Util::Exception(openFailed.arg(fileName, device->errorString()));
    if (!doc)
        throw Util::Exception(tr("Failed to read '%1'<br>").arg(fileName) + tr("There is no document to read into."));

    device->reset();
    QByteArray bytes = wholeText(device);
    m_streamed = false;
    const Util::VersionId ownVersion(XMLStreamDocExporter::formatVersion);
    // A file of the current format is read in one pass that builds its DOM
    // as the document takes it; older ones are upgraded over the whole DOM.
    std::unique_ptr<XMLStreamDomSource> stream;
    auto characters = XMLStreamDomSource::Characters::Unchecked;
    if (streamedReading && XMLStreamDomSource::streamable(bytes, &characters)) {
        // A merge cannot be taken back: the whole text is checked before the
        // open document is touched, building nothing, and a fault named as
        // the parse of the whole text names it. The read then streams.
        bool scanned = false;
        if (flag) {
            const XMLStreamDomSource::Check check = XMLStreamDomSource::check(bytes, true, characters);
            if (!check.wellFormed)
                throwParseFault(bytes, fileName, check.errorString, check.lineNumber, check.columnNumber);
            scanned = check.scanned;
        }
        stream = std::make_unique<XMLStreamDomSource>(bytes, true, characters, scanned);
        // A file this reader refuses is refused as the whole parse refuses
        // it: a damaged one for its damage before its version.
        const auto readable = [&ownVersion](const Util::VersionId& version) {
            return version == ownVersion || version == newerVersionTolerated();
        };
        if (!stream->start() || !readable(XMLDocVersionReader::versionOf(stream->document())))
            stream.reset();
    }
    QDomDocument wholeDom;
    Util::VersionId fileVersion;
    m_streamed = stream != nullptr;
    if (stream) {
        fileVersion = XMLDocVersionReader::versionOf(stream->document());
    } else {
        fileVersion = parseWhole(bytes, fileName, wholeDom);
        // The DOM holds what is read from here on.
        bytes = QByteArray();
    }
    QDomDocument& dom = stream ? stream->document() : wholeDom;

    // Opening a file is no edit: what reading does becomes no undo step,
    // and a history kept from before no longer fits the tree it made.
    const OpMan::UndoStack::RecordingPause pause(doc->undoStack());

    // The declared encoding as the XML reader decodes the declaration: a
    // UTF-16 file's first line is no UTF-8 text.
    device->reset();
    QXmlStreamReader declaration(device);
    declaration.readNext();
    doc->setEncoding(declaration.documentEncoding().toString());

    // Older files are brought to the current layout in memory; the file
    // itself is rewritten only when the document is saved.
    upgradeDom(dom, fileVersion, fileName, upgradeChain());
    // Taken before the read, which releases the DOM as it goes.
    const QDomElement fileRoot = dom.documentElement();
    const bool hasContentVersion = fileRoot.hasAttribute(QStringLiteral("contentver"));
    const Util::VersionId contentVersion(fileRoot.attribute(QStringLiteral("contentver")));
    const bool restoresContentVersion = !flag && !isTemplate && hasContentVersion;

    logMessageAndProcessEvents(progressLevel, tr("Parsing %1...").arg(fileName));
    try {
        QPointF canvasCentre;
        // A merge into a shown map grows the canvas fit by what it brings
        // instead of walking the map's ideas again after it.
        std::optional<Document::CanvasMergeFit> mergeFit;
        if (Document::CanvasNode* canvas = doc->canvasNode()) {
            if (flag && doc->state() == Document::Node::Active)
                mergeFit.emplace(canvas, targetLayer);
            else
                canvas->fitCanvasRectToIdeas(targetLayer);
            canvasCentre = canvas->canvasRect(targetLayer).center();
        }
        doc->createDefaultNodes();
        const Document::LayeredNode* documentLayers = doc->documentNode();
        const int layersBefore = documentLayers ? documentLayers->layerCount() : 0;
        QList<Document::Node*> created;
        // A merge keeps no history either (it is cleared below): its nodes
        // are made directly as well, and the document is stamped once.
        const bool mergesDirectly = directCreation && flag && !isTemplate;
        {
            // The DOM is this read's own: each node's element goes once
            // the node is made, so the whole tree is never held twice.
            const Document::NodeTreeReader::ElementRelease release;
            // The history is cleared after the read; the operations that
            // would make the nodes only raise the version, which the file's
            // own replaces. Without one the read keeps to the operations.
            std::optional<Document::NodeTreeReader::DirectCreation> direct;
            if ((directCreation && restoresContentVersion) || mergesDirectly)
                direct.emplace();
            std::optional<Document::NodeTreeReader::ChildSourceScope> streamed;
            if (stream)
                streamed.emplace(stream.get());
            doc->readDom(dom, isTemplate, readAllLayers, flag, renewIds, &created);
        }
        // A fault further on in the text fails the read as a fault found
        // before reading would.
        if (m_streamed && !stream->finish())
            throwParseFault(bytes, fileName, *stream);
        // What the operations making the nodes would have done to the
        // document: a new structure version and the time of the change.
        if (mergesDirectly && !created.isEmpty()) {
            doc->setVersion(Document::DocumentOp::raisedVersion(doc->version(), Document::DocumentOp::MajorChange));
            doc->setModificationDateTime(Document::currentLocalDateTime());
        }
        if (mergeFit) {
            if (Document::CanvasNode* canvas = doc->canvasNode())
                canvas->addMergedIdeas(created);
        }
        centreReadIdeas(created, canvasCentre);
        if (isTemplate)
            doc->clear();
        // A merge leaves the trees the document held as they were, unless it
        // brought a layer: that layer is new to them too, and they are
        // repaired on it with the rest.
        documentLayers = doc->documentNode();
        if (flag && documentLayers && documentLayers->layerCount() == layersBefore)
            doc->repairAfterMerge();
        else
            doc->repairNodeTree(false);
        fitLayersWithoutIdeas(doc);
        // Reading a whole document is no edit: the setters it goes through
        // raise the content version, but the document keeps its file's, or
        // every save of an unchanged document would differ from the last.
        if (restoresContentVersion)
            doc->setVersion(contentVersion);
        doc->clearUndoStack();
        doc->setClean();
    } catch (const Util::Exception& e) {
        // What the readers met in a text cut short is the text's fault.
        if (stream && stream->failed())
            throwParseFault(bytes, fileName, *stream);
        throw Util::Exception(e, tr("Failed to read '%1'<br>").arg(fileName));
    }
    logMessageAndProcessEvents(progressLevel, tr("Parsing %1 done.").arg(fileName));
    return true;
}

void XMLDocImporter::checkFileVersion(const Util::VersionId& fileVersion) const
{
    const Util::VersionId ownVersion(XMLStreamDocExporter::formatVersion);
    if (fileVersion > ownVersion && fileVersion != newerVersionTolerated())
        throw Util::Exception(
            tr("This file has been written with a program that is newer than this one.<br>(Program document "
               "reader version (%1) is older than file version (%2).)<br>You need to update the program to be "
               "able to read this file.")
                .arg(ownVersion.toString(), fileVersion.toString()));
}

Util::VersionId XMLDocImporter::parseWhole(const QByteArray& bytes, const QString& fileName, QDomDocument& dom) const
{
    // One parse: the version comes from the parsed document, and the probe's
    // pass over the whole text runs only for a file that fails, to report
    // the damage as it always has.
    QString parseError;
    int line = 0;
    int column = 0;
    const bool parsed = dom.setContent(bytes, false, &parseError, &line, &column);
    Util::VersionId fileVersion;
    if (!parsed || XMLDocVersionReader::hasMalformedUtf8(bytes)) {
        QBuffer copy;
        copy.setData(bytes);
        copy.open(QIODevice::ReadOnly);
        XMLDocVersionReader probe;
        try {
            probe.read(&copy);
        } catch (const Util::Exception& e) {
            throw Util::Exception(e, tr("Failed to determine file version '%1'").arg(fileName));
        }
        fileVersion = probe.version;
    } else {
        fileVersion = XMLDocVersionReader::versionOf(dom);
    }
    checkFileVersion(fileVersion);
    if (!parsed)
        throw Util::Exception(QStringLiteral("%1, line %2, column %3").arg(parseError).arg(line).arg(column));
    return fileVersion;
}

void XMLDocImporter::throwParseFault(const QByteArray& bytes, const QString& fileName,
                                     const XMLStreamDomSource& stream) const
{
    throwParseFault(bytes, fileName, stream.errorString(), stream.lineNumber(), stream.columnNumber());
}

void XMLDocImporter::throwParseFault(const QByteArray& bytes, const QString& fileName, const QString& error,
                                     qint64 line, qint64 column) const
{
    // The message the reading of the whole tree gives for the same text.
    QDomDocument dom;
    parseWhole(bytes, fileName, dom);
    throw Util::Exception(QStringLiteral("%1, line %2, column %3").arg(error).arg(line).arg(column));
}

void XMLDocImporter::logConversion(const QString& fileName, const QString& fromVersion, const QString& toVersion)
{
    logMessageAndProcessEvents(progressLevel,
                               tr("Converting %1 from version %2 to version %3...").arg(fileName, fromVersion, toVersion));
}

// The canvas rect is never read: it is the fit of the ideas shown, which
// their activation makes. A layer that shows no idea would keep whatever the
// read happened to leave (a fit after a link went, or none) and read back
// from its save as another rect: it gets the fit of no ideas.
void XMLDocImporter::fitLayersWithoutIdeas(Document::DocumentObj* doc)
{
    Document::CanvasNode* canvas = doc->canvasNode();
    const Document::LayeredNode* layers = doc->documentNode();
    if (!canvas || !layers)
        return;
    for (int layer = 0; layer < canvas->layerCount(); ++layer) {
        // Nearly always the first ideas show: no list of them all.
        bool shown = false;
        for (Document::NodeVectorIterator it = layers->childIterator(); !shown && !it.atEnd();
             it.next(Document::Node::IdeaNodeType)) {
            const Document::IdeaNode* idea = Document::constIdeaNodeCast(it.currentNode());
            shown = idea && idea->state() != Document::Node::Zombie && idea->isVisible(layer)
                    && !idea->isCollapsed(layer);
        }
        if (!shown)
            canvas->fitCanvasRectToIdeas(layer);
    }
}

void XMLDocImporter::centreReadIdeas(const QList<Document::Node*>& created, const QPointF& canvasCentre) const
{
    QList<Document::IdeaNode*> ideas;
    QRectF united;
    for (Document::Node* node : created) {
        auto* idea = qobject_cast<Document::IdeaNode*>(node);
        if (!idea)
            continue;
        ideas.append(idea);
        const QRectF rect = idea->rect(targetLayer, false);
        united = united.width() <= 0 ? rect : united.united(rect);
    }
    if (ideas.isEmpty())
        return;
    // Positions are stored in single precision, so a document that an
    // earlier read centred is off its centre by rounding alone. Moving it by
    // that would shift the ideas nearest the middle (where a float is finest)
    // on every read, and the file would never settle: an axis off by no more
    // than the positions' precision is left as it is.
    const double magnitude = std::max({ std::abs(united.left()), std::abs(united.right()), std::abs(united.top()),
                                        std::abs(united.bottom()), std::abs(canvasCentre.x()),
                                        std::abs(canvasCentre.y()) });
    const double tolerance = 4 * magnitude * double(std::numeric_limits<float>::epsilon());
    const auto beyondRounding = [tolerance](double offset) { return std::abs(offset) > tolerance ? offset : 0.0; };
    const QPointF shift(beyondRounding(canvasCentre.x() - united.center().x()),
                        beyondRounding(canvasCentre.y() - united.center().y()));
    if (shift.isNull())
        return;
    // One move per idea: its menu text is translated once for all of them.
    const Document::IdeaNodeXYOp::MenuTextScope moveTexts;
    for (Document::IdeaNode* idea : std::as_const(ideas)) {
        const UIUtil::Vec2D position = idea->position(targetLayer);
        idea->moveTo(targetLayer, UIUtil::Vec2D(position.x + shift.x(), position.y + shift.y()), false, false,
                     false);
    }
}

QString XMLDocImporter::displayName() const
{
    return tr("Conflora");
}

QStringList XMLDocImporter::extensions(bool documents, bool templates) const
{
    QStringList suffixes;
    if (documents)
        suffixes << QStringLiteral("obk") << QStringLiteral("qnd") << QStringLiteral("hvd") << QStringLiteral("yxd")
                 << QStringLiteral("trd") << QStringLiteral("zfd") << QStringLiteral("cvd") << QStringLiteral("ptrd")
                 << QStringLiteral("vlod");
    if (templates)
        suffixes << QStringLiteral("obq") << QStringLiteral("qnt") << QStringLiteral("hvt") << QStringLiteral("yxt")
                 << QStringLiteral("trt") << QStringLiteral("zft") << QStringLiteral("cvt") << QStringLiteral("ptrt")
                 << QStringLiteral("vlot");
    return suffixes;
}

QStringList XMLDocImporter::allNativeExtensions()
{
    return XMLDocImporter().extensions(true, true);
}

bool XMLDocImporter::canImportFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return canImportDevice(&file);
}

bool XMLDocImporter::canImportDevice(QIODevice* device)
{
    if (!device)
        return false;
    if (!device->isOpen())
        device->open(QIODevice::ReadOnly);
    if (!device->isOpen())
        return false;
    try {
        device->reset();
        XMLDocVersionReader probe;
        probe.read(device);
        return probe.version.major() > 0;
    } catch (const Util::Exception& e) {
        qWarning("%s", qPrintable(e.message()));
    } catch (...) {
    }
    return false;
}

DocLib::DocMetaData XMLDocImporter::readMetaData(const QString& fileName)
{
    const QFileInfo info(fileName);
    QFile file(fileName);
    if (!info.exists() || info.size() == 0 || !file.open(QIODevice::ReadOnly))
        return DocLib::DocMetaData();
    DocLib::DocMetaData data = DocLib::DocMetaData::fromXmlDevice(&file);
    data.setFileName(fileName);
    return data;
}

QImage XMLDocImporter::readPreviewImage(QIODevice* device)
{
    QString format;
    const QString payload = previewPayload(device, [&format](const QString& encoding, const QString& f,
                                                             const QString& type) {
        format = f;
        return type == QLatin1String("image") && encoding == QLatin1String("z64");
    });
    if (payload.isNull())
        return {};
    return UIUtil::imageFromCompressedBase64(payload, format);
}

QImage XMLDocImporter::readPreviewImageFromFile(const QString& fileName)
{
    return readFromFile(fileName, &XMLDocImporter::readPreviewImage);
}

QPicture XMLDocImporter::readPreviewPicture(QIODevice* device)
{
    const QString payload
        = previewPayload(device, [](const QString& encoding, const QString& format, const QString& type) {
              return type == QLatin1String("picture") && encoding == QLatin1String("z64")
                  && format.toLower() == QLatin1String("svg");
          });
    if (payload.isNull())
        return QPicture();
    bool ok = false;
    const QByteArray bytes = UIUtil::uncompressPayload(UIUtil::base64ToBytes(payload), maxPreviewPictureBytes, &ok);
    QPicture picture;
    if (ok && !bytes.isEmpty())
        picture.setData(bytes.constData(), uint(bytes.size()));
    return picture;
}

QPicture XMLDocImporter::readPreviewPictureFromFile(const QString& fileName)
{
    return readFromFile(fileName, &XMLDocImporter::readPreviewPicture);
}

bool XMLDocImporter::setDomVersion(QDomDocument& document, const Util::VersionId& version)
{
    const QString text = QStringLiteral("%1.%2").arg(version.major()).arg(version.minor());
    bool changed = false;
    const QDomNodeList elements = document.elementsByTagName(QStringLiteral("Orbel"));
    for (int i = 0; i < elements.size(); ++i) {
        QDomElement element = elements.at(i).toElement();
        if (element.attribute(QStringLiteral("version")).isEmpty())
            continue;
        element.setAttribute(QStringLiteral("version"), text);
        changed = true;
    }
    return changed;
}

int XMLDocImporter::digitsToInt(const QString& text)
{
    long long value = 0;
    bool any = false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        any = true;
        // Saturates rather than overflows on a long run of digits.
        value = std::min<long long>(value * 10 + (c.unicode() - '0'), INT_MAX);
    }
    return any ? int(value) : -1;
}

} // namespace Orbel::Persistence
