// Opening a file takes time in proportion to its size: a document ten times
// larger takes at most fifteen times as long. Measured as processor time of
// this process and as a ratio, so that it holds on a loaded machine and under
// the sanitizers.
#include "format/xmldocimporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <memory>

using namespace Orbel::Document;

namespace {

void flushDeferredDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double processorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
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

    void tenTimesTheIdeasTakesAtMostFifteenTimesAsLong()
    {
        const QByteArray small = Orbel::Bench::generatedFile(2000);
        const QByteArray large = Orbel::Bench::generatedFile(20000);
        qsizetype smallNodes = 0;
        qsizetype largeNodes = 0;
        // The first open also loads what every later one shares; the best
        // of two for the small file keeps a single slow run from counting.
        timedOpen(small, &smallNodes);
        const double smallTime = std::min(timedOpen(small, &smallNodes), timedOpen(small, &smallNodes));
        const double largeTime = timedOpen(large, &largeNodes);
        // Ideas and links of both layers' trees, and the canvas.
        QVERIFY(smallNodes > 2000);
        QVERIFY(largeNodes > 20000);
        qInfo("2,000 ideas: %.0f ms, 20,000 ideas: %.0f ms of processor time (ratio %.1f)", smallTime, largeTime,
              largeTime / smallTime);
        QVERIFY2(largeTime <= 15 * smallTime,
                 qPrintable(QStringLiteral("%1 ms against %2 ms").arg(largeTime).arg(smallTime)));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestReadScaling)

#include "tst_readscaling.moc"
