/*
 * Checks that DocStreamExporter replaces its target, a file or a byte array, only when the export
 * succeeds. A scripted exporter writes a chosen number of lines and then succeeds, answers false
 * or throws, and the tests compare what is left at the target with what was put there before.
 * Exception messages and the suffix handed to exportToDevice are checked on the way. The document
 * and the folder are made anew by init and dropped by cleanup around each test.
 */
#include "core/util/exception.h"
#include "format/docstreamexporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

using Orbel::Document::DocumentObj;
using Orbel::Persistence::DocStreamExporter;
using Orbel::Util::Exception;

namespace {

// Writes a number of lines, then ends as the test asks.
class ScriptedExporter : public DocStreamExporter
{
public:
    enum Ending { Succeed, ReturnFalse, Throw };

    explicit ScriptedExporter(Ending ending, int lines = 10)
        : DocStreamExporter(QString())
        , m_ending(ending)
        , m_lines(lines)
    {
    }

    QString name() const override { return QStringLiteral("ScriptedExporter"); }
    QStringList extraFiles(const QString&, DocumentObj*) const override { return {}; }

    // Notes the suffix on its way in and lets the base class do the export. File and buffer
    // exports both come through here, which lets suffixes() compare what each of them passes.
    bool exportToDevice(QIODevice* device, const QString& suffix, DocumentObj* doc) override
    {
        receivedSuffix = suffix;
        return DocStreamExporter::exportToDevice(device, suffix, doc);
    }

    bool writeStream(QTextStream& stream, DocumentObj*) override
    {
        for (int i = 0; i < m_lines; ++i)
            stream << "line " << i << " of the new content\n";
        // Reaches the device before the ending, as a long export would.
        stream.flush();
        // The lines are already out when the ending comes, so an export written straight into the
        // target would have destroyed the old content by now.
        if (m_ending == Throw)
            throw Exception(QStringLiteral("the writer gave up"));
        return m_ending == Succeed;
    }

    // Starts with a text no test expects, so an export that never gets to exportToDevice cannot
    // pass for one with an empty suffix.
    QString receivedSuffix = QStringLiteral("(not called)");

private:
    Ending m_ending;
    int m_lines;
};

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker instead of an empty array, so a lost file is not
    // mistaken for an emptied one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too, so no test starts from half of its old content. The
    // file is closed on return, before the exporter touches the path.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QByteArray oldContent = "the last good copy\n";

} // namespace

class TestExporterBases : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesTheFile();
    void noDocumentWritesNothing();
    void missingFolderGivesTheOpenMessage();
    void failedExportKeepsTheOldFile_data();
    void failedExportKeepsTheOldFile();
    void fullDiskKeepsTheOldFile();
    void suffixes_data();
    void suffixes();
    void bufferExport();
    void failedBufferExportKeepsTheBytes();

private:
    std::unique_ptr<DocumentObj> m_doc;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestExporterBases::init()
{
    Orbel::DocLib::DocRegistrySingleton::create();
    m_doc = std::make_unique<DocumentObj>();
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestExporterBases::cleanup()
{
    m_doc.reset();
    // Dropping the object deletes the folder and what the test left in it, so the next test starts
    // with no files.
    m_dir.reset();
}

void TestExporterBases::writesTheFile()
{
    const QString path = m_dir->filePath(QStringLiteral("map.vlod"));
    QVERIFY(writeFile(path, oldContent));
    ScriptedExporter exporter(ScriptedExporter::Succeed, 2);
    QVERIFY(exporter.exportToFile(path, m_doc.get()));
    // The exact comparison also shows that nothing of the old copy is left before or after the new
    // lines.
    QCOMPARE(contentOf(path), QByteArray("line 0 of the new content\nline 1 of the new content\n"));
    QCOMPARE(exporter.receivedSuffix, QStringLiteral("vlod"));
    // Nothing of the temporary copy stays behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList { QStringLiteral("map.vlod") });
}

void TestExporterBases::noDocumentWritesNothing()
{
    const QString path = m_dir->filePath(QStringLiteral("none.vlod"));
    ScriptedExporter exporter(ScriptedExporter::Succeed);
    QVERIFY(!exporter.exportToFile(path, nullptr));
    QVERIFY(!QFile::exists(path));
    QByteArray bytes = oldContent;
    // Two things can be lacking: first the document for a good buffer, then the buffer for a good
    // document. Both give false without an exception.
    QVERIFY(!exporter.exportToBuffer(&bytes, QStringLiteral("none.vlod"), nullptr));
    QVERIFY(!exporter.exportToBuffer(nullptr, QStringLiteral("none.vlod"), m_doc.get()));
    QCOMPARE(bytes, oldContent);
}

void TestExporterBases::missingFolderGivesTheOpenMessage()
{
    const QString path = m_dir->filePath(QStringLiteral("no/such/folder/map.vlod"));
    ScriptedExporter exporter(ScriptedExporter::Succeed);
    try {
        exporter.exportToFile(path, m_doc.get());
        QFAIL("no exception");
    } catch (const Exception& e) {
        const QString prefix = QStringLiteral("Failed to open file '%1' for writing (reason: '").arg(path);
        QVERIFY2(e.message().startsWith(prefix), qPrintable(e.message()));
        // After the prefix, a closing quote and bracket would take two characters, so more than
        // two means that some reason stands between them.
        QVERIFY2(e.message().size() > prefix.size() + 2, "the system's reason is missing");
        QCOMPARE(e.code, Exception::NoCode);
    }
    QVERIFY(!QFile::exists(path));
}

void TestExporterBases::failedExportKeepsTheOldFile_data()
{
    QTest::addColumn<int>("ending");
    QTest::newRow("writer throws halfway") << int(ScriptedExporter::Throw);
    QTest::newRow("writer answers false") << int(ScriptedExporter::ReturnFalse);
}

void TestExporterBases::failedExportKeepsTheOldFile()
{
    QFETCH(int, ending);
    const QString path = m_dir->filePath(QStringLiteral("map.vlod"));
    QVERIFY(writeFile(path, oldContent));

    // A line has 25 characters plus its digits, so 1000 lines make 27890 bytes that have been
    // flushed before the ending.
    ScriptedExporter exporter(ScriptedExporter::Ending(ending), 1000);
    if (ending == ScriptedExporter::Throw) {
        try {
            exporter.exportToFile(path, m_doc.get());
            QFAIL("no exception");
        } catch (const Exception& e) {
            // One exception, the file's line above the writer's.
            QCOMPARE(e.message(), QStringLiteral("Failed to write file '%1'.\nthe writer gave up").arg(path));
        }
    } else {
        // A writer that answers false is passed on as false, without an exception; the old file
        // has to survive just the same.
        QVERIFY(!exporter.exportToFile(path, m_doc.get()));
    }
    QCOMPARE(contentOf(path), oldContent);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList { QStringLiteral("map.vlod") });
}

void TestExporterBases::fullDiskKeepsTheOldFile()
{
    const QString path = m_dir->filePath(QStringLiteral("map.vlod"));
    QVERIFY(writeFile(path, oldContent));
    // 20000 lines make 588890 bytes, far over the limit of 4096, which is reached after about 150
    // lines.
    ScriptedExporter exporter(ScriptedExporter::Succeed, 20000);
    bool threw = false;
    {
        // The inner block ends the limit's life before the old file is read back and before later
        // tests write theirs.
        const Orbel::Test::FileSizeLimit limit(4096);
        try {
            exporter.exportToFile(path, m_doc.get());
        } catch (const Exception& e) {
            threw = true;
            QVERIFY2(e.message().startsWith(QStringLiteral("Failed to write file '%1'.\n").arg(path)),
                     qPrintable(e.message()));
        }
    }
    QVERIFY2(threw, "a save that did not fit on the disk reported success");
    QCOMPARE(contentOf(path), oldContent);
}

void TestExporterBases::suffixes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileSuffix");
    QTest::addColumn<QString>("bufferSuffix");

    QTest::newRow("plain") << QStringLiteral("map.vlod") << QStringLiteral("vlod") << QStringLiteral("vlod");
    QTest::newRow("no dot") << QStringLiteral("map") << QString() << QString();
    // The only dot of "maps.old/map" is in the folder: the file export looks at "map" and finds no
    // suffix, while the buffer export cuts after the dot and gets "old/map".
    QTest::newRow("dot in the folder only")
        << QStringLiteral("maps.old/map") << QString() << QStringLiteral("old/map");
}

// A file export takes the file's own suffix, a buffer export the text
// after the name's last dot.
void TestExporterBases::suffixes()
{
    QFETCH(QString, name);
    QFETCH(QString, fileSuffix);
    QFETCH(QString, bufferSuffix);

    // Only the third row writes into this folder, but it has to exist there, since a missing
    // folder makes the export throw.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("maps.old")));
    ScriptedExporter toFile(ScriptedExporter::Succeed, 1);
    QVERIFY(toFile.exportToFile(m_dir->filePath(name), m_doc.get()));
    QCOMPARE(toFile.receivedSuffix, fileSuffix);

    // A second exporter starts with its own marker, so the suffix noted by the file export cannot
    // stand in for this one.
    ScriptedExporter toBuffer(ScriptedExporter::Succeed, 1);
    QByteArray bytes;
    QVERIFY(toBuffer.exportToBuffer(&bytes, name, m_doc.get()));
    QCOMPARE(toBuffer.receivedSuffix, bufferSuffix);
}

void TestExporterBases::bufferExport()
{
    ScriptedExporter exporter(ScriptedExporter::Succeed, 1);
    // The array starts filled to show that a successful export replaces the bytes and does not
    // append to them.
    QByteArray bytes = oldContent;
    QVERIFY(exporter.exportToBuffer(&bytes, QStringLiteral("x.txt"), m_doc.get()));
    QCOMPARE(bytes, QByteArray("line 0 of the new content\n"));
}

void TestExporterBases::failedBufferExportKeepsTheBytes()
{
    ScriptedExporter exporter(ScriptedExporter::Throw, 3);
    QByteArray bytes = oldContent;
    try {
        // Three lines have been written when the exception comes, yet the caller's array must read
        // as before.
        exporter.exportToBuffer(&bytes, QStringLiteral("x.vlod"), m_doc.get());
        QFAIL("no exception");
    } catch (const Exception& e) {
        QCOMPARE(e.message(), QStringLiteral("Failed to export 'x.vlod' to buffer.\nthe writer gave up"));
    }
    QCOMPARE(bytes, oldContent);

    ScriptedExporter refusing(ScriptedExporter::ReturnFalse, 3);
    // The same array serves the second case, as the first has just been shown to leave it
    // unchanged.
    QVERIFY(!refusing.exportToBuffer(&bytes, QStringLiteral("x.vlod"), m_doc.get()));
    QCOMPARE(bytes, oldContent);
}

ORBEL_TEST_GUILESS_MAIN(TestExporterBases)

#include "tst_exporterbases.moc"
