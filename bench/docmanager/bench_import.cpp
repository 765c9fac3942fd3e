// Importing a 1,000-idea map into an open 10,000-idea map shown in a window,
// the way the Import command does it, beside the native reader alone reading
// the same file into an empty document. A merge cannot be taken back, so
// every round opens the big map afresh (not measured). Goal: at most 1.3
// times the reader.
#include "bench/docmanager/docmanagerbench.h"
#include "docmanager/documentmanagersingleton.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QTemporaryDir>
#include <QTest>

#include <vector>

class BenchImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Bench::startDocumentServices();
        QVERIFY(m_dir.isValid());
        QVERIFY(Orbel::Bench::writeBenchFile(m_dir.filePath(QStringLiteral("open.vlod")),
                                             Orbel::Bench::generatedFile(Orbel::Bench::ideaCount(10000))));
        QVERIFY(Orbel::Bench::writeBenchFile(m_dir.filePath(QStringLiteral("part.vlod")),
                                             Orbel::Bench::generatedFile(1000, 7)));
    }

    void importVersusReader()
    {
        const QString part = m_dir.filePath(QStringLiteral("part.vlod"));
        auto* manager = Orbel::DocMan::DocumentManagerSingleton::Instance();
        std::vector<double> reader;
        std::vector<double> import;
        for (int round = 0; round < 7; ++round) {
            // Processor time: on a busy machine the wall clock counts the
            // waits for a core as well.
            double start = Orbel::Bench::processorMilliseconds();
            ORBEL_CALLGRIND_START();
            auto alone = Orbel::Bench::importAlone(part);
            ORBEL_CALLGRIND_STOP("reader alone");
            reader.push_back(Orbel::Bench::processorMilliseconds() - start);
            alone.reset();
            Orbel::Bench::flushDeferredDeletes();

            Orbel::DocWindowMan::DocWindow* window =
                Orbel::Bench::openInWindow(m_dir.filePath(QStringLiteral("open.vlod")));
            QVERIFY(window);
            auto* doc = qobject_cast<Orbel::Document::DocumentObj*>(window->doc());
            const int before = doc->ideaCount();
            start = Orbel::Bench::processorMilliseconds();
            ORBEL_CALLGRIND_START();
            const bool imported = manager->importIntoDocumentThrow(doc, window, part, true, {});
            ORBEL_CALLGRIND_STOP("import into the open map");
            QVERIFY(imported);
            import.push_back(Orbel::Bench::processorMilliseconds() - start);
            QCOMPARE(doc->ideaCount(), before + 1000);
            doc->setClean();
            delete window;
            Orbel::Bench::flushDeferredDeletes();
        }
        Orbel::Bench::report("importing 1,000 ideas into an open 10,000-idea map vs XMLDocImporter::Import alone",
                             Orbel::Bench::median(reader), Orbel::Bench::median(import), 1.3);
    }

private:
    QTemporaryDir m_dir;
};

ORBEL_TEST_MAIN(BenchImport)
#include "bench_import.moc"
