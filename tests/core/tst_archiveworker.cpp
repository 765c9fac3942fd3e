/*
 * Checks a worker that walks through a zip archive and hands over, one signal per file, the
 * entries whose names match a search text. A call to start() collects the matches at once, but the
 * entries are read later from the event loop, so the tests start a walk and then wait for its
 * finished signal. Signal spies count what arrives. The later tests disturb the walk by stopping
 * it, starting it anew, or closing, deleting or damaging the archive, and check that it still ends
 * properly.
 */
#include "core/uiutil/archiveworker.h"
#include "platform/archive/ziparchive.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QTest>

using Orbel::Archive::ZipArchive;
using Orbel::UIUtil::ArchiveWorker;

class TestArchiveWorker : public QObject
{
    Q_OBJECT

private:
    // Holds the archives the tests write and is removed together with the test object. Tests that
    // use the same file name write the same path again.
    QTemporaryDir m_dir;

    // Gives the path of the finished archive, or an empty string if opening, writing or closing
    // fails. Success of close() counts too, because a zip file gets its directory at the end.
    QString writeZip(const QString& name, const QList<QPair<QString, QByteArray>>& files)
    {
        const QString path = m_dir.filePath(name);
        ZipArchive zip(path);
        if (!zip.open(QIODevice::WriteOnly))
            return QString();
        for (const auto& file : files) {
            if (!zip.writeFile(file.first, file.second))
                return QString();
        }
        return zip.close() ? path : QString();
    }

    // Three entries match "sky", one of them only when case is ignored ("Sky.high.gif"), and one
    // matches "rain". The tests count on these numbers.
    QString sampleZip()
    {
        return writeZip("sample.zip", { { "sky.png", "A" },
                                        { "photos/blue sky.jpg", "B" },
                                        { "photos/rain.png", "C" },
                                        { "photos/deep/Sky.high.gif", "D" },
                                        { "docs/readme.txt", "E" } });
    }

private slots:
    void walkHandsOverMatchingFiles()
    {
        ZipArchive zip(sampleZip());
        QVERIFY(zip.open(QIODevice::ReadOnly));
        ArchiveWorker worker(nullptr);
        QSignalSpy found(&worker, &ArchiveWorker::fileFound);
        QSignalSpy finished(&worker, &ArchiveWorker::finished);

        worker.start(&zip, "sky", 0);
        // The matches are listed in the order they were written, with a slash put before each
        // path, which the archive entries were written without.
        QCOMPARE(worker.pending(), (QStringList{ "/sky.png", "/photos/blue sky.jpg", "/photos/deep/Sky.high.gif" }));
        QVERIFY(found.isEmpty()); // entries are read from the event loop
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(found.size(), 3);
        QCOMPARE(found.at(0), (QList<QVariant>{ "/sky.png", QByteArray("A") }));
        QCOMPARE(found.at(1), (QList<QVariant>{ "/photos/blue sky.jpg", QByteArray("B") }));
        QCOMPARE(found.at(2), (QList<QVariant>{ "/photos/deep/Sky.high.gif", QByteArray("D") }));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void noMatchStartsNoWalk()
    {
        ZipArchive zip(sampleZip());
        QVERIFY(zip.open(QIODevice::ReadOnly));
        ArchiveWorker worker(nullptr);
        QSignalSpy found(&worker, &ArchiveWorker::fileFound);
        QSignalSpy finished(&worker, &ArchiveWorker::finished);

        worker.start(&zip, "nothing", 0);
        worker.start(nullptr, "sky", 0);
        // wait() returns false when no signal arrives in time. Neither a search without a match
        // nor a null archive may report an end, since no walk began.
        QVERIFY(!finished.wait(200));
        QVERIFY(found.isEmpty());
    }

    void stopBetweenEntries()
    {
        ZipArchive zip(sampleZip());
        QVERIFY(zip.open(QIODevice::ReadOnly));
        ArchiveWorker worker(nullptr);
        QSignalSpy found(&worker, &ArchiveWorker::fileFound);
        QSignalSpy finished(&worker, &ArchiveWorker::finished);
        // Both ends live in one thread, so stop() runs inside the emission of the first file. The
        // other two matches are never read, yet finished still arrives once.
        connect(&worker, &ArchiveWorker::fileFound, &worker, &ArchiveWorker::stop);

        worker.start(&zip, "sky", 0);
        QVERIFY(finished.wait(5000));
        QCOMPARE(found.size(), 1);
        QCOMPARE(finished.size(), 1);
    }

    void restartDuringWalkEndsOnce()
    {
        ZipArchive zip(sampleZip());
        QVERIFY(zip.open(QIODevice::ReadOnly));
        ArchiveWorker worker(nullptr);
        QSignalSpy found(&worker, &ArchiveWorker::fileFound);
        QSignalSpy finished(&worker, &ArchiveWorker::finished);

        worker.start(&zip, "sky", 0);
        // Replaces the first walk before the event loop has run, so none of the "sky" files is
        // delivered. The short second wait below would catch a late finished signal from the
        // replaced walk.
        worker.start(&zip, "rain", 0);
        QVERIFY(finished.wait(5000));
        QVERIFY(!finished.wait(100));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().first().toString(), QStringLiteral("/photos/rain.png"));
    }

    void closedArchiveEndsTheWalk()
    {
        ZipArchive zip(sampleZip());
        QVERIFY(zip.open(QIODevice::ReadOnly));
        ArchiveWorker worker(nullptr);
        QSignalSpy found(&worker, &ArchiveWorker::fileFound);
        QSignalSpy finished(&worker, &ArchiveWorker::finished);
        // Closes the archive while the worker is handing over its first entry. Two matches are
        // still pending, and the walk must end instead of trying to read them.
        connect(&worker, &ArchiveWorker::fileFound, &zip, [&zip] { zip.close(); });

        worker.start(&zip, "sky", 0);
        QVERIFY(finished.wait(5000));
        QCOMPARE(found.size(), 1);
    }

    void deletedArchiveEndsTheWalk()
    {
        auto* zip = new ZipArchive(sampleZip());
        QVERIFY(zip->open(QIODevice::ReadOnly));
        ArchiveWorker worker(nullptr);
        QSignalSpy found(&worker, &ArchiveWorker::fileFound);
        QSignalSpy finished(&worker, &ArchiveWorker::finished);

        worker.start(zip, "sky", 0);
        // Deleted after start() but before the event loop runs: the matches are listed, yet none
        // can be read. The worker must notice that the archive is gone and still report its end.
        delete zip;
        QVERIFY(finished.wait(5000));
        QVERIFY(found.isEmpty());
    }

    // A damaged entry is not handed over; the walk goes on with the next.
    void damagedEntryIsSkipped()
    {
        QByteArray noise;
        for (int i = 0; i < 4096; ++i)
            noise.append(char((i * 7919) % 251));
        const QString path = writeZip("damaged.zip", { { "sky1.bin", noise }, { "sky2.txt", "fine" } });
        QVERIFY(!path.isEmpty());
        {
            // The block closes and flushes the file before ZipArchive opens the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // The first entry's data follows its local header, name and extra field.
            const auto le16 = [&bytes](int at) { return uchar(bytes[at]) | uchar(bytes[at + 1]) << 8; };
            // A zip local header has 30 fixed bytes, with the name length at offset 26 and the
            // extra field length at 28. For "sky1.bin" without an extra field this gives 30 + 8 +
            // 0 + 2 = 40, two bytes into the data.
            const int at = 30 + le16(26) + le16(28) + 2;
            for (int i = 0; i < 16; ++i)
                bytes[at + i] = char(bytes[at + i] ^ 0x5A);
            // Reading left the position at the end. Going back overwrites the file in place, and
            // as its length is unchanged, the offsets stored in the archive still hold.
            file.seek(0);
            file.write(bytes);
        }

        ZipArchive zip(path);
        QVERIFY(zip.open(QIODevice::ReadOnly));
        ArchiveWorker worker(nullptr);
        QSignalSpy found(&worker, &ArchiveWorker::fileFound);
        QSignalSpy finished(&worker, &ArchiveWorker::finished);
        // Besides keeping the log quiet, this makes the test fail if the warning does not come, so
        // skipping the entry silently would not pass.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot read /sky1.bin"));
        worker.start(&zip, "sky", 0);
        QVERIFY(finished.wait(5000));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first(), (QList<QVariant>{ "/sky2.txt", QByteArray("fine") }));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestArchiveWorker)
#include "tst_archiveworker.moc"
