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

// Everything a reader learns from the archive: whether it opens and why
// not, its tree, and each file's data or failure, read in the given order,
// the first file twice.
QStringList readingOf(const QByteArray& bytes, bool filesWhenOpened, bool backwards)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    ZipArchive zip(&buffer);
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
