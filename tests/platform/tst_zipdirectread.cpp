// The zip reader's quick road for large files: its checksum is zlib's, it
// reads what libarchive reads from a plain archive, and it declines, rather
// than reads, any entry whose headers, descriptor, data or checksum do not
// agree (libarchive then reads it and names the fault).
#include "platform/archive/archive_p.h"
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/zipdirectreader_p.h"
#include "platform/archive/ziparchive.h"
#include "tests/support/archivelisting.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTest>

#include <zlib.h>

using Orbel::Archive::ZipArchive;
using Orbel::Archive::ZipDirectReader;

namespace {

// About 146 KB of numbers that look shuffled but are the same on each run: "0 7919 5831 3743 ...".
// They repeat after 10007 numbers, or 48932 bytes, which is further back than deflate's 32 KB
// window reaches, so the packed data stays long enough to damage at a fixed offset.
QByteArray largeText()
{
    QByteArray text;
    for (int i = 0; i < 30000; ++i)
        text += QByteArray::number(i * 7919 % 10007) + ' ';
    return text;
}

// Returns a null array when the archive can't be opened or closed, so callers check for emptiness
// before they trust offsets. The bytes are taken after close(). A path given twice is handed to
// the writer twice, which the "twice" rows rely on.
QByteArray written(const QList<std::pair<QString, QByteArray>>& files)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ZipArchive zip(&buffer);
    if (!zip.open(QIODevice::WriteOnly))
        return {};
    for (const auto& [path, data] : files)
        zip.writeFile(path, data);
    return zip.close() ? bytes : QByteArray();
}

// The archive of the large text first and a small file after it.
QByteArray sample()
{
    // The large file has to stay first: tests that damage the archive by offset take its local
    // header to start at byte 0.
    return written({ { QStringLiteral("document.xml"), largeText() }, { QStringLiteral("small.txt"), "small" } });
}

// Reads four bytes, lowest first: 50 4B 07 08 gives 0x08074B50. The casts to quint8 keep a byte
// above 0x7F from being sign-extended over the others. The caller makes sure that at + 3 is inside
// the array.
quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16
        | quint32(quint8(bytes[at + 3])) << 24;
}

// Toggles the lowest bit, so the byte is sure to differ: 'P' becomes 'Q', 8 becomes 9. Writing
// detaches the array, so the good archive it was copied from keeps its bytes.
void flip(QByteArray* bytes, qsizetype at)
{
    (*bytes)[at] = char(bytes->at(at) ^ 0x01);
}

// An unreadable file and an empty one both give an empty array; the caller fails the test on
// either.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the program writes: folders, files stored and deflated, empty and
// large, names beyond ASCII, own permissions and dates.
QByteArray writtenTree()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ZipArchive zip(&buffer);
    if (!zip.open(QIODevice::WriteOnly))
        return {};
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000);
    // The folder goes first and the picture second, since walkGivesWhatLibarchiveGives_data()
    // finds the picture's local header as the second one in the archive.
    zip.writeDirectory(QStringLiteral("pictures"));
    zip.writeFile(QStringLiteral("pictures/ünïcödé 名前.png"), QByteArray(300, 'p'), 0600, date);
    zip.writeFile(QStringLiteral("document.xml"), largeText());
    zip.writeFile(QStringLiteral("empty.txt"), QByteArray());
    zip.writeFile(QStringLiteral("small.txt"), "small", 0755, date);
    zip.writeDirectory(QStringLiteral("nested/deeper"), 0700, date);
    zip.writeFile(QStringLiteral("nested/deeper/again.txt"), QByteArray(5000, 'a'));
    return zip.close() ? bytes : QByteArray();
}

} // namespace

// Holds no state between tests. Qt Test runs each slot once per row of the slot with the same name
// and "_data". The single-file road goes through readCentralDirectory() then read(), the whole
// listing through readCentralDirectory() then walk().
class TestZipDirectRead : public QObject
{
    Q_OBJECT

private slots:
    void checksumIsZlibs_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("offset");
        QTest::addColumn<quint32>("start");
        // Sizes lie at and beside 16, 64, 80 and 128, with 65543 just past 64 KB. Offset 3 shifts
        // the data off the array's own alignment, and the second start value stands for a checksum
        // already under way. Together they make 60 rows.
        for (const int size : { 0, 1, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 1000, 65543 }) {
            for (const int offset : { 0, 3 }) {
                for (const quint32 start : { 0u, 0xDEADBEEFu })
                    QTest::addRow("%d bytes at %d from %x", size, offset, start) << size << offset << start;
            }
        }
    }

    void checksumIsZlibs()
    {
        QFETCH(int, size);
        QFETCH(int, offset);
        QFETCH(quint32, start);
        QByteArray bytes(size + offset, Qt::Uninitialized);
        // The seed comes from the row, so a failing row fails again with the same bytes.
        QRandomGenerator random(quint32(size * 31 + offset));
        for (char& c : bytes)
            c = char(random.bounded(256));
        // Not null even for an empty array. This matters for size 0, as zlib answers a null
        // pointer with 0 but an empty run with the start value.
        const char* data = bytes.constData() + offset;
        const auto expected = quint32(crc32(start, reinterpret_cast<const Bytef*>(data), uInt(size)));
        QCOMPARE(ZipDirectReader::crc32(start, data, size), expected);
    }

    // From a buffer, whose bytes are looked at in place, and from a file,
    // from the device's start or from where the archive starts in it.
    void readsWhatTheArchiveHolds_data()
    {
        QTest::addColumn<bool>("inFile");
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("buffer") << false << QByteArray();
        QTest::newRow("file") << true << QByteArray();
        QTest::newRow("buffer, after other bytes") << false << QByteArray("other bytes");
        QTest::newRow("file, after other bytes") << true << QByteArray("other bytes");
    }

    void readsWhatTheArchiveHolds()
    {
        QFETCH(bool, inFile);
        QFETCH(QByteArray, before);
        QByteArray bytes = before + sample();
        // sample() is empty if writing failed; this stops the test before it blames the reader.
        QVERIFY(bytes.size() > before.size());
        QBuffer buffer(&bytes);
        QTemporaryFile file;
        QIODevice* device = &buffer;
        if (inFile) {
            QVERIFY(file.open());
            QCOMPARE(file.write(bytes), bytes.size());
            // Pushes out what QFile still buffers, so that the file itself holds the whole archive
            // before it is read.
            QVERIFY(file.flush());
            device = &file;
        } else {
            QVERIFY(buffer.open(QIODevice::ReadOnly));
        }
        // Three bytes into the archive, byte 14 after "other bytes", is neither a start nor an
        // end. The reader must take the archive's start from its argument and put this position
        // back, which the last check proves.
        QVERIFY(device->seek(before.size() + 3));
        ZipDirectReader reader;
        QVERIFY(reader.readCentralDirectory(device, before.size()));
        const QByteArray text = largeText();
        QByteArray data;
        QVERIFY(reader.read("document.xml", text.size(), &data));
        QCOMPARE(data, text);
        // Left to libarchive: a small file, another size, another name.
        QVERIFY(!reader.read("small.txt", 5, &data));
        QVERIFY(!reader.read("document.xml", text.size() - 1, &data));
        QVERIFY(!reader.read("other.xml", text.size(), &data));
        // The three refused reads were given this same array and must not have touched it.
        QCOMPARE(data, text);
        // The device is where it was: libarchive reads on from there.
        QCOMPARE(device->pos(), before.size() + 3);
    }

    // The archive layer takes the road for a file opened by its name.
    void archiveOpenedByNameReadsLargeFiles()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        const QByteArray bytes = sample();
        QCOMPARE(file.write(bytes), bytes.size());
        // The name exists only once the temporary file was opened. Closing keeps the file on disk
        // until the object goes, so the archive can open it by name.
        file.close();
        ZipArchive zip(file.fileName());
        zip.setReadsFilesWhenOpened(true);
        QVERIFY2(zip.open(QIODevice::ReadOnly), qPrintable(zip.errorString()));
        QByteArray data;
        QVERIFY(zip.directory()->file(QStringLiteral("document.xml"))->readData(&data));
        QCOMPARE(data, largeText());
        QVERIFY(zip.directory()->file(QStringLiteral("small.txt"))->readData(&data));
        QCOMPARE(data, QByteArray("small"));
    }

    void declinesWhatDoesNotAgree_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = sample();
        // A local header has 30 fixed bytes before the name, so with 12 bytes of name the data is
        // taken to start at byte 42.
        const qsizetype dataStart = 30 + qsizetype(qstrlen("document.xml"));
        const qsizetype descriptor = good.indexOf("PK\x07\x08", dataStart);
        const qsizetype central = good.indexOf("PK\x01\x02", descriptor);
        QVERIFY(descriptor > dataStart && central > descriptor);
        // Proves both offsets before they are damaged: the descriptor's checksum at 4 and the
        // central header's at 16 must be the same number.
        QCOMPARE(le32(good, descriptor + 4), le32(good, central + 16));

        QByteArray changed = good;
        flip(&changed, dataStart + 500);
        QTest::newRow("changed data") << changed;
        changed = good;
        flip(&changed, descriptor + 4);
        QTest::newRow("checksum in the descriptor") << changed;
        changed = good;
        flip(&changed, central + 16);
        QTest::newRow("checksum in the central directory") << changed;
        changed = good;
        flip(&changed, 30);
        QTest::newRow("name in the local header") << changed;
        changed = good;
        // The low byte of the method: deflate's 8 becomes 9, while the central directory still
        // says 8.
        flip(&changed, 8);
        QTest::newRow("method in the local header") << changed;
        changed = good;
        flip(&changed, 0);
        QTest::newRow("local header signature") << changed;
        changed = good;
        // Bit 0 of the flags marks encryption, the very bit flip() changes. Only the local header
        // says so; the central directory does not.
        flip(&changed, 6);
        QTest::newRow("encrypted") << changed;
        // Both copies are whole and alike. What read() declines is a name that doesn't point to
        // one entry; walk(), which lists entries, takes such an archive.
        QTest::newRow("twice") << written({ { QStringLiteral("document.xml"), largeText() },
                                             { QStringLiteral("document.xml"), largeText() } });
    }

    void declinesWhatDoesNotAgree()
    {
        QFETCH(QByteArray, bytes);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ZipDirectReader reader;
        // Has to succeed in each row, so that the refusal tested is that of read() and not an
        // earlier one.
        QVERIFY(reader.readCentralDirectory(&buffer, 0));
        QByteArray data("kept");
        QVERIFY(!reader.read("document.xml", largeText().size(), &data));
        QCOMPARE(data, QByteArray("kept"));
    }

    // The walk past libarchive gives every entry as libarchive's walk does
    // (name, kind, size, date, permissions, data, and each refusal or
    // failure with its message), with the files read at opening or on
    // demand; damaged archives it declines, so libarchive names the fault.
    void walkGivesWhatLibarchiveGives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("walked");
        const QString data = Orbel::Test::testDataFolder();
        for (const QString& folder : { QStringLiteral("/archive"), QStringLiteral("/format/zipped") }) {
            const QDir dir(data + folder);
            for (const QString& name : dir.entryList({ QStringLiteral("*.zip"), QStringLiteral("*.vlodx") })) {
                const QByteArray bytes = fileBytes(dir.filePath(name));
                QVERIFY(!bytes.isEmpty());
                ZipDirectReader reader;
                QList<ZipDirectReader::Listed> listed;
                QBuffer buffer;
                buffer.setData(bytes);
                QVERIFY(buffer.open(QIODevice::ReadOnly));
                // For these archives the expected value is the reader's own answer, so what tests
                // them is the comparison of listings. The rows built below spell out their
                // expected value.
                const bool walked = reader.readCentralDirectory(&buffer, 0) && reader.walk(&listed);
                QTest::addRow("%s", qPrintable(name)) << bytes << walked;
            }
        }
        const QByteArray tree = writtenTree();
        QVERIFY(!tree.isEmpty());
        QTest::newRow("written tree") << tree << true;
        QTest::newRow("large file and small one") << sample() << true;
        QTest::newRow("twice") << written({ { QStringLiteral("a.txt"), "first" }, { QStringLiteral("a.txt"), "second" } })
                               << true;

        const qsizetype central = tree.indexOf("PK\x01\x02");
        const qsizetype end = tree.indexOf("PK\x05\x06");
        // Searching from 4 skips the first entry's signature at byte 0, so this is the picture's
        // header.
        const qsizetype secondLocal = tree.indexOf("PK\x03\x04", 4);
        QVERIFY(central > 0 && end > central && secondLocal > 0);
        const auto changed = [&tree](qsizetype at) {
            QByteArray bytes = tree;
            flip(&bytes, at);
            return bytes;
        };
        // The first "small.txt" is the name in the local header. Searching on from behind its 9
        // bytes finds the stored content. Headers still agree, so the walk goes through and the
        // failure must show in the file's data.
        QTest::newRow("data of a stored file changed") << changed(tree.indexOf("small", tree.indexOf("small.txt") + 9)) << true;
        QTest::newRow("deflated data changed") << changed(tree.indexOf("document.xml") + 12 + 40) << true;
        QTest::newRow("local name changed") << changed(secondLocal + 30) << false;
        QTest::newRow("local time changed") << changed(secondLocal + 10) << false;
        // Offsets count bytes, and qstrlen() does too: the name is 31 bytes of UTF-8 for 23
        // characters. One more byte lands inside the extra field.
        QTest::newRow("local extra field changed") << changed(secondLocal + 30 + 1 + qsizetype(qstrlen("pictures/ünïcödé 名前.png"))) << false;
        QTest::newRow("directory name changed") << changed(central + 46) << false;
        // Byte 41 is the top byte of the Unix mode, where the flipped bit is the owner's read
        // permission. The local header has no such field to disagree with, so the walk is still
        // taken.
        QTest::newRow("directory permissions changed") << changed(central + 41) << true;
        QTest::newRow("directory checksum changed") << changed(central + 16) << false;
        QTest::newRow("directory flags say encrypted") << changed(central + 8) << false;
        // Changes the total count at 10 but not the count for this disk at 8, so the two differ.
        QTest::newRow("entry count") << changed(end + 10) << false;
        QTest::newRow("without its last byte") << tree.chopped(1) << false;
        // Directory and end record are whole, but the directory now lies earlier than the offset
        // in the end record says.
        QTest::newRow("cut in the data") << tree.left(secondLocal + 40) + tree.mid(central) << false;
        QByteArray climbing = tree;
        climbing.replace("nested/deeper/again.txt", "nested/../../again.txt");
        QTest::newRow("name climbing out") << climbing << false;
        QByteArray symbolic = tree;
        // The small file's mode made a symbolic link's.
        const qsizetype small = symbolic.indexOf("small.txt", central);
        // From the name in the central directory back over the 46 fixed bytes to its header, then
        // on to the mode's top byte. Mode 0755 makes 0x81ED for a regular file, and this turns it
        // into 0xA1ED, a link.
        symbolic[small - 46 + 41] = char(0xA1);
        QTest::newRow("symbolic link") << symbolic << false;
    }

    void walkGivesWhatLibarchiveGives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, walked);
        for (const bool readsFiles : { false, true }) {
            QString byLibarchive;
            {
                // Must live through the first listing and be gone before the second. Without the
                // inner braces both listings would be made under it, and the comparison would
                // prove nothing.
                Orbel::Archive::LibarchiveWalkOnly alone;
                byLibarchive = Orbel::Test::archiveListing(bytes, readsFiles);
            }
            QCOMPARE(Orbel::Test::archiveListing(bytes, readsFiles), byLibarchive);
        }
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ZipDirectReader reader;
        QList<ZipDirectReader::Listed> listed;
        // walk() is asked only after the directory was read, so false covers a refusal at either
        // step.
        QCOMPARE(reader.readCentralDirectory(&buffer, 0) && reader.walk(&listed), walked);
    }

    void declinesArchivesItDoesNotTakeWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = sample();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no archive") << QByteArray(100, 'x');
        QTest::newRow("without its last byte") << good.chopped(1);
        // The archive starts at byte 6 but the reader is told 0. With the true start, leading
        // bytes are accepted, as readsWhatTheArchiveHolds() shows.
        QTest::newRow("with data before it") << QByteArray("prefix") + good;
        QByteArray changed = good;
        flip(&changed, good.indexOf("PK\x01\x02"));
        QTest::newRow("damaged central directory") << changed;
    }

    void declinesArchivesItDoesNotTakeWhole()
    {
        QFETCH(QByteArray, bytes);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ZipDirectReader reader;
        QVERIFY(!reader.readCentralDirectory(&buffer, 0));
        QByteArray data;
        // After a refused directory the reader must stay usable and know no entry, even where
        // document.xml is still whole in the bytes.
        QVERIFY(!reader.read("document.xml", largeText().size(), &data));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
ORBEL_TEST_GUILESS_MAIN(TestZipDirectRead)

#include "tst_zipdirectread.moc"
