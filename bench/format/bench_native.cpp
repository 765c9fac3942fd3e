// Saving and opening native documents of 1,000, 10,000 and 50,000 ideas:
// writing into memory, writing a file through the save path, opening as the
// program opens a file (probe, parse, document read, centring, repair, then
// making the document active), the activation alone, the whole round trip,
// and what a process keeps resident once an opened document is closed. The
// documents come from a fixed seed, so runs compare, and are saved as the
// program saves a document made in it (every title's fit stored).
#include "bench/format/benchmeasure.h"
#include "core/util/exception.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>

using namespace Orbel::Document;
using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::generatedFile;
using Orbel::Bench::linearGoal;
using Orbel::Bench::processorMilliseconds;
using Orbel::Bench::reportRow;
using Orbel::Bench::residentKilobytes;
using Orbel::Bench::openedNative;
using Orbel::Bench::programMadeDocument;
using Orbel::Bench::readNative;
using Orbel::Persistence::XMLStreamDocExporter;

using Orbel::Bench::Usage;
using Orbel::Bench::usage;

namespace {

// Goals at 10,000 ideas, in milliseconds and kilobytes; other sizes scale
// linearly.
constexpr double saveGoal = 120;
constexpr double openGoal = 400;
constexpr double openMemoryGoal = 80 * 1024;

QByteArray saved(DocumentObj* doc, bool everyLayer = false)
{
    XMLStreamDocExporter exporter;
    // The program's own save writes every layer when layers are on; the
    // zipped form always does.
    exporter.layersEnabled = everyLayer;
    QByteArray bytes;
    exporter.exportToBuffer(&bytes, QStringLiteral("bench.vlod"), doc);
    return bytes;
}

} // namespace

class BenchNative : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }

    void writeToMemory_data() { sizes(); }
    void writeToMemory()
    {
        QFETCH(int, ideas);
        DocumentObj* doc = document(ideas);
        QByteArray bytes;
        QBENCHMARK {
            const double processorAtStart = processorMilliseconds();
            ORBEL_CALLGRIND_START();
            bytes = saved(doc);
            ORBEL_CALLGRIND_STOP(QTest::currentDataTag());
            reportRow("save to memory", ideas, processorMilliseconds() - processorAtStart,
                      linearGoal(saveGoal, ideas));
        }
        qInfo("%d ideas: %lld bytes", ideas, static_cast<long long>(bytes.size()));
    }

    void writeToFile_data() { sizes(); }
    void writeToFile()
    {
        QFETCH(int, ideas);
        DocumentObj* doc = document(ideas);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.vlod"));
        XMLStreamDocExporter exporter;
        QBENCHMARK {
            const double processorAtStart = processorMilliseconds();
            ORBEL_CALLGRIND_START();
            exporter.exportToFile(path, doc);
            ORBEL_CALLGRIND_STOP(QTest::currentDataTag());
            reportRow("save to a file", ideas, processorMilliseconds() - processorAtStart,
                      linearGoal(saveGoal, ideas));
        }
    }

    void read_data()
    {
        QTest::addColumn<int>("ideas");
        QTest::addColumn<bool>("everyLayer");
        QTest::addColumn<bool>("fitted");
        QTest::newRow("1k") << 1000 << false << true;
        QTest::newRow("10k") << 10000 << false << true;
        QTest::newRow("50k") << 50000 << false << true;
        QTest::newRow("10k, every layer") << 10000 << true << true;
        // The input this row measured before it read what the program
        // saves: the generated titles never fitted.
        QTest::newRow("10k, titles unfitted") << 10000 << false << false;
    }
    void read()
    {
        QFETCH(int, ideas);
        QFETCH(bool, everyLayer);
        QFETCH(bool, fitted);
        std::unique_ptr<DocumentObj> unfitted;
        if (!fitted)
            unfitted = openedNative(generatedFile(ideas));
        const QByteArray bytes = saved(fitted ? document(ideas) : unfitted.get(), everyLayer);
        unfitted.reset();
        flushDeferredDeletes();
        QVERIFY(bytes.size() > ideas * 100);
        const long before = residentKilobytes().first;
        QBENCHMARK {
            const Usage usageAtStart = usage();
            const double processorAtStart = processorMilliseconds();
            ORBEL_CALLGRIND_START();
            auto doc = openedNative(bytes);
            ORBEL_CALLGRIND_STOP(QTest::currentDataTag());
            const double processor = processorMilliseconds() - processorAtStart;
            const Usage used = usage() - usageAtStart;
            const auto [now, peak] = residentKilobytes();
            reportRow("open (read and activation)", ideas, processor, linearGoal(openGoal, ideas));
            // Memory the process touches for the first time faults its pages
            // in: the first open in a process pays for every page of the
            // document, a later one reuses what the last one freed.
            qInfo("%d ideas open: %ld page faults, %.1f ms of the processor time in the system", ideas, used.faults,
                  used.systemMs);
            qInfo("%d ideas open: %ld kB more resident, %.0f kB per 1,000 ideas (goal %.0f kB; peak of the process "
                  "%ld kB)",
                  ideas, now - before, double(now - before) * 1000.0 / ideas, linearGoal(openMemoryGoal, ideas), peak);
            doc.reset();
            flushDeferredDeletes();
        }
    }

    // Making a read document active, as the document manager does after
    // the read: every idea announces its state once.
    void activation_data() { sizes(); }
    void activation()
    {
        QFETCH(int, ideas);
        const QByteArray bytes = saved(document(ideas));
        auto doc = readNative(bytes);
        QElapsedTimer timer;
        timer.start();
        const double processorAtStart = processorMilliseconds();
        ORBEL_CALLGRIND_START();
        Orbel::Bench::activate(doc.get());
        ORBEL_CALLGRIND_STOP(QTest::currentDataTag());
        const double processor = processorMilliseconds() - processorAtStart;
        const qint64 elapsed = timer.elapsed();
        QTest::setBenchmarkResult(double(elapsed), QTest::WalltimeMilliseconds);
        qInfo("%d ideas: activated in %lld ms (%.0f ms of processor time)", ideas, static_cast<long long>(elapsed),
              processor);
        doc.reset();
        flushDeferredDeletes();
    }

    // What stays resident after a document of 10,000 ideas is opened, closed
    // and deleted; and what of it the C library hands back when asked, which
    // tells freed memory it keeps for later from memory still held.
    void residentAfterClose()
    {
        const long atStart = residentKilobytes().first;
        // The file of a document that is gone again, so that only what the
        // rounds leave behind counts.
        QByteArray bytes;
        {
            auto source = programMadeDocument(generatedFile(10000));
            bytes = saved(source.get());
        }
        flushDeferredDeletes();
        const long before = residentKilobytes().first;
        long open = 0;
        for (int round = 0; round < 3; ++round) {
            auto doc = openedNative(bytes);
            open = residentKilobytes().first;
            doc.reset();
            flushDeferredDeletes();
            const long closed = residentKilobytes().first;
            long trimmed = closed;
#ifdef __GLIBC__
            malloc_trim(0);
            trimmed = residentKilobytes().first;
#endif
            qInfo("round %d: %ld kB at the start, %ld kB before, %ld kB open, %ld kB after closing, %ld kB once "
                  "the heap is trimmed",
                  round + 1, atStart, before, open, closed, trimmed);
        }
    }

    void roundTrip_data() { sizes(); }
    void roundTrip()
    {
        QFETCH(int, ideas);
        DocumentObj* doc = document(ideas);
        QBENCHMARK {
            const double processorAtStart = processorMilliseconds();
            auto copy = openedNative(saved(doc));
            reportRow("save to memory and open", ideas, processorMilliseconds() - processorAtStart,
                      linearGoal(saveGoal + openGoal, ideas));
            copy.reset();
            flushDeferredDeletes();
        }
    }

    void cleanupTestCase()
    {
        m_documents.clear();
        flushDeferredDeletes();
    }

private:
    void sizes()
    {
        QTest::addColumn<int>("ideas");
        QTest::newRow("1k") << 1000;
        QTest::newRow("10k") << 10000;
        QTest::newRow("50k") << 50000;
    }

    DocumentObj* document(int ideas)
    {
        std::unique_ptr<DocumentObj>& doc = m_documents[ideas];
        if (!doc)
            doc = programMadeDocument(generatedFile(ideas));
        return doc.get();
    }

    std::map<int, std::unique_ptr<DocumentObj>> m_documents;
};

ORBEL_TEST_GUILESS_MAIN(BenchNative)

#include "bench_native.moc"
