/*
 * Writes documents to the native XML form, reads them back and compares properties, ideas,
 * previews, undo state and raw bytes. Most tests go from newDocument() or the round trip fixture
 * through save() to load(); those that need options or a failure drive the exporter or importer
 * themselves. A failed read arrives as an Exception, while the exporter returns false for a layer
 * it refuses and throws when writing fails. Each test gets its own temporary folder, and deferred
 * deletes are run after it. Reading raises the content version, so comparisons of whole files
 * blank it first.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/exception.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "format/xmldocimporter.h"
#include "format/xmldocversionreader.h"
#include "format/xmlstreamdocexporter.h"
#include "model/bibref/bibutils.h"
#include "model/document/docmetadata.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/settings/documentsettings.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/roundtripfixture.h"
#include "tests/support/testtable.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QDomNodeList>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUrl>
#include <QVariant>
#include <QXmlStreamReader>

#include <memory>

using namespace Orbel::Document;
using Orbel::DocLib::DocMetaData;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLStreamDocExporter;
using Orbel::UIUtil::Vec2D;
using Orbel::Util::Exception;
using Orbel::Util::VersionId;

namespace {

using Orbel::Test::flushDeferredDeletes;

// Gives a document with its default nodes, which the callers need for documentNode(). load()
// starts from a bare DocumentObj instead, since there the nodes come from the file.
std::unique_ptr<DocumentObj> newDocument()
{
    auto doc = std::make_unique<DocumentObj>();
    doc->createDefaultNodes();
    doc->setState(Node::Active);
    return doc;
}

// Without an exporter a plain one is used, which has no map image and so writes no preview. A
// given exporter stays the caller's. When nothing could be written there is just a warning, and
// the empty bytes make the calling test fail further on.
QByteArray save(DocumentObj* doc, XMLStreamDocExporter* exporter = nullptr)
{
    XMLStreamDocExporter plain;
    QByteArray bytes;
    if (!(exporter ? exporter : &plain)->exportToBuffer(&bytes, QStringLiteral("saved.vlod"), doc))
        qWarning("the document was not written");
    return bytes;
}

// Reads the bytes into a new document; renewIds off keeps the file's ids.
std::unique_ptr<DocumentObj> load(const QByteArray& bytes, bool renewIds = false)
{
    // The buffer is handed over closed; the importer opens it. If the read throws, the unique_ptr
    // frees the half-read document and the exception goes on to the test.
    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    XMLDocImporter importer;
    // Off by default here, so that ids can be compared with those in the file and a second save
    // can give the same bytes.
    importer.renewIds = renewIds;
    DocumentObj* target = doc.get();
    importer.Import(&buffer, QStringLiteral("loaded.vlod"), target, false);
    return doc;
}

// Turns the outcome of a read into a text: the exception's message, or a fixed sentence if nothing
// was thrown. A test that expects a message then fails with that sentence in its output. Without a
// document of the caller's, "own" holds one for the length of the call.
QString failureOf(const QByteArray& bytes, DocumentObj* doc = nullptr)
{
    std::unique_ptr<DocumentObj> own;
    if (!doc) {
        own = std::make_unique<DocumentObj>();
        doc = own.get();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    XMLDocImporter importer;
    try {
        importer.Import(&buffer, QStringLiteral("broken.vlod"), doc, false);
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("(read without an error)");
}

// The file with the root's "contentver", which every read raises, blanked.
QByteArray withoutContentVersion(QByteArray bytes)
{
    // The value can be matched up to the next quote because a quote inside a value is written
    // escaped. The attribute itself stays, so lines and order do not change.
    static const QRegularExpression contentVersion(QStringLiteral("contentver=\"[^\"]*\""));
    return QString::fromUtf8(bytes).replace(contentVersion, QStringLiteral("contentver=\"\"")).toUtf8();
}

// Looks at the direct children of the document node and leaves out those that are no ideas. A
// document without such a node, as after a refused read, gives an empty list and no crash.
QList<IdeaNode*> ideasOf(const DocumentObj* doc)
{
    QList<IdeaNode*> ideas;
    if (LayeredNode* layers = doc->documentNode()) {
        for (Node* child : layers->childNodes()) {
            if (auto* idea = qobject_cast<IdeaNode*>(child))
                ideas.append(idea);
        }
    }
    return ideas;
}

// Gives the first idea with this title, or null if there is none; callers check that before they
// use it.
IdeaNode* ideaTitled(const DocumentObj* doc, const QString& title)
{
    for (IdeaNode* idea : ideasOf(doc)) {
        if (idea->title() == title)
            return idea;
    }
    return nullptr;
}

QRectF unitedRect(const QList<IdeaNode*>& ideas, int layer)
{
    QRectF united;
    for (IdeaNode* idea : ideas) {
        const QRectF rect = idea->rect(layer, false);
        // The rectangle starts without a width, so the first idea's rectangle replaces it and is
        // not joined to it. The empty start at the origin thus cannot pull the result towards 0,0.
        united = united.width() <= 0 ? rect : united.united(rect);
    }
    return united;
}

// The attributes of the first element of that name, in file order.
QList<QPair<QString, QString>> attributesOf(const QByteArray& bytes, const QString& element)
{
    QXmlStreamReader reader(bytes);
    // readNextStartElement() gives false at every end tag, not just at the end of the file. The
    // atEnd() test lets the search go on past elements that have closed.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == element) {
            QList<QPair<QString, QString>> result;
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                result.append({ attribute.name().toString(), attribute.value().toString() });
            return result;
        }
        if (!reader.isStartElement())
            reader.readNext();
    }
    return {};
}

// The root has depth 1, so a depth of 2 gives the root and its children. The level is raised
// before it is compared and lowered again at each end tag. A parse error ends the loop, with the
// names found so far.
QStringList startElements(const QByteArray& bytes, int depth)
{
    QStringList names;
    QXmlStreamReader reader(bytes);
    int level = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (++level <= depth)
                names.append(reader.name().toString());
        } else if (reader.isEndElement()) {
            --level;
        }
    }
    return names;
}

// A file that cannot be opened gives the same empty bytes as an empty one, so a caller that needs
// content checks for it.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if every byte was taken. Opening for writing cuts an existing file to nothing first,
// and the file is closed when the function returns.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Decodes every z64 payload and the preview sizes with Python's own zlib,
// as an outside program would: prints one line per payload.
const char* const payloadCheck = R"py(
import base64, re, struct, sys, zlib
text = open(sys.argv[1], encoding="utf-8").read()
count = 0
for name, body in re.findall(r"<(\w*Z64)[^>]*><!\[CDATA\[(.*?)\]\]>", text, re.S):
    raw = base64.b64decode(body)
    size = struct.unpack(">I", raw[:4])[0]
    data = zlib.decompress(raw[4:])
    assert len(data) == size, (name, len(data), size)
    count += 1
for kind, body in re.findall(r'<Preview encoding="z64" format="png" type="(\w+)"><!\[CDATA\[(.*?)\]\]>', text, re.S):
    data = zlib.decompress(base64.b64decode(body)[4:])
    width, height = struct.unpack(">II", data[16:24])
    print("preview %dx%d" % (width, height))
print("payloads %d" % count)
)py";

} // namespace

class TestNativeFormat : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these four by their names: the first and the last once for the whole class,
    // init() and cleanup() around each test and each data row.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void rootElementCarriesEveryAttribute();
    void propertiesSurviveAReload();
    void previews_data();
    void previews();
    void previewReadsBackUnchanged_data();
    void previewReadsBackUnchanged();
    void pictureOnlyPreview();
    void noPreviews();
    void invalidLayerWritesNothing();
    void versions_data();
    void versions();
    void damagedFileFailsInTheProbe();
    void deviceFailures();
    void handWrittenFileReads();
    void roundTripIsStable();
    void outsideChecks();
    void markupInNamesSurvivesThreeCycles();
    void savedFileOfAnIdeaTitleWithForbiddenCharactersReopens();
    void forbiddenCharactersInContentReopen();
    void readIdeasAreCentred();
    void templateLosesItsProperties();
    void openingRecordsNoUndoStep();
    void failedSaveKeepsTheOldFile();
    void canImport_data();
    void canImport();
    void readMetaData();
    void digitsToInt_data();
    void digitsToInt();
    void setDomVersion();
    void extensions();

private:
    // Replaced before each run and reset after it, which deletes the folder and all that the test
    // wrote there.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestNativeFormat::initTestCase()
{
    Orbel::Test::startRoundTripServices();
}

void TestNativeFormat::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestNativeFormat::cleanup()
{
    m_dir.reset();
    flushDeferredDeletes();
}

void TestNativeFormat::cleanupTestCase()
{
    // The order matters: objects still waiting for their deletion are deleted while the singletons
    // exist, and destroyAll() comes last so that no destructor has to do without one.
    Orbel::Document::setTableFactory({});
    flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

void TestNativeFormat::rootElementCarriesEveryAttribute()
{
    auto doc = newDocument();
    const QByteArray bytes = save(doc.get());
    // The root follows the declaration directly, without a document type or a comment between
    // them.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel "));

    const QList<QPair<QString, QString>> attributes = attributesOf(bytes, QStringLiteral("Orbel"));
    QStringList names;
    for (const auto& attribute : attributes)
        names.append(attribute.first);
    // Compared as a list, so the order of the attributes is fixed along with their names. The two
    // indexes below rest on it: 0 is the version, 2 the author, which is empty in a new document.
    QCOMPARE(names, (QStringList { "version", "contentver", "author", "title", "notes", "tags", "accessible",
                                   "categories", "priority", "language", "autosave", "locked" }));
    QCOMPARE(attributes.at(0).second, QStringLiteral("1.19"));
    QCOMPARE(attributes.at(2).second, QString());
    // The settings, then the node tree.
    QCOMPARE(startElements(bytes, 2), (QStringList { "Orbel", "DocumentSettings", "Node" }));
    // One element per line, indented by tabs.
    QVERIFY(bytes.contains("\n\t<DocumentSettings"));
}

void TestNativeFormat::propertiesSurviveAReload()
{
    auto doc = newDocument();
    doc->setTitle(QStringLiteral("A title & <more>"));
    doc->setAuthor(QStringLiteral("Author \"quoted\""));
    doc->setNotes(QStringLiteral("Line one\nline two"));
    // The empty entries here and in the categories, one in the middle and one in front, are not
    // expected back: the file yields the named ones alone.
    doc->setTags({ QStringLiteral("alpha"), QString(), QStringLiteral("beta") });
    doc->setCategories({ QString(), QStringLiteral("work") });
    doc->setPriority(4);
    doc->setLanguage(QStringLiteral("de_CH"));
    doc->setIsAccessible(true);
    doc->setAutoSaveEnabled(false);
    doc->setIsUserLocked(true);
    // Kept from before the save, because reading raises the version; the later check therefore
    // asks for at least this value.
    const VersionId version = doc->version();

    auto read = load(save(doc.get()));
    QCOMPARE(read->title(), doc->title());
    QCOMPARE(read->author(), doc->author());
    QCOMPARE(read->notes(), doc->notes());
    QCOMPARE(read->tags(), (QStringList { "alpha", "beta" }));
    QCOMPARE(read->categories(), QStringList { "work" });
    QCOMPARE(read->priority(), 4);
    QCOMPARE(read->language(), QStringLiteral("de_CH"));
    QVERIFY(read->isAccessible());
    QVERIFY(!read->autoSaveEnabled());
    QVERIFY(read->isUserLocked());
    QCOMPARE(read->encoding(), QStringLiteral("UTF-8"));
    QVERIFY(read->version() >= version);
    // The read sets title, tags and the rest through the document, which must not leave it looking
    // edited.
    QVERIFY2(!read->isDirty(), "a document just read counts as changed");
}

void TestNativeFormat::previews_data()
{
    QTest::addColumn<QSize>("given");
    QTest::addColumn<QSize>("stored");
    // Both stored sizes come from fitting the map into 1024 by 768 with its proportions kept. For
    // 300 by 300 the height decides: 768 / 300 = 2.56, giving 768 by 768. For 2048 by 768 the
    // width decides: 1024 / 2048 = 0.5, giving 1024 by 384.
    QTest::newRow("small square is enlarged") << QSize(300, 300) << QSize(768, 768);
    QTest::newRow("wide is reduced") << QSize(2048, 768) << QSize(1024, 384);
}

void TestNativeFormat::previews()
{
    QFETCH(QSize, given);
    QFETCH(QSize, stored);

    auto doc = newDocument();
    XMLStreamDocExporter exporter;
    QVERIFY(exporter.needsMapImage());
    QPixmap map(given);
    map.fill(Qt::darkCyan);
    exporter.mapImage = map;
    const QByteArray bytes = save(doc.get(), &exporter);
    // The preview stands ahead of the settings and the nodes.
    QCOMPARE(startElements(bytes, 2), (QStringList { "Orbel", "Preview", "DocumentSettings", "Node" }));
    QCOMPARE(attributesOf(bytes, QStringLiteral("Preview")),
             (QList<QPair<QString, QString>> { { "encoding", "z64" }, { "format", "png" }, { "type", "image" } }));

    QBuffer buffer;
    buffer.setData(bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const QImage image = XMLDocImporter::readPreviewImage(&buffer);
    QCOMPARE(image.size(), stored);
    // The map has one colour throughout, so scaling must not change it, and the pixel in the
    // middle is far from any edge.
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::darkCyan));
    // Reading the image has moved the buffer's position, and the next read has to start at the
    // root again. It finds no picture, because the file holds a preview of type "image".
    buffer.seek(0);
    QVERIFY(XMLDocImporter::readPreviewPicture(&buffer).isNull());
}

void TestNativeFormat::previewReadsBackUnchanged_data()
{
    QTest::addColumn<bool>("opaque");
    QTest::newRow("opaque, as a map's") << true;
    QTest::newRow("with see-through parts") << false;
}

// Whatever the preview's compression, the preview reader (behind the file
// lists' cache) gets the pixels the writer was handed.
void TestNativeFormat::previewReadsBackUnchanged()
{
    QFETCH(bool, opaque);
    // At the preview's size, so that the writer keeps it as it is.
    QImage drawn(XMLStreamDocExporter::previewSize, QImage::Format_ARGB32_Premultiplied);
    // Without the opaque ground the gaps between the shapes stay fully transparent and the
    // gradients let part of it through, so the alpha values are tested as well.
    drawn.fill(opaque ? QColor(250, 250, 240) : QColor(Qt::transparent));
    {
        // The inner block ends the painter before the image is converted; the drawing must be
        // finished by then.
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, drawn.width(), drawn.height());
        gradient.setColorAt(0, QColor(20, 90, 200, opaque ? 255 : 90));
        gradient.setColorAt(1, QColor(230, 120, 10, opaque ? 255 : 200));
        // Smoothed edges at fractional positions, gradients and text give a great many different
        // pixels, so a preview stored with any loss would show. The colours stay in range: i * 6
        // reaches 234 at most.
        for (int i = 0; i < 40; ++i) {
            painter.setPen(QPen(QColor(i * 6, 40, 255 - i * 6), 1.5));
            painter.setBrush(gradient);
            painter.drawRoundedRect(QRectF(13.3 * i, 17.7 * i, 120.5, 45.25), 9, 9);
            painter.drawLine(QPointF(512.5, 384.25), QPointF(25.0 * i, 700.0 - 11.0 * i));
            painter.drawText(QPointF(13.3 * i + 8, 17.7 * i + 28), QStringLiteral("Idea %1").arg(i));
        }
    }
    // PNG keeps colours unmultiplied by their alpha, while the drawing holds them multiplied.
    // Converting here and after the read compares both in the same format.
    const QImage expected = drawn.convertToFormat(QImage::Format_ARGB32);

    auto doc = newDocument();
    XMLStreamDocExporter exporter;
    exporter.mapImage = QPixmap::fromImage(drawn);
    const QString path = m_dir->filePath(QStringLiteral("preview.vlod"));
    QVERIFY(exporter.exportToFile(path, doc.get()));

    const QImage fromFile = XMLDocImporter::readPreviewImageFromFile(path);
    QCOMPARE(fromFile.size(), expected.size());
    // Compares every pixel, so equal sizes and similar colours do not suffice.
    QVERIFY(fromFile.convertToFormat(QImage::Format_ARGB32) == expected);
}

void TestNativeFormat::pictureOnlyPreview()
{
    auto doc = newDocument();
    XMLStreamDocExporter exporter;
    QPainter painter(&exporter.mapPicture);
    painter.drawRect(QRect(1, 2, 30, 40));
    // The picture's data is complete only once the painter has ended, so this has to come before
    // the save.
    painter.end();
    const QByteArray bytes = save(doc.get(), &exporter);
    // The format is given as "svg", but what comes back is the QPicture's own data, as the
    // comparison of the raw bytes below shows.
    QCOMPARE(attributesOf(bytes, QStringLiteral("Preview")),
             (QList<QPair<QString, QString>> { { "encoding", "z64" }, { "format", "svg" }, { "type", "picture" } }));

    const QString path = m_dir->filePath(QStringLiteral("picture.vlod"));
    QVERIFY(writeFile(path, bytes));
    const QPicture picture = XMLDocImporter::readPreviewPictureFromFile(path);
    QCOMPARE(picture.size(), exporter.mapPicture.size());
    QCOMPARE(QByteArray(picture.data(), picture.size()),
             QByteArray(exporter.mapPicture.data(), exporter.mapPicture.size()));
    // The image reader must not try to make an image of a preview of type "picture".
    QVERIFY(XMLDocImporter::readPreviewImageFromFile(path).isNull());
}

void TestNativeFormat::noPreviews()
{
    auto doc = newDocument();
    XMLStreamDocExporter exporter;
    // The switch wins over the image set below. The second exporter shows the other way to get no
    // preview: nothing to draw it from.
    exporter.writePreviews = false;
    QPixmap map(20, 20);
    map.fill(Qt::red);
    exporter.mapImage = map;
    QVERIFY(!save(doc.get(), &exporter).contains("<Preview"));

    XMLStreamDocExporter without;
    QVERIFY(!save(doc.get(), &without).contains("<Preview"));

    const QString empty = m_dir->filePath(QStringLiteral("empty.vlod"));
    QVERIFY(writeFile(empty, QByteArray()));
    // An empty file and one that does not exist both give a null image and no exception.
    QVERIFY(XMLDocImporter::readPreviewImageFromFile(empty).isNull());
    QVERIFY(XMLDocImporter::readPreviewImageFromFile(m_dir->filePath(QStringLiteral("missing.vlod"))).isNull());
}

void TestNativeFormat::invalidLayerWritesNothing()
{
    auto doc = newDocument();
    XMLStreamDocExporter exporter;
    // Layers count from 0, so the count itself is the first number without a layer.
    exporter.layer = doc->documentNode()->layerCount();
    QByteArray bytes("unchanged");
    QVERIFY(!exporter.exportToBuffer(&bytes, QStringLiteral("x.vlod"), doc.get()));
    // The refusal has to come before the buffer is touched or a file created, hence the check on
    // the old bytes here and on the path below.
    QCOMPARE(bytes, QByteArray("unchanged"));
    const QString path = m_dir->filePath(QStringLiteral("x.vlod"));
    QVERIFY(!exporter.exportToFile(path, doc.get()));
    QVERIFY(!QFile::exists(path));
}

void TestNativeFormat::versions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("refusal");

    // The placeholder takes the file's version in three parts, so "1.21" shows up as 1.21.0. The
    // reader's own version is part of the sentence.
    const QString newer = QStringLiteral("This file has been written with a program that is newer than this one.<br>"
                                         "(Program document reader version (1.19.0) is older than file version (%1).)"
                                         "<br>You need to update the program to be able to read this file.");
    QTest::newRow("1.19") << "1.19" << QString();
    QTest::newRow("1.20") << "1.20" << QString();
    // The reader calls itself 1.19.0 but takes files up to and including 1.20.0; the refusal
    // starts at 1.20.1.
    QTest::newRow("1.20.0") << "1.20.0" << QString();
    QTest::newRow("1.20.1") << "1.20.1" << newer.arg("1.20.1");
    QTest::newRow("1.21") << "1.21" << newer.arg("1.21.0");
    QTest::newRow("2.0") << "2.0" << newer.arg("2.0.0");
    // An older file is upgraded in memory and read; a file without a
    // version is read as it stands.
    QTest::newRow("1.18") << "1.18" << QString();
    QTest::newRow("none") << "" << QString();
}

void TestNativeFormat::versions()
{
    QFETCH(QString, version);
    QFETCH(QString, refusal);

    auto doc = newDocument();
    doc->setTitle(QStringLiteral("Versioned"));
    QByteArray bytes = save(doc.get());
    const QByteArray current("version=\"1.19\"");
    // The declaration also has a version, but with the value 1.0, so the first match is the root's
    // attribute. An empty version in the row takes the whole attribute away.
    const qsizetype at = bytes.indexOf(current);
    QVERIFY(at > 0);
    bytes.replace(at, current.size(), version.isEmpty() ? QByteArray() : "version=\"" + version.toLatin1() + '"');

    auto read = std::make_unique<DocumentObj>();
    // Lets the test see whether a refused read has already changed the document it was given.
    read->setTitle(QStringLiteral("Untouched"));
    QBuffer buffer;
    buffer.setData(bytes);
    XMLDocImporter importer;
    DocumentObj* target = read.get();
    try {
        QVERIFY(importer.Import(&buffer, QStringLiteral("loaded.vlod"), target, false));
        // Reached only when nothing was thrown, so a row with a refusal fails here. A row without
        // one that does throw fails in the handler, where the message is compared with an empty
        // text.
        QVERIFY2(refusal.isEmpty(), "a file of this version was read");
        QCOMPARE(read->title(), QStringLiteral("Versioned"));
    } catch (const Exception& e) {
        QCOMPARE(e.message(), refusal);
        QCOMPARE(read->title(), QStringLiteral("Untouched"));
        // The version is checked before any node is built.
        QVERIFY(!read->rootNode());
    }
}

void TestNativeFormat::damagedFileFailsInTheProbe()
{
    auto doc = newDocument();
    QByteArray bytes = save(doc.get());
    // The closing tag of the root has 8 characters, so taking 12 leaves the root open. The message
    // shows that the damage is already met when the version is determined, which means that this
    // step reads the file to its end.
    bytes.chop(12);
    const QString message = failureOf(bytes);
    QVERIFY2(message.startsWith(QStringLiteral("Failed to determine file version 'broken.vlod'\n"
                                               "Failed to parse file.\nFatal error on line ")),
             qPrintable(message));
}

void TestNativeFormat::deviceFailures()
{
    auto doc = newDocument();
    doc->setTitle(QStringLiteral("Open document"));
    DocumentObj* target = doc.get();
    XMLDocImporter importer;

    try {
        // Without a device there is still a name, and the message has to carry it. The QFAIL lines
        // are reached only if nothing was thrown.
        importer.Import(nullptr, QStringLiteral("nothing.vlod"), target, false);
        QFAIL("a missing device read as success");
    } catch (const Exception& e) {
        QVERIFY2(e.message().contains(QStringLiteral("'nothing.vlod'")), qPrintable(e.message()));
    }

    const QString missing = m_dir->filePath(QStringLiteral("missing.vlod"));
    QFile file(missing);
    try {
        importer.Import(&file, missing, target, false);
        QFAIL("a device that does not open read as success");
    } catch (const Exception& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Failed to open file '%1' for reading (reason: '").arg(missing)),
                 qPrintable(e.message()));
        // The importer passes on the device's own reason, which the file still holds after the
        // failed opening.
        QVERIFY2(e.message().contains(file.errorString()), qPrintable(e.message()));
    }
    // Both failures come before the document is touched: its title stays and no idea has been
    // added.
    QCOMPARE(doc->title(), QStringLiteral("Open document"));
    QCOMPARE(ideasOf(doc.get()).size(), 0);
}

void TestNativeFormat::handWrittenFileReads()
{
    // This file does not come from the exporter, so the reader is tested apart from it. A mistake
    // that writer and reader share would pass every round trip.
    const QByteArray bytes = readFile(Orbel::Test::testDataFolder() + QStringLiteral("/format/native-1.19.vlod"));
    QVERIFY(!bytes.isEmpty());
    std::unique_ptr<DocumentObj> doc;
    try {
        doc = load(bytes);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }

    QCOMPARE(doc->title(), QStringLiteral("Hand-written & read"));
    QCOMPARE(doc->author(), QStringLiteral("Ada Author"));
    QCOMPARE(doc->notes(), QStringLiteral("Two ideas, one link"));
    QCOMPARE(doc->tags(), (QStringList { "alpha", "beta" }));
    QCOMPARE(doc->categories(), (QStringList { "work", "home" }));
    QCOMPARE(doc->priority(), 3);
    QCOMPARE(doc->language(), QStringLiteral("en_GB"));
    QVERIFY(doc->isAccessible());
    QVERIFY(!doc->autoSaveEnabled());
    QVERIFY(doc->isUserLocked());
    QCOMPARE(doc->encoding(), QStringLiteral("UTF-8"));
    // At least the file's 3.4.5, since reading raises the version.
    QVERIFY(doc->version() >= VersionId("3.4.5"));

    // The ids can be compared because load() does not renew them.
    QCOMPARE(doc->rootNode()->id(), QUuid(QStringLiteral("00000000-0000-4000-8000-000000000001")));
    IdeaNode* first = ideaTitled(doc.get(), QStringLiteral("First idea"));
    IdeaNode* second = ideaTitled(doc.get(), QStringLiteral("Second idea"));
    QVERIFY(first && second);
    QCOMPARE(first->id(), QUuid(QStringLiteral("00000000-0000-4000-8000-00000000000a")));
    QCOMPARE(first->lineColor(), QColor(QStringLiteral("#112233")));
    QCOMPARE(first->fillColor(), QColor(QStringLiteral("#ffeedd")));
    QVERIFY(first->isCentral(0));
    // The link is reached from both of its ends: as the second idea's link upwards and the first
    // idea's link downwards. Both have to give the same object.
    LinkNode* link = second->upLink(0);
    QVERIFY(link);
    QCOMPARE(link->id(), QUuid(QStringLiteral("00000000-0000-4000-8000-00000000000c")));
    QCOMPARE(first->firstDownLink(0), link);

    BlobNode* blob = nullptr;
    for (Node* child : doc->resourcesNode()->childNodes()) {
        if (auto* found = qobject_cast<BlobNode*>(child))
            blob = found;
    }
    QVERIFY(blob);
    QCOMPARE(blob->title(), QStringLiteral("notes.txt"));
    QCOMPARE(blob->blob(), QByteArray("Plain data kept in the document.\n"));

    CanvasNode* canvas = doc->canvasNode();
    QVERIFY(canvas);
    const QImage background = canvas->image(0);
    QCOMPARE(background.size(), QSize(2, 1));
    // The background is two pixels wide, one red and one blue, so a swapped order or a colour
    // changed by decoding would be seen.
    QCOMPARE(background.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(background.pixelColor(1, 0), QColor(Qt::blue));
    QCOMPARE(canvas->backgroundColor(0), QColor(QStringLiteral("#fafafa")));
}

// Saving what was read gives the same file, but for the content version,
// which reading raises: every idea kind's content, the links, shapes,
// blobs, pictures, layers and variables come back as they were written.
void TestNativeFormat::roundTripIsStable()
{
    auto doc = Orbel::Test::roundTripDocument();
    const QByteArray first = save(doc.get());
    // Makes sure the fixture still writes each kind of content. If one were lost from it, the
    // comparisons below would pass without testing that kind.
    for (const char* element : { "<Text ", "<Hyperlink ", "<TOC ", "<Bibliography ", "<Reference ", "<Table ",
                                 "<LOT ", "<Image ", "<LOI ", "<RTFText>", "<RTFTip>", "<BlobZ64>",
                                 "<PreviewPNGImageZ64>", "<ImagePNGImageZ64>", "<MovieZ64>", "<RefField ",
                                 "<SpreadSheet ", "<Variable ", "<ShapeCircle ", "url=\"", "contained=\"true\"",
                                 "reftype=\"book\"", "caption=\"", "printsize=\"0,0\"", "imageset=\"1\"",
                                 "tableset=\"2\"", "framewidth=\"3\"", "phrasecontext=\"" }) {
        QVERIFY2(first.contains(element), element);
    }
    std::unique_ptr<DocumentObj> read;
    try {
        read = load(first);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    const QByteArray second = save(read.get());
    // The canvas rectangle is not read: it is fitted to the ideas again, so
    // the fixture's rectangle is compared from the second save on.
    static const QRegularExpression placement(QStringLiteral(" (size|origin|rectv)=\"[^\"]*\""));
    // Blanks the content version and takes out the three attributes with the space before them.
    // This is for comparing the first save with the second; the third is compared with the second
    // with those attributes left in.
    const auto comparable = [](const QByteArray& bytes) {
        return QString::fromUtf8(withoutContentVersion(bytes)).remove(placement).toUtf8();
    };
    const QByteArray firstFile = comparable(first);
    const QByteArray secondFile = comparable(second);
    if (firstFile != secondFile) {
        const QList<QByteArray> a = firstFile.split('\n');
        const QList<QByteArray> b = secondFile.split('\n');
        for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
            // Shows the first line that differs instead of two whole files. Lines are cut at 2000
            // bytes because an encoded payload can be very long. If all the lines that both have
            // agree, the number of lines must differ, and the comparison after the loop fails.
            if (a.at(i) != b.at(i))
                QFAIL(qPrintable(QStringLiteral("line %1 differs:\n%2\n%3")
                                     .arg(i + 1)
                                     .arg(QString::fromUtf8(a.at(i).left(2000)), QString::fromUtf8(b.at(i).left(2000)))));
        }
        QCOMPARE(b.size(), a.size());
    }
    QVERIFY(first.contains("contentver=\""));
    // The document read here is a temporary, but it lives until the whole expression is done, so
    // the pointer is valid while save() uses it.
    const QByteArray third = save(load(second).get());
    QCOMPARE(QString::fromUtf8(withoutContentVersion(third)), QString::fromUtf8(withoutContentVersion(second)));
    QCOMPARE(ideasOf(read.get()).size(), ideasOf(doc.get()).size());
    QCOMPARE(read->rootNode()->variableNames(), doc->rootNode()->variableNames());
    for (const QString& name : doc->rootNode()->variableNames())
        QCOMPARE(read->rootNode()->variable(name), doc->rootNode()->variable(name));

    IdeaNode* reference = ideaTitled(read.get(), QStringLiteral("A reference"));
    QVERIFY(reference);
    QCOMPARE(reference->refFieldValue(Orbel::BibRefLib::BibUtils::FieldAccessDate), QVariant(QDate(2024, 2, 29)));
    QCOMPARE(reference->refFieldValue(Orbel::BibRefLib::BibUtils::FieldUrl),
             QVariant(QUrl(QStringLiteral("https://example.org/book"))));
    IdeaNode* table = ideaTitled(read.get(), QStringLiteral("A table"));
    QVERIFY(table);
    // The table's content is itself XML, so the ampersand has to be escaped in it after the file's
    // own escaping is undone.
    QVERIFY2(table->tableXML().contains(QStringLiteral("a &amp; b")), qPrintable(table->tableXML()));
    IdeaNode* hyperlink = ideaTitled(read.get(), QStringLiteral("Web page"));
    QVERIFY(hyperlink);
    // The length is given because the data begins with a zero byte, where a plain string would
    // end. The bytes are 2, then 11 characters with their spaces, then 1: 14.
    QCOMPARE(hyperlink->fileBlob(), QByteArray("\x00\x01 held file \xfe", 14));
    QVERIFY(hyperlink->isFileContained());
    // A link's tip comes back as an idea's does.
    const LinkNode* decorated = hyperlink->upLink(0);
    QVERIFY(decorated);
    QCOMPARE(decorated->tip(), QStringLiteral("<p>A link's tip &amp; more</p>"));
}

// A body or tip holding characters XML 1.0 forbids still gives a file that
// opens, with the rest of the text kept.
void TestNativeFormat::forbiddenCharactersInContentReopen()
{
    auto doc = newDocument();
    IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Text, doc->documentNode(), 0, Vec2D(0, 0));
    idea->setTitle(QStringLiteral("Body"));
    // XML 1.0 allows neither U+0001 nor U+FFFE, not even as a reference, so they cannot be written
    // in an escaped form.
    idea->setText(QStringLiteral("<p>one \u0001 two \uFFFE three</p>"));
    idea->setTip(QStringLiteral("<p>tip \u0002</p>"));
    std::unique_ptr<DocumentObj> read;
    try {
        read = load(save(doc.get()));
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    IdeaNode* body = ideaTitled(read.get(), QStringLiteral("Body"));
    QVERIFY(body);
    // The two characters are gone but the spaces on either side of each stay, hence the double
    // spaces.
    QVERIFY2(body->text().contains(QStringLiteral("one  two  three")), qPrintable(body->text()));
    QVERIFY2(body->tip().contains(QStringLiteral("tip ")), qPrintable(body->tip()));
}

void TestNativeFormat::outsideChecks()
{
    auto doc = Orbel::Test::roundTripDocument();
    XMLStreamDocExporter exporter;
    QPixmap map(300, 300);
    map.fill(Qt::yellow);
    exporter.mapImage = map;
    const QString path = m_dir->filePath(QStringLiteral("checked.vlod"));
    QVERIFY(exporter.exportToFile(path, doc.get()));

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // The test is skipped at once only if both programs are absent. With one of them, its half of
    // the checks still runs.
    if (xmllint.isEmpty() && python.isEmpty())
        QSKIP("neither xmllint (libxml2-utils) nor python3 is installed");
    if (!xmllint.isEmpty()) {
        QProcess lint;
        // Parses the file and prints nothing of it; the exit code tells whether it is well-formed.
        lint.start(xmllint, { QStringLiteral("--noout"), path });
        QVERIFY(lint.waitForFinished(60000));
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
    } else {
        qWarning("xmllint is not installed (libxml2-utils): the well-formedness check is skipped");
    }
    if (python.isEmpty())
        QSKIP("python3 is not installed: the payload check is skipped");
    QProcess check;
    // After -c the path becomes sys.argv[1] of the script. For each payload the script undoes
    // base64, takes the first four bytes as the length, high byte first, unpacks the rest with
    // zlib and asserts that the length is right. A failed assertion gives an exit code other than
    // 0.
    check.start(python, { QStringLiteral("-c"), QString::fromLatin1(payloadCheck), path });
    QVERIFY(check.waitForFinished(60000));
    const QString output = QString::fromUtf8(check.readAllStandardOutput());
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
    // The map of 300 by 300 is enlarged to fill the preview's height. The script takes the size
    // from the header of the PNG, not from an attribute.
    QVERIFY2(output.contains(QStringLiteral("preview 768x768")), qPrintable(output));
    // The blob and the canvas picture at least.
    const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("payloads (\\d+)")).match(output);
    QVERIFY2(count.hasMatch() && count.captured(1).toInt() >= 2, qPrintable(output));
}

// Fonts are stored escaped once more than XML needs; the read must undo
// exactly that, or every save adds one more "amp;".
void TestNativeFormat::markupInNamesSurvivesThreeCycles()
{
    // Holds each kind of character that matters: an ampersand, both angle brackets and double
    // quotes.
    const QString family = QStringLiteral("Fam & <Co> \"Q\"");
    auto doc = newDocument();
    IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Text, doc->documentNode(), 0, Vec2D(0, 0));
    idea->setTitle(QStringLiteral("Marked up"));
    QFont font(family, 11);
    idea->setFont(font);

    // Each round saves what the one before has read, so an escape too many or too few adds up and
    // shows. The old document is freed only after the new one has been read from it.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        doc = load(save(doc.get()));
        IdeaNode* read = ideaTitled(doc.get(), QStringLiteral("Marked up"));
        QVERIFY(read);
        QCOMPARE(read->font().family(), family);
    }
}

void TestNativeFormat::savedFileOfAnIdeaTitleWithForbiddenCharactersReopens()
{
    auto doc = newDocument();
    // The check below looks at the text before the first forbidden character and after the last
    // one, and leaves open what becomes of those between.
    doc->setTitle(QStringLiteral("Bad \u0001 title \uFFFE end"));
    IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Text, doc->documentNode(), 0, Vec2D(0, 0));
    idea->setTitle(QStringLiteral("Idea \u0002 title"));
    const QByteArray bytes = save(doc.get());
    std::unique_ptr<DocumentObj> read;
    try {
        read = load(bytes);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY(read->title().startsWith(QStringLiteral("Bad ")));
    QVERIFY(read->title().endsWith(QStringLiteral(" end")));
    // The idea has to be there although its title holds a forbidden character too; what its title
    // turns into is not checked.
    QCOMPARE(ideasOf(read.get()).size(), 1);
}

void TestNativeFormat::readIdeasAreCentred()
{
    auto doc = newDocument();
    LayeredNode* layers = doc->documentNode();
    // Both ideas lie far from the origin, so a centre at 0,0 can only come from the read having
    // moved them.
    createIdeaUndoable(IdeaNodeTypes::Text, layers, 0, Vec2D(1000, 2000))->setTitle(QStringLiteral("One"));
    createIdeaUndoable(IdeaNodeTypes::Text, layers, 0, Vec2D(1400, 2300))->setTitle(QStringLiteral("Two"));

    auto read = load(save(doc.get()));
    const QPointF centre = unitedRect(ideasOf(read.get()), 0).center();
    // The tolerance allows for rounding in the written coordinates and the sum of the rectangles.
    QVERIFY2(qAbs(centre.x()) < 0.01 && qAbs(centre.y()) < 0.01,
             qPrintable(QStringLiteral("centre %1, %2").arg(centre.x()).arg(centre.y())));
}

void TestNativeFormat::templateLosesItsProperties()
{
    auto doc = newDocument();
    doc->setTitle(QStringLiteral("Template title"));
    doc->setAuthor(QStringLiteral("Someone"));
    doc->setTags({ QStringLiteral("t") });
    createIdeaUndoable(IdeaNodeTypes::Text, doc->documentNode(), 0, Vec2D(0, 0))->setTitle(QStringLiteral("Kept"));

    auto read = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(save(doc.get()));
    XMLDocImporter importer;
    // The same bytes read without this would bring title, author and tags along, as
    // propertiesSurviveAReload() shows.
    importer.isTemplate = true;
    DocumentObj* target = read.get();
    QVERIFY(importer.Import(&buffer, QStringLiteral("template.vlot"), target, false));
    QCOMPARE(read->title(), QString());
    QCOMPARE(read->author(), QString());
    QCOMPARE(read->tags(), QStringList());
    QCOMPARE(read->undoStack()->count(), 0);
    // What goes is the description of the document; its ideas stay.
    QVERIFY(ideaTitled(read.get(), QStringLiteral("Kept")));
}

void TestNativeFormat::openingRecordsNoUndoStep()
{
    const QByteArray bytes = save(Orbel::Test::roundTripDocument().get());

    // A fresh document and one with a history of its own: after the read
    // nothing is left to undo, and the document is clean.
    auto fresh = load(bytes);
    QVERIFY(!ideasOf(fresh.get()).isEmpty());
    QCOMPARE(fresh->undoStack()->count(), 0);
    QVERIFY(!fresh->undoStack()->canUndo());

    auto edited = newDocument();
    createIdeaUndoable(IdeaNodeTypes::Text, edited->documentNode(), 0, Vec2D(0, 0))->setTitle(QStringLiteral("Own"));
    // Makes sure there is a history to be dropped, as the check after the read would otherwise
    // prove nothing.
    QVERIFY(edited->undoStack()->count() > 0);
    QBuffer buffer;
    buffer.setData(bytes);
    XMLDocImporter importer;
    DocumentObj* target = edited.get();
    QVERIFY(importer.Import(&buffer, QStringLiteral("into.vlod"), target, false));
    // The steps from before the read are gone as well, although the idea they made is still there:
    // reading into a document adds to its content and does not replace it, hence the one idea more
    // below.
    QCOMPARE(edited->undoStack()->count(), 0);
    // Recording is held back during a read and has to be on again afterwards.
    QVERIFY(edited->undoStack()->isRecording());
    QCOMPARE(ideasOf(edited.get()).size(), ideasOf(fresh.get()).size() + 1);

    // Recording is back: the next edit is a step again.
    ideasOf(fresh.get()).first()->setTitle(QStringLiteral("Edited"));
    QCOMPARE(fresh->undoStack()->count(), 1);
}

void TestNativeFormat::failedSaveKeepsTheOldFile()
{
    auto doc = Orbel::Test::roundTripDocument();
    const QString path = m_dir->filePath(QStringLiteral("map.vlod"));
    const QByteArray old("the last good copy");
    QVERIFY(writeFile(path, old));

    XMLStreamDocExporter exporter;
    // The preview of this map and the fixture's content need far more than the 2048 bytes allowed
    // below.
    QPixmap map(1000, 700);
    map.fill(Qt::white);
    exporter.mapImage = map;
    bool threw = false;
    {
        // The limit lasts for the inner block only, so that reading the file back and removing the
        // folder work as usual.
        const Orbel::Test::FileSizeLimit limit(2048);
        try {
            exporter.exportToFile(path, doc.get());
        } catch (const Exception& e) {
            threw = true;
            QVERIFY2(e.message().startsWith(QStringLiteral("Failed to write file '%1'.\n").arg(path)),
                     qPrintable(e.message()));
        }
    }
    // A flag is used because the check on the old file has to follow whether or not the message
    // was right to begin with.
    QVERIFY2(threw, "a save that did not fit reported success");
    // The old bytes must be there in full, which rules out an exporter that opens the target and
    // writes straight into it.
    QCOMPARE(readFile(path), old);
}

void TestNativeFormat::canImport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("expected");
    QTest::newRow("text") << QByteArray("just some words\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>") << false;
    // The probe asks for a version, although versions() shows that Import() reads a file without
    // one.
    QTest::newRow("no version") << QByteArray("<Orbel title=\"x\"/>") << false;
    QTest::newRow("native") << QByteArray("<?xml version=\"1.0\"?><Orbel version=\"1.19\"/>") << true;
}

void TestNativeFormat::canImport()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, expected);
    const QString path = m_dir->filePath(QStringLiteral("probe.vlod"));
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(XMLDocImporter::canImportFile(path), expected);
    // The buffer is handed over closed, so the probe has to open the device itself.
    QBuffer closed;
    closed.setData(bytes);
    QCOMPARE(XMLDocImporter::canImportDevice(&closed), expected);
}

void TestNativeFormat::readMetaData()
{
    auto doc = newDocument();
    doc->setTitle(QStringLiteral("Listed"));
    const QString path = m_dir->filePath(QStringLiteral("listed.vlod"));
    XMLStreamDocExporter exporter;
    QVERIFY(exporter.exportToFile(path, doc.get()));
    const DocMetaData data = XMLDocImporter::readMetaData(path);
    // The title comes from the file, while the file name is the path that was passed in.
    QCOMPARE(data.title(), QStringLiteral("Listed"));
    QCOMPARE(data.fileName(), path);

    // A file that is not there gives empty data and no exception.
    const DocMetaData none = XMLDocImporter::readMetaData(m_dir->filePath(QStringLiteral("missing.vlod")));
    QCOMPARE(none.title(), QString());
    QCOMPARE(none.version(), VersionId());
}

void TestNativeFormat::digitsToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    // -1 stands for "no digit at all", as 0 can be a value that was read.
    QTest::newRow("none") << "abc" << -1;
    QTest::newRow("empty") << "" << -1;
    // The digits are joined across whatever lies between them: 1, 1 and 9 give 119.
    QTest::newRow("version") << "v1.19" << 119;
    QTest::newRow("between letters") << "a1b2c3" << 123;
    // A number beyond the range of int is held at the largest int and does not wrap around.
    QTest::newRow("too long") << "99999999999999" << 2147483647;
}

void TestNativeFormat::digitsToInt()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(XMLDocImporter::digitsToInt(text), expected);
}

void TestNativeFormat::setDomVersion()
{
    QDomDocument dom;
    QVERIFY(static_cast<bool>(dom.setContent(QStringLiteral(
        "<Orbel version=\"1.4\"><Orbel version=\"\"/><x><Orbel version=\"1.2.7\"/></x></Orbel>"))));
    // Of 1.5.3 the first two parts are written, so each Orbel element with a version gets "1.5",
    // at any depth and whatever it had before. The one with an empty version keeps it.
    QVERIFY(XMLDocImporter::setDomVersion(dom, VersionId("1.5.3")));
    // An indent of -1 adds no white space, so the text can be compared as a whole.
    QCOMPARE(dom.toString(-1),
             QStringLiteral("<Orbel version=\"1.5\"><Orbel version=\"\"/><x><Orbel version=\"1.5\"/></x></Orbel>"));
    QDomDocument none;
    QVERIFY(static_cast<bool>(none.setContent(QStringLiteral("<Orbel/>"))));
    // Without a version to replace the call reports false.
    QVERIFY(!XMLDocImporter::setDomVersion(none, VersionId("1.5")));
}

void TestNativeFormat::extensions()
{
    XMLDocImporter importer;
    QCOMPARE(importer.objectName(), QStringLiteral("XMLDocImporter"));
    QCOMPARE(importer.displayName(), QStringLiteral("Conflora"));
    // The first flag asks for the extensions of documents, the second for those of templates. Here
    // the last entry is checked, so its place in the list counts; with both flags off the list is
    // empty.
    QCOMPARE(importer.extensions(true, false).last(), QStringLiteral("vlod"));
    QCOMPARE(importer.extensions(false, true).last(), QStringLiteral("vlot"));
    QCOMPARE(XMLDocImporter::allNativeExtensions().size(), 18);
    QVERIFY(importer.extensions(false, false).isEmpty());
}

ORBEL_TEST_MAIN(TestNativeFormat)

#include "tst_nativeformat.moc"
