// A snapshot of the 10,000-idea map shown in a window (the dated copy beside
// the file, with the window's picture as preview) beside the native writer
// alone on the same document, rounds in turn in the same run. Goal: at most
// 1.1 times the writer.
#include "bench/docmanager/docmanagerbench.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/xmlstreamdocexporter.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

// Both slots work in one temporary directory, which holds the generated map, the writer's output
// and the snapshots. The setup slot must run first, since it starts the services and writes the
// map that the measuring slot opens. A missed goal is only printed and does not fail the test.
class BenchSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Bench::startDocumentServices();
        QVERIFY(m_dir.isValid());
        QVERIFY(Orbel::Bench::writeBenchFile(m_dir.filePath(QStringLiteral("map.vlod")),
                                             Orbel::Bench::generatedFile(Orbel::Bench::ideaCount(10000))));
    }

    void snapshotVersusWriter()
    {
        // The window owns the document, so doc below is a borrowed pointer, valid until the window
        // is deleted.
        Orbel::DocWindowMan::DocWindow* window = Orbel::Bench::openInWindow(m_dir.filePath(QStringLiteral("map.vlod")));
        QVERIFY(window);
        auto* doc = qobject_cast<Orbel::Document::DocumentObj*>(window->doc());
        QVERIFY(doc);
        auto* manager = Orbel::DocMan::DocumentManagerSingleton::Instance();
        const QString snapshots = m_dir.filePath(QStringLiteral("map_snapshots"));
        std::vector<double> writer;
        std::vector<double> snapshot;
        for (int round = 0; round < 9; ++round) {
            QElapsedTimer timer;
            timer.start();
            // Built inside the timed span, so setting up the exporter counts towards the baseline.
            Orbel::Persistence::XMLStreamDocExporter exporter;
            exporter.layersEnabled = true;
            QVERIFY(exporter.exportToFile(m_dir.filePath(QStringLiteral("alone.vlod")), doc));
            writer.push_back(Orbel::Bench::elapsedMs(timer));

            timer.restart();
            QVERIFY(manager->takeSnapshot(doc));
            snapshot.push_back(Orbel::Bench::elapsedMs(timer));
            // Runs after the elapsed time is read, so the cleanup is not measured and no round
            // finds an earlier round's copies.
            QVERIFY(QDir(snapshots).removeRecursively());
        }
        // The ratio is taken between the two medians: 100 ms and 108 ms give 1.08, which meets the
        // goal.
        Orbel::Bench::report("snapshot of the 10,000-idea map vs XMLStreamDocExporter::exportToFile",
                             Orbel::Bench::median(writer), Orbel::Bench::median(snapshot), 1.1);
        delete window;
        Orbel::Bench::flushDeferredDeletes();
    }

private:
    QTemporaryDir m_dir;
};

ORBEL_TEST_MAIN(BenchSnapshot)
#include "bench_snapshot.moc"
