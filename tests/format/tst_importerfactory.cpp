/*
 * Checks how the importer factory makes a reader for a type number, gives its name and file
 * patterns, and finds the type of a file or device from its content. initTestCase fills one
 * temporary folder with a native, a zipped and a plain text file, which the later tests share and
 * only read. A probe importer, registered by the last test, makes visible in which order types are
 * asked. That registration outlives the call that made it, so the tests depend on running in the
 * order they are declared.
 */
#include "core/util/exception.h"
#include "format/docimporter.h"
#include "format/importerfactory.h"
#include "format/xmldocimporter.h"
#include "format/xmldocximporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Orbel::Persistence::DocImporter;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLDocXImporter;
namespace Persistence = Orbel::Persistence;

namespace {

// Path of a ready-made zipped document in the test data. The tests work on a copy in their own
// folder, not on this file.
QString zippedFixture()
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/format/zipped/good-stored.vlodx");
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Comparing the count with the size makes a partly written file fail here and not later, in a
    // detection test.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reads every file it is asked about and remembers the names: a test that
// must not run shows up here.
struct ProbeLog
{
    QStringList files;
};
// Global because canImportFile is static and has no object to keep the names in. It gathers names
// over all calls, so a test clears it before the call it wants to look at.
ProbeLog probeLog;

// An importer of its own type for the registry's tests: it accepts files
// that begin with "PROBE".
class ProbeImporter : public DocImporter
{
public:
    // Not run by these tests, which only ask the registry about the type; it is here to make the
    // class complete.
    bool Import(QIODevice*, const QString&, Orbel::Document::DocumentObj*&, bool) override { return true; }
    QString displayName() const override { return QStringLiteral("Probe"); }
    // Two extensions, so that the filter text shows how they are joined. Both flags are ignored:
    // documents and templates get the same list.
    QStringList extensions(bool, bool) const override { return { QStringLiteral("prb"), QStringLiteral("probe") }; }
    static bool canImportFile(const QString& fileName)
    {
        // The name is noted before the file is opened, so files that are turned down or cannot be
        // opened are logged as well.
        probeLog.files.append(fileName);
        QFile file(fileName);
        // A file shorter than five bytes gives a shorter array, which fails the comparison without
        // a length check.
        return file.open(QIODevice::ReadOnly) && file.read(5) == "PROBE";
    }
};

} // namespace

class TestImporterFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void createsTheNativeReaders_data();
    void createsTheNativeReaders();
    void namesAndPatterns_data();
    void namesAndPatterns();

    void detectsAFileByContent_data();
    void detectsAFileByContent();
    void refusesWhatIsNoRegularFileWithoutOpeningIt();
    void detectsADevice_data();
    void detectsADevice();

    void importFileReadsAndRefuses();
    void registersAnotherTypeInTheFixedOrder();

private:
    // Lives as long as the test object, so the paths below stay good through all tests and the
    // folder goes away at the end.
    QTemporaryDir m_dir;
    QString m_native;
    QString m_zipped;
    QString m_text;
};

void TestImporterFactory::initTestCase()
{
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
    QVERIFY(m_dir.isValid());
    m_native = m_dir.filePath(QStringLiteral("plan.vlod"));
    m_zipped = m_dir.filePath(QStringLiteral("plan.vlodx"));
    m_text = m_dir.filePath(QStringLiteral("notes.txt"));
    // The 3 is the number of ideas that importFileReadsAndRefuses expects in the document after
    // reading this file.
    QVERIFY(writeFile(m_native, Orbel::Bench::generatedFile(3)));
    QVERIFY(writeFile(m_zipped, readFile(zippedFixture())));
    QVERIFY(writeFile(m_text, "just some words\n\tand a tab\n"));
}

void TestImporterFactory::cleanupTestCase()
{
    Orbel::Util::Singleton::destroyAll();
}

void TestImporterFactory::createsTheNativeReaders_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("isTemplate");

    // Types 1 and 2 share one class, as do 3 and 4, and are told apart by the isTemplate flag. An
    // empty class name stands for no importer at all.
    QTest::newRow("native") << 1 << "Orbel::Persistence::XMLDocImporter" << false;
    QTest::newRow("native template") << 2 << "Orbel::Persistence::XMLDocImporter" << true;
    QTest::newRow("zipped") << 3 << "Orbel::Persistence::XMLDocXImporter" << false;
    QTest::newRow("zipped template") << 4 << "Orbel::Persistence::XMLDocXImporter" << true;
    QTest::newRow("0") << 0 << QString() << false;
    QTest::newRow("14 makes none") << 14 << QString() << false;
    // Holds only until registersAnotherTypeInTheFixedOrder has put an importer under this number.
    QTest::newRow("not registered yet") << 13 << QString() << false;
    QTest::newRow("24 is no importer") << 24 << QString() << false;
    QTest::newRow("negative") << -1 << QString() << false;
}

void TestImporterFactory::createsTheNativeReaders()
{
    QFETCH(int, type);
    QFETCH(QString, className);
    QFETCH(bool, isTemplate);

    const std::unique_ptr<DocImporter> importer = Persistence::createImporter(type);
    // A null importer turns into an empty name, so the rows that expect none need no branch of
    // their own.
    QCOMPARE(importer ? QString::fromLatin1(importer->metaObject()->className()) : QString(), className);
    // qobject_cast gives null for a null importer, so rows without one skip both checks and their
    // isTemplate value has no effect.
    if (auto* native = qobject_cast<XMLDocImporter*>(importer.get()))
        QCOMPARE(native->isTemplate, isTemplate);
    if (auto* zipped = qobject_cast<XMLDocXImporter*>(importer.get()))
        QCOMPARE(zipped->isTemplate, isTemplate);
}

void TestImporterFactory::namesAndPatterns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("documents");
    QTest::addColumn<bool>("templates");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("filterText");

    QTest::newRow("zipped documents") << 3 << true << false << "Conflora" << "*.vlodx *.trdx";
    // Patterns for documents come first, then those for templates. The flags choose them, not the
    // type: 4, the template reader, lists *.vlodx here as well.
    QTest::newRow("zipped both") << 4 << true << true << "Conflora" << "*.vlodx *.trdx *.vlotx *.trtx";
    QTest::newRow("zipped neither") << 3 << false << false << "Conflora" << "";
    QTest::newRow("no type") << 14 << true << true << "" << "";
}

void TestImporterFactory::namesAndPatterns()
{
    QFETCH(int, type);
    QFETCH(bool, documents);
    QFETCH(bool, templates);
    QFETCH(QString, displayName);
    QFETCH(QString, filterText);

    QCOMPARE(Persistence::importerDisplayName(type), displayName);
    QCOMPARE(Persistence::importerFilterText(type, documents, templates), filterText);
    // The filter text is the list of patterns joined by single spaces, so an empty list has to
    // give an empty text.
    QCOMPARE(Persistence::importerFilePatterns(type, documents, templates).join(QLatin1Char(' ')), filterText);
    // Each extension makes one pattern, so the two lists must have the same length whatever the
    // flags are.
    QCOMPARE(Persistence::importerExtensions(type, documents, templates).size(),
             Persistence::importerFilePatterns(type, documents, templates).size());
}

void TestImporterFactory::detectsAFileByContent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("candidates");
    QTest::addColumn<int>("type");

    const QString native = QStringLiteral("native");
    QTest::newRow("native, both asked") << native << QList<int>{ 1, 3 } << 1;
    QTest::newRow("zipped, both asked") << "zipped" << QList<int>{ 3, 1 } << 3;
    // The candidates limit the answer: a native file gives 0 when only 3 is asked, although its
    // content would match 1.
    QTest::newRow("native, only zipped asked") << native << QList<int>{ 3 } << 0;
    QTest::newRow("zipped, only native asked") << "zipped" << QList<int>{ 1 } << 0;
    // The list holds numbers without an importer, such as 24. They have to be passed over, and the
    // text must match none of the others.
    QTest::newRow("text, the queue's list") << "text" << QList<int>{ 24, 1, 3, 4, 9, 11, 12, 13 } << 0;
    QTest::newRow("native, nothing asked") << native << QList<int>{} << 0;
    QTest::newRow("missing") << "missing" << QList<int>{ 1, 3 } << 0;
}

void TestImporterFactory::detectsAFileByContent()
{
    QFETCH(QString, file);
    QFETCH(QList<int>, candidates);
    QFETCH(int, type);

    // The rows name a file by a word. Any word but the three known ones ends at a path that no
    // test creates, which is the missing file.
    const QString path = file == QLatin1String("native") ? m_native
        : file == QLatin1String("zipped")                ? m_zipped
        : file == QLatin1String("text")                  ? m_text
                                                         : m_dir.filePath(QStringLiteral("missing.vlod"));
    QCOMPARE(Persistence::importerTypeForFile(candidates, path), type);
}

void TestImporterFactory::refusesWhatIsNoRegularFileWithoutOpeningIt()
{
    // A FIFO would block the reader in open() until a writer comes.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.vlod"));
    // mkfifo wants the name in the file system's encoding. Mode 0600 lets the owner read and
    // write, so a refusal cannot come from the permissions.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(Persistence::importerTypeForFile({ 1, 2, 3, 4 }, fifo), 0);
    // A folder exists but is no regular file either, so it gets the same answer as the FIFO.
    QCOMPARE(Persistence::importerTypeForFile({ 1, 2, 3, 4 }, m_dir.path()), 0);

    Orbel::Document::DocumentObj doc;
    Orbel::Document::DocumentObj* target = &doc;
    XMLDocImporter importer;
    try {
        // Calls the reader directly, with no detection in front of it: the reader has to refuse
        // the FIFO by itself, or this call would hang.
        importer.importFile(fifo, target, false);
        QFAIL("a FIFO was read");
    } catch (const Orbel::Util::Exception& e) {
        QCOMPARE(e.message(), QStringLiteral("Importer failed to open document %1").arg(fifo));
    }
}

void TestImporterFactory::detectsADevice_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QList<int>>("candidates");
    QTest::addColumn<int>("type");

    QTest::newRow("native asked") << "native" << QList<int>{ 1 } << 1;
    QTest::newRow("native not asked") << "native" << QList<int>{ 3 } << 0;
    // The zipped form is probed whether asked or not, and only by content.
    QTest::newRow("zipped, nothing asked") << "zipped" << QList<int>{} << 3;
    QTest::newRow("zipped, native asked") << "zipped" << QList<int>{ 1 } << 3;
    QTest::newRow("text, zipped asked") << "text" << QList<int>{ 3 } << 0;
    QTest::newRow("empty, zipped asked") << "empty" << QList<int>{ 1, 3 } << 0;
}

void TestImporterFactory::detectsADevice()
{
    QFETCH(QString, content);
    QFETCH(QList<int>, candidates);
    QFETCH(int, type);

    const QByteArray bytes = content == QLatin1String("native") ? readFile(m_native)
        : content == QLatin1String("zipped")                    ? readFile(m_zipped)
        : content == QLatin1String("text")                      ? readFile(m_text)
                                                                : QByteArray();
    // A buffer has no file name, so the type can be told from the bytes alone.
    QBuffer buffer;
    buffer.setData(bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(Persistence::importerTypeForDevice(candidates, &buffer), type);
    // The reader that follows starts at the beginning.
    QCOMPARE(buffer.pos(), qint64(0));
    // Without a device the answer is 0 for any candidates, also in the rows where the same list
    // has just found a type.
    QCOMPARE(Persistence::importerTypeForDevice(candidates, nullptr), 0);
}

void TestImporterFactory::importFileReadsAndRefuses()
{
    Orbel::Document::DocumentObj doc;
    Orbel::Document::DocumentObj* target = &doc;
    const std::unique_ptr<DocImporter> importer = Persistence::createImporter(DocImporter::XMLDoc);
    QVERIFY(importer->importFile(m_native, target, false));
    QCOMPARE(doc.ideaCount(), 3);

    const QString missing = m_dir.filePath(QStringLiteral("gone.vlod"));
    try {
        // Uses the importer that has just read a file, so the failure comes from the missing path
        // and not from the way the importer was made.
        importer->importFile(missing, target, false);
        QFAIL("a missing file was read");
    } catch (const Orbel::Util::Exception& e) {
        QCOMPARE(e.message(), QStringLiteral("Importer failed to open document %1").arg(missing));
        QCOMPARE(e.code, Orbel::Util::Exception::NoCode);
    }
}

void TestImporterFactory::registersAnotherTypeInTheFixedOrder()
{
    auto make = [] { return std::unique_ptr<DocImporter>(new ProbeImporter); };
    // NoImporter and AllSupported cannot be registered even with a working make function, and a
    // type that could be is refused when its make function is empty.
    QVERIFY(!Persistence::registerImporterType(DocImporter::NoImporter, make, &ProbeImporter::canImportFile, {}));
    QVERIFY(!Persistence::registerImporterType(DocImporter::AllSupported, make, &ProbeImporter::canImportFile, {}));
    QVERIFY(!Persistence::registerImporterType(DocImporter::MindManager, {}, &ProbeImporter::canImportFile, {}));
    // A refused call must leave nothing behind, or the real registration that follows would not
    // start from a free type.
    QVERIFY(!Persistence::isImporterTypeRegistered(DocImporter::MindManager));

    QVERIFY(Persistence::registerImporterType(DocImporter::MindManager, make, &ProbeImporter::canImportFile, {}));
    // Name and extensions can come only from an importer built by make, since no other argument
    // carries them.
    QCOMPARE(Persistence::importerDisplayName(DocImporter::MindManager), QStringLiteral("Probe"));
    QCOMPARE(Persistence::importerFilterText(DocImporter::MindManager, true, false), QStringLiteral("*.prb *.probe"));

    // 13 comes before 1 in the fixed order, whatever order the caller gives.
    const QString probe = m_dir.filePath(QStringLiteral("map.mmap"));
    // The file's extension, mmap, is not among the probe's own prb and probe, so it is the first
    // five bytes that lead to 13.
    QVERIFY(writeFile(probe, "PROBE and more"));
    QCOMPARE(Persistence::importerTypeForFile({ 1, 13 }, probe), 13);
    // The detection above has logged the probe file, which would spoil the comparison below.
    probeLog.files.clear();
    QCOMPARE(Persistence::importerTypeForFile({ 1, 13 }, m_native), 1);
    // The native file ends as type 1, yet its name is in the log once: the probe was asked first,
    // did not find "PROBE" at the start, and 1 had its turn after that.
    QCOMPARE(probeLog.files, QStringList{ m_native });
    // Without a device test the type is never found on a device.
    QBuffer buffer;
    buffer.setData("PROBE");
    QCOMPARE(Persistence::importerTypeForDevice({ 13 }, &buffer), 0);
}

ORBEL_TEST_MAIN(TestImporterFactory)
#include "tst_importerfactory.moc"
