/*
 * Checks whole-file reading and writing on real files in a temporary folder, plus the detection of
 * OLE compound files by their leading bytes. Three writers are run through the same cases by
 * writeWith, which turns their different ways of reporting failure into one bool. The central rule
 * is that a write either replaces the file completely or leaves the old one as it was, with no
 * extra file beside it. Results are mostly read back through readAllOf, which uses QFile directly,
 * so a fault in the functions under test cannot hide itself.
 */
#include "core/util/blobio.h"
#include "core/util/exception.h"
#include "core/util/wholefileio.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <unistd.h>

using namespace Orbel::Util;

namespace {

// Test rows carry these values as int, which is why writeWith takes an int and not the enum.
enum Writer { BlobWriter, BytesWriter, StringWriter };

// Runs one of the three writers; a thrown failure counts as false and its
// message is kept.
bool writeWith(int writer, const QString& path, const QByteArray& data, QString* message)
{
    switch (writer) {
    case BlobWriter:
        try {
            return BlobIO::writeFile(path, data);
        } catch (const Exception& e) {
            *message = e.message();
            return false;
        }
    case BytesWriter:
        return saveByteArrayInFile(path, data);
    default:
        // The data used here is plain ASCII, so going through a string and UTF-8 gives the same
        // bytes and the three writers can be compared alike. Bytes above 127 would become two
        // bytes each.
        return saveStringInFile(path, QString::fromLatin1(data), QStringLiteral("utf-8"), false);
    }
}

// Returns a marker text when the file cannot be opened, so a missing file is not mistaken for an
// empty one.
QByteArray readAllOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The cases work on files below m_dir and reach them through path, so they can use short fixed
// names without meeting each other's files.
class TestWholeFileIO : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void blobReadsWholeFile();
    void blobReadOfMissingFileThrows();
    void blobWriteIntoMissingFolderThrows();
    void readFileBytesLimits();
    void saveCreatesMissingFolders();
    void saveStringByteOrderMark();
    void saveReportsFolderThatCannotBeMade();
    void replacesEarlierContent_data();
    void replacesEarlierContent();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void targetThatIsAFolderStays_data();
    void targetThatIsAFolderStays();
    void oleCompoundFiles_data();
    void oleCompoundFiles();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

// Qt Test calls this before each test function and again before each data row. Assigning the new
// folder destroys the earlier QTemporaryDir, which removes its contents from disk.
void TestWholeFileIO::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestWholeFileIO::blobReadsWholeFile()
{
    // An empty file must read as empty data and not be taken for a failure, which BlobIO::readFile
    // reports by throwing.
    QVERIFY(saveByteArrayInFile(path("empty"), QByteArray()));
    QCOMPARE(BlobIO::readFile(path("empty")), QByteArray());

    // 70000 bytes are more than 64 KiB, so reading in blocks has to loop. The pattern repeats
    // every 251 bytes, which does not divide a power-of-two block size, so a lost or repeated
    // block would show. It also contains zero bytes.
    QByteArray data(70000, '\0');
    for (int n = 0; n < data.size(); ++n)
        data[n] = char(n % 251);
    QVERIFY(BlobIO::writeFile(path("data.bin"), data));
    QCOMPARE(BlobIO::readFile(path("data.bin")), data);
}

void TestWholeFileIO::blobReadOfMissingFileThrows()
{
    const QString missing = path("missing.bin");
    try {
        BlobIO::readFile(missing);
        QFAIL("no exception");
    } catch (const Exception& e) {
        // The message has two lines: the fixed sentence with the path, then a reason whose wording
        // depends on the system and so is checked just for being there.
        const QStringList lines = e.message().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("Failed to open file %1 for reading.").arg(missing));
        QVERIFY(!lines.at(1).isEmpty()); // the system's reason
        QCOMPARE(e.code, Exception::NoCode);
    }
}

void TestWholeFileIO::blobWriteIntoMissingFolderThrows()
{
    const QString target = path("no/such/folder/file.bin");
    try {
        BlobIO::writeFile(target, "x");
        QFAIL("no exception");
    } catch (const Exception& e) {
        QVERIFY2(e.message().startsWith(
                     QStringLiteral("Failed to open file %1 for writing.\n").arg(target)),
                 qPrintable(e.message()));
        QCOMPARE(e.code, Exception::NoCode);
    }
    // Not even the first missing folder may be created. This differs from the two save functions,
    // which make the folders they need.
    QVERIFY(!QFileInfo::exists(path("no")));
}

void TestWholeFileIO::readFileBytesLimits()
{
    QVERIFY(saveByteArrayInFile(path("abc"), "abcdef"));
    QCOMPARE(readFileBytes(path("abc")), QByteArray("abcdef"));
    // The second argument is an upper limit: 4 cuts the six bytes short, while 100 returns what
    // there is without padding.
    QCOMPARE(readFileBytes(path("abc"), 4), QByteArray("abcd"));
    QCOMPARE(readFileBytes(path("abc"), 100), QByteArray("abcdef"));
    // A missing file gives empty data here and no exception, so a caller cannot tell it from an
    // empty file.
    QCOMPARE(readFileBytes(path("missing")), QByteArray());
}

void TestWholeFileIO::saveCreatesMissingFolders()
{
    QVERIFY(saveByteArrayInFile(path("a/b/c/bytes.bin"), "bytes"));
    QCOMPARE(readAllOf(path("a/b/c/bytes.bin")), QByteArray("bytes"));
    QVERIFY(saveStringInFile(path("d/e/text.txt"), QStringLiteral("text"), QString(), false));
    QCOMPARE(readAllOf(path("d/e/text.txt")), QByteArray("text"));
}

void TestWholeFileIO::saveStringByteOrderMark()
{
    // The text mixes ASCII with characters that take two and three bytes in UTF-8, so a wrong
    // encoding would change the result.
    const QString text = QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
    QVERIFY(saveStringInFile(path("bom.txt"), text, QStringLiteral("utf-8"), true));
    // The byte order mark comes once, ahead of the text; the call with false below must write the
    // text alone.
    QCOMPARE(readAllOf(path("bom.txt")), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    QVERIFY(saveStringInFile(path("plain.txt"), text, QString(), false));
    QCOMPARE(readAllOf(path("plain.txt")), text.toUtf8());
}

void TestWholeFileIO::saveReportsFolderThatCannotBeMade()
{
    // A regular file where the folder should be.
    QVERIFY(saveByteArrayInFile(path("blocker"), "keep"));
    const QString folder = path("blocker/sub");
    // The expected warning has to be announced before the call that prints it. Qt Test also fails
    // the case if the message does not come, so this checks the wording too.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Util::saveByteArrayInFile() failed to create folder %1").arg(folder)));
    QVERIFY(!saveByteArrayInFile(folder + QStringLiteral("/x.bin"), "x"));
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Util::saveStringInFile() failed to create folder %1").arg(folder)));
    QVERIFY(!saveStringInFile(folder + QStringLiteral("/x.txt"), QStringLiteral("x"), QString(), false));
    // The file that stood in the way must not have been replaced by a folder.
    QCOMPARE(readAllOf(path("blocker")), QByteArray("keep"));
}

void TestWholeFileIO::replacesEarlierContent_data()
{
    QTest::addColumn<int>("writer");
    QTest::newRow("BlobIO::writeFile") << int(BlobWriter);
    QTest::newRow("saveByteArrayInFile") << int(BytesWriter);
    QTest::newRow("saveStringInFile") << int(StringWriter);
}

void TestWholeFileIO::replacesEarlierContent()
{
    QFETCH(int, writer);
    QString message;
    // A long file first, then a short one: if the old content were not cut off, 4995 bytes of it
    // would follow "short".
    QVERIFY(writeWith(writer, path("f.txt"), QByteArray(5000, 'l'), &message));
    QVERIFY(writeWith(writer, path("f.txt"), "short", &message));
    QCOMPARE(readAllOf(path("f.txt")), QByteArray("short"));
    // Nothing is left behind beside the file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.txt"});
}

void TestWholeFileIO::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<bool>("diskFull");
    // Two causes times three writers gives six rows, with the cause as part of the row name.
    for (bool diskFull : {true, false}) {
        const char* cause = diskFull ? "disk full" : "read-only folder";
        QTest::addRow("BlobIO::writeFile, %s", cause) << int(BlobWriter) << diskFull;
        QTest::addRow("saveByteArrayInFile, %s", cause) << int(BytesWriter) << diskFull;
        QTest::addRow("saveStringInFile, %s", cause) << int(StringWriter) << diskFull;
    }
}

// Makes a write fail in two ways and checks that the old file survives both, with its full content
// and no leftover file.
void TestWholeFileIO::failedWriteKeepsOldFile()
{
    QFETCH(int, writer);
    QFETCH(bool, diskFull);
    const QString folder = path("folder");
    const QString target = folder + QStringLiteral("/doc.txt");
    // The sizes matter: 3000 bytes fit below the limit of 8192 used further down, while the
    // replacement of 200000 does not, so the write breaks off partway.
    const QByteArray old(3000, 'o');
    QVERIFY(saveByteArrayInFile(target, old));

    // Starts as true so that the check below cannot pass unless the writer really returned false.
    bool ok = true;
    QString message;
    const QByteArray replacement(200000, 'n');
    if (diskFull) {
        // Lives just for this block, around the single write.
        Orbel::Test::FileSizeLimit limit(8192);
        ok = writeWith(writer, target, replacement, &message);
    } else {
        if (geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        // Without write permission on the folder no file can be created or renamed in it, though
        // doc.txt itself stays writable. A writer that overwrote the file in place would succeed
        // here and fail the test.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        ok = writeWith(writer, target, replacement, &message);
        // Given back before the checks, because a failed check returns at once and the temporary
        // folder could then not be cleaned up.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QVERIFY(!ok);
    // The other two writers report failure through their return value alone and leave the message
    // empty.
    if (writer == BlobWriter)
        QVERIFY2(message.startsWith(QStringLiteral("Failed to ")) && message.contains(target),
                 qPrintable(message));
    QCOMPARE(readAllOf(target), old);
    // Hidden files are listed too, since a temporary file left by a broken-off write may have a
    // name starting with a dot.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"});
}

void TestWholeFileIO::targetThatIsAFolderStays_data()
{
    // Uses the same three rows, one per writer, so a writer added there is covered here as well.
    replacesEarlierContent_data();
}

void TestWholeFileIO::targetThatIsAFolderStays()
{
    QFETCH(int, writer);
    const QString target = path("target");
    QVERIFY(QDir().mkpath(target));
    // A file inside shows whether the folder was kept as it was; an empty folder that had been
    // removed and made again would look the same.
    QVERIFY(saveByteArrayInFile(target + QStringLiteral("/inside.txt"), "inside"));

    QString message;
    QVERIFY(!writeWith(writer, target, "data", &message));
    if (writer == BlobWriter)
        QVERIFY2(message.startsWith(QStringLiteral("Failed to open file %1 for writing.\n").arg(target)),
                 qPrintable(message));
    QVERIFY(QFileInfo(target).isDir());
    QCOMPARE(readAllOf(target + QStringLiteral("/inside.txt")), QByteArray("inside"));
}

void TestWholeFileIO::oleCompoundFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ole");
    // The length is given explicitly because the data ends in zero bytes, which would otherwise be
    // taken as the end of the string.
    QTest::newRow("Word 97 header") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10) << true;
    QTest::newRow("signature alone") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << true;
    // One byte short of the signature must give false, without reading past the seven bytes that
    // exist.
    QTest::newRow("cut short") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A", 7) << false;
    QTest::newRow("RTF") << QByteArray("{\\rtf1\\ansi Hello}") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestWholeFileIO::oleCompoundFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ole);
    // This local name hides the member function path, so the folder is asked directly here and
    // below.
    const QString path = m_dir->filePath(QStringLiteral("sample.doc"));
    QVERIFY(Orbel::Util::saveByteArrayInFile(path, bytes));
    // The check on a file and the check on bytes in memory must agree for the same content; a file
    // that does not exist counts as not being OLE.
    QCOMPARE(Orbel::Util::isOleCompoundFile(path), ole);
    QCOMPARE(Orbel::Util::hasOleCompoundSignature(bytes), ole);
    QVERIFY(!Orbel::Util::isOleCompoundFile(m_dir->filePath(QStringLiteral("missing.doc"))));
}

ORBEL_TEST_GUILESS_MAIN(TestWholeFileIO)
#include "tst_wholefileio.moc"
