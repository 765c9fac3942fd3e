// Opening a file the way the program does (content detection over the
// registered importers, then the native reader, activation and naming),
// beside the native reader's Import alone on the same file in the same run:
// the document manager's part must stay small. The same for saving a named
// document in its window and for its autosave, beside the native writer
// alone. Files of 1,000 and 10,000 ideas from the format benchmarks'
// fixed-seed generator.
#include "bench/docmanager/docmanagerbench.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/importerfactory.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/documentobj.h"
#include "tests/support/benchsupport.h"
#include "tests/support/documentservices.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Document::DocumentObj;

namespace {

void flushDeferredDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<DocumentObj> openedByType(const QString& path)
{
    return DocumentManagerSingleton::Instance()->makeDocumentObjFromAutoDetectTypeFileThrow(
        nullptr, path, path, {}, false, false, false);
}

// Resident memory now, from the kernel's own count.
double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double elapsedMs(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

template <typename Open>
double medianMs(Open open, const QString& path, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto doc = open(path);
        times.push_back(timer.nsecsElapsed() / 1e6);
        doc.reset();
        flushDeferredDeletes();
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

class BenchOpenSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Bench::startDocumentServices();
        QVERIFY(m_dir.isValid());
        for (const int ideas : { 1000, 10000 }) {
            QFile file(path(ideas));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Orbel::Bench::generatedFile(ideas));
        }
    }

    void importAlone_data() { sizes(); }
    void importAlone()
    {
        QFETCH(int, ideas);
        QBENCHMARK {
            auto doc = Orbel::Bench::importAlone(path(ideas));
            doc.reset();
            flushDeferredDeletes();
        }
    }

    void detectOnly_data() { sizes(); }
    void detectOnly()
    {
        QFETCH(int, ideas);
        const QList<int> types = DocumentManagerSingleton::defaultImporterTypes();
        int type = 0;
        QBENCHMARK {
            type = Orbel::Persistence::importerTypeForFile(types, path(ideas));
        }
        QCOMPARE(type, 1);
    }

    void openByType_data() { sizes(); }
    void openByType()
    {
        QFETCH(int, ideas);
        QBENCHMARK {
            auto doc = openedByType(path(ideas));
            QVERIFY(doc);
            doc.reset();
            flushDeferredDeletes();
        }
    }

    // The two side by side, medians of the same run.
    void overhead_data() { sizes(); }
    void overhead()
    {
        QFETCH(int, ideas);
        const int runs = ideas >= 10000 ? 3 : 7;
        const double alone = medianMs(&Orbel::Bench::importAlone, path(ideas), runs);
        const double byType = medianMs(&openedByType, path(ideas), runs);
        qInfo("%d ideas: Import alone %.1f ms, makeDocumentObjFromAutoDetectTypeFileThrow %.1f ms (%+.1f %%)", ideas,
              alone, byType, (byType - alone) * 100.0 / alone);
    }

    // The command path (a recent entry, the getting-started document):
    // openFile reads by type and puts the document into a new window,
    // beside the read alone and the open queue's read, medians of one run.
    void openFileCommand_data() { sizes(); }
    void openFileCommand()
    {
        QFETCH(int, ideas);
        const int runs = ideas >= 10000 ? 3 : 7;
        auto* windows = Orbel::DocWindowMan::DocWindowManagerSingleton::Instance();
        const double alone = medianMs(&Orbel::Bench::importAlone, path(ideas), runs);
        const double byType = medianMs(&openedByType, path(ideas), runs);
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            const QUuid id = DocumentManagerSingleton::Instance()->openFile(nullptr, nullptr, path(ideas), false);
            times.push_back(timer.nsecsElapsed() / 1e6);
            QVERIFY(!id.isNull());
            delete windows->findWindowByDocumentId(id);
            flushDeferredDeletes();
        }
        std::sort(times.begin(), times.end());
        const double command = times.at(times.size() / 2);
        qInfo("%d ideas: Import alone %.1f ms, open queue's read %.1f ms (%+.1f %%), openFile into a new window "
              "%.1f ms (%+.1f %%)",
              ideas, alone, byType, (byType - alone) * 100.0 / alone, command, (command - alone) * 100.0 / alone);
    }

    // Opening into a window offscreen beside the read alone, with the
    // resident memory each adds.
    void openInWindow_data() { sizes(); }
    void openInWindow()
    {
        QFETCH(int, ideas);
        const double before = residentMB();
        QElapsedTimer timer;
        timer.start();
        auto alone = Orbel::Bench::importAlone(path(ideas));
        const double aloneMs = timer.nsecsElapsed() / 1e6;
        const double afterRead = residentMB();
        alone.reset();
        flushDeferredDeletes();

        const double beforeWindow = residentMB();
        timer.restart();
        auto doc = openedByType(path(ideas));
        QVERIFY(doc);
        auto* window = Orbel::DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(doc.get(), path(ideas),
                                                                                               QRect(), false);
        QVERIFY(window);
        (void)doc.release();
        window->show();
        const double windowMs = timer.nsecsElapsed() / 1e6;
        const double afterWindow = residentMB();
        qInfo("%d ideas: Import alone %.1f ms (+%.1f MB), opened in a window %.1f ms (+%.1f MB)", ideas, aloneMs,
              afterRead - before, windowMs, afterWindow - beforeWindow);
        delete window;
        flushDeferredDeletes();
    }

    // The same three steps in instructions, for callgrind (run with
    // --instr-atstart=no: one dump each for "read", "open" and "window").
    // One unmeasured round first: the first window of a process loads
    // fonts, icons and styles once, which the program has done by the time
    // it opens a file (its start-up window is up by then).
    void openInWindowInstructions_data() { sizes(); }
    void openInWindowInstructions()
    {
        QFETCH(int, ideas);
        auto* windows = Orbel::DocWindowMan::DocWindowManagerSingleton::Instance();
        for (const bool measured : { false, true }) {
            const QByteArray tag = QByteArray(QTest::currentDataTag());
            if (measured)
                ORBEL_CALLGRIND_START();
            auto alone = Orbel::Bench::importAlone(path(ideas));
            if (measured)
                ORBEL_CALLGRIND_STOP((tag + "-read").constData());
            alone.reset();
            flushDeferredDeletes();

            if (measured)
                ORBEL_CALLGRIND_START();
            auto doc = openedByType(path(ideas));
            if (measured)
                ORBEL_CALLGRIND_STOP((tag + "-open").constData());
            QVERIFY(doc);

            if (measured)
                ORBEL_CALLGRIND_START();
            auto* window = windows->createWindow(doc.get(), path(ideas), QRect(), false);
            QVERIFY(window);
            (void)doc.release();
            window->show();
            if (measured)
                ORBEL_CALLGRIND_STOP((tag + "-window").constData());
            delete window;
            flushDeferredDeletes();
        }
    }

    // Save and autosave of a named document in its window, beside the
    // native writer alone on the same document, medians of the same run.
    void saveAndAutoSave_data() { sizes(); }
    void saveAndAutoSave()
    {
        QFETCH(int, ideas);
        const QString named = m_dir.filePath(QStringLiteral("saved%1.vlod").arg(ideas));
        QFile::remove(named);
        QVERIFY(QFile::copy(path(ideas), named));
        auto opened = openedByType(named);
        QVERIFY(opened);
        DocumentObj* doc = opened.get();
        auto* window = Orbel::DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(doc, named, QRect(),
                                                                                               false);
        QVERIFY(window);
        (void)opened.release();
        window->show();
        auto* manager = DocumentManagerSingleton::Instance();
        // The three run in turn, round after round, so that a change in the
        // machine's load falls on all of them alike; the overheads are the
        // medians of each round's own ratios.
        const int rounds = ideas >= 10000 ? 9 : 21;

        const QString aloneTarget = m_dir.filePath(QStringLiteral("alone%1.vlod").arg(ideas));
        const std::function<void()> writeAlone = [&] {
            Orbel::Persistence::XMLStreamDocExporter writer;
            writer.layersEnabled = true;
            if (!writer.exportToFile(aloneTarget, doc))
                qFatal("the writer failed");
        };
        const std::function<void()> save = [&] {
            if (!manager->saveWindowDocument(window))
                qFatal("the save failed");
        };
        const std::function<void()> autoSave = [&] {
            if (!manager->autoSave(doc))
                qFatal("the autosave failed");
        };
        std::vector<double> alone, saved, autoSaved, saveRatio, autoSaveRatio;
        for (int round = 0; round < rounds; ++round) {
            alone.push_back(elapsedMs(writeAlone));
            saved.push_back(elapsedMs(save));
            autoSaved.push_back(elapsedMs(autoSave));
            saveRatio.push_back(saved.back() / alone.back());
            autoSaveRatio.push_back(autoSaved.back() / alone.back());
        }
        const auto spread = [](std::vector<double> ratios) {
            std::sort(ratios.begin(), ratios.end());
            return std::make_pair((ratios.at(ratios.size() / 4) - 1) * 100.0,
                                  (ratios.at(ratios.size() * 3 / 4) - 1) * 100.0);
        };
        const auto [saveLow, saveHigh] = spread(saveRatio);
        const auto [autoLow, autoHigh] = spread(autoSaveRatio);
        qInfo("%d ideas, %d rounds: exportToFile alone %.1f ms, saveWindowDocument %.1f ms (%+.1f %%, quartiles "
              "%+.1f..%+.1f), autoSave %.1f ms (%+.1f %%, quartiles %+.1f..%+.1f), file %.1f MB",
              ideas, rounds, median(alone), median(saved), (median(saveRatio) - 1) * 100.0, saveLow, saveHigh,
              median(autoSaved), (median(autoSaveRatio) - 1) * 100.0, autoLow, autoHigh,
              QFileInfo(named).size() / (1024.0 * 1024.0));
        delete window;
        flushDeferredDeletes();
    }

    void cleanupTestCase() { Orbel::Bench::stopDocumentServices(); }

private:
    void sizes()
    {
        QTest::addColumn<int>("ideas");
        QTest::newRow("1k") << 1000;
        QTest::newRow("10k") << 10000;
    }

    QString path(int ideas) const { return m_dir.filePath(QStringLiteral("bench%1.vlod").arg(ideas)); }

    QTemporaryDir m_dir;
};

ORBEL_TEST_MAIN(BenchOpenSave)
#include "bench_open_save.moc"
