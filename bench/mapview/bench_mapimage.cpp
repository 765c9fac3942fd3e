// The map's image (the picture the window copies and hands to exports) of a
// 10,000-idea map shown in a map view, against QGraphicsScene::render of the
// same scene into a transparent image of the same size and format; goal
// <= 1.1 x. Work beyond the render itself (a pass over the items, a second
// picture, a conversion) misses it. The case prints its figure, the
// baseline of the same run, the ratio and the goal.
#include "bench/mapview/mapbench.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapviewimpl.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <vector>

using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::GeneratedMap;

namespace {

// Each picture of the large map takes seconds on a loaded machine (Qt's
// raster engine hands the long strokes of a large image to its thread pool).
constexpr int rounds = 5;

} // namespace

class BenchMapImage : public QObject
{
    Q_OBJECT

public:
    BenchMapImage()
    {
        // Ten pictures of the large map take ten minutes on a loaded machine,
        // past Qt Test's five minutes per test function.
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", "1800000");
    }

private slots:
    void initTestCase() { Orbel::Bench::makeMapServices(); }
    void cleanupTestCase()
    {
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void mapImage()
    {
        GeneratedMap map(QStringLiteral("bushy"), Orbel::Bench::ideaCount(10000));
        QVERIFY(map.isComplete());
        Orbel::Bench::ShownMap shown;
        QVERIFY(shown.show(map));
        MindmapViewImpl* view = shown.view();
        Orbel::MMView::Canvas* canvas = view->canvas();
        const QImage first = view->image(QSize());
        QVERIFY(!first.isNull());
        const QSize size = first.size();
        const QRectF area = canvas->sceneRect();

        qint64 sink = 0;
        const auto renderBaseline = [&] {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            canvas->render(&painter, QRectF(0, 0, size.width(), size.height()), area, Qt::KeepAspectRatio);
            painter.end();
            return image.width();
        };
        // Interleaved, so that both meet the same state of the caches.
        std::vector<double> baselines;
        std::vector<double> images;
        QElapsedTimer timer;
        for (int round = 0; round < rounds; ++round) {
            timer.start();
            sink += renderBaseline();
            baselines.push_back(Orbel::Bench::elapsedMs(timer));
            timer.start();
            sink += view->image(QSize()).width();
            images.push_back(Orbel::Bench::elapsedMs(timer));
        }
        QVERIFY(sink > 0);
        const QByteArray what = "map image " + QByteArray::number(size.width()) + " x "
                                + QByteArray::number(size.height()) + ", "
                                + QByteArray::number(int(map.ideas().size())) + "-idea map";
        Orbel::Bench::reportAgainstBaseline(what.constData(), Orbel::Bench::median(images),
                                            Orbel::Bench::median(baselines), 1.1);
    }
};

ORBEL_TEST_MAIN(BenchMapImage)
#include "bench_mapimage.moc"
