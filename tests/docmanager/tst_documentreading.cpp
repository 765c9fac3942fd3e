// The registry facade, untitled numbering, new documents from the Blank
// template, and reading files by type.
#include "app/appenv.h"
#include "core/util/exception.h"
#include "core/util/versionid.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docimporter.h"
#include "format/xmldocimporter.h"
#include "model/document/documentobj.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/ops/documentundostack.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

#include <memory>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Document::DocumentObj;
using Orbel::Persistence::DocImporter;
using Orbel::Test::DocManagerServices;
using Orbel::Test::liveDocumentCount;
using Orbel::Test::writeFile;

namespace {

constexpr int Error = DocumentManagerSingleton::LogError;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString zippedFixture()
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/format/zipped/good-stored.vlodx");
}

// For the naming of imports: an importer of a foreign format by its suffix.
class SuffixImporter : public DocImporter
{
public:
    bool Import(QIODevice*, const QString&, DocumentObj*&, bool) override { return true; }
    QString displayName() const override { return QStringLiteral("Suffix"); }
    QStringList extensions(bool, bool) const override { return { QStringLiteral("mmap") }; }
};

} // namespace

class TestDocumentReading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void untitledNumbersAreNeverGivenBack();
    void registryFacadeSkipsGoneDocuments();
    void isFileOpenComparesExactly_data();
    void isFileOpenComparesExactly();
    void patternsFollowTheExtensions();

    void blankDocumentFromTheTemplateSearch_data();
    void blankDocumentFromTheTemplateSearch();
    void invalidBlankTemplateStopsTheBlankDocument();

    void readsAFileByType_data();
    void readsAFileByType();
    void malformedFilesLeaveNoDocument_data();
    void malformedFilesLeaveNoDocument();
    void readingAnOpenFileMakesNoDocument();
    void importedDocumentIsDirty();
    void documentFromDeviceByContent();
    void documentFromData();
    void nameForImport_data();
    void nameForImport();

    void downloadTargetStaysInTheFolder_data();
    void downloadTargetStaysInTheFolder();
    void makeLocalFile();

private:
    std::unique_ptr<DocManagerServices> m_services;
    DocumentManagerSingleton* m_manager = nullptr;
};

void TestDocumentReading::init()
{
    m_services = std::make_unique<DocManagerServices>();
    m_manager = m_services->manager();
}

void TestDocumentReading::cleanup()
{
    m_manager = nullptr;
    m_services.reset();
}

void TestDocumentReading::untitledNumbersAreNeverGivenBack()
{
    auto first = m_manager->newUntitledDocument();
    auto second = m_manager->newUntitledDocument();
    QCOMPARE(first->caption(), QStringLiteral("Document1"));
    QCOMPARE(second->caption(), QStringLiteral("Document2"));
    QVERIFY(first->fileName().isEmpty());
    first.reset();
    QCOMPARE(m_manager->newUntitledDocument()->caption(), QStringLiteral("Document3"));
}

void TestDocumentReading::registryFacadeSkipsGoneDocuments()
{
    const int before = m_manager->documentCount();
    auto kept = m_manager->newUntitledDocument();
    auto gone = m_manager->newUntitledDocument();
    const QUuid goneId = gone->uuid();
    const int goneIndex = gone->registryIndex();
    QCOMPARE(m_manager->documentAt(goneIndex), static_cast<Orbel::DocLib::Doc*>(gone.get()));
    QCOMPARE(m_manager->findDocument(goneId), static_cast<Orbel::DocLib::Doc*>(gone.get()));
    QVERIFY(m_manager->isDocumentRegistered(goneId));

    gone.reset();
    QVERIFY(!m_manager->documentAt(goneIndex));
    QVERIFY(!m_manager->findDocument(goneId));
    QVERIFY(!m_manager->isDocumentRegistered(goneId));
    QCOMPARE(m_manager->documentCount(), before + 2);
    QCOMPARE(m_manager->findDocument(kept->uuid()), static_cast<Orbel::DocLib::Doc*>(kept.get()));
    QVERIFY(!m_manager->documentAt(-1));
    QVERIFY(!m_manager->documentAt(m_manager->documentCount()));
}

void TestDocumentReading::isFileOpenComparesExactly_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("open");

    QTest::newRow("same name") << "/data/x/a.vlod" << true;
    QTest::newRow("other letter case") << "/data/x/A.vlod" << false;
    QTest::newRow("other folder case") << "/data/X/a.vlod" << false;
    QTest::newRow("other file") << "/data/x/b.vlod" << false;
}

void TestDocumentReading::isFileOpenComparesExactly()
{
    QFETCH(QString, asked);
    QFETCH(bool, open);

    auto doc = m_manager->newUntitledDocument();
    doc->setFileName(QStringLiteral("/data/x/a.vlod"));
    QCOMPARE(m_manager->isFileOpen(asked), open);
    QCOMPARE(m_manager->findDocumentByFileName(asked), open ? static_cast<Orbel::DocLib::Doc*>(doc.get()) : nullptr);
}

void TestDocumentReading::patternsFollowTheExtensions()
{
    QCOMPARE(m_services->patternsAtCreation(), (QStringList{ "*.obk", "*.obq", "*.obk~" }));
    QCOMPARE(m_manager->documentFilePattern(), QStringLiteral("*.vlod"));
    QCOMPARE(m_manager->templateFilePattern(), QStringLiteral("*.vlot"));
    QCOMPARE(m_manager->unnamedAutoSavePattern(), QStringLiteral("*.vlod~"));
}

void TestDocumentReading::blankDocumentFromTheTemplateSearch_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("templates"); // relative to the root, "Blank.vlot" each
    QTest::addColumn<int>("ideas"); // from the template read; -1 for the minimal tree

    // The user's template has 1 idea, the program's 2 or 3: the count tells
    // which file was read.
    QTest::newRow("de_DE, Blank only under en of the program")
        << "de_DE" << QStringList{ "program/templates/en" } << 2;
    QTest::newRow("de_DE, the program's de before en")
        << "de_DE" << QStringList{ "program/templates/de", "program/templates/en" } << 3;
    QTest::newRow("en_us reads the user folder en")
        << "en_us" << QStringList{ "templates/en", "program/templates/en" } << 1;
    QTest::newRow("en_us, no user folder en_us") << "en_us" << QStringList{ "templates/en_us" } << -1;
    QTest::newRow("none anywhere") << "fr" << QStringList{} << -1;
}

void TestDocumentReading::blankDocumentFromTheTemplateSearch()
{
    QFETCH(QString, language);
    QFETCH(QStringList, templates);
    QFETCH(int, ideas);

    Orbel::OrbelBase::AppEnv::Instance()->setLanguageCode(language);
    for (const QString& folder : templates) {
        const int count = folder.startsWith(QLatin1String("templates")) ? 1 : folder.endsWith(QLatin1String("/de")) ? 3 : 2;
        QVERIFY(writeFile(m_services->root() + QLatin1Char('/') + folder + QStringLiteral("/Blank.vlot"),
                          Orbel::Test::nativeBytes(count)));
    }

    const int number = m_manager->nextUntitledNumber() + 1;
    const auto doc = m_manager->makeEmptyDocumentThrow();
    QVERIFY(doc);
    QCOMPARE(doc->caption(), QStringLiteral("Document%1").arg(number));
    QVERIFY(doc->fileName().isEmpty());
    QVERIFY(!doc->isDirty());
    QCOMPARE(doc->state(), int(Orbel::Document::Node::Active));
    QVERIFY(doc->hasDefaultNodes());
    QCOMPARE(doc->ideaCount(), qMax(ideas, 0));
    QCOMPARE(doc->undoStack()->count(), 0);
    if (ideas > 0)
        QCOMPARE(doc->version().toString(), QStringLiteral("1.0.0"));
}

void TestDocumentReading::invalidBlankTemplateStopsTheBlankDocument()
{
    Orbel::OrbelBase::AppEnv::Instance()->setLanguageCode(QStringLiteral("en"));
    QVERIFY(writeFile(m_services->userTemplatesFolder() + QStringLiteral("/en/Blank.vlot"), "<Orbel version="));
    QVERIFY(writeFile(m_services->programTemplatesFolder() + QStringLiteral("/en/Blank.vlot"),
                      Orbel::Test::nativeBytes(2)));
    const int live = liveDocumentCount();
    try {
        m_manager->makeEmptyDocumentThrow();
        QFAIL("an invalid Blank template made a document");
    } catch (const Orbel::Util::Exception& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Failed to load blank template.\n")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("Blank.vlot")), qPrintable(e.message()));
    }
    QVERIFY(m_services->logHas(Error, QStringLiteral("Failed to load blank template.")));
    QCOMPARE(liveDocumentCount(), live);
    // The New command's way: logged, no document, no window.
    QVERIFY(m_manager->newBlankDocument().isNull());
    QCOMPARE(liveDocumentCount(), live);
}

void TestDocumentReading::readsAFileByType_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("queueTypes");
    QTest::addColumn<bool>("fromAutoSave");
    QTest::addColumn<bool>("asTemplate");
    QTest::addColumn<QString>("outcome"); // "document", "null", "throws"
    QTest::addColumn<bool>("dirty");

    const QByteArray native = Orbel::Test::nativeBytes(4);
    QTest::newRow("native") << "plan.vlod" << native << true << false << false << "document" << false;
    QTest::newRow("native from its autosave") << "plan.vlod" << native << true << true << false << "document" << true;
    QTest::newRow("template") << "form.vlot" << native << true << false << true << "document" << false;
    // A native file cut short goes to the native reader by its name and
    // start, and the reader's error comes out; without the native name, or
    // without the native root and its version at the start, no importer
    // takes it.
    const QByteArray cut = native.left(native.size() / 2);
    QTest::newRow("truncated") << "cut.vlod" << cut << true << false << false << "throws" << false;
    QTest::newRow("truncated, default types") << "cut.vlod" << cut << false << false << false << "throws" << false;
    QTest::newRow("truncated, foreign suffix") << "cut.xml" << cut << false << false << false << "null" << false;
    QTest::newRow("truncated, no version") << "cut.vlod" << QByteArray(cut).replace("version=\"1.19\"", "")
                                           << true << false << false << "null" << false;
    QTest::newRow("truncated, foreign root") << "cut.vlod" << QByteArray(cut).replace("<Orbel ", "<Other ")
                                             << true << false << false << "null" << false;
    // The start is read in steps: a root that begins anywhere in the first
    // 64 KiB is found, also where a step ends inside its start tag.
    const auto rootAt = [&cut](qsizetype offset) {
        const qsizetype root = cut.indexOf("<Orbel ");
        return QByteArray(cut).insert(root, "<!--" + QByteArray(offset - root - 7, 'x') + "-->");
    };
    for (const qsizetype offset : { 4090, 4096, 8000, 60000 }) {
        QTest::addRow("truncated, root at byte %d", int(offset))
            << "cut.vlod" << rootAt(offset) << true << false << false << "throws" << false;
    }
    QTest::newRow("truncated, root cut at 64 KiB") << "cut.vlod" << rootAt(65530) << true << false << false << "null"
                                                   << false;
    QTest::newRow("truncated, root after 64 KiB") << "cut.vlod" << rootAt(70000) << true << false << false << "null"
                                                  << false;
    QTest::newRow("newer format") << "new.vlod" << QByteArray(native).replace("version=\"1.19\"", "version=\"9.0\"")
                                  << true << false << false << "throws" << false;
    QTest::newRow("text, the queue's types") << "notes.txt" << QByteArray("a\n\tb\n") << true << false << false << "null"
                                             << false;
    QTest::newRow("text, the default types") << "notes.txt" << QByteArray("a\n\tb\n") << false << false << false
                                             << "null" << false;
}

void TestDocumentReading::readsAFileByType()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, queueTypes);
    QFETCH(bool, fromAutoSave);
    QFETCH(bool, asTemplate);
    QFETCH(QString, outcome);
    QFETCH(bool, dirty);

    const QString path = QDir(m_services->documentsFolder()).filePath(fileName);
    const QString fileToRead = fromAutoSave ? path + QLatin1Char('~') : path;
    QVERIFY(writeFile(fileToRead, content));
    if (fromAutoSave)
        QVERIFY(writeFile(path, Orbel::Test::nativeBytes(1)));
    const QList<int> types = queueTypes ? DocumentManagerSingleton::queueImporterTypes() : QList<int>();
    const int live = liveDocumentCount();

    std::unique_ptr<DocumentObj> doc;
    try {
        doc = m_manager->makeDocumentObjFromAutoDetectTypeFileThrow(nullptr, path, fileToRead, types, false,
                                                                     fromAutoSave, asTemplate);
        QVERIFY2(outcome != QLatin1String("throws"), "no exception");
    } catch (const Orbel::Util::Exception& e) {
        QCOMPARE(outcome, QStringLiteral("throws"));
        QVERIFY2(e.message().startsWith(QStringLiteral("Failed to load file %1.<br>\n").arg(path)), qPrintable(e.message()));
        // The reader's own message and code are kept below the context.
        DocumentObj probe;
        DocumentObj* target = &probe;
        Orbel::Persistence::XMLDocImporter reader;
        try {
            reader.importFile(path, target, false);
            QFAIL("the reader accepted the file");
        } catch (const Orbel::Util::Exception& inner) {
            QCOMPARE(e.code, inner.code);
            QVERIFY(e.message().endsWith(inner.message()));
        }
        QCOMPARE(liveDocumentCount(), live + 1); // the probe
        return;
    }
    if (outcome == QLatin1String("null")) {
        QVERIFY(!doc);
        QCOMPARE(liveDocumentCount(), live);
        QVERIFY(m_services->logHas(Error, QStringLiteral("Failed to determine the importer for '%1'").arg(path)));
        QVERIFY(!Orbel::Test::shownMessageBox());
        return;
    }
    QVERIFY(doc);
    QCOMPARE(doc->isDirty(), dirty);
    QCOMPARE(doc->state(), int(Orbel::Document::Node::Active));
    QCOMPARE(doc->ideaCount(), 4);
    // Reading is no edit: nothing to undo, and what the user does next is.
    QCOMPARE(doc->undoStack()->count(), 0);
    QVERIFY(doc->undoStack()->isRecording());
    const QStringList recent = Orbel::OrbelBase::AppEnv::Instance()->recentFiles();
    if (asTemplate) {
        QVERIFY(doc->fileName().isEmpty());
        QVERIFY(doc->caption().startsWith(QLatin1String("Document")));
        QCOMPARE(doc->version().toString(), QStringLiteral("1.0.0"));
        QVERIFY(!recent.contains(path));
    } else {
        QCOMPARE(doc->fileName(), path);
        QCOMPARE(doc->caption(), path);
        QCOMPARE(recent.contains(path), !fromAutoSave);
        QCOMPARE(doc->autoSaveFileName(), fromAutoSave ? fileToRead : QString());
    }
}

void TestDocumentReading::malformedFilesLeaveNoDocument_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("openBeside");

    for (const char* name : { "truncated.vlod", "foreign-root.vlod", "empty.vlod" }) {
        QTest::newRow(name) << QString::fromLatin1(name) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 beside an open document").arg(QLatin1String(name))))
            << QString::fromLatin1(name) << true;
    }
}

void TestDocumentReading::malformedFilesLeaveNoDocument()
{
    QFETCH(QString, fixture);
    QFETCH(bool, openBeside);

    const QString corpus = Orbel::Test::testDataFolder() + QStringLiteral("/../../fuzz/corpus/native/");
    const QString path = QDir(m_services->documentsFolder()).filePath(fixture);
    QVERIFY(QFile::copy(corpus + fixture, path));
    std::unique_ptr<DocumentObj> beside;
    if (openBeside) {
        beside = m_manager->makeEmptyDocumentThrow();
        beside->setTitle(QStringLiteral("mine"));
        beside->setClean();
    }
    const int live = liveDocumentCount();
    std::unique_ptr<DocumentObj> doc;
    try {
        doc = m_manager->makeDocumentObjFromAutoDetectTypeFileThrow(nullptr, path, path, {}, false, false, false);
    } catch (const Orbel::Util::Exception& e) {
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
    QVERIFY(!doc);
    // Entries of deleted documents still count: compare the live ones.
    QCOMPARE(liveDocumentCount(), live);
    if (beside) {
        QCOMPARE(beside->title(), QStringLiteral("mine"));
        QVERIFY(!beside->isDirty());
    }
}

void TestDocumentReading::readingAnOpenFileMakesNoDocument()
{
    const QString path = QDir(m_services->documentsFolder()).filePath(QStringLiteral("open.vlod"));
    QVERIFY(writeFile(path, Orbel::Test::nativeBytes(2)));
    const auto open = m_manager->readNativeDocumentThrow(path, path, false, false, false, false);
    QVERIFY(open);
    const int live = liveDocumentCount();
    QVERIFY(!m_manager->makeDocumentObjFromAutoDetectTypeFileThrow(nullptr, path, path, {}, false, false, false));
    QCOMPARE(liveDocumentCount(), live);
}

void TestDocumentReading::importedDocumentIsDirty()
{
    // The zipped reader is an importer: its document is new to the user's
    // disk, so closing it must ask.
    const QString path = QDir(m_services->documentsFolder()).filePath(QStringLiteral("zipped.vlodx"));
    QVERIFY(writeFile(path, readFile(zippedFixture())));
    const auto doc = m_manager->makeDocumentObjFromAutoDetectTypeFileThrow(
        nullptr, path, path, DocumentManagerSingleton::queueImporterTypes(), false, false, false);
    QVERIFY(doc);
    QVERIFY(doc->isDirty());
    QCOMPARE(doc->state(), int(Orbel::Document::Node::Active));
    QCOMPARE(doc->fileName(), QDir(m_services->documentsFolder()).filePath(QStringLiteral("zipped.vlod")));

    // Read as a template, the zipped form keeps the importer's naming and
    // the native template stays clean.
    const QString form = QDir(m_services->documentsFolder()).filePath(QStringLiteral("form.vlot"));
    QVERIFY(writeFile(form, Orbel::Test::nativeBytes(2)));
    const auto fromTemplate =
        m_manager->makeDocumentObjFromAutoDetectTypeFileThrow(nullptr, form, form, {}, false, false, true);
    QVERIFY(fromTemplate);
    QVERIFY(!fromTemplate->isDirty());
}

void TestDocumentReading::documentFromDeviceByContent()
{
    QBuffer zipped;
    zipped.setData(readFile(zippedFixture()));
    QVERIFY(zipped.open(QIODevice::ReadOnly));
    const auto fromZip = m_manager->documentFromDevice(&zipped, QStringLiteral("/d/cloud.vlodx"));
    QVERIFY(fromZip);
    QVERIFY(fromZip->isDirty());
    QCOMPARE(fromZip->fileName(), QStringLiteral("/d/cloud.vlod"));

    QBuffer native;
    native.setData(Orbel::Test::nativeBytes(2));
    QVERIFY(native.open(QIODevice::ReadOnly));
    const auto fromTemplate =
        m_manager->readDocumentFromDeviceThrow(&native, QStringLiteral("/d/form.vlot"), DocImporter::XMLDoc);
    QVERIFY(fromTemplate);
    QVERIFY(!fromTemplate->isDirty());
    QVERIFY(fromTemplate->fileName().isEmpty());
    QCOMPARE(fromTemplate->version().toString(), QStringLiteral("1.0.0"));

    QBuffer text;
    text.setData("plain words");
    QVERIFY(text.open(QIODevice::ReadOnly));
    QVERIFY(!m_manager->documentFromDevice(&text, QStringLiteral("words.txt")));
}

void TestDocumentReading::documentFromData()
{
    const auto doc = m_manager->makeDocumentObjFromData(QStringLiteral("home.vlod"), Orbel::Test::nativeBytes(3),
                                                         QStringLiteral("application/x-conflora"), true);
    QVERIFY(doc);
    QCOMPARE(doc->ideaCount(), 3);
    QVERIFY(!doc->isDirty());
    QVERIFY(doc->fileName().isEmpty());

    const int live = liveDocumentCount();
    QVERIFY(!m_manager->makeDocumentObjFromData(QStringLiteral("bad.vlod"), "<Orbel", QString(), false));
    QCOMPARE(liveDocumentCount(), live);
    QVERIFY(m_services->log().last().startsWith(QStringLiteral("%1 Failed to parse document bad.vlod, error ").arg(Error)));
}

void TestDocumentReading::nameForImport_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("asTemplate");
    QTest::addColumn<QString>("name");

    QTest::newRow("suffix replaced") << "/d/plan.mmap" << false << "/d/plan.vlod";
    QTest::newRow("template extension") << "/d/plan.mmap" << true << "/d/plan.vlot";
    QTest::newRow("autosave name keeps its suffix") << "/d/plan.mmap~" << false << "/d/plan.mmap";
    QTest::newRow("folder named like the suffix stays") << "/d/m.mmap.d/plan.mmap" << false << "/d/m.mmap.d/plan.vlod";
    QTest::newRow("other suffix") << "/d/plan.xml" << false << "/d/plan.xml";
    QTest::newRow("letter case matters") << "/d/plan.MMAP" << false << "/d/plan.MMAP";
}

void TestDocumentReading::nameForImport()
{
    QFETCH(QString, file);
    QFETCH(bool, asTemplate);
    QFETCH(QString, name);

    const SuffixImporter importer;
    QCOMPARE(m_manager->documentFileNameForImport(importer, file, asTemplate), name);
}

void TestDocumentReading::downloadTargetStaysInTheFolder_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("target");

    QTest::newRow("plain") << "https://example.org/maps/map.vlod" << QStringList{} << "map.vlod";
    QTest::newRow("numbered past existing")
        << "https://example.org/map.vlod" << QStringList{ "map.vlod", "map(1).vlod" } << "map(2).vlod";
    QTest::newRow("encoded separators") << "https://example.org/a%2F..%2F..%2Fevil.vlod" << QStringList{}
                                        << "a....evil.vlod";
    QTest::newRow("encoded backslash") << "https://example.org/a%5Cb.vlod" << QStringList{} << "ab.vlod";
    QTest::newRow("control characters") << "https://example.org/a%0A%0Db%07.vlod" << QStringList{} << "ab.vlod";
    QTest::newRow("dot dot") << "https://example.org/x/%2E%2E" << QStringList{} << "download";
    QTest::newRow("only a suffix") << "https://example.org/.vlod" << QStringList{} << "download.vlod";
    QTest::newRow("no name") << "https://example.org/" << QStringList{} << "download";
}

void TestDocumentReading::downloadTargetStaysInTheFolder()
{
    QFETCH(QString, address);
    QFETCH(QStringList, existing);
    QFETCH(QString, target);

    const QString folder = m_services->documentsFolder();
    for (const QString& name : existing)
        QVERIFY(writeFile(QDir(folder).filePath(name), "x"));
    QCOMPARE(DocumentManagerSingleton::downloadTargetFileName(folder, QUrl(address)),
             QDir(folder).filePath(target));
}

void TestDocumentReading::makeLocalFile()
{
    const QString folder = m_services->documentsFolder();
    QCOMPARE(DocumentManagerSingleton::downloadTargetFileName(QString(), QUrl("https://example.org/a.vlod")),
             QString());
    const QString longName = QString(300, QLatin1Char('n')) + QStringLiteral(".vlod");
    const QString longTarget =
        DocumentManagerSingleton::downloadTargetFileName(folder, QUrl(QStringLiteral("https://example.org/") + longName));
    QVERIFY(QFileInfo(longTarget).fileName().size() <= DocumentManagerSingleton::MaxDownloadFileNameLength);
    QVERIFY(longTarget.endsWith(QLatin1String(".vlod")));

    // Local names and file addresses stay local; a name that merely begins
    // like a scheme is a name.
    QCOMPARE(m_manager->makeLocalFile(nullptr, QStringLiteral("/d/plan.vlod")), QStringLiteral("/d/plan.vlod"));
    QCOMPARE(m_manager->makeLocalFile(nullptr, QStringLiteral("file:///d/plan.vlod")), QStringLiteral("/d/plan.vlod"));
    QCOMPARE(m_manager->makeLocalFile(nullptr, QStringLiteral("files/plan.vlod")), QStringLiteral("files/plan.vlod"));

    // A remote address: no download yet, a warning that names the address
    // without its password, escaped for the rich-text box.
    QVERIFY(m_manager->makeLocalFile(nullptr, QStringLiteral("https://me:secret@example.org/a<b>.vlod")).isEmpty());
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Download failed"));
    QVERIFY2(box->text().contains(QStringLiteral("a%3Cb%3E.vlod")) || box->text().contains(QStringLiteral("a&lt;b&gt;")),
             qPrintable(box->text()));
    QVERIFY(!box->text().contains(QStringLiteral("secret")));
    QVERIFY(!m_services->log().join(QLatin1Char('\n')).contains(QStringLiteral("secret")));
    box->close();
}

ORBEL_TEST_MAIN(TestDocumentReading)
#include "tst_documentreading.moc"
