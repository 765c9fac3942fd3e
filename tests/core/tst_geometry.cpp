/*
 * Checks the geometry helpers for segments, polygons, rectangles, circles and ellipses against
 * crossings worked out by hand. Qt Test pairs a slot with the slot of the same name plus "_data":
 * the data slot fills a table, and the test slot then runs once per row, fetching the columns by
 * name. The intersection slots share one contract: the return value must match the row, the output
 * must hold the expected point on success, and it must keep its old value on failure. The
 * nearest-point slot follows the same pattern with its own start value, while the line parameter
 * checks need no table.
 */
#include "core/uiutil/geometry.h"
#include "core/uiutil/vec2d.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <cmath>

using namespace Orbel::UIUtil;

namespace {

// Crossings are computed in double precision; a few ulps of slack.
bool samePoint(const QPointF& a, const QPointF& b)
{
    // The slack is absolute and applies to each axis, so it still works when an expected
    // coordinate is 0, as in many rows. A NaN coordinate fails the comparison and therefore the
    // test.
    return std::abs(a.x() - b.x()) <= 1e-9 && std::abs(a.y() - b.y()) <= 1e-9;
}

// Seventeen significant digits are enough to tell any two doubles apart, so a failure message
// shows a difference even when it is barely over the slack.
QString describe(const QPointF& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
}

// Start value for the output point of the intersection tests. It lies far from every expected
// point in the tables, so a failed call that writes to its output is noticed.
const QPointF Untouched(-12345, 67890);

// The first corner is not repeated at the end, so the left edge from (0, 10) back to (0, 0) exists
// only if the function closes the polygon itself. The edges in order are y = 0, x = 10, y = 10 and
// x = 0.
const QPolygonF Square({ QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10) });

} // namespace

class TestGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Covers the raw line solver: t is the fraction along the first pair of points and s the
    // fraction along the second, each counted from the pair's first point.
    void lineParameters()
    {
        double t = -1;
        double s = -1;
        // The lines meet at (5, 0): t = 5 / 10 and s = (0 + 10) / 20.
        QVERIFY(lineIntersectionParameters(QPointF(0, 0), QPointF(10, 0), QPointF(5, -10),
                                           QPointF(5, 10), &t, &s));
        QCOMPARE(t, 0.5);
        QCOMPARE(s, 0.5);

        // No range test: the lines meet far beyond the first segment.
        QVERIFY(lineIntersectionParameters(Vec2D(0, 0), Vec2D(1, 0), Vec2D(5, -1), Vec2D(5, 1),
                                           &t, &s));
        // The meeting point is (5, 0) again, but the first segment is just 1 long, so t = 5 / 1. A
        // caller that wants segments rather than lines has to check the range of t and s.
        QCOMPARE(t, 5.0);
        QCOMPARE(s, 0.5);

        // Two inputs have no unique meeting point: a first segment of zero length, and parallel
        // diagonals one unit apart, whose cross product is 10 * 10 - 10 * 10 = 0. Both calls must
        // return false and leave the 42s in place.
        t = s = 42;
        QVERIFY(!lineIntersectionParameters(Vec2D(0, 0), Vec2D(0, 0), Vec2D(5, -1), Vec2D(5, 1),
                                            &t, &s));
        QVERIFY(!lineIntersectionParameters(QPointF(0, 0), QPointF(10, 10), QPointF(0, 1),
                                            QPointF(10, 11), &t, &s));
        QCOMPARE(t, 42.0);
        QCOMPARE(s, 42.0);

        // A 3-4-5 triangle: the differences are 3 and -4, and the root of 9 + 16 is 5.
        QCOMPARE(pointDistance(QPointF(1, 1), QPointF(4, -3)), 5.0);
    }

    // The segment p-q is tested against a-b. Values are streamed in the order of the columns, and
    // with five QPointF columns a swap of two points would compile and run unnoticed.
    void segments_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("q");
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<bool>("crosses");
        QTest::addColumn<QPointF>("point");

        // Filler for rows without a crossing; the test slot compares those with its start value
        // and does not use this point.
        const QPointF none;
        QTest::newRow("perpendicular") << QPointF(0, 0) << QPointF(10, 0) << QPointF(5, -10)
                                       << QPointF(5, 10) << true << QPointF(5, 0);
        QTest::newRow("diagonals") << QPointF(0, 0) << QPointF(10, 10) << QPointF(0, 10)
                                   << QPointF(10, 0) << true << QPointF(5, 5);
        // s = 10 / 9.95, about 1.005: within the tolerance.
        QTest::newRow("just short of the line") << QPointF(0, 0) << QPointF(10, 0)
                                                << QPointF(5, -10) << QPointF(5, -0.05) << true
                                                << QPointF(5, 0);
        // Here s = 10 / 9, about 1.11, which is past the tolerance that the 1.005 of the row above
        // still meets.
        QTest::newRow("too short") << QPointF(0, 0) << QPointF(10, 0) << QPointF(5, -10)
                                   << QPointF(5, -1) << false << none;
        // The tolerance also holds for the first segment: t = 10.05 / 10 = 1.005. The result is
        // the point where the lines meet, not the segment's end at (10, 0).
        QTest::newRow("moving segment just short") << QPointF(0, 0) << QPointF(10, 0)
                                                   << QPointF(10.05, -5) << QPointF(10.05, 5)
                                                   << true << QPointF(10.05, 0);
        // With t = 10.5 / 10 = 1.05 the crossing is refused, so the cut-off for t lies somewhere
        // between 1.005 and 1.05.
        QTest::newRow("moving segment too short") << QPointF(0, 0) << QPointF(10, 0)
                                                  << QPointF(10.5, -5) << QPointF(10.5, 5)
                                                  << false << none;
        // Overlapping segments share a whole stretch rather than one point, so they count as
        // parallel and give no crossing. The vertical rows further down are the exception.
        QTest::newRow("collinear horizontal overlap") << QPointF(0, 0) << QPointF(10, 0)
                                                      << QPointF(5, 0) << QPointF(15, 0)
                                                      << false << none;
        QTest::newRow("collinear diagonal overlap") << QPointF(0, 0) << QPointF(10, 10)
                                                    << QPointF(5, 5) << QPointF(15, 15)
                                                    << false << none;
        QTest::newRow("parallel") << QPointF(0, 0) << QPointF(10, 0) << QPointF(0, 5)
                                  << QPointF(10, 5) << false << none;
        // The point (5, 0) lies on the other segment, yet the answer is false. A segment without
        // length must not be taken for a vertical one either, as the vertical rule would report
        // (5, 0).
        QTest::newRow("zero length") << QPointF(5, 0) << QPointF(5, 0) << QPointF(5, -10)
                                     << QPointF(5, 10) << false << none;
        // Vertical segments within 2.0 in x meet at (A.x, P.y).
        QTest::newRow("vertical along vertical") << QPointF(1, 2) << QPointF(1, 8)
                                                 << QPointF(0, 0) << QPointF(0, 10) << true
                                                 << QPointF(0, 2);
        // Just the start of the first segment has to lie within the other's range: 4 is between 0
        // and 10, while the far end at 30 is outside.
        QTest::newRow("vertical on vertical") << QPointF(0, 4) << QPointF(0, 30)
                                              << QPointF(0, 0) << QPointF(0, 10) << true
                                              << QPointF(0, 4);
        // The gap of 1 is small enough, but the start at y = 12 is outside 0 to 10, so the
        // vertical rule does not apply.
        QTest::newRow("vertical beside, start out of range")
            << QPointF(1, 12) << QPointF(1, 20) << QPointF(0, 0) << QPointF(0, 10) << false
            << none;
        // The start is in range, but the gap of 3 exceeds 2.0, which leaves two plain parallels.
        QTest::newRow("vertical three apart") << QPointF(3, 2) << QPointF(3, 8) << QPointF(0, 0)
                                              << QPointF(0, 10) << false << none;
    }

    void segments()
    {
        QFETCH(QPointF, p);
        QFETCH(QPointF, q);
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(bool, crosses);
        QFETCH(QPointF, point);

        // Set afresh for each row, since the slot runs once per row; a result from an earlier row
        // cannot leak into this one.
        QPointF result = Untouched;
        QCOMPARE(intersectSegments(p, q, a, b, &result), crosses);
        // The slack is needed for a computed crossing. Without one, the output must still be the
        // start value.
        if (crosses)
            QVERIFY2(samePoint(result, point), qPrintable(describe(result)));
        else
            QCOMPARE(result, Untouched);
    }

    // When several edges are crossed, the expected point is the one nearest to p, whatever the
    // order of the edges.
    void polygon_data()
    {
        QTest::addColumn<QPolygonF>("polygon");
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("q");
        QTest::addColumn<bool>("crosses");
        QTest::addColumn<QPointF>("point");

        const QPointF none;
        QTest::newRow("from centre") << Square << QPointF(5, 5) << QPointF(15, 5) << true
                                     << QPointF(10, 5);
        // The edge x = 10 comes before x = 0 in the polygon, so stopping at the first edge hit
        // would give (10, 5). The crossing at x = 0 wins because it lies at t = 5 / 20 = 0.25,
        // against 0.75.
        QTest::newRow("through, nearest to start")
            << Square << QPointF(-5, 5) << QPointF(15, 5) << true << QPointF(0, 5);
        QTest::newRow("through, reversed") << Square << QPointF(15, 5) << QPointF(-5, 5) << true
                                           << QPointF(10, 5);
        // Reaches the edge between the last and the first corner, halfway along the segment: x = 0
        // and y = 5.5.
        QTest::newRow("closing edge") << Square << QPointF(5, 5) << QPointF(-5, 6) << true
                                      << QPointF(0, 5.5);
        // Two edges meet at this corner and both are hit at t = 0.5; the tie still gives the one
        // point.
        QTest::newRow("through a vertex") << Square << QPointF(-5, -5) << QPointF(5, 5) << true
                                          << QPointF(0, 0);
        // Being inside is not a crossing. The segment would need t = 8 / 6, about 1.33, to reach
        // an edge.
        QTest::newRow("inside") << Square << QPointF(2, 2) << QPointF(8, 8) << false << none;
        QTest::newRow("outside") << Square << QPointF(20, 0) << QPointF(30, 10) << false << none;
        // The segment runs straight through (5, 5), but a single point has no edge that could be
        // crossed.
        QTest::newRow("one point") << QPolygonF({ QPointF(5, 5) }) << QPointF(0, 0)
                                   << QPointF(10, 10) << false << none;
        // The closing edge runs back over the first one, so both give the same crossing.
        QTest::newRow("two points") << QPolygonF({ QPointF(5, 0), QPointF(5, 10) })
                                    << QPointF(0, 4) << QPointF(10, 4) << true << QPointF(5, 4);
        // The doubled corner makes an edge of zero length. It must be passed over without ending
        // the search or spoiling the crossing found on y = 0.
        QTest::newRow("repeated vertex")
            << QPolygonF({ QPointF(0, 0), QPointF(10, 0), QPointF(10, 0), QPointF(0, 10) })
            << QPointF(3, 2) << QPointF(3, -5) << true << QPointF(3, 0);

        // A vertical link along the square's right edge (x = 10). The edge
        // counts as crossed at the link's own height when the link starts
        // within the edge's range and lies within 2.0 of it.
        QTest::newRow("vertical on edge, start inside range")
            << Square << QPointF(10, 5) << QPointF(10, -20) << true << QPointF(10, 5);
        // The reported point lies on the edge, 1.5 away from the link itself. The horizontal edges
        // do not interfere: at x = 11.5 they would need a parameter 0.15 out of range.
        QTest::newRow("vertical 1.5 beside edge")
            << Square << QPointF(11.5, 5) << QPointF(11.5, -20) << true << QPointF(10, 5);
        // A gap of 3 is over the limit, and the horizontal edges end at x = 10, well short of the
        // link.
        QTest::newRow("vertical 3 beside edge")
            << Square << QPointF(13, 5) << QPointF(13, -20) << false << none;
        // The start at y = 30 is outside the right edge's range, so the horizontal edges decide.
        // Their ends at x = 10 are hit at t = 20 / 50 for y = 10 and 30 / 50 for y = 0, and the
        // nearer one wins.
        QTest::newRow("vertical on edge, start below")
            << Square << QPointF(10, 30) << QPointF(10, -20) << true << QPointF(10, 10);
        // The mirror case: from y = -20 the edge y = 0 is reached first, at t = 0.4.
        QTest::newRow("vertical on edge, start above")
            << Square << QPointF(10, -20) << QPointF(10, 30) << true << QPointF(10, 0);
    }

    void polygon()
    {
        QFETCH(QPolygonF, polygon);
        QFETCH(QPointF, p);
        QFETCH(QPointF, q);
        QFETCH(bool, crosses);
        QFETCH(QPointF, point);

        QPointF result = Untouched;
        QCOMPARE(intersectSegmentPolygon(polygon, p, q, &result), crosses);
        if (crosses)
            QVERIFY2(samePoint(result, point), qPrintable(describe(result)));
        else
            QCOMPARE(result, Untouched);
    }

    // There is no column for the rectangle, as the test slot uses the same 10 by 10 one for every
    // row. Unlike the polygon, the result depends on a fixed order of sides and not on the
    // distance from p.
    void rect_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("q");
        QTest::addColumn<bool>("crosses");
        QTest::addColumn<QPointF>("point");

        const QPointF none;
        // The first side in the order left, top, bottom, right wins.
        QTest::newRow("right to left") << QPointF(15, 5) << QPointF(-5, 5) << true
                                       << QPointF(0, 5);
        QTest::newRow("up") << QPointF(5, 5) << QPointF(5, -5) << true << QPointF(5, 0);
        QTest::newRow("down") << QPointF(5, 5) << QPointF(5, 15) << true << QPointF(5, 10);
        QTest::newRow("right") << QPointF(5, 5) << QPointF(15, 5) << true << QPointF(10, 5);
        QTest::newRow("through top-right corner") << QPointF(5, 5) << QPointF(15, -5) << true
                                                  << QPointF(10, 0);
        // The bottom is nearer to the start, at t = 0.25 against 0.75, but the top is tried first.
        QTest::newRow("top and bottom") << QPointF(5, 15) << QPointF(5, -5) << true
                                        << QPointF(5, 0);
        // The link really cuts the top at (1, 0). The left side is tried earlier, though, and the
        // rule for near verticals accepts it: the gap is 1 and the start height 5 is in range.
        QTest::newRow("vertical near left side") << QPointF(1, 5) << QPointF(1, -5) << true
                                                 << QPointF(0, 5);
        QTest::newRow("inside") << QPointF(2, 2) << QPointF(8, 3) << false << none;
        QTest::newRow("outside") << QPointF(20, 20) << QPointF(30, 5) << false << none;
    }

    void rect()
    {
        QFETCH(QPointF, p);
        QFETCH(QPointF, q);
        QFETCH(bool, crosses);
        QFETCH(QPointF, point);

        QPointF result = Untouched;
        // The right and bottom sides lie at exactly 10, because QRectF adds the width and height
        // without the off-by-one of QRect.
        QCOMPARE(intersectSegmentRect(QRectF(0, 0, 10, 10), p, q, &result), crosses);
        if (crosses)
            QVERIFY2(samePoint(result, point), qPrintable(describe(result)));
        else
            QCOMPARE(result, Untouched);
    }

    // The size is a diameter, so 10.0 puts the circle 5 from its centre. Of two crossings, the one
    // nearer to p is expected.
    void circle_data()
    {
        QTest::addColumn<QPointF>("center");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("q");
        QTest::addColumn<bool>("crosses");
        QTest::addColumn<QPointF>("point");

        const QPointF o(0, 0);
        const QPointF none;
        QTest::newRow("through") << o << 10.0 << QPointF(-10, 0) << QPointF(10, 0) << true
                                 << QPointF(-5, 0);
        // The line also meets the circle behind the start, at (-5, 0). That crossing has t = -0.5
        // and must be dropped.
        QTest::newRow("from inside") << o << 10.0 << QPointF(0, 0) << QPointF(10, 0) << true
                                     << QPointF(5, 0);
        // Touching counts: both solutions fall together at t = 0.5.
        QTest::newRow("tangent") << o << 10.0 << QPointF(-10, 5) << QPointF(10, 5) << true
                                 << QPointF(0, 5);
        // Circles have the end tolerance too: t = 5 / 4.98, about 1.004, is accepted and the point
        // is put on the circle. In the next row t = 5 / 4 = 1.25 is too far.
        QTest::newRow("stops just short") << o << 10.0 << QPointF(-10, 0) << QPointF(-5.02, 0)
                                          << true << QPointF(-5, 0);
        QTest::newRow("stops short") << o << 10.0 << QPointF(-10, 0) << QPointF(-6, 0) << false
                                     << none;
        QTest::newRow("inside") << o << 10.0 << QPointF(-1, 0) << QPointF(1, 0) << false
                                << none;
        QTest::newRow("miss") << o << 10.0 << QPointF(-10, 20) << QPointF(10, 20) << false
                              << none;
        // The centre is not at the origin, so the result has to be moved back: the radius is 10
        // and the circle is entered at y = 50 - 10.
        QTest::newRow("moved centre") << QPointF(100, 50) << 20.0 << QPointF(100, 0)
                                      << QPointF(100, 50) << true << QPointF(100, 40);
        // The circle shrinks to a point that the segment passes through, and this still gives no
        // crossing.
        QTest::newRow("zero diameter") << o << 0.0 << QPointF(-10, 0) << QPointF(10, 0)
                                       << false << none;
        // The point lies exactly on the circle, but a segment without length has no direction to
        // solve for.
        QTest::newRow("zero segment") << o << 10.0 << QPointF(5, 0) << QPointF(5, 0) << false
                                      << none;
    }

    void circle()
    {
        QFETCH(QPointF, center);
        QFETCH(double, diameter);
        QFETCH(QPointF, p);
        QFETCH(QPointF, q);
        QFETCH(bool, crosses);
        QFETCH(QPointF, point);

        QPointF result = Untouched;
        QCOMPARE(intersectSegmentCircle(center, diameter, p, q, &result), crosses);
        if (crosses)
            QVERIFY2(samePoint(result, point), qPrintable(describe(result)));
        else
            QCOMPARE(result, Untouched);
    }

    // Height comes before width here, as in the call. Both are doubles, so exchanging them
    // compiles; the rows with unequal sizes are there to notice it.
    void ellipse_data()
    {
        QTest::addColumn<QPointF>("center");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("q");
        QTest::addColumn<bool>("crosses");
        QTest::addColumn<QPointF>("point");

        const QPointF o(0, 0);
        const QPointF none;
        // The vertical diameter comes first.
        QTest::newRow("horizontal") << o << 10.0 << 20.0 << QPointF(-20, 0) << QPointF(20, 0)
                                    << true << QPointF(-10, 0);
        QTest::newRow("vertical") << o << 10.0 << 20.0 << QPointF(0, -20) << QPointF(0, 20)
                                  << true << QPointF(0, -5);
        // The same segment as in the first row, with the sizes exchanged: half the width is now 5
        // instead of 10.
        QTest::newRow("sizes swapped") << o << 20.0 << 10.0 << QPointF(-20, 0) << QPointF(20, 0)
                                       << true << QPointF(-5, 0);
        // On the ellipse x^2/100 + y^2/25 = 1: (8, 3).
        QTest::newRow("from centre, oblique") << o << 10.0 << 20.0 << QPointF(0, 0)
                                              << QPointF(16, 6) << true << QPointF(8, 3);
        QTest::newRow("moved centre") << QPointF(100, 50) << 10.0 << 20.0 << QPointF(100, 50)
                                      << QPointF(100, 100) << true << QPointF(100, 55);
        QTest::newRow("miss") << o << 10.0 << 20.0 << QPointF(-20, 6) << QPointF(20, 6) << false
                              << none;
        QTest::newRow("inside") << o << 10.0 << 20.0 << QPointF(-2, 0) << QPointF(2, 0) << false
                                << none;
        // With one size at zero the ellipse is flat. This segment runs along it and the one in the
        // next row cuts across it, yet both must report false.
        QTest::newRow("zero height") << o << 0.0 << 20.0 << QPointF(-20, 0) << QPointF(20, 0)
                                     << false << none;
        QTest::newRow("zero width") << o << 10.0 << 0.0 << QPointF(-20, 0) << QPointF(20, 0)
                                    << false << none;
        QTest::newRow("zero segment") << o << 10.0 << 20.0 << QPointF(1, 1) << QPointF(1, 1)
                                      << false << none;
    }

    void ellipse()
    {
        QFETCH(QPointF, center);
        QFETCH(double, height);
        QFETCH(double, width);
        QFETCH(QPointF, p);
        QFETCH(QPointF, q);
        QFETCH(bool, crosses);
        QFETCH(QPointF, point);

        QPointF result = Untouched;
        QCOMPARE(intersectSegmentEllipse(center, height, width, p, q, &result), crosses);
        if (crosses)
            QVERIFY2(samePoint(result, point), qPrintable(describe(result)));
        else
            QCOMPARE(result, Untouched);
    }

    // The point x is projected onto a-b and held to the segment's ends. A result is expected for
    // every segment that has a length, however far away x is.
    void nearestPoint_data()
    {
        QTest::addColumn<QPointF>("x");
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QPointF>("point");

        QTest::newRow("before start") << QPointF(0, 5) << QPointF(0, 0) << QPointF(10, 0) << true
                                      << QPointF(0, 0);
        QTest::newRow("middle") << QPointF(5, 5) << QPointF(0, 0) << QPointF(10, 0) << true
                                << QPointF(5, 0);
        // The projection falls at t = 20 / 10 = 2 and is cut back to 1, the end point.
        QTest::newRow("beyond end") << QPointF(20, 5) << QPointF(0, 0) << QPointF(10, 0) << true
                                    << QPointF(10, 0);
        QTest::newRow("vertical segment") << QPointF(5, 4) << QPointF(0, 0) << QPointF(0, 10)
                                          << true << QPointF(0, 4);
        // t = (10 * 10 + 0 * 10) / (100 + 100) = 0.5, the middle of the diagonal.
        QTest::newRow("diagonal") << QPointF(10, 0) << QPointF(0, 0) << QPointF(10, 10) << true
                                  << QPointF(5, 5);
        QTest::newRow("point on segment") << QPointF(3, 3) << QPointF(0, 0) << QPointF(10, 10)
                                          << true << QPointF(3, 3);
        // The squared length is 0, so there is nothing to project onto; the shared end point is
        // not offered as an answer.
        QTest::newRow("degenerate") << QPointF(3, 3) << QPointF(1, 1) << QPointF(1, 1) << false
                                    << QPointF();
    }

    void nearestPoint()
    {
        QFETCH(QPointF, x);
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(bool, found);
        QFETCH(QPointF, point);

        // No row expects (-1, -1), so it shows whether a failed call left the output alone.
        Vec2D result(-1, -1);
        QCOMPARE(nearestPointOnSegment(Vec2D(x.x(), x.y()), Vec2D(a.x(), a.y()),
                                       Vec2D(b.x(), b.y()), &result),
                 found);
        const QPointF got(result.x, result.y);
        if (found)
            QVERIFY2(samePoint(got, point), qPrintable(describe(got)));
        else
            QCOMPARE(got, QPointF(-1, -1));
    }
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included after
// it.
ORBEL_TEST_GUILESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
