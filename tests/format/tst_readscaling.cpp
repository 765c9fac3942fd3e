// Opening a file takes time in proportion to its size: a document ten times
// larger takes at most twenty times as long. The work itself grows tenfold;
// the rest is memory, as the larger document's nodes no longer fit the
// processor's caches while a walk in tree order visits them. Anything
// quadratic would take about a hundred times as long. Measured as the user time of
// this process and as a ratio, so that it holds on a loaded machine and under
// the sanitizers: the system time is left out, where the address sanitizer's
// shadow memory and quarantine make page faults grow faster than the work.
#include "format/xmldocimporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "shapes/shapesfactory.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <memory>

#include <sys/resource.h>

using namespace Orbel::Document;

namespace {

using Orbel::Test::flushDeferredDeletes;

double processorMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec) * 1e3 + double(usage.ru_utime.tv_usec) / 1e3;
}

// The processor time of one open (read and activation) of the bytes, and
// the number of ideas and links it made.
double timedOpen(const QByteArray& bytes, qsizetype* nodes)
{
    const double start = processorMilliseconds();
    std::unique_ptr<DocumentObj> doc = Orbel::Bench::openedNative(bytes);
    const double taken = processorMilliseconds() - start;
    *nodes = doc->documentNode() ? doc->documentNode()->childNodes().size() : 0;
    doc.reset();
    flushDeferredDeletes();
    return taken;
}

} // namespace

class TestReadScaling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }

    void cleanupTestCase() { flushDeferredDeletes(); }

    void tenTimesTheIdeasTakesAtMostTwentyTimesAsLong()
    {
        const QByteArray small = Orbel::Bench::generatedFile(2000);
        const QByteArray large = Orbel::Bench::generatedFile(20000);
        qsizetype smallNodes = 0;
        qsizetype largeNodes = 0;
        // The first open also loads what every later one shares. Each size
        // counts its quickest open: a loaded machine only ever adds time,
        // so the quickest run is the one nearest the work itself, for the
        // small and the large file alike.
        // The small file is opened once unmeasured, so that its opens
        // measure memory the process has had before, not the first touch of
        // fresh pages. The large file's first open, on fresh pages, counts
        // among its two: it only ever takes longer than the second (about a
        // fifth), so it can only make the ratio larger, and a third open of
        // the large file would cost a third of this test's time.
        timedOpen(small, &smallNodes);
        double largeTime = timedOpen(large, &largeNodes);
        double smallTime = timedOpen(small, &smallNodes);
        for (int run = 0; run < 2; ++run)
            smallTime = std::min(smallTime, timedOpen(small, &smallNodes));
        largeTime = std::min(largeTime, timedOpen(large, &largeNodes));
        // Ideas and links of both layers' trees, and the canvas.
        QVERIFY(smallNodes > 2000);
        QVERIFY(largeNodes > 20000);
        qInfo("2,000 ideas: %.0f ms, 20,000 ideas: %.0f ms of user time (ratio %.1f)", smallTime, largeTime,
              largeTime / smallTime);
        QVERIFY2(largeTime <= 20 * smallTime,
                 qPrintable(QStringLiteral("%1 ms against %2 ms").arg(largeTime).arg(smallTime)));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestReadScaling)

#include "tst_readscaling.moc"
