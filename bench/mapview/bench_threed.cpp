// The switch into 3D on a 10,000-idea generated map ("bushy", a link per
// idea) shown in a 1920 x 1080 map view: one frame of the transition (tilt,
// grid colour and scene rectangle move together, then the paint), against
// one setTiltAndRotation change of the same size with its paint, in the same
// run. Printed: the median frame both ways, their ratio and the goal
// (<= 1.2). A frame of the transition may hold a tick of the animation timer
// besides the frame set by hand: an upper bound.
#include "bench/mapview/mapbench.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/threedtransitionanimation.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <vector>

using Orbel::MMView::Canvas;
using Orbel::MMView::ThreeDTransitionAnimation;
using Orbel::Test::GeneratedMap;

namespace {

constexpr int frames = 10;
// So long that the animation timer moves it by nothing meanwhile: the
// frames are set by hand, each while the transition runs.
constexpr int stretchedMs = 1000000000;

} // namespace

class BenchThreeD : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Bench::makeMapServices(); }
    void cleanupTestCase()
    {
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void transitionFrame()
    {
        GeneratedMap map(QStringLiteral("bushy"), Orbel::Bench::ideaCount(10000));
        QVERIFY(map.isComplete());
        Orbel::Bench::ShownMap shown;
        QVERIFY(shown.show(map));
        Canvas* canvas = shown.view()->canvas();
        const int entry = canvas->tiltLimit();

        std::vector<double> transition;
        std::vector<double> direct;
        for (int round = 0; round < 2; ++round) {
            // The transition, driven frame by frame.
            canvas->set3DMode(true);
            ThreeDTransitionAnimation* turn = canvas->threeDAnimation();
            QVERIFY(turn);
            const int duration = turn->duration();
            turn->setDuration(stretchedMs);
            QCoreApplication::processEvents();
            ORBEL_CALLGRIND_START();
            for (int frame = 1; frame <= frames; ++frame) {
                QElapsedTimer timer;
                timer.start();
                turn->setCurrentTime(int(qint64(stretchedMs) * frame / frames));
                QCoreApplication::processEvents();
                transition.push_back(Orbel::Bench::elapsedMs(timer));
            }
            ORBEL_CALLGRIND_STOP("3D transition frames");
            turn->stop();
            turn->setDuration(duration);
            QCoreApplication::processEvents();

            // In 3D, the same tilts set one by one.
            ORBEL_CALLGRIND_START();
            for (int frame = 1; frame <= frames; ++frame) {
                QElapsedTimer timer;
                timer.start();
                canvas->setTiltAndRotation(double(entry) * frame / frames, 0);
                QCoreApplication::processEvents();
                direct.push_back(Orbel::Bench::elapsedMs(timer));
            }
            ORBEL_CALLGRIND_STOP("tilt frames");

            // Back flat at once.
            canvas->set3DMode(false);
            QTRY_VERIFY_WITH_TIMEOUT(!canvas->isAnimating(), 120000);
        }
        Orbel::Bench::reportAgainstBaseline("3D transition frame", Orbel::Bench::median(transition),
                                            Orbel::Bench::median(direct), 1.2);
    }
};

ORBEL_TEST_MAIN(BenchThreeD)

#include "bench_threed.moc"
