/*
 * Writes ZIP archives with ZipArchive, into memory or a temporary folder, and checks them from
 * three sides: read back through the same class, scanned as raw bytes for the method of each
 * entry, and handed to the external unzip program. Where a test looks at what was written, it has
 * closed the archive first. The sample contents are built anew on each call, so the written and
 * the expected data come from one source.
 */
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/ziparchive.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Orbel::Archive;

namespace {

// The path is relative to the archive's root, with forward slashes; folders in it need no entry of
// their own.
struct Item
{
    QString path;
    QByteArray data;
};

QList<Item> sampleFiles()
{
    // 200 rounds of 100 lines, each round 10 lines of 7 bytes and 90 of 8, make 158000 bytes, long
    // and repetitive enough for deflate to show.
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += "line " + QByteArray::number(i % 100) + '\n';
    // The image's length is given because its ninth byte is zero: without the 11, QByteArray would
    // take the text to end there and keep 8 bytes.
    return {
        {QStringLiteral("document.xml"), QByteArray("<doc/>")},
        {QStringLiteral("word/media/image1.png"), QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11)},
        {QStringLiteral("word/_rels/document.xml.rels"), big},
        {QStringLiteral("Ünïcödé/日本語.txt"), QStringLiteral("こんにちは\n").toUtf8()},
        {QStringLiteral("empty.txt"), QByteArray()},
    };
}

// Writes the sample: a folder entry first, as the package writers do.
bool writeSample(ZipArchive* zip)
{
    if (!zip->writeDirectory(QStringLiteral("word")))
        return false;
    for (const Item& item : sampleFiles()) {
        if (!zip->writeFile(item.path, item.data))
            return false;
    }
    return true;
}

// The compression method of each entry, by name, from the central directory.
QMap<QString, int> entryMethods(const QByteArray& zip)
{
    QMap<QString, int> methods;
    // Reads a little-endian number, from its last byte down to its first: the bytes 0x2C 0x01 give
    // 1 * 256 + 44 = 300. The cast keeps bytes above 127 from counting as negative where char is
    // signed.
    const auto number = [&zip](qsizetype at, int bytes) {
        int value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value * 256 + static_cast<unsigned char>(zip.at(at + i));
        return value;
    };
    // A central directory record starts with PK\1\2, which local headers do not share. In it the
    // method is at offset 10, the name's length at 28 and the name itself at 46, right after the
    // fixed part.
    for (qsizetype at = zip.indexOf("PK\1\2"); at >= 0; at = zip.indexOf("PK\1\2", at + 4))
        methods.insert(QString::fromUtf8(zip.mid(at + 46, number(at + 28, 2))), number(at + 10, 2));
    return methods;
}

} // namespace

// A slot whose name ends in _data only fills the table for the slot it is named after. There are
// no fields, so no test depends on what another left behind.
class TestZipWriting : public QObject
{
    Q_OBJECT

private slots:
    void writtenZipReadsBack()
    {
        QByteArray bytes;
        {
            // The archive is declared after its buffer and so is destroyed before it. The scope
            // ends both, and reading starts from the bytes alone.
            QBuffer buffer(&bytes);
            ZipArchive zip(&buffer);
            QVERIFY(zip.open(QIODevice::WriteOnly));
            QVERIFY2(writeSample(&zip), qPrintable(zip.errorString()));
            QVERIFY2(zip.close(), qPrintable(zip.errorString()));
        }
        // Deflated: the repetitive part shrinks far below its size.
        QVERIFY(bytes.size() < 50000);

        QBuffer buffer(&bytes);
        ZipArchive zip(&buffer);
        QVERIFY2(zip.open(QIODevice::ReadOnly), qPrintable(zip.errorString()));
        // Only the top level is listed, in the order of writing. No entry was written for the
        // folder Ünïcödé; it comes from the path of the file in it.
        QCOMPARE(zip.directory()->entries(),
                 (QStringList{"word", "document.xml", "Ünïcödé", "empty.txt"}));
        QVERIFY(zip.directory()->directory(QStringLiteral("word")));
        for (const Item& item : sampleFiles()) {
            const ArchiveFileEntry* file = zip.directory()->file(item.path);
            QVERIFY2(file, qPrintable(item.path));
            QCOMPARE(file->size(), item.data.size());
            QCOMPARE(file->data(), item.data);
            QCOMPARE(file->permissions(), 0644);
        }
    }

    // Entries saved at one time and at others, in turn: each reads back with
    // its own.
    void eachEntryKeepsItsTime()
    {
        // The seconds are even because ZIP's basic time field counts in steps of two: 5:06:08 fits
        // it, 5:06:07 would not.
        const QDateTime first(QDate(2021, 3, 4), QTime(5, 6, 8));
        const QDateTime second(QDate(2024, 7, 30), QTime(22, 0, 0));
        // The time stays for b, changes for c and goes back for d, so a time carried over from the
        // entry before would show at c or d.
        const QList<std::pair<QString, QDateTime>> written{
            { QStringLiteral("a.txt"), first }, { QStringLiteral("b.txt"), first },
            { QStringLiteral("c.txt"), second }, { QStringLiteral("d.txt"), first } };
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            ZipArchive zip(&buffer);
            QVERIFY(zip.open(QIODevice::WriteOnly));
            for (const auto& [path, time] : written)
                QVERIFY2(zip.writeFile(path, path.toUtf8(), 0644, time), qPrintable(zip.errorString()));
            QVERIFY2(zip.close(), qPrintable(zip.errorString()));
        }
        QBuffer buffer(&bytes);
        ZipArchive zip(&buffer);
        QVERIFY2(zip.open(QIODevice::ReadOnly), qPrintable(zip.errorString()));
        for (const auto& [path, time] : written) {
            const ArchiveFileEntry* file = zip.directory()->file(path);
            QVERIFY2(file, qPrintable(path));
            QCOMPARE(file->date(), time);
        }
    }

    void unzipListsAndExtracts()
    {
        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        if (unzip.isEmpty())
            QSKIP("unzip is not installed");

        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString path = temp.filePath(QStringLiteral("package.zip"));
        {
            ZipArchive zip(path);
            QVERIFY(zip.open(QIODevice::WriteOnly));
            QVERIFY(writeSample(&zip));
            // Nothing replaces the target before the archive is finished.
            QVERIFY(!QFile::exists(path));
            QVERIFY2(zip.close(), qPrintable(zip.errorString()));
        }

        // unzip prints and makes UTF-8 names only in a UTF-8 locale.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

        QProcess test;
        test.setProcessEnvironment(environment);
        test.start(unzip, {QStringLiteral("-tq"), path});
        QVERIFY(test.waitForFinished(30000));
        QVERIFY2(test.exitCode() == 0, test.readAllStandardOutput().constData());

        QProcess list;
        list.setProcessEnvironment(environment);
        list.start(unzip, {QStringLiteral("-Z1"), path});
        QVERIFY(list.waitForFinished(30000));
        QCOMPARE(list.exitCode(), 0);
        const QStringList names = QString::fromUtf8(list.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // writeDirectory() was given the name without the slash; the slash marks a folder entry in
        // a ZIP. The six names must come in the order of writing.
        QStringList expected{QStringLiteral("word/")};
        for (const Item& item : sampleFiles())
            expected << item.path;
        QCOMPARE(names, expected);

        const QString out = temp.filePath(QStringLiteral("out"));
        QProcess extract;
        extract.setProcessEnvironment(environment);
        extract.start(unzip, {QStringLiteral("-q"), path, QStringLiteral("-d"), out});
        QVERIFY(extract.waitForFinished(30000));
        QCOMPARE(extract.exitCode(), 0);
        for (const Item& item : sampleFiles()) {
            QFile file(out + QLatin1Char('/') + item.path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            QCOMPARE(file.readAll(), item.data);
        }
    }

    void tinyEntriesAreStored_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("method");
        // 0 stores, 8 deflates.
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("one byte") << 1 << 0;
        QTest::newRow("just under the limit") << 127 << 0;
        QTest::newRow("at the limit") << 128 << 8;
        QTest::newRow("large") << 50000 << 8;
    }

    void tinyEntriesAreStored()
    {
        QFETCH(int, size);
        QFETCH(int, method);
        QByteArray data;
        // i % 7 is a single digit, so each turn adds one byte and the loop ends at exactly the
        // wanted size; size 0 adds nothing. The run 0123456 repeats, which lets the longer data
        // shrink.
        for (int i = 0; data.size() < size; ++i)
            data += QByteArray::number(i % 7);
        data.truncate(size);
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            ZipArchive zip(&buffer);
            QVERIFY(zip.open(QIODevice::WriteOnly));
            QVERIFY(zip.writeFile(QStringLiteral("a.txt"), data));
            // The entry after another one's method gets its own.
            QVERIFY(zip.writeFile(QStringLiteral("b.txt"), data));
            QVERIFY(zip.close());
        }
        const QMap<QString, int> methods = entryMethods(bytes);
        // The -1 stands for a missing name. Without it value() would give 0, and a lost entry
        // would pass as a stored one.
        QCOMPARE(methods.value(QStringLiteral("a.txt"), -1), method);
        QCOMPARE(methods.value(QStringLiteral("b.txt"), -1), method);

        QBuffer buffer(&bytes);
        ZipArchive zip(&buffer);
        QVERIFY2(zip.open(QIODevice::ReadOnly), qPrintable(zip.errorString()));
        for (const QString& name : { QStringLiteral("a.txt"), QStringLiteral("b.txt") }) {
            const ArchiveFileEntry* file = zip.directory()->file(name);
            QVERIFY(file);
            QCOMPARE(file->data(), data);
        }
    }

    void compressionLevelsReadBack_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("default") << 0;
        QTest::newRow("fastest") << 1;
        QTest::newRow("fast") << 3;
        QTest::newRow("smallest") << 9;
        QTest::newRow("out of range keeps the default") << 12;
    }

    void compressionLevelsReadBack()
    {
        QFETCH(int, level);
        // Gives the finished archive, or an empty array when a step fails; a finished ZIP is never
        // empty, so the caller can tell them apart. The level is set before open(), and the bytes
        // are copied only after close() succeeded.
        const auto written = [](int chosen) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            ZipArchive zip(&buffer);
            zip.setCompressionLevel(chosen);
            if (!zip.open(QIODevice::WriteOnly))
                return QByteArray();
            for (const Item& item : sampleFiles()) {
                // One fixed time for all entries: two archives are compared byte for byte below,
                // and a differing time would make them unequal.
                if (!zip.writeFile(item.path, item.data, ZipArchive::DefaultFilePermissions,
                                   QDateTime(QDate(2026, 1, 1), QTime(12, 0))))
                    return QByteArray();
            }
            return zip.close() ? bytes : QByteArray();
        };
        QByteArray bytes = written(level);
        QVERIFY(!bytes.isEmpty());
        // The level is zlib's: the fastest makes more bytes than the
        // default, any level outside 1 to 9 the default's very bytes.
        const QByteArray byDefault = written(0);
        if (level == 1)
            QVERIFY(bytes.size() > byDefault.size());
        if (level == 12)
            QCOMPARE(bytes, byDefault);

        QBuffer buffer(&bytes);
        ZipArchive zip(&buffer);
        QVERIFY2(zip.open(QIODevice::ReadOnly), qPrintable(zip.errorString()));
        for (const Item& item : sampleFiles()) {
            const ArchiveFileEntry* file = zip.directory()->file(item.path);
            QVERIFY2(file, qPrintable(item.path));
            QCOMPARE(file->data(), item.data);
        }
    }

    void unsafeNamesAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("parent") << "../evil.txt";
        // Enters a, goes back to the root and then one above it, so looking at the start of the
        // path alone would not catch it.
        QTest::newRow("parent inside") << "a/../../evil.txt";
        QTest::newRow("parent between backslashes") << "a\\..\\evil.txt";
        QTest::newRow("drive letter") << "C:/evil.txt";
        // Nothing is left as a name once the slashes and the dot are dropped.
        QTest::newRow("no name") << "/./";
    }

    void unsafeNamesAreRefused()
    {
        QFETCH(QString, path);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ZipArchive zip(&buffer);
        QVERIFY(zip.open(QIODevice::WriteOnly));
        QVERIFY(!zip.writeFile(path, QByteArray("x")));
        QVERIFY(!zip.errorString().isEmpty());
        // A refused name leaves the archive usable.
        QVERIFY(zip.writeFile(QStringLiteral("/./ok.txt"), QByteArray("ok")));
        QVERIFY(zip.close());

        ZipArchive reader(&buffer);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        // The refused entry left no trace, and /./ok.txt was cleaned to ok.txt rather than
        // refused.
        QCOMPARE(reader.directory()->entries(), QStringList{QStringLiteral("ok.txt")});
    }

    void writingNeedsAWriteOpenArchive()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ZipArchive zip(&buffer);
        QVERIFY(!zip.writeFile(QStringLiteral("a.txt"), QByteArray("a")));

        ZipArchive nowhere(QStringLiteral("/nonexistent/folder/out.zip"));
        // The missing folder must show at open(), although the file itself appears only with
        // close().
        QVERIFY(!nowhere.open(QIODevice::WriteOnly));
        QVERIFY(!nowhere.errorString().isEmpty());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestZipWriting)

#include "tst_zipwriting.moc"
