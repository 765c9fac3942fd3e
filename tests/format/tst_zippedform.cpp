/*
 * Saves documents in the zipped form, reads them back and compares them with the native XML form,
 * which is the yardstick: saveNative() turns a document into text that can be compared byte for
 * byte. Helpers build documents, pack and unpack archives and run outside tools; the tests combine
 * them for round trips, archive layout, archives of other writers, damaged archives, odd manifests
 * and failed saves. The registries are created before the first test and destroyed after the last,
 * and deferred deletes are flushed after each test.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/exception.h"
#include "core/util/singleton.h"
#include "format/xmldocimporter.h"
#include "format/xmldocxexporter.h"
#include "format/xmldocximporter.h"
#include "format/xmlsplitmerge.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/settings/documentsettings.h"
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/ziparchive.h"
#include "shapes/shapesfactory.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Orbel::Document;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLDocXExporter;
using Orbel::Persistence::XMLDocXImporter;
using Orbel::Persistence::XMLStreamDocExporter;
using Orbel::UIUtil::Vec2D;
using Orbel::UIUtil::XMLSplitMerge;
using Orbel::Util::Exception;

namespace {

using Orbel::Test::flushDeferredDeletes;

QString fixturePath(const QString& name)
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/format/zipped/") + name;
}

// An unreadable file and an empty one both give an empty array, so the tests check for empty bytes
// to notice a fixture that is not there.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure: the number of bytes written must equal the number asked for.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The default nodes must exist before a test adds ideas, since documentNode() is the parent those
// are created under. A bare DocumentObj without this step serves here as an import target and, in
// failedSaveKeepsTheOldFile(), as a document that cannot be split.
std::unique_ptr<DocumentObj> newDocument()
{
    auto doc = std::make_unique<DocumentObj>();
    doc->createDefaultNodes();
    doc->setState(Node::Active);
    return doc;
}

// Ideas with a tip and a body, a blob, a canvas picture and named settings.
std::unique_ptr<DocumentObj> richDocument()
{
    auto doc = newDocument();
    LayeredNode* layers = doc->documentNode();
    IdeaNode* central = createIdeaUndoable(IdeaNodeTypes::Text, layers, 0, Vec2D(0, 0));
    central->setTitle(QStringLiteral("Central idea"));
    central->setTip(QStringLiteral("<p>A tip</p>"));
    central->setText(QStringLiteral("<p>Body with <b>bold</b> text and Umlauts \u00e4\u00f6\u00fc</p>"));
    IdeaNode* second = createIdeaUndoable(IdeaNodeTypes::Text, layers, 0, Vec2D(200, 0));
    second->setTitle(QStringLiteral("Second idea \u2013 \u65e5\u672c"));
    second->setText(QStringLiteral("<p>Second body</p>"));
    // The length is passed because the data starts with a zero byte, at which a plain C string
    // would end. The 13 bytes are the twelve written out and the literal's closing zero.
    addBlobToResources(doc->resourcesNode(), QStringLiteral("data"), QStringLiteral("bin"),
                       QByteArray("\x00\x01\x02 binary \xff", 13));
    QImage background(16, 8, QImage::Format_RGB32);
    background.fill(QColor(10, 200, 30));
    doc->canvasNode()->setImage(0, background);
    doc->documentSettings()->setTitle(QStringLiteral("House style"));
    doc->setTitle(QStringLiteral("Zipped round trip"));
    doc->setAuthor(QStringLiteral("A. Author"));
    // The repair comes after the last edit and setClean() after the repair, so the finished
    // document starts out unmodified.
    doc->repairNodeTree(false);
    doc->setClean();
    return doc;
}

// Without an exporter of the caller's own, a default one is used. A false return only logs a
// warning, and whatever bytes there are go back to the caller; exceptions pass through.
QByteArray saveZipped(DocumentObj* doc, XMLDocXExporter* exporter = nullptr)
{
    XMLDocXExporter plain;
    QByteArray bytes;
    if (!(exporter ? exporter : &plain)->exportToBuffer(&bytes, QStringLiteral("saved.vlodx"), doc))
        qWarning("the document was not written");
    return bytes;
}

// The value of contentver is blanked in the text, so contentver="7.1" becomes contentver="".
// Otherwise two documents with the same content but different content versions would not compare
// equal. A difference in anything else the native text holds makes a comparison fail.
QByteArray saveNative(DocumentObj* doc)
{
    XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), doc);
    static const QRegularExpression contentVersion(QStringLiteral("contentver=\"[^\"]*\""));
    return QString::fromUtf8(bytes).replace(contentVersion, QStringLiteral("contentver=\"\"")).toUtf8();
}

// renewIds is off here and in the native imports of the other tests, so both sides of a comparison
// are read with the same setting. The buffer is handed over unopened, and a failed import throws
// to the caller.
void loadZipped(const QByteArray& bytes, DocumentObj* doc, bool flag = false)
{
    QBuffer buffer;
    buffer.setData(bytes);
    XMLDocXImporter importer;
    importer.renewIds = false;
    importer.Import(&buffer, QStringLiteral("loaded.vlodx"), doc, flag);
}

// Entry name and data of every entry, in archive order.
QList<QPair<QString, QByteArray>> entriesOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Orbel::Archive::ZipArchive zip(&buffer);
    QList<QPair<QString, QByteArray>> entries;
    // An archive that does not open gives an empty list, the same as one without entries, so
    // callers check that the list or what they look up in it is not empty.
    if (!zip.open(QIODevice::ReadOnly))
        return entries;
    for (const Orbel::Archive::ArchiveEntry* entry : zip.directory()->entryList()) {
        QByteArray data;
        // A directory has no data and is listed with a trailing slash, so it cannot be mistaken
        // for a file of the same name. The cast is valid because isFile() has just been checked.
        if (entry->isFile())
            static_cast<const Orbel::Archive::ArchiveFileEntry*>(entry)->readData(&data);
        entries.append({ entry->isFile() ? entry->name() : entry->name() + QLatin1Char('/'), data });
    }
    return entries;
}

// A document without a document node gives -1, which differs from the 0 of a document node that
// has no children.
int childCount(const DocumentObj* doc)
{
    return doc->documentNode() ? int(doc->documentNode()->childNodes().size()) : -1;
}

// Returns standard output followed by standard error as one text, so a tool's complaint ends up in
// the comparison or in the failure message. The exit code is reported as -1 when the process
// crashed, since exitCode() says nothing useful then.
QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// Holds a zero byte, a byte that is not UTF-8 and the end mark of a CDATA section, each of which
// would suffer if the file were treated as text. QByteArrayLiteral takes the size from the
// literal, so the zero does not cut it short.
const QByteArray heldFile = QByteArrayLiteral("held \x00\xff file ]]> bytes");

QImage testPicture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // Not one colour: a picture format that loses detail shows here.
    for (int x = 0; x < width; ++x)
        image.setPixel(x, x % height, qRgb(x * 7 % 256, 40, 200));
    return image;
}

// The zip of the parts, as the zipped form stores them.
QByteArray zippedParts(const XMLSplitMerge::DocumentPartMap& parts)
{
    // The archive is written straight into this array and is complete only once close() has
    // succeeded. Every failure returns an empty array, so a partial archive never reaches a test.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    Orbel::Archive::ZipArchive zip(&buffer);
    if (!zip.open(QIODevice::WriteOnly))
        return {};
    for (const XMLSplitMerge::DocumentPart& part : parts) {
        if (!zip.writeFile(part.name, part.data))
            return {};
    }
    if (!zip.writeFile(QStringLiteral("contents.xml"), XMLSplitMerge::contentsText(parts)) || !zip.close())
        return {};
    return bytes;
}

// The document the zip's merged text reads as, every payload written into
// the text and read from it.
std::unique_ptr<DocumentObj> readThroughTheText(const QByteArray& zipped)
{
    QBuffer buffer;
    buffer.setData(zipped);
    buffer.open(QIODevice::ReadOnly);
    Orbel::Archive::ZipArchive zip(&buffer);
    if (!zip.open(QIODevice::ReadOnly))
        return nullptr;
    XMLSplitMerge::DocumentPartMap parts;
    QByteArray manifest;
    const auto* manifestEntry = zip.directory()->file(QStringLiteral("contents.xml"));
    // A true result of readContentsText() means failure, unlike the readData() call before it. On
    // success the map holds the listed parts, whose data is filled in by the loop below.
    if (!manifestEntry || !manifestEntry->readData(&manifest) || XMLSplitMerge::readContentsText(manifest, &parts))
        return nullptr;
    for (XMLSplitMerge::DocumentPart& part : parts) {
        const auto* entry = zip.directory()->file(part.name);
        if (!entry || !entry->readData(&part.data))
            return nullptr;
    }
    // merge() writes into the buffer's own array while the buffer is still closed, and only a
    // result of 1 counts as success. Opening it afterwards puts the reading position at the first
    // byte of the merged text.
    QBuffer merged;
    if (XMLSplitMerge::merge(parts, merged.buffer()) != 1 || !merged.open(QIODevice::ReadOnly))
        return nullptr;
    auto doc = std::make_unique<DocumentObj>();
    XMLDocImporter importer;
    importer.renewIds = false;
    DocumentObj* target = doc.get();
    // Exceptions from the import go to the caller; a null result stands for a failure in the steps
    // before it.
    importer.Import(&merged, QStringLiteral("merged.vlod"), target, false);
    return doc;
}

// The image ideas' pictures and previews and every idea's held file.
QList<QPair<QImage, QImage>> ideaPictures(const DocumentObj* doc, QList<QByteArray>* heldFiles)
{
    QList<QPair<QImage, QImage>> pictures;
    for (Node* child : doc->documentNode()->childNodes()) {
        // Only direct children of the document node are visited. Every idea adds one pair and one
        // held file, null or empty ones included, so the two lists run in step and an idea has the
        // same index in both.
        if (auto* idea = qobject_cast<IdeaNode*>(child)) {
            pictures.append({ idea->image(), idea->preview() });
            heldFiles->append(idea->fileBlob());
        }
    }
    return pictures;
}

} // namespace

class TestZippedForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void roundTripEqualsTheNativeForm();
    void payloadsReadAsThroughTheText_data();
    void payloadsReadAsThroughTheText();
    void sectionEndsInContentSurvive_data();
    void sectionEndsInContentSurvive();
    void archiveHoldsThePartsAndTheManifest();
    void outsideToolsReadTheArchive();
    void readsArchivesOfOtherWriters_data();
    void readsArchivesOfOtherWriters();
    void damagedOrHostileArchivesFail_data();
    void damagedOrHostileArchivesFail();
    void oddManifestsReadAsTheirDocumentTree_data();
    void oddManifestsReadAsTheirDocumentTree();
    void failedSaveKeepsTheOldFile();
    void canImport_data();
    void canImport();
    void extensions();

private:
    QTemporaryDir m_dir;
};

// The registries are set up before any test creates a document, and m_dir is checked once here
// because later tests build their paths in it.
void TestZippedForm::initTestCase()
{
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
    QVERIFY(m_dir.isValid());
}

void TestZippedForm::cleanup()
{
    flushDeferredDeletes();
}

void TestZippedForm::cleanupTestCase()
{
    // Objects waiting to be deleted go first, while the singletons still exist; destroyAll() must
    // stay the last step.
    flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

void TestZippedForm::roundTripEqualsTheNativeForm()
{
    auto doc = richDocument();
    const QByteArray zipped = saveZipped(doc.get());
    // These four bytes open the header of a file entry. An archive with no entries would start
    // with another signature, so this also shows that something was stored.
    QVERIFY(zipped.startsWith("PK\x03\x04"));

    auto fromZipped = std::make_unique<DocumentObj>();
    auto fromNative = std::make_unique<DocumentObj>();
    try {
        loadZipped(zipped, fromZipped.get());
        // Twice over: the second cycle starts from what the first read.
        const QByteArray again = saveZipped(fromZipped.get());
        // A new target takes the second reading, so nothing from the first one can hide a loss.
        // The first document can go now because its save is already held in the byte array.
        fromZipped = std::make_unique<DocumentObj>();
        loadZipped(again, fromZipped.get());

        // The yardstick is the original read back from the native form, not the original itself.
        // What reading alone changes is then the same on both sides, and only differences of the
        // zipped path remain.
        QBuffer native;
        native.setData(saveNative(doc.get()));
        XMLDocImporter importer;
        importer.renewIds = false;
        DocumentObj* target = fromNative.get();
        importer.Import(&native, QStringLiteral("loaded.vlod"), target, false);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(fromZipped->title(), QStringLiteral("Zipped round trip"));
    QCOMPARE(saveNative(fromZipped.get()), saveNative(fromNative.get()));
    // The encoding survives and reading leaves the document unchanged.
    QCOMPARE(fromZipped->encoding(), fromNative->encoding());
    QCOMPARE(fromZipped->encoding(), QStringLiteral("UTF-8"));
    // The import must leave the document clean, or a user would be asked to save a file that was
    // only opened.
    QVERIFY(!fromZipped->isDirty());
}

void TestZippedForm::payloadsReadAsThroughTheText_data()
{
    // The value selects branches in the test by exact comparison. A misspelt one would match none
    // of them and run with just the first picture.
    QTest::addColumn<QString>("content");
    QTest::newRow("idea pictures") << "pictures";
    QTest::newRow("a picture with its preview") << "preview";
    QTest::newRow("a held file") << "held file";
    QTest::newRow("resources blob, canvas picture") << "rich";
    QTest::newRow("a picture a peer stored as JPEG") << "other format";
    QTest::newRow("an empty picture part") << "empty part";
}

// The zipped reader takes pictures and held files from their parts as they
// are: the document reads, saves and shows as it does when every payload is
// written into the merged text and read from there.
void TestZippedForm::payloadsReadAsThroughTheText()
{
    QFETCH(QString, content);
    auto doc = content == QLatin1String("rich") ? richDocument() : newDocument();
    LayeredNode* layers = doc->documentNode();
    IdeaNode* first = createIdeaUndoable(IdeaNodeTypes::Image, layers, 0, Vec2D(0, 0));
    first->setTitle(QStringLiteral("First picture"));
    // Every row has this picture, so the search for a picture part below finds one even where the
    // row is about something else.
    first->setImage(testPicture(24, 16, Qt::yellow));
    if (content == QLatin1String("pictures")) {
        IdeaNode* second = createIdeaUndoable(IdeaNodeTypes::Image, layers, 0, Vec2D(300, 0));
        second->setImage(testPicture(9, 30, Qt::blue));
    } else if (content == QLatin1String("preview")) {
        first->setPreview(testPicture(8, 8, Qt::red));
    } else if (content == QLatin1String("held file")) {
        IdeaNode* holder = createIdeaUndoable(IdeaNodeTypes::Text, layers, 0, Vec2D(300, 0));
        holder->setFileBlob(heldFile);
    }
    doc->repairNodeTree(false);

    XMLSplitMerge::DocumentPartMap parts;
    QString error;
    // The parts come from the native text and not from the zipped exporter, so that a row can
    // change the bytes of a part before they are packed.
    QVERIFY2(XMLSplitMerge::split(saveNative(doc.get()), parts, -1, false, &error), qPrintable(error));
    QString pictureName;
    // The last match is kept. The two rows that alter the part have a single idea with a picture,
    // so it is that idea's part they change.
    for (const XMLSplitMerge::DocumentPart& part : std::as_const(parts)) {
        if (part.name.startsWith(QLatin1String("ImagePNGImageZ64")))
            pictureName = part.name;
    }
    // Checked before the name is used as a key, because operator[] on the map would add a new part
    // for an unknown name.
    QVERIFY(!pictureName.isEmpty());
    if (content == QLatin1String("other format")) {
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        QVERIFY(testPicture(24, 16, Qt::yellow).save(&jpeg, "JPEG"));
        // Only the data changes. The name stays as split() made it, so JPEG bytes now lie under a
        // PNG name and the reader has to go by the content.
        parts[pictureName].data = jpeg.data();
    } else if (content == QLatin1String("empty part")) {
        parts[pictureName].data.clear();
    }
    const QByteArray zipped = zippedParts(parts);
    QVERIFY(!zipped.isEmpty());

    auto handed = std::make_unique<DocumentObj>();
    std::unique_ptr<DocumentObj> throughText;
    try {
        // The same archive is read along both paths: straight from its parts, and through one
        // merged text that contains every payload.
        loadZipped(zipped, handed.get());
        throughText = readThroughTheText(zipped);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    // Null means that unpacking or merging failed; the helper does not throw for that, so it has
    // to be checked before the document is used.
    QVERIFY(throughText);
    QList<QByteArray> handedFiles;
    QList<QByteArray> textFiles;
    const auto pictures = ideaPictures(handed.get(), &handedFiles);
    // ideaPictures() also fills the file lists, so it must have run for both documents before
    // those are compared.
    QCOMPARE(pictures, ideaPictures(throughText.get(), &textFiles));
    QCOMPARE(handedFiles, textFiles);
    QCOMPARE(handed->canvasNode()->image(0), throughText->canvasNode()->image(0));
    QCOMPARE(saveNative(handed.get()), saveNative(throughText.get()));

    // What was stored is what shows.
    const bool pictureKept = content != QLatin1String("empty part");
    // Equal results could still both be empty, so the pictures that are not null are counted. In
    // the row with the empty part the only picture is null, the count is 0 and "shown > 0" is
    // false, as expected there; the other rows need at least one.
    const auto shown = std::count_if(pictures.cbegin(), pictures.cend(), [](const auto& p) { return !p.first.isNull(); });
    QCOMPARE(shown > 0, pictureKept);
    if (content == QLatin1String("held file"))
        QVERIFY(handedFiles.contains(heldFile));
    if (content == QLatin1String("preview"))
        QCOMPARE(pictures.first().second, testPicture(8, 8, Qt::red));
    if (content == QLatin1String("pictures")) {
        const QImage& read = pictures.first().first;
        // The pixel format may change on the way through the file, so the expected picture is
        // converted to the format that was read before the pixels are compared.
        QCOMPARE(read, testPicture(24, 16, Qt::yellow).convertToFormat(read.format()));
    }
}

void TestZippedForm::sectionEndsInContentSurvive_data()
{
    QTest::addColumn<bool>("zipped");
    QTest::addColumn<QString>("content");
    // Four contents in two forms give eight rows. The form is part of the row's name, so a failure
    // tells which writer and reader were at work.
    for (const bool zipped : { false, true }) {
        const char* form = zipped ? "zipped" : "native";
        QTest::addRow("%s, one section end", form) << zipped << QStringLiteral("<p>tip ]]> end</p>");
        QTest::addRow("%s, two in a row", form) << zipped << QStringLiteral("<p>]]>]]></p>");
        QTest::addRow("%s, at the end", form) << zipped << QStringLiteral("<p>a</p>]]>");
        // Brackets that never make up the full end mark: this text must come through unchanged
        // too, without a needless split adding or losing characters.
        QTest::addRow("%s, near misses", form) << zipped << QStringLiteral("<p>]] ]> ]]</p>");
    }
}

// A body or tip holding "]]>" is written as two CDATA sections; reading
// gives the whole text back, from either form.
void TestZippedForm::sectionEndsInContentSurvive()
{
    QFETCH(bool, zipped);
    QFETCH(QString, content);
    auto doc = newDocument();
    IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Text, doc->documentNode(), 0, Vec2D(0, 0));
    idea->setTitle(QStringLiteral("Holder"));
    // The different endings tell body and tip apart, so a reader that mixed the two up would fail
    // the comparison.
    idea->setText(content + QStringLiteral(" body"));
    idea->setTip(content + QStringLiteral(" tip"));
    doc->repairNodeTree(false);

    auto read = std::make_unique<DocumentObj>();
    try {
        if (zipped) {
            loadZipped(saveZipped(doc.get()), read.get());
        } else {
            // The native form takes the same document through its own exporter and importer, so
            // both forms have to pass the same checks below.
            QBuffer native;
            native.setData(saveNative(doc.get()));
            XMLDocImporter importer;
            importer.renewIds = false;
            DocumentObj* target = read.get();
            importer.Import(&native, QStringLiteral("loaded.vlod"), target, false);
        }
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    // The idea is looked up by its title, since its place among the children is not what is
    // tested. The last match is kept, and null means that the idea was lost.
    IdeaNode* holder = nullptr;
    for (Node* child : read->documentNode()->childNodes()) {
        auto* candidate = qobject_cast<IdeaNode*>(child);
        if (candidate && candidate->title() == QLatin1String("Holder"))
            holder = candidate;
    }
    QVERIFY(holder);
    QCOMPARE(holder->text(), content + QStringLiteral(" body"));
    QCOMPARE(holder->tip(), content + QStringLiteral(" tip"));
}

void TestZippedForm::archiveHoldsThePartsAndTheManifest()
{
    auto doc = richDocument();
    XMLDocXExporter exporter;
    // Previews never go into the zipped form.
    QPixmap map(40, 30);
    map.fill(Qt::white);
    // The exporter is given a picture of the map on purpose: without one, the search for
    // "<Preview" at the end of this test would prove nothing.
    exporter.mapImage = map;
    const QList<QPair<QString, QByteArray>> entries = entriesOf(saveZipped(doc.get(), &exporter));
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.last().first, QStringLiteral("contents.xml"));

    // The manifest is taken by position, which the check just above has made sure of.
    const QByteArray manifestText = entries.last().second;
    QVERIFY2(manifestText.startsWith("<!DOCTYPE contents>\n<contents>\n"), manifestText.constData());
    QDomDocument manifest;
    QVERIFY(manifest.setContent(manifestText));
    QStringList listed;
    QMap<QString, QString> types;
    // Each child element must be an entry. The list keeps the order and would keep a duplicate,
    // while the map joins type and encoding with a space, as in "image/png raw", for a single
    // comparison.
    for (QDomElement e = manifest.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QCOMPARE(e.tagName(), QStringLiteral("entry"));
        listed.append(e.attribute("name"));
        types.insert(e.attribute("name"), e.attribute("mimetype") + QLatin1Char(' ') + e.attribute("encoding"));
    }
    QStringList written;
    // Stops one short of the end, where the manifest is, because the manifest does not list
    // itself.
    for (int i = 0; i < entries.size() - 1; ++i)
        written.append(entries.at(i).first);
    // Sorted by name, the entries in the same order, the manifest not listed.
    QStringList sorted = listed;
    sorted.sort();
    QCOMPARE(listed, sorted);
    QCOMPARE(written, listed);
    for (const QString& name : QStringList { "document.xml", "documentsettings_0.xml", "node_document_0.xml",
                                             "node_resources_0.xml" })
        QCOMPARE(types.value(name), QStringLiteral("application/xml utf-8"));
    QStringList images;
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        if (it.key().endsWith(QLatin1String(".png")))
            images.append(it.value());
    }
    // The only picture in the rich document is the canvas background, so exactly one .png entry is
    // expected. Comparing whole lists fails both for a missing picture and for an extra one.
    QCOMPARE(images, QStringList { "image/png raw" });
    for (const auto& entry : entries)
        QVERIFY2(!entry.second.contains("<Preview"), qPrintable(entry.first));
}

// Each tool is tried only if it is installed, and its list of names must equal the one entriesOf()
// gives, order included. This shows that the archive is readable by more than the reader that
// belongs to its writer.
void TestZippedForm::outsideToolsReadTheArchive()
{
    auto doc = richDocument();
    const QString path = m_dir.filePath(QStringLiteral("outside.vlodx"));
    XMLDocXExporter exporter;
    QVERIFY(exporter.exportToFile(path, doc.get()));
    const QList<QPair<QString, QByteArray>> entries = entriesOf(readFile(path));
    QStringList names;
    for (const auto& entry : entries)
        names.append(entry.first);

    int checked = 0;
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        int code = 0;
        // The -t option makes unzip unpack each entry and compare its checksum without writing
        // files. The exit code and the text must both report success.
        const QString test = run(QStringLiteral("unzip"), { QStringLiteral("-t"), path }, &code);
        QVERIFY2(code == 0 && test.contains(QLatin1String("No errors detected")), qPrintable(test));
        ++checked;
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("zipinfo")).isEmpty()) {
        QStringList listed;
        for (const QString& line : run(QStringLiteral("zipinfo"), { QStringLiteral("-l"), path }).split('\n')) {
            // Only lines that start like a permission string describe an entry; headings and
            // totals are passed over. Directories and links get through this filter, so that the
            // next check rejects them for not being plain files with these exact permissions.
            if (line.size() < 10 || !(line.startsWith('-') || line.startsWith('d') || line.startsWith('l')))
                continue;
            QVERIFY2(line.startsWith(QLatin1String("-rw-r--r--")), qPrintable(line));
            // The name is the last field of the line, which works because the part names contain
            // no spaces.
            listed.append(line.section(QLatin1Char(' '), -1));
        }
        QCOMPARE(listed, names);
        ++checked;
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        // testzip() returns None when every checksum is right. A failed assertion prints a
        // traceback, which run() includes in its text, so the comparison of names fails without a
        // look at the exit code.
        const QString listing = run(QStringLiteral("python3"),
                                    { QStringLiteral("-c"),
                                      QStringLiteral("import sys, zipfile\n"
                                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                                     "assert z.testzip() is None\n"
                                                     "print('\\n'.join(z.namelist()))"),
                                      path });
        QCOMPARE(listing.trimmed().split('\n'), names);
        ++checked;
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty()) {
        const QStringList lines = run(QStringLiteral("bsdtar"), { QStringLiteral("-tf"), path }).trimmed().split('\n');
        QCOMPARE(lines, names);
        ++checked;
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        // The manifest is written out by itself because xmllint reads a file and not an archive
        // entry. With --noout it only reports errors.
        const QString manifest = m_dir.filePath(QStringLiteral("contents.xml"));
        QVERIFY(writeFile(manifest, entries.last().second));
        int code = 0;
        const QString lint = run(QStringLiteral("xmllint"), { QStringLiteral("--noout"), manifest }, &code);
        QVERIFY2(code == 0, qPrintable(lint));
        ++checked;
    }
    // With no tool at all the test would pass without having checked anything, so it reports
    // itself as skipped instead.
    if (checked == 0)
        QSKIP("None of unzip, zipinfo, python3, bsdtar and xmllint is installed");
}

void TestZippedForm::readsArchivesOfOtherWriters_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("stored entries") << "good-stored.vlodx";
    QTest::newRow("deflated, a compressed part in chunks") << "good-deflated-chunked.vlodx";
}

void TestZippedForm::readsArchivesOfOtherWriters()
{
    QFETCH(QString, file);
    const QByteArray bytes = readFile(fixturePath(file));
    // An empty array here means a missing fixture. Without this check the failure would look like
    // an error of the importer.
    QVERIFY2(!bytes.isEmpty(), "the fixture is missing: run make_zipped_fixtures.py");
    auto doc = std::make_unique<DocumentObj>();
    try {
        // Flags other than 0 still read the root's properties.
        loadZipped(bytes, doc.get(), true);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    // The ampersand has to be escaped in the stored XML, so the title also shows that references
    // are resolved.
    QCOMPARE(doc->title(), QStringLiteral("Hand-written & read"));
    QCOMPARE(doc->author(), QStringLiteral("Ada Author"));
    QStringList titles;
    for (Node* child : doc->documentNode()->childNodes()) {
        if (auto* idea = qobject_cast<IdeaNode*>(child))
            titles.append(idea->title());
    }
    // The order of the children is not part of this test, so the titles are sorted before they are
    // compared.
    titles.sort();
    QCOMPARE(titles, (QStringList { "First idea", "Second idea" }));
}

void TestZippedForm::damagedOrHostileArchivesFail_data()
{
    // The message is a fragment looked for inside the exception's text, so a row names only what
    // identifies its reason: the part concerned or a few fixed words.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("no manifest") << "no-manifest.vlodx" << "The archive has no contents.xml.";
    QTest::newRow("corrupt") << "corrupt.vlodx" << "The archive is damaged";
    QTest::newRow("unexpected entry") << "unexpected-entry.vlodx" << "found unexpected notes.txt in zip";
    QTest::newRow("other element in the manifest")
        << "other-element.vlodx" << "unexpected tagname file found in contents.xml";
    QTest::newRow("empty contents") << "empty-contents.vlodx" << "failed to find entries in contents.xml";
    QTest::newRow("listed part missing")
        << "missing-part.vlodx"
        << "The part 'RTFText_00000000-0000-4000-8000-00000000000a_0.html' listed in contents.xml is missing";
    QTest::newRow("part that does not parse") << "part-does-not-parse.vlodx" << "'node_resources_0.xml'";
    QTest::newRow("compressed part that does not inflate")
        << "compressed-does-not-inflate.vlodx" << "'node_resources_0.xml' are damaged";
    QTest::newRow("placeholder naming its own part") << "self-naming.vlodx" << "a place holder for itself";
    QTest::newRow("entry climbing out") << "escaping-entry.vlodx" << "not a readable zip archive";
    QTest::newRow("entry over the size cap") << "oversized-entry.vlodx" << "not a readable zip archive";
    QTest::newRow("entry larger than declared") << "understated-entry.vlodx" << "node_resources_0.xml";
    // The path leads out of the zipped folder to a native document one level up, which is a good
    // file but no archive.
    QTest::newRow("not a zip") << "../native-1.19.vlod" << "not a readable zip archive";
    // An empty file name means that no fixture is read and the importer gets zero bytes.
    QTest::newRow("empty file") << "" << "not a readable zip archive";
}

void TestZippedForm::damagedOrHostileArchivesFail()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    const QByteArray bytes = file.isEmpty() ? QByteArray() : readFile(fixturePath(file));
    QVERIFY2(file.isEmpty() || !bytes.isEmpty(), "the fixture is missing: run make_zipped_fixtures.py");

    // The import goes into a document that already has a title and nodes, as when a user opens a
    // file over one that is loaded. Its state is noted first, so that the end of the test can show
    // that a failed read changed nothing.
    auto doc = newDocument();
    doc->setTitle(QStringLiteral("open"));
    doc->setClean();
    const int children = childCount(doc.get());
    QString thrown;
    try {
        loadZipped(bytes, doc.get());
    } catch (const Exception& e) {
        thrown = e.message();
    }
    // The message must begin with the name of the file, which loadZipped() passes as
    // "loaded.vlodx", and contain the reason for this row.
    QVERIFY2(!thrown.isEmpty(), "a damaged archive was read as a success");
    QVERIFY2(thrown.startsWith(QLatin1String("Failed to read 'loaded.vlodx'")), qPrintable(thrown));
    QVERIFY2(thrown.contains(message), qPrintable(thrown));
    // Title, number of children and clean state together show that the failure came before
    // anything was put into the open document.
    QCOMPARE(doc->title(), QStringLiteral("open"));
    QCOMPARE(childCount(doc.get()), children);
    QVERIFY(!doc->isDirty());
}

// Odd manifests around the entries the writer wrote: what the importer
// makes of each is what a document tree of the manifest says (the way the
// manifest was read before, kept here as the reference).
void TestZippedForm::oddManifestsReadAsTheirDocumentTree_data()
{
    QTest::addColumn<QByteArray>("manifest");
    // "" when the document reads; otherwise the start of the reason.
    QTest::addColumn<QString>("outcome");
    const QByteArray noEntries = "failed to find entries in contents.xml";
    // %ENTRIES% stands for the whole manifest as written, %LINES% for its entry elements alone.
    // The test fills both in, so the rows need not know the names of the parts.
    QTest::newRow("as written") << QByteArray("%ENTRIES%") << QString();
    QTest::newRow("comments, instructions, document type and white space")
        << QByteArray("<!DOCTYPE contents [<!ELEMENT contents ANY>]>\n<!-- parts -->\n<?keep this?>\n<contents>\n"
                      " <!-- one --> %LINES%\n\n<?x y?></contents>\n")
        << QString();
    // The entity gives the name document.xml, and &#120; is the letter x, so the type reads
    // application/xml. The entry repeats one of the listed parts, which is allowed.
    QTest::newRow("names with references and entities")
        << QByteArray("<!DOCTYPE contents [<!ENTITY doc \"document.xml\">]><contents>%LINES%<entry name=\"&doc;\" "
                      "mimetype=\"application/&#120;ml\" encoding=\"utf-8\"/></contents>")
        << QString();
    // The repeated entry has another type and content of its own, and then all entries come once
    // more. None of that may keep the document from being read.
    QTest::newRow("an entry twice, an entry with content")
        << QByteArray("<contents>%LINES%<entry name=\"document.xml\" mimetype=\"x\" encoding=\"utf-8\"><inner/>text</entry>"
                      "%LINES%</contents>")
        << QString();
    QTest::newRow("another element after the entries")
        << QByteArray("<contents>%LINES%<file name=\"x\"/><other/></contents>") << QString("unexpected tagname file");
    // Prefixes are not resolved: the name counts as it is written, so p:entry is not an entry, and
    // in a row below x:contents is not a contents root.
    QTest::newRow("a prefixed entry")
        << QByteArray("<contents xmlns:p=\"urn:p\"><p:entry name=\"x\"/>%LINES%</contents>") << QString("unexpected tagname p:entry");
    QTest::newRow("another root") << QByteArray("<parts>%LINES%</parts>") << QString(noEntries);
    QTest::newRow("a prefixed root") << QByteArray("<x:contents xmlns:x=\"urn:x\">%LINES%</x:contents>") << QString(noEntries);
    // Only direct children of the root count as entries, so the group is reported and the entries
    // inside it are not searched for.
    QTest::newRow("entries deeper down")
        << QByteArray("<contents><group>%LINES%</group></contents>") << QString("unexpected tagname group");
    QTest::newRow("not well-formed") << QByteArray("<contents>%LINES%") << QString(noEntries);
    // The wrong end tag outweighs the file element before it: the text does not parse, so there is
    // no tree in which to find that element, and the reason is the missing entries. A reader that
    // reports elements as they come would give the wrong reason here.
    QTest::newRow("not well-formed after another element")
        << QByteArray("<contents><file/>%LINES%</content>") << QString(noEntries);
    QTest::newRow("an undeclared entity") << QByteArray("<contents>%LINES%<entry name=\"&nothing;\"/></contents>")
                                          << QString(noEntries);
    QTest::newRow("empty") << QByteArray() << QString(noEntries);
}

void TestZippedForm::oddManifestsReadAsTheirDocumentTree()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QString, outcome);
    auto doc = richDocument();
    const QByteArray zipped = saveZipped(doc.get());
    const QList<QPair<QString, QByteArray>> entries = entriesOf(zipped);
    QByteArray written;
    for (const auto& [name, data] : entries) {
        if (name == QLatin1String("contents.xml"))
            written = data;
    }
    QVERIFY(!written.isEmpty());
    // The entry lines as written, without the manifest around them.
    QByteArray lines;
    // Relies on the writer putting each entry on a line of its own. The trimmed lines are joined
    // without breaks, so they can be placed inside any manifest.
    for (const QByteArray& line : written.split('\n')) {
        if (line.trimmed().startsWith("<entry "))
            lines += line.trimmed();
    }
    manifest.replace("%ENTRIES%", written).replace("%LINES%", lines);

    // The manifest read as a document tree, as it was read before.
    QString expected;
    {
        QDomDocument tree;
        QStringList names;
        // A failed parse may leave part of a tree behind. Clearing it makes the walk below find
        // nothing, which leads to the message about missing entries.
        if (!tree.setContent(manifest, false))
            tree.clear();
        // Document type, comments and instructions stand beside the root at the top level and are
        // passed over. The walk stops as soon as a reason has been found.
        for (QDomNode top = tree.firstChild(); !top.isNull() && expected.isEmpty(); top = top.nextSibling()) {
            if (!top.isElement() || top.nodeName() != QLatin1String("contents"))
                continue;
            for (QDomElement entry = top.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement()) {
                if (entry.tagName() != QLatin1String("entry")) {
                    expected = QStringLiteral("unexpected tagname ") + entry.tagName();
                    // The first element with another name decides the outcome, even after correct
                    // entries, so the reason names file and not other in the row that has both.
                    break;
                }
                names.append(entry.attribute(QStringLiteral("name")));
            }
        }
        // A missing root, a root with another name and a contents element without entries all end
        // here with the same reason.
        if (expected.isEmpty() && names.isEmpty())
            expected = QStringLiteral("failed to find entries in contents.xml");
    }
    // The row's expectation is first checked against the document tree, so a wrong row fails here
    // and cannot be blamed on the importer.
    QCOMPARE(expected, outcome);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        Orbel::Archive::ZipArchive zip(&out);
        QVERIFY(zip.open(QIODevice::WriteOnly));
        // All entries are copied in their old order and with their old data. Only the manifest is
        // exchanged, so any difference in the outcome comes from it.
        for (const auto& [name, data] : entries)
            QVERIFY(zip.writeFile(name, name == QLatin1String("contents.xml") ? manifest : data));
        QVERIFY(zip.close());
    }
    auto read = std::make_unique<DocumentObj>();
    QString thrown;
    try {
        // The archive object has gone out of scope by now and was closed before that, so the
        // buffer holds the finished archive.
        loadZipped(out.data(), read.get());
    } catch (const Exception& e) {
        thrown = e.message();
    }
    if (outcome.isEmpty()) {
        QVERIFY2(thrown.isEmpty(), qPrintable(thrown));
        QCOMPARE(read->title(), QStringLiteral("Zipped round trip"));
    } else {
        QVERIFY2(thrown.contains(outcome), qPrintable(thrown));
    }
}

void TestZippedForm::failedSaveKeepsTheOldFile()
{
    const QString path = m_dir.filePath(QStringLiteral("kept.vlodx"));
    const QByteArray old("the last good copy");

    // A document without a node tree does not split: no archive of a
    // manifest alone is saved in its place.
    QVERIFY(writeFile(path, old));
    // Without createDefaultNodes() the document has no node tree. The exporter must throw before
    // it touches the path, where the old copy already lies.
    auto empty = std::make_unique<DocumentObj>();
    XMLDocXExporter exporter;
    QString thrown;
    try {
        exporter.exportToFile(path, empty.get());
    } catch (const Exception& e) {
        thrown = e.message();
    }
    QVERIFY2(thrown.contains(QLatin1String("Failed to split the document into parts")), qPrintable(thrown));
    QCOMPARE(readFile(path), old);

    // A full disk while the entries are written.
    auto doc = richDocument();
    // Without this the message of the first failure would still be there and the check below would
    // pass even if the second save threw nothing.
    thrown.clear();
    {
        // The limit has to stay below the size of the saved archive, or the save would succeed and
        // the test fail. Its object lives only in this block, so it is gone before the file is
        // read again.
        const Orbel::Test::FileSizeLimit limit(600);
        try {
            exporter.exportToFile(path, doc.get());
        } catch (const Exception& e) {
            thrown = e.message();
        }
    }
    QVERIFY2(!thrown.isEmpty(), "a save that did not fit reported success");
    // The old bytes must all still be there, so a save may not write over the file itself before
    // the new archive is complete.
    QCOMPARE(readFile(path), old);
}

void TestZippedForm::canImport_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("expected");
    QTest::newRow("zipped document") << fixturePath("good-stored.vlodx") << true;
    // A valid zip alone is not enough to be recognised; the manifest must be there as well.
    QTest::newRow("zip without manifest") << fixturePath("no-manifest.vlodx") << false;
    QTest::newRow("native document") << fixturePath("../native-1.19.vlod") << false;
    QTest::newRow("missing file") << fixturePath("does-not-exist.vlodx") << false;
}

void TestZippedForm::canImport()
{
    QFETCH(QString, file);
    QFETCH(bool, expected);
    // The check by path and the check by device must agree for every row. The device is passed
    // unopened, and for the missing file it cannot be opened at all; that and a null device give
    // false, not an exception.
    QCOMPARE(XMLDocXImporter::canImportFile(file), expected);
    QFile device(file);
    QCOMPARE(XMLDocXImporter::canImportDevice(&device), expected);
    QCOMPARE(XMLDocXImporter::canImportDevice(nullptr), false);
}

void TestZippedForm::extensions()
{
    XMLDocXImporter importer;
    // The first flag asks for one pair of extensions and the second for the other. With both set
    // the pairs are joined, which gives four.
    QCOMPARE(importer.extensions(true, false), (QStringList { "vlodx", "trdx" }));
    QCOMPARE(importer.extensions(false, true), (QStringList { "vlotx", "trtx" }));
    QCOMPARE(importer.extensions(true, true).size(), 4);
    QCOMPARE(XMLDocXExporter().name(), QStringLiteral("XMLDocXExporter"));
}

ORBEL_TEST_GUILESS_MAIN(TestZippedForm)
#include "tst_zippedform.moc"
