// The outward free-spot search's steps along one axis: the first step whose
// point no rectangle holds, found from the covered ranges, against asking
// each step's point in turn.
#include "mapview/canvas/axisray.h"
#include "tests/support/testenvironment.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>

using Orbel::MMView::AxisRay;

namespace {

// What the answer means: the first step whose point lies in no rectangle,
// edges included, asked of every rectangle at every step.
qint64 firstFreeByPoints(const AxisRay& ray, const QList<QRectF>& taken, int step)
{
    for (qint64 k = 1;; ++k) {
        const double along = ray.origin + ray.sign * double(k) * step;
        const double x = ray.alongX ? along : ray.across;
        const double y = ray.alongX ? ray.across : along;
        const bool held = std::any_of(taken.cbegin(), taken.cend(), [&](const QRectF& r) {
            return x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom();
        });
        if (!held)
            return k;
    }
}

QList<QRectF> randomRects(quint32 seed, int count, double spread, double largest)
{
    QRandomGenerator random(seed);
    QList<QRectF> rects;
    for (int i = 0; i < count; ++i) {
        const double x = random.bounded(2 * spread) - spread;
        const double y = random.bounded(2 * spread) - spread;
        const double w = random.bounded(4) == 0 ? 0.0 : random.bounded(largest);
        const double h = random.bounded(4) == 0 ? 0.0 : random.bounded(largest);
        // Whole numbers put edges exactly on steps now and then.
        rects.append(random.bounded(2) ? QRectF(std::round(x), std::round(y), std::round(w), std::round(h))
                                       : QRectF(x, y, w, h));
    }
    return rects;
}

} // namespace

class TestAxisRay : public QObject
{
    Q_OBJECT

private slots:
    // Crowded and sparse maps, long links, items standing exactly on steps
    // and on the ray, in each of the four directions; the rectangles split
    // over two lists, one of them repeated, as the search hands them over.
    void firstFreeStepIsThePointsAnswer_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("spread");
        QTest::addColumn<double>("largest");
        QTest::addColumn<int>("step");
        QTest::newRow("nothing there") << 1u << 0 << 100.0 << 10.0 << 150;
        QTest::newRow("sparse") << 2u << 20 << 2000.0 << 100.0 << 150;
        QTest::newRow("crowded") << 3u << 3000 << 2000.0 << 300.0 << 150;
        QTest::newRow("long links") << 4u << 400 << 2000.0 << 4000.0 << 150;
        QTest::newRow("edges on steps") << 5u << 2000 << 300.0 << 30.0 << 10;
        // Covered far beyond what the ranges' count would suggest: a few
        // rectangles reach thousands of steps out.
        QTest::newRow("covered far out") << 6u << 8 << 10.0 << 20000.0 << 1;
    }
    void firstFreeStepIsThePointsAnswer()
    {
        QFETCH(quint32, seed);
        QFETCH(int, count);
        QFETCH(double, spread);
        QFETCH(double, largest);
        QFETCH(int, step);
        const QList<QRectF> rects = randomRects(seed, count, spread, largest);
        const QList<QRectF> first = rects.mid(0, rects.size() / 2);
        const QList<QRectF> second = rects.mid(rects.size() / 2);
        const QPoint directions[] = { QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1) };
        QRandomGenerator random(seed + 100);
        for (int origin = 0; origin < 25; ++origin) {
            // Some rays run exactly along rectangle edges.
            const QPoint from = origin < 5 && !rects.isEmpty()
                ? rects.at(origin % rects.size()).topLeft().toPoint()
                : QPoint(random.bounded(int(spread)) - int(spread) / 2, random.bounded(int(spread)) - int(spread) / 2);
            for (const QPoint& direction : directions) {
                const AxisRay ray(from, direction, 1e7);
                const qint64 expected = firstFreeByPoints(ray, rects, step);
                QCOMPARE(ray.firstFreeStep({ &first, &second, &first }, step), expected);
            }
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestAxisRay)

#include "tst_axisray.moc"
