// A zip archive whose files are read with their headers when it opens (the
// zipped document reader's one pass) opens, lists and reads its files as one
// that reads each file on demand: the same tree, data and failures with the
// same messages, for whole archives and for damaged ones.
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/ziparchive.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Orbel::Archive;

namespace {

QByteArray fixtureBytes(const QString& name)
{
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/archive/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void walk(const ArchiveDirectory* folder, QStringList* out)
{
    for (const ArchiveEntry* entry : folder->entryList()) {
        *out << (entry->isDirectory() ? QStringLiteral("d:") : QStringLiteral("f:")) + entry->path();
        if (entry->isDirectory())
            walk(static_cast<const ArchiveDirectory*>(entry), out);
    }
}

// Where the archive's bytes are read from: memory, a file, or a file that
// holds other bytes before them and stands at the archive's start.
enum class Source { Buffer, File, FileAfterOtherBytes };

// Everything a reader learns from the archive: whether it opens and why
// not, its tree, and each file's data or failure, read in the given order,
// the first file twice.
QStringList readingOf(const QByteArray& bytes, bool filesWhenOpened, bool backwards, Source source = Source::Buffer)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("archive.zip")));
    QIODevice* device = &buffer;
    if (source != Source::Buffer) {
        const QByteArray before = source == Source::FileAfterOtherBytes ? QByteArray(777, 'x') : QByteArray();
        if (!file.open(QIODevice::WriteOnly) || file.write(before + bytes) != before.size() + bytes.size())
            return { QStringLiteral("no file written") };
        file.close();
        if (!file.open(QIODevice::ReadOnly) || !file.seek(before.size()))
            return { QStringLiteral("no file read") };
        device = &file;
    }
    ZipArchive zip(device);
    zip.setReadsFilesWhenOpened(filesWhenOpened);
    QStringList log;
    if (!zip.open(QIODevice::ReadOnly))
        return { QStringLiteral("not opened: ") + zip.errorString() };
    QStringList tree;
    walk(zip.directory(), &tree);
    log << tree;
    QStringList files;
    for (const QString& entry : std::as_const(tree)) {
        if (entry.startsWith(QLatin1String("f:")))
            files << entry.mid(2);
    }
    if (backwards)
        std::reverse(files.begin(), files.end());
    if (!files.isEmpty())
        files << files.first();
    for (const QString& path : std::as_const(files)) {
        QByteArray read("left over");
        const bool ok = zip.directory()->file(path)->readData(&read);
        log << path + (ok ? QStringLiteral(" read: ") + QString::fromLatin1(read.toHex())
                          : QStringLiteral(" failed: ") + zip.errorString() + QStringLiteral(" ")
                                + QString::number(read.size()));
    }
    log << QStringLiteral("closed: %1").arg(zip.close());
    return log;
}

QByteArray written(const QList<std::pair<QString, QByteArray>>& files)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ZipArchive zip(&buffer);
    if (!zip.open(QIODevice::WriteOnly))
        return {};
    for (const auto& [path, data] : files) {
        if (data.isNull())
            zip.writeDirectory(path);
        else
            zip.writeFile(path, data);
    }
    return zip.close() ? bytes : QByteArray();
}

// The byte in the middle of the deflated data of the file written first.
QByteArray withDamagedFirstFile(QByteArray bytes)
{
    // After the local header (30 bytes with the name and extra field) of the
    // first entry; its data is far longer than its header.
    const qsizetype at = 30 + 200;
    bytes[at] = char(bytes.at(at) ^ 0x5A);
    return bytes;
}

// A file that counts the reads asked of it.
class CountingFile : public QFile
{
public:
    using QFile::QFile;
    int reads = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        ++reads;
        return QFile::readData(data, maxSize);
    }
};

} // namespace

class TestZippedOpening : public QObject
{
    Q_OBJECT

private slots:
    void readsAsOnDemand_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray sample = fixtureBytes(QStringLiteral("sample.zip"));
        QVERIFY(!sample.isEmpty());
        QTest::newRow("sample") << sample;
        for (const char* name : { "liar.zip", "traversal.zip", "huge.zip", "total.zip" })
            QTest::newRow(name) << fixtureBytes(QString::fromLatin1(name));
        QTest::newRow("sample cut in half") << sample.left(sample.size() / 2);
        QTest::newRow("sample without its last byte") << sample.chopped(1);
        QByteArray changed = sample;
        changed[sample.indexOf("Read me first")] = 'r';
        QTest::newRow("sample with changed data") << changed;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no archive") << QByteArray("plain text, no archive");

        QByteArray large;
        for (int i = 0; i < 20000; ++i)
            large += QByteArray::number(i * 7919 % 10007) + ' ';
        const QList<std::pair<QString, QByteArray>> files = {
            { QStringLiteral("document.xml"), large },
            { QStringLiteral("folder"), QByteArray() },
            { QStringLiteral("folder/small.html"), QByteArray("<p>x</p>") },
            { QStringLiteral("empty.bin"), QByteArray("") },
            { QStringLiteral("twice.xml"), QByteArray("first copy") },
            { QStringLiteral("contents.xml"), QByteArray("<contents/>") },
            { QStringLiteral("twice.xml"), QByteArray("second copy, which replaces the first") },
        };
        const QByteArray zipped = written(files);
        QVERIFY(!zipped.isEmpty());
        QTest::newRow("written, a name twice") << zipped;
        QTest::newRow("written, first file damaged") << withDamagedFirstFile(zipped);
        QTest::newRow("written, cut inside the first file") << zipped.left(30 + 300);
        // The large first file's checksum where the data descriptor and the
        // central directory give it.
        const qsizetype descriptor = zipped.indexOf("PK\x07\x08");
        const qsizetype central = zipped.indexOf("PK\x01\x02", descriptor);
        QVERIFY(descriptor > 0 && central > descriptor);
        for (const auto& [name, at] : { std::pair { "written, checksum changed in a data descriptor", descriptor + 4 },
                                        std::pair { "written, checksum changed in the central directory",
                                                    central + 16 } }) {
            QByteArray checksumChanged = zipped;
            checksumChanged[at] = char(checksumChanged.at(at) ^ 0x01);
            QTest::newRow(name) << checksumChanged;
        }
    }

    void readsAsOnDemand()
    {
        QFETCH(QByteArray, bytes);
        for (const bool backwards : { false, true }) {
            const QStringList onDemand = readingOf(bytes, false, backwards);
            QCOMPARE(readingOf(bytes, true, backwards), onDemand);
        }
    }

    // An archive opened from a file, whose bytes are read into memory at
    // once when every file is read at opening, reads as the same bytes in
    // memory do, also where other bytes stand before it in the file.
    void readsFromAFileAsFromMemory_data() { readsAsOnDemand_data(); }
    void readsFromAFileAsFromMemory()
    {
        QFETCH(QByteArray, bytes);
        for (const bool filesWhenOpened : { true, false }) {
            const QStringList fromMemory = readingOf(bytes, filesWhenOpened, false);
            QCOMPARE(readingOf(bytes, filesWhenOpened, false, Source::File), fromMemory);
            QCOMPARE(readingOf(bytes, filesWhenOpened, false, Source::FileAfterOtherBytes), fromMemory);
        }
    }

    // An archive whose every file is read as it opens, or one of many small
    // files only listed, is read from its file in a few large reads, not a
    // seek and a read per header and per file, wherever in the file it
    // starts; its files read as from memory.
    void fileReadAtOnce_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("filesWhenOpened");
        QTest::newRow("at the start, files read") << 0 << true;
        QTest::newRow("after other bytes, files read") << 777 << true;
        QTest::newRow("at the start, listed") << 0 << false;
        QTest::newRow("after other bytes, listed") << 777 << false;
    }
    void fileReadAtOnce()
    {
        QFETCH(int, before);
        QFETCH(bool, filesWhenOpened);
        QList<std::pair<QString, QByteArray>> files;
        for (int i = 0; i < 60; ++i)
            files.append({ QStringLiteral("part%1.xml").arg(i), QByteArray("<p>") + QByteArray::number(i * 7919) + "</p>" });
        const QByteArray zipped = written(files);
        QVERIFY(!zipped.isEmpty());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("archive.zip"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(QByteArray(before, 'x') + zipped), qint64(before + zipped.size()));
        }
        CountingFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.seek(before));
        ZipArchive zip(&file);
        zip.setReadsFilesWhenOpened(filesWhenOpened);
        QVERIFY2(zip.open(QIODevice::ReadOnly), qPrintable(zip.errorString()));
        QVERIFY2(file.reads <= 4, qPrintable(QStringLiteral("%1 reads").arg(file.reads)));
        QCOMPARE(zip.directory()->entries().size(), files.size());
        for (const auto& [name, data] : std::as_const(files)) {
            QByteArray read;
            QVERIFY(zip.directory()->file(name)->readData(&read));
            QCOMPARE(read, data);
        }
        QVERIFY(zip.close());
    }

    // Large files are read past libarchive when the archive opens: a byte
    // changed anywhere in such a file's headers, data or descriptor, or in
    // the directory and end record, reads as on demand all the same.
    void largeFileDamagedAnywhereReadsAsOnDemand_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("to");
        QTest::addColumn<qsizetype>("step");
        QByteArray large;
        for (int i = 0; i < 15000; ++i)
            large += QByteArray::number(i * 7919 % 10007) + ' ';
        QVERIFY(large.size() > 64 * 1024);
        const QByteArray zipped = written({ { QStringLiteral("document.xml"), large },
                                            { QStringLiteral("small.txt"), QByteArray("small") },
                                            { QStringLiteral("second.xml"), large } });
        QVERIFY(!zipped.isEmpty());
        const qsizetype descriptor = zipped.indexOf("PK\x07\x08");
        const qsizetype central = zipped.indexOf("PK\x01\x02");
        const qsizetype end = zipped.indexOf("PK\x05\x06");
        QVERIFY(descriptor > 0 && central > descriptor && end > central);
        QTest::newRow("local header") << zipped << qsizetype(0) << qsizetype(42) << qsizetype(1);
        QTest::newRow("data") << zipped << qsizetype(42) << descriptor << qsizetype(499);
        QTest::newRow("data descriptor") << zipped << descriptor << descriptor + 16 << qsizetype(1);
        QTest::newRow("central directory") << zipped << central << end << qsizetype(1);
        QTest::newRow("end record") << zipped << end << zipped.size() << qsizetype(1);
    }

    void largeFileDamagedAnywhereReadsAsOnDemand()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, to);
        QFETCH(qsizetype, step);
        for (qsizetype at = from; at < to; at += step) {
            QByteArray changed = bytes;
            changed[at] = char(changed.at(at) ^ 0x10);
            const QStringList whenOpened = readingOf(changed, true, false);
            const QStringList onDemand = readingOf(changed, false, false);
            QVERIFY2(whenOpened == onDemand,
                     qPrintable(QStringLiteral("byte %1:\n%2\n---\n%3")
                                    .arg(at)
                                    .arg(whenOpened.join(QLatin1Char('\n')).left(2000),
                                         onDemand.join(QLatin1Char('\n')).left(2000))));
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestZippedOpening)

#include "tst_zippedopening.moc"
