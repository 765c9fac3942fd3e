/*
 * Builds a small folder tree in a temporary folder and checks both the name matcher and the folder
 * scan against it. Matcher cases are rows of pattern, flags, name and expected answer. Scan tests
 * create their own worker, set it up, and mostly go through scanned(), which runs scan() and
 * returns the hits as paths relative to the tree. Results are read as soon as scan() returns, so
 * slots and spies must be connected before it is called. The tree is built once and shared, so
 * tests must leave it unchanged; the result limit has a tree of its own.
 */
#include "core/uiutil/filenamematcher.h"
#include "core/uiutil/filesystemworker.h"
#include "tests/support/testenvironment.h"

#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>

using Orbel::UIUtil::FileNameMatcher;
using Orbel::UIUtil::FileSystemWorker;

namespace {

// mkpath() creates missing parent folders, so one call can place a file at any depth. A failed
// open marks the running test as failed but returns from this helper only, not from the caller.
void makeFile(const QString& path, const QByteArray& data = QByteArray("x"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(data);
}

// Relative paths let the tests compare with fixed lists, as the temporary folder has a different
// name on each run. The order of the results is kept, because the tests check that too.
QStringList relative(const QString& root, const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result << QDir(root).relativeFilePath(path);
    return result;
}

} // namespace

class TestFileSystemWorker : public QObject
{
    Q_OBJECT

private:
    // Filled by initTestCase() and removed from disk together with the test object.
    QTemporaryDir m_tree;
    QString root() const { return m_tree.path(); }

    // The worker must still exist when scan() returns, since found() is read afterwards. If a slot
    // stops the scan, the list holds what was found up to then.
    QStringList scanned(FileSystemWorker& worker, const QString& pattern, int flags = 0)
    {
        worker.scan(root(), pattern, flags);
        return relative(root(), worker.found());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tree.isValid());
        makeFile(root() + "/Blue_Sky.png");
        makeFile(root() + "/clouds/sky blue.jpg");
        makeFile(root() + "/clouds/rain.png");
        makeFile(root() + "/readme.txt");
        makeFile(root() + "/sky.ts/sky inside.png");
        makeFile(root() + "/sky photos/sky1.png");
        makeFile(root() + "/.sky hidden.png");
        makeFile(root() + "/sun.png");
        makeFile(root() + "/animals/cat.png");
        // The German searches in namesAreTranslated() depend on this file lying in the scanned
        // tree. QFile::copy() does not overwrite, so the name must still be free.
        QVERIFY(QFile::copy(Orbel::Test::testDataFolder() + "/filesystemworker/filenames_de.qm",
                            root() + "/filenames_de.qm"));
        // A link back to the top: reported when it matches, never entered.
        QVERIFY(QFile::link(root(), root() + "/clouds/sky loop"));
    }

    void matcher_data()
    {
        // The column names and types must agree with the QFETCH lines in matcher().
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");

        QTest::newRow("any case, any order") << "blue sky" << 0 << "Blue_Sky" << true;
        QTest::newRow("run together") << "blue sky" << 0 << "skyblue" << true;
        QTest::newRow("one word missing") << "blue sky" << 0 << "blue" << false;
        // Flag 2 makes case count: "blue" is not found in "Blue sky". With flag 0 the pattern
        // "blue sky" matches "Blue_Sky".
        QTest::newRow("case-sensitive") << "blue sky" << 2 << "Blue sky" << false;
        QTest::newRow("case-sensitive match") << "Blue sky" << 2 << "a Blue sky" << true;
        QTest::newRow("whole words") << "blue sky" << 1 << "sky blue" << true;
        QTest::newRow("whole words, run together") << "blue sky" << 1 << "skyblue" << false;
        // Under flag 1 an underscore does not separate words, so "blue_sky" is a single word here.
        QTest::newRow("whole words, underscore") << "blue sky" << 1 << "blue_sky" << false;
        // "cat" is first found at index 3, inside "concat", and fails as a whole word there; the
        // separate "cat" at index 7 is not tried.
        QTest::newRow("only the first occurrence counts") << "cat" << 1 << "concat cat" << false;
        // Two blanks in a row leave an empty word between "blue" and "sky".
        QTest::newRow("empty word needs a leading blank") << "blue  sky" << 1 << " blue sky" << true;
        QTest::newRow("empty word without leading blank") << "blue  sky" << 1 << "blue sky" << false;
        QTest::newRow("empty pattern") << "" << 0 << "anything" << true;
    }

    void matcher()
    {
        QFETCH(QString, pattern);
        QFETCH(int, flags);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(FileNameMatcher(pattern, flags).matches(name), matches);
    }

    void scanReportsMatchesInTreeOrder()
    {
        FileSystemWorker worker(nullptr);
        // The suffix rule covers folders as well: "sky.ts" is a folder.
        worker.setExcludedSuffixes({ "ts", "bat", "qm" });
        QSignalSpy found(&worker, &FileSystemWorker::fileFound);
        QSignalSpy finished(&worker, &FileSystemWorker::finished);
        // Starts with a shape other than the expected one, so the check below fails if no override
        // cursor was seen during the scan.
        Qt::CursorShape cursorDuringScan = Qt::ArrowCursor;
        connect(&worker, &FileSystemWorker::fileFound, this, [&] {
            // overrideCursor() returns null while no override is set.
            if (QGuiApplication::overrideCursor())
                cursorDuringScan = QGuiApplication::overrideCursor()->shape();
        });

        // Folders that match come before their contents; "sky.ts" is neither
        // reported nor entered; hidden entries are left out; the link is not followed.
        QCOMPARE(scanned(worker, "sky"), (QStringList{ "Blue_Sky.png", "clouds/sky blue.jpg",
                                                       "clouds/sky loop", "sky photos",
                                                       "sky photos/sky1.png" }));
        QCOMPARE(found.size(), 5);
        // The signal carries the full path, not one relative to the scanned folder.
        QCOMPARE(found.first().first().toString(), root() + "/Blue_Sky.png");
        // One for each folder searched: clouds, animals, sky photos and the top.
        QCOMPARE(finished.size(), 4);
        QCOMPARE(cursorDuringScan, Qt::WaitCursor);
        // Every override set by the scan must be undone by the time it returns.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void secondScanStartsAfresh()
    {
        FileSystemWorker worker(nullptr);
        QCOMPARE(scanned(worker, "rain"), QStringList{ "clouds/rain.png" });
        // If results were kept from one scan to the next, this list would hold the file twice.
        QCOMPARE(scanned(worker, "rain"), QStringList{ "clouds/rain.png" });
    }

    void excludedSuffixesAreSkipped()
    {
        FileSystemWorker worker(nullptr);
        // Without exclusions the file is found, so the empty result further down can be put down
        // to the suffix alone.
        QVERIFY(scanned(worker, "inside").contains("sky.ts/sky inside.png"));
        worker.setExcludedSuffixes({ "ts" });
        QVERIFY(scanned(worker, "inside").isEmpty());
    }

    void namesAreTranslated()
    {
        FileSystemWorker worker(nullptr);
        worker.setLanguageCode("de");
        QCOMPARE(scanned(worker, "sonne"), QStringList{ "sun.png" });
        // The folder matches by its translated name and is reported by its real one. "cat.png"
        // inside it does not match and is left out.
        QCOMPARE(scanned(worker, "Tiere"), QStringList{ "animals" });
        // A translated name replaces the real one in the search.
        QVERIFY(scanned(worker, "sun").isEmpty());

        worker.setTranslateNames(false);
        QVERIFY(scanned(worker, "sonne").isEmpty());
        QCOMPARE(scanned(worker, "sun"), QStringList{ "sun.png" });

        // With translation on again, the next result depends on the language code alone: the tree
        // has no French file, so real names are searched.
        worker.setTranslateNames(true);
        worker.setLanguageCode("fr");
        QCOMPARE(scanned(worker, "sun"), QStringList{ "sun.png" });
    }

    void stopEndsTheWalkAtEveryLevel()
    {
        FileSystemWorker worker(nullptr);
        // stop() runs inside the signal, while the walk is still within "animals", so the folders
        // above must give up as well.
        connect(&worker, &FileSystemWorker::fileFound, &worker, &FileSystemWorker::stop);
        // The first match is inside "animals"; "clouds" and the rest stay unreported.
        QCOMPARE(scanned(worker, "c"), QStringList{ "animals/cat.png" });
    }

    void cancelledProgressDialogStops()
    {
        // Declared before the worker so that it is destroyed after it.
        QProgressDialog dialog;
        FileSystemWorker worker(nullptr, &dialog);
        connect(&worker, &FileSystemWorker::fileFound, &dialog, &QProgressDialog::cancel);
        QCOMPARE(scanned(worker, "c"), QStringList{ "animals/cat.png" });
        QVERIFY(dialog.wasCanceled());
    }

    // The limit is tested after a match is added, so the list ends one above MaxResults.
    // Four-digit numbers keep the files in name order ahead of "m_more".
    void resultsAreCapped()
    {
        QTemporaryDir many;
        for (int i = 0; i < FileSystemWorker::MaxResults; ++i)
            makeFile(many.path() + QStringLiteral("/m%1.png").arg(i, 4, 10, QLatin1Char('0')));
        // The 1001st match is a folder with more matches inside.
        for (int i = 0; i < 20; ++i)
            makeFile(many.path() + QStringLiteral("/m_more/m%1.png").arg(i));
        // "z" does not match but its file would, which shows that the walk ends for later folders
        // too, not just inside "m_more".
        makeFile(many.path() + "/z/m.png");

        FileSystemWorker worker(nullptr);
        QSignalSpy found(&worker, &FileSystemWorker::fileFound);
        worker.scan(many.path(), "m", 0);
        QCOMPARE(found.size(), FileSystemWorker::MaxResults + 1);
        QCOMPARE(worker.found().size(), FileSystemWorker::MaxResults + 1);
        QCOMPARE(worker.found().last(), many.path() + "/m_more");
    }

    void workerDeletedDuringScan()
    {
        auto* worker = new FileSystemWorker(nullptr);
        QPointer<FileSystemWorker> guard(worker);
        // Plain delete rather than deleteLater(), so that the object is gone while its own scan()
        // is still running. After the signal, scan() must not touch any member, yet still has to
        // restore the cursor.
        connect(worker, &FileSystemWorker::fileFound, worker, [worker] { delete worker; });
        worker->scan(root(), "sky", 0);
        QVERIFY(!guard);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

ORBEL_TEST_MAIN(TestFileSystemWorker)
#include "tst_filesystemworker.moc"
