/*
 * Tests reading zip and tar archives from fixture files and from altered copies of their bytes
 * held in memory. makeArchive picks the archive class and its source, open builds the tree of
 * entries, and walk flattens that tree into lines which the tests compare; the data of an entry is
 * read only when asked for. Failure can therefore show at two points: open refuses a bad
 * structure, while wrong contents come to light when the entry is read. In both cases the reason
 * is in the archive's errorString.
 */
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archiveio_p.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/tararchive.h"
#include "platform/archive/ziparchive.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QBuffer>
#include <QTemporaryDir>

using namespace Orbel::Archive;

namespace {

QString fixture(const QString& name)
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/archive/") + name;
}

QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stream that cannot seek, as a network reply would be.
class SequentialBuffer : public QIODevice
{
public:
    explicit SequentialBuffer(const QByteArray& data)
        : m_data(data)
    {
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // The base class may hold bytes it has already fetched into its own buffer, so they are
        // added to what is left here. Without them a reader could take the stream for finished too
        // early.
        return m_data.size() - m_offset + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Never reads past the data: once all of it is handed out, n is 0 and each further call
        // returns 0.
        const qint64 n = qMin(maxSize, m_data.size() - m_offset);
        memcpy(data, m_data.constData() + m_offset, size_t(n));
        m_offset += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_offset = 0;
};

// Every entry below the folder in tree order: "d:" folders, "f:" files.
void walk(const ArchiveDirectory* folder, QStringList* out)
{
    for (const ArchiveEntry* entry : folder->entryList()) {
        *out << (entry->isDirectory() ? QStringLiteral("d:") : QStringLiteral("f:")) + entry->path();
        // The contents of a folder follow directly after its own line. The cast relies on
        // isDirectory being true just for entries of the folder class.
        if (entry->isDirectory())
            walk(static_cast<const ArchiveDirectory*>(entry), out);
    }
}

// The path counts only when device is null. A device is passed on as a plain pointer and stays
// with the caller, who must keep it alive longer than the archive. Any kind other than "zip" gives
// a tar archive.
std::unique_ptr<Archive> makeArchive(const QString& kind, QIODevice* device, const QString& path)
{
    if (kind == QLatin1String("zip"))
        return device ? std::make_unique<ZipArchive>(device) : std::make_unique<ZipArchive>(path);
    return device ? std::make_unique<TarArchive>(device) : std::make_unique<TarArchive>(path);
}

const QString UnicodeFile = QStringLiteral("Ünïcödé/日本語.txt");

} // namespace

class TestArchiveReading : public QObject
{
    Q_OBJECT

private slots:
    // Names already in the normal form are taken as they are; every other
    // form is normalised or refused.
    void entryPathsAreNormalised_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("plain") << "docs/readme.txt" << true << "docs/readme.txt";
        QTest::newRow("one level") << "readme" << true << "readme";
        QTest::newRow("beyond ASCII") << "Ünïcödé/日本語.txt" << true << "Ünïcödé/日本語.txt";
        QTest::newRow("dots inside names") << "a.b/..c/d.." << true << "a.b/..c/d..";
        QTest::newRow("folder") << "docs/" << true << "docs";
        QTest::newRow("leading slash") << "/docs/a" << true << "docs/a";
        QTest::newRow("double slash") << "docs//a" << true << "docs/a";
        QTest::newRow("dot level") << "./docs/./a" << true << "docs/a";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("only slashes") << "//" << true << "";
        // A colon marks a drive only after a single first letter: "c:x" is refused, while "ab:c/d"
        // passes unchanged.
        QTest::newRow("colon later") << "ab:c/d" << true << "ab:c/d";
        QTest::newRow("backslash in a name") << "a\\b" << true << "a\\b";
        QTest::newRow("climbing") << "docs/../../x" << false << "";
        QTest::newRow("climbing alone") << ".." << false << "";
        // A backslash is an ordinary character in a name, as in the row "a\b", yet ".." between
        // backslashes is refused as if they were separators.
        QTest::newRow("climbing between backslashes") << "docs\\..\\x" << false << "";
        QTest::newRow("drive letter") << "C:/x" << false << "";
        QTest::newRow("drive letter without slash") << "c:x" << false << "";
    }

    void entryPathsAreNormalised()
    {
        QFETCH(QString, path);
        QFETCH(bool, safe);
        QFETCH(QString, normalized);
        // Filled in advance so that the rows "empty" and "only slashes" prove that an empty result
        // is really written. For a refused path the result is not looked at.
        QString result = QStringLiteral("untouched");
        QCOMPARE(Orbel::Archive::Detail::normalizePath(path, &result), safe);
        if (safe)
            QCOMPARE(result, normalized);
    }

    void readsTreeAndData_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("source"); // 0 file name, 1 device, 2 sequential device
        QTest::addColumn<QStringList>("tree");

        // The order is compared too, and it differs between the fixtures: docs/readme.txt comes
        // first in its folder in the zip, but after the nested folder in the tar.
        const QStringList zipTree{
            "d:docs", "f:docs/readme.txt", "f:docs/lines.txt", "d:docs/nested", "d:docs/nested/deep",
            "f:docs/nested/deep/note.txt", "d:images", "f:images/blue sky.svg",
            "d:Ünïcödé", "f:" + UnicodeFile, "f:empty.txt", "d:empty"};
        const QStringList tarTree{
            "d:docs", "f:docs/lines.txt", "d:docs/nested", "d:docs/nested/deep", "f:docs/nested/deep/note.txt",
            "f:docs/readme.txt", "d:images", "f:images/blue sky.svg", "d:Ünïcödé",
            "f:" + UnicodeFile, "d:empty", "f:empty.txt"};

        QTest::newRow("zip file") << "zip" << "sample.zip" << 0 << zipTree;
        QTest::newRow("zip device") << "zip" << "sample.zip" << 1 << zipTree;
        QTest::newRow("zip stream") << "zip" << "sample.zip" << 2 << zipTree;
        QTest::newRow("tar file") << "tar" << "sample.tar" << 0 << tarTree;
        QTest::newRow("tar.gz file") << "tar" << "sample.tar.gz" << 0 << tarTree;
        QTest::newRow("tar.gz device") << "tar" << "sample.tar.gz" << 1 << tarTree;
        QTest::newRow("tar.gz stream") << "tar" << "sample.tar.gz" << 2 << tarTree;
    }

    void readsTreeAndData()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(int, source);
        QFETCH(QStringList, tree);

        std::unique_ptr<QIODevice> buffer;
        // Source 0 leaves buffer null, which makes makeArchive fall back to the file name. The
        // devices are handed over unopened.
        if (source == 1) {
            auto plain = std::make_unique<QBuffer>();
            plain->setData(fixtureBytes(file));
            buffer = std::move(plain);
        } else if (source == 2) {
            buffer = std::make_unique<SequentialBuffer>(fixtureBytes(file));
        }

        // Declared after buffer and so destroyed before it, which keeps the device alive for as
        // long as the archive may use it.
        auto archive = makeArchive(kind, buffer.get(), fixture(file));
        QVERIFY2(archive->open(QIODevice::ReadOnly), qPrintable(archive->errorString()));
        const ArchiveDirectory* root = archive->directory();
        QVERIFY(root);
        QVERIFY(root->name().isEmpty());

        QStringList listed;
        walk(root, &listed);
        QCOMPARE(listed, tree);

        const ArchiveFileEntry* readme = root->file(QStringLiteral("docs/readme.txt"));
        QVERIFY(readme);
        QCOMPARE(readme->name(), QStringLiteral("readme.txt"));
        // "Read me first." has 14 characters and the line feed makes 15.
        QCOMPARE(readme->size(), 15);
        QCOMPARE(readme->permissions(), 0644);
        // Compares pointers: the parent has to be the very object that a lookup by path finds.
        QCOMPARE(readme->parentDirectory(), root->directory(QStringLiteral("docs")));

        // Out of archive order on purpose: a compressed tar starts over.
        const ArchiveFileEntry* unicode = root->file(UnicodeFile);
        QVERIFY(unicode);
        QCOMPARE(QString::fromUtf8(unicode->data()), QStringLiteral("こんにちは\n"));
        QCOMPARE(readme->data(), QByteArray("Read me first.\n"));
        QCOMPARE(root->file(QStringLiteral("docs/nested/deep/note.txt"))->data(),
                 QByteArray("Deep inside.\n"));
        QCOMPARE(readme->data(), QByteArray("Read me first.\n"));
        QByteArray lines;
        // The text comes to 9 * 7 + 90 * 8 + 301 * 9 = 3492 bytes, so in a tar it spans seven
        // blocks of 512 bytes and a mistake at a block border would show.
        for (int i = 1; i <= 400; ++i)
            lines += "line " + QByteArray::number(i) + '\n';
        QCOMPARE(root->file(QStringLiteral("docs/lines.txt"))->data(), lines);

        // The old content has to be gone after a successful read of an empty file, not merely left
        // alone.
        QByteArray empty("not empty");
        QVERIFY(root->file(QStringLiteral("empty.txt"))->readData(&empty));
        QVERIFY(empty.isEmpty());
        QVERIFY(root->directory(QStringLiteral("empty"))->entries().isEmpty());

        const ArchiveDirectory* deep = root->directory(QStringLiteral("docs/nested/deep"));
        QVERIFY(deep);
        QCOMPARE(deep->entries(), QStringList{QStringLiteral("note.txt")});
        QCOMPARE(deep->path(), QStringLiteral("docs/nested/deep"));
        archive->close();
        // Closing drops the tree. The entry pointers taken above belong to the open archive and
        // are not used from here on.
        QVERIFY(!archive->directory());
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("found"); // "f", "d" or "" for none
        QTest::newRow("file") << "docs/readme.txt" << "f";
        QTest::newRow("folder") << "docs/nested" << "d";
        QTest::newRow("leading slash") << "/docs/readme.txt" << "f";
        QTest::newRow("dot and empty levels") << "./docs//nested/./deep/note.txt" << "f";
        QTest::newRow("trailing slash") << "docs/" << "d";
        QTest::newRow("empty is the folder itself") << "" << "d";
        QTest::newRow("missing") << "docs/missing.txt" << "";
        // A file has no levels below it, so the lookup finds nothing instead of stopping at the
        // file.
        QTest::newRow("below a file") << "docs/readme.txt/x" << "";
        QTest::newRow("letter case counts") << "Docs/readme.txt" << "";
        // The path would end inside the archive again, but a ".." level is refused wherever it
        // leads.
        QTest::newRow("climbing out") << "docs/../docs/readme.txt" << "";
    }

    void lookup()
    {
        QFETCH(QString, path);
        QFETCH(QString, found);
        ZipArchive zip(fixture(QStringLiteral("sample.zip")));
        QVERIFY(zip.open(QIODevice::ReadOnly));
        const ArchiveEntry* entry = zip.directory()->entry(path);
        QCOMPARE(entry ? (entry->isFile() ? QStringLiteral("f") : QStringLiteral("d")) : QString(),
                 found);
        // file and directory return null for an entry of the other kind, so a caller need not
        // check the kind of what it gets.
        QCOMPARE(zip.directory()->file(path) != nullptr, found == QLatin1String("f"));
        QCOMPARE(zip.directory()->directory(path) != nullptr, found == QLatin1String("d"));
    }

    void tarDatesAndNamesAreKept()
    {
        TarArchive tar(fixture(QStringLiteral("leading.tar")));
        QVERIFY2(tar.open(QIODevice::ReadOnly), qPrintable(tar.errorString()));
        QStringList listed;
        walk(tar.directory(), &listed);
        // A leading "/" or "./" is stripped, nothing more.
        QCOMPARE(listed, (QStringList{"d:abs", "f:abs/file.txt", "d:dot", "f:dot/file.txt"}));
        const ArchiveFileEntry* file = tar.directory()->file(QStringLiteral("abs/file.txt"));
        QCOMPARE(file->date(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC));
        QCOMPARE(file->data(), QByteArray("abs\n"));
        // Folders the archive only implies carry no date.
        QVERIFY(tar.directory()->directory(QStringLiteral("abs"))->date().isNull());
    }

    void linksAreSkipped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("tar") << "tar" << "links.tar";
        QTest::newRow("zip") << "zip" << "links.zip";
    }

    void linksAreSkipped()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        auto archive = makeArchive(kind, nullptr, fixture(file));
        QVERIFY2(archive->open(QIODevice::ReadOnly), qPrintable(archive->errorString()));
        // The links leave no entry at all, not even an empty file, and the file they stand beside
        // is still read correctly.
        QCOMPARE(archive->directory()->entries(), QStringList{QStringLiteral("target.txt")});
        QCOMPARE(archive->directory()->file(QStringLiteral("target.txt"))->data(),
                 QByteArray("target\n"));
    }

    void hostileArchivesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("zip entry ../") << "zip" << "traversal.zip" << "../evil.txt";
        QTest::newRow("tar entry a/../../") << "tar" << "traversal.tar" << "a/../../evil.txt";
        QTest::newRow("zip entry of 2 GiB") << "zip" << "huge.zip" << "huge.bin";
        QTest::newRow("tar entry of 2 GiB") << "tar" << "huge.tar" << "huge.bin";
        // The other rows expect the name of the offending entry; this one expects a number, since
        // it is the sum that is too large. 1073741824 bytes are 1 GiB, less than the 1.25 GiB of
        // the whole archive.
        QTest::newRow("zip of 1.25 GiB in all") << "zip" << "total.zip" << "1073741824";
    }

    void hostileArchivesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QString, message);
        auto archive = makeArchive(kind, nullptr, fixture(file));
        // The refusal comes from open, before any entry is read, and leaves no partly filled tree
        // behind.
        QVERIFY(!archive->open(QIODevice::ReadOnly));
        QVERIFY2(archive->errorString().contains(message), qPrintable(archive->errorString()));
        QVERIFY(!archive->isOpen());
        QVERIFY(!archive->directory());
    }

    void dataLongerThanDeclaredIsAnError()
    {
        ZipArchive zip(fixture(QStringLiteral("liar.zip")));
        // Opening succeeds because the declared size is only compared with the real data once the
        // entry is unpacked.
        QVERIFY2(zip.open(QIODevice::ReadOnly), qPrintable(zip.errorString()));
        const ArchiveFileEntry* liar = zip.directory()->file(QStringLiteral("liar.txt"));
        QCOMPARE(liar->size(), 5);
        QByteArray data("x");
        QVERIFY(!liar->readData(&data));
        // A failed read empties the array, so neither the old content nor the part unpacked before
        // the error reaches the caller.
        QVERIFY(data.isEmpty());
        QVERIFY(!zip.errorString().isEmpty());
        // data has no way to report an error and returns an empty array, just as for an empty
        // file. Callers that must tell the two apart need readData.
        QVERIFY(liar->data().isEmpty());
    }

    void damagedArchivesAreErrors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray zip = fixtureBytes(QStringLiteral("sample.zip"));
        const QByteArray tar = fixtureBytes(QStringLiteral("sample.tar"));
        const QByteArray tgz = fixtureBytes(QStringLiteral("sample.tar.gz"));
        // A zip keeps its directory at the end, so cutting off the second half takes the list of
        // entries with it.
        QTest::newRow("zip cut in half") << "zip" << zip.left(zip.size() / 2);
        QTest::newRow("zip without its last byte") << "zip" << zip.chopped(1);
        // Tar works in blocks of 512 bytes. 2100 lies 52 bytes into the fifth block and 700 lies
        // 188 bytes into the second, so both cuts fall inside a block and not on a border.
        QTest::newRow("tar cut inside a file") << "tar" << tar.left(2100);
        QTest::newRow("tar cut inside a header") << "tar" << tar.left(700);
        QTest::newRow("tar.gz cut in half") << "tar" << tgz.left(tgz.size() / 2);
        // A gzip stream ends with 8 bytes: four of checksum, then four of length. The packed data
        // before them is still whole.
        QTest::newRow("tar.gz without its checksum") << "tar" << tgz.chopped(8);
        QByteArray badCrc = tgz;
        // The checksum starts 8 bytes before the end, so this is its third byte. Flipping one bit
        // leaves length and data as they were, and only the comparison of the checksums can fail.
        badCrc[tgz.size() - 6] = char(badCrc.at(tgz.size() - 6) ^ 0x40);
        QTest::newRow("tar.gz with a wrong checksum") << "tar" << badCrc;
        QByteArray badData = zip;
        // Finds the text in the raw zip bytes, which works only while the fixture stores this
        // entry uncompressed. A new fixture has to keep it that way.
        const qsizetype at = zip.indexOf("Read me first");
        // "R" becomes "r" with the same length, so only the entry's checksum gives the change
        // away.
        badData[at] = 'r';
        QTest::newRow("zip with changed data") << "zip" << badData;
        QTest::newRow("empty zip") << "zip" << QByteArray();
        QTest::newRow("empty tar") << "tar" << QByteArray();
        QTest::newRow("not an archive") << "zip" << QByteArray("plain text, no archive");
    }

    void damagedArchivesAreErrors()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);

        QBuffer buffer(&bytes);
        auto archive = makeArchive(kind, &buffer, QString());
        bool ok = archive->open(QIODevice::ReadOnly);
        if (ok) {
            // Headers may all be there; then the data is found damaged.
            QStringList files;
            walk(archive->directory(), &files);
            for (const QString& path : std::as_const(files)) {
                // mid(2) cuts the "f:" mark off the path. After the first failure no further entry
                // is read, so errorString still describes that failure. The null target means that
                // only success or failure matters here.
                if (path.startsWith(QLatin1String("f:")))
                    ok = ok && archive->directory()->file(path.mid(2))->readData(nullptr);
            }
        }
        QVERIFY(!ok);
        QVERIFY(!archive->errorString().isEmpty());
    }

    // The holes of a sparse entry read as zeros, one at its end too.
    void sparseEntriesReadWithTheirHoles()
    {
        auto archive = makeArchive(QStringLiteral("tar"), nullptr, fixture(QStringLiteral("sparse.tar")));
        QVERIFY2(archive->open(QIODevice::ReadOnly), qPrintable(archive->errorString()));
        QByteArray data;
        QVERIFY2(archive->directory()->file(QStringLiteral("sparse.bin"))->readData(&data),
                 qPrintable(archive->errorString()));
        // 2 << 20 is 2,097,152 bytes, all zero at first. "head" goes to the start and "middle" to
        // 1 << 20 = 1,048,576, so the hole at the end is 1,048,570 bytes long.
        QByteArray expected(2 << 20, '\0');
        expected.replace(0, 4, "head");
        expected.replace(1 << 20, 6, "middle");
        QCOMPARE(data.size(), expected.size());
        QVERIFY(data == expected);
    }

    void openAndCloseRules()
    {
        ZipArchive missing(QStringLiteral("/nonexistent/folder/none.zip"));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        QVERIFY(missing.errorString().contains(QLatin1String("/nonexistent/folder/none.zip")));
        // Closing an archive that never opened counts as success, so callers can close without
        // asking first.
        QVERIFY(missing.close());

        QByteArray bytes = fixtureBytes(QStringLiteral("sample.zip"));
        QBuffer buffer(&bytes);
        {
            ZipArchive zip(&buffer);
            QVERIFY(zip.open(QIODevice::ReadOnly));
            QVERIFY(buffer.isOpen()); // opened by the archive ...
            // A second open is refused but does not disturb the first: the archive stays open and
            // still has to be closed once.
            QVERIFY(!zip.open(QIODevice::ReadOnly));
            QVERIFY(zip.isOpen());
            QVERIFY(zip.close());
            QVERIFY(!buffer.isOpen()); // ... and closed by it
        }

        TarArchive tar(fixture(QStringLiteral("sample.tar")));
        // Reading is the one mode this archive accepts here. ReadWrite is refused as well,
        // although it includes reading.
        QVERIFY(!tar.open(QIODevice::WriteOnly));
        QVERIFY(!tar.isOpen());
        QVERIFY(!tar.open(QIODevice::ReadWrite));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestArchiveReading)

#include "tst_archivereading.moc"
