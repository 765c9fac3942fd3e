/*
 * Checks a 2D vector type whose y axis points down the screen, and a list of such vectors with its
 * edits, bounds and text form. Table-driven cases come in pairs: a function ending in _data fills
 * rows, and Qt Test then runs the function of the same name once per row, which reads the row
 * through QFETCH by column name. Expected lists are built by listOf, and results that carry
 * rounding are compared through near, with describe printing full digits on a failure. The default
 * locale is process-wide state, which textUsesCLocale changes and puts back before its checks.
 */
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <utility>

using Orbel::UIUtil::Vec2D;
using Orbel::UIUtil::Vec2DList;
namespace Enums = Orbel::Global::Enums;

namespace {

// Falls about 1.8e-10 short of 2 pi. The wrapped angles expected below are built from it, and
// QCOMPARE on doubles tolerates a relative difference of about 1e-12, so a more exact constant
// here would no longer match them.
constexpr double TwoPi = 6.283185307;

// Compares per axis with an absolute tolerance, bound included. This suits an expected 0, where
// the relative comparison of QCOMPARE would reject a rounding rest such as 6e-17. A NaN coordinate
// makes the comparison false and so counts as not near.
bool near(const Vec2D& v, double x, double y, double eps = 1e-12)
{
    return std::abs(v.x - x) <= eps && std::abs(v.y - y) <= eps;
}

// Seventeen significant digits tell any two different doubles apart, so a failure message shows
// differences that six digits would hide.
QString describe(const Vec2D& v)
{
    return QStringLiteral("(%1, %2)").arg(v.x, 0, 'g', 17).arg(v.y, 0, 'g', 17);
}

QString describe(const Vec2DList& list)
{
    QStringList parts;
    for (const Vec2D& p : list)
        parts << describe(p);
    return parts.join(QLatin1Char(' '));
}

// Takes pairs of doubles so that lists can be written as nested braces. Integer literals such as {
// 1, 2 } are accepted there because they are constants that a double holds exactly.
Vec2DList listOf(std::initializer_list<std::pair<double, double>> points)
{
    Vec2DList list;
    for (const auto& [x, y] : points)
        list.append(Vec2D(x, y));
    return list;
}

} // namespace

// Lets addColumn and QFETCH carry the two types in test tables. The macro specializes a Qt
// template and so has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Vec2D)
Q_DECLARE_METATYPE(Vec2DList)

class TestVec2D : public QObject
{
    Q_OBJECT

private slots:
    // --- Vec2D -------------------------------------------------------------

    void lengthsAndNormalize()
    {
        const Vec2D v(3, 4);
        QCOMPARE(v.length(), 5.0);
        QCOMPARE(v.distanceTo(Vec2D(0, 0)), 5.0);
        // The differences are 3 and -4, so this is the 3-4-5 triangle again, now with both ends
        // away from the origin.
        QCOMPARE(Vec2D(-1, 2).distanceTo(Vec2D(2, -2)), 5.0);

        Vec2D n(3, 4);
        n.normalize();
        QVERIFY(near(n, 0.6, 0.8, 1e-15));

        // A zero vector has no direction; normalizing it must leave (0, 0) and not divide 0 by 0
        // into NaN.
        Vec2D zero;
        zero.normalize();
        QCOMPARE(zero.x, 0.0);
        QCOMPARE(zero.y, 0.0);
    }

    // Angles run counterclockwise as seen on the screen, from "from" to "v", and are wrapped to be
    // non-negative. With y pointing down, (0, -1) is up, so right to up is pi / 2. Up to right
    // would be -pi / 2 and becomes about 3 pi / 2 once the short constant is added.
    void screenAngle_data()
    {
        QTest::addColumn<Vec2D>("v");
        QTest::addColumn<Vec2D>("from");
        QTest::addColumn<double>("angle");

        QTest::newRow("same direction") << Vec2D(2, -3) << Vec2D(2, -3) << 0.0;
        QTest::newRow("up from right") << Vec2D(0, -1) << Vec2D(1, 0) << M_PI / 2;
        QTest::newRow("right from up") << Vec2D(1, 0) << Vec2D(0, -1) << TwoPi - M_PI / 2;
        QTest::newRow("down from right") << Vec2D(0, 1) << Vec2D(1, 0) << TwoPi - M_PI / 2;
        // y = +0 negates to -0, so atan2 gives -pi and the wrap uses the short constant.
        QTest::newRow("left from right") << Vec2D(-1, 0) << Vec2D(1, 0) << TwoPi - M_PI;
    }

    void screenAngle()
    {
        QFETCH(Vec2D, v);
        QFETCH(Vec2D, from);
        QFETCH(double, angle);
        // The comparison is relative, so the row that expects 0 accepts nothing but an exact zero.
        QCOMPARE(v.angleFrom(from), angle);
    }

    // A positive angle turns the opposite way here from a positive angle in angleFrom: rotate by
    // pi / 2 takes (1, 0) to (0, 1), while angleFrom counts pi / 2 from (1, 0) to (0, -1). Code
    // that combines the two has to flip a sign.
    void rotationTurnsClockwiseOnScreen()
    {
        Vec2D v(1, 0);
        v.rotate(M_PI / 2);
        QVERIFY2(near(v, 0, 1), qPrintable(describe(v))); // down on the screen

        Vec2D w(2, 1);
        w.rotate(M_PI);
        QVERIFY2(near(w, -2, -1), qPrintable(describe(w)));

        Vec2D s(2, -3);
        s.scale(-0.5);
        QCOMPARE(s.x, -1.0);
        QCOMPARE(s.y, 1.5);

        // A quarter turn maps (x, y) to (-y, x), so (3, 4) gives (-4, 3). The tolerance is the
        // length 5 times 4.5e-11, a quarter of the amount by which the short constant misses 2 pi.
        const Vec2D p = Vec2D(3, 4).perpendicular();
        QVERIFY2(near(p, -4, 3, 5 * 4.5e-11), qPrintable(describe(p)));
    }

    // The object is the axis and the argument is what gets projected. For "opposite", the dot
    // product of (1, 2) and (0, -5) is -10; divided by the squared length 25 it gives -0.4, and
    // -0.4 times (0, -5) is (0, 2). The result may thus point against the axis. A zero axis must
    // give (0, 0) and not NaN.
    void projection_data()
    {
        QTest::addColumn<Vec2D>("axis");
        QTest::addColumn<Vec2D>("other");
        QTest::addColumn<Vec2D>("expected");

        QTest::newRow("onto x axis") << Vec2D(2, 0) << Vec2D(3, 4) << Vec2D(3, 0);
        QTest::newRow("onto diagonal") << Vec2D(1, 1) << Vec2D(1, 0) << Vec2D(0.5, 0.5);
        QTest::newRow("opposite") << Vec2D(0, -5) << Vec2D(1, 2) << Vec2D(0, 2);
        QTest::newRow("zero axis") << Vec2D(0, 0) << Vec2D(1, 2) << Vec2D(0, 0);
    }

    void projection()
    {
        QFETCH(Vec2D, axis);
        QFETCH(Vec2D, other);
        QFETCH(Vec2D, expected);
        const Vec2D result = axis.projectionOf(other);
        // The angle wraps with the short constant for 2 pi, which costs about 1e-10.
        QVERIFY2(near(result, expected.x, expected.y, 1e-9), qPrintable(describe(result)));
    }

    // Several layouts share a direction, and (0, -1) is also the answer for numbers outside the
    // known range, as the rows for -1 and 99 show.
    void layoutDirection_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<Vec2D>("expected");

        QTest::newRow("star") << 0 << Vec2D(0, -1);
        QTest::newRow("topdown") << 1 << Vec2D(0, -1);
        QTest::newRow("bottomup") << 2 << Vec2D(0, 1);
        QTest::newRow("lefttoright") << 3 << Vec2D(-1, 0);
        QTest::newRow("righttoleft") << 4 << Vec2D(1, 0);
        QTest::newRow("sideways") << 13 << Vec2D(0, -1);
        QTest::newRow("sandwich") << 14 << Vec2D(-1, 0);
        QTest::newRow("negative") << -1 << Vec2D(0, -1);
        QTest::newRow("beyond table") << 99 << Vec2D(0, -1);
    }

    void layoutDirection()
    {
        // The column is an int so that rows can hold numbers without an enumerator; the cast
        // happens just before the constructor picks the direction.
        QFETCH(int, layout);
        QFETCH(Vec2D, expected);
        const Vec2D v(static_cast<Enums::SubtreeLayout>(layout));
        QCOMPARE(v.x, expected.x);
        QCOMPARE(v.y, expected.y);
    }

    // --- Vec2DList: construction and access --------------------------------

    void construction()
    {
        // A count makes that many points at the origin; it is not a capacity.
        const Vec2DList three(3);
        QCOMPARE(three.count(), 3);
        QCOMPARE(three.at(2).x, 0.0);

        const Vec2DList fromInt(QPolygon({ QPoint(1, 2), QPoint(-3, 4) }));
        QCOMPARE(fromInt, listOf({ { 1, 2 }, { -3, 4 } }));

        // The fractions and the tiny 1e-9 would be lost if the points passed through integers, and
        // the conversion back must give the same polygon.
        const QPolygonF polygon({ QPointF(0.25, 2), QPointF(-3.5, 1e-9), QPointF(7, 7) });
        const Vec2DList fromFloat(polygon);
        QCOMPARE(fromFloat, listOf({ { 0.25, 2 }, { -3.5, 1e-9 }, { 7, 7 } }));
        QCOMPARE(fromFloat.toPolygonF(), polygon);
        QCOMPARE(fromFloat[1].x, -3.5);

        // The text ends in a blank, as toString writes it; that blank must not produce a third
        // point.
        const Vec2DList fromText(QStringLiteral("1,2 3.5,-0.25 "));
        QCOMPARE(fromText, listOf({ { 1, 2 }, { 3.5, -0.25 } }));
    }

    void equality()
    {
        const Vec2DList a = listOf({ { 1, 2 }, { 3, 4 } });
        QVERIFY(a == listOf({ { 1, 2 }, { 3, 4 } }));
        // A difference of 0.000001 already makes lists unequal, so equality is no substitute for
        // near where results are rounded.
        QVERIFY(a != listOf({ { 1, 2 }, { 3, 4.000001 } }));
        QVERIFY(a != listOf({ { 1, 2 } }));
        QVERIFY(Vec2DList() == Vec2DList());

        // NaN is unequal to itself, so a list holding one must differ even from itself. A shortcut
        // that calls two lists equal because they are the same object or share data would break
        // this.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const Vec2DList withNan = listOf({ { nan, 0 } });
        QVERIFY(withNan != withNan);
    }

    void editing()
    {
        Vec2DList list = listOf({ { 1, 1 }, { 2, 2 }, { 3, 3 } });
        // Replacing a point accepts indexes 0 to count - 1. With three points, -1 and 3 are
        // ignored without changing the list.
        list.setPointAt(1, Vec2D(5, 6));
        list.setPointAt(-1, Vec2D(9, 9));
        list.setPointAt(3, Vec2D(9, 9));
        QCOMPARE(list, listOf({ { 1, 1 }, { 5, 6 }, { 3, 3 } }));

        // Inserting also accepts the index equal to the count. The first insert makes four points,
        // so index 4 appends; then there are five, so 6 is beyond the end and is ignored, as is
        // -1.
        list.insert(1, Vec2D(7, 7));
        list.insert(4, Vec2D(8, 8)); // at the end: appends
        list.insert(-1, Vec2D(9, 9));
        list.insert(6, Vec2D(9, 9));
        QCOMPARE(list, listOf({ { 1, 1 }, { 7, 7 }, { 5, 6 }, { 3, 3 }, { 8, 8 } }));
        // Later indexes shift down after a removal. Taking out index 1 drops (7, 7), which moves
        // (8, 8) from index 4 to 3, where the next call finds it.
        list.removeAt(1);
        list.removeAt(3);

        list.removeAt(0);
        QCOMPARE(list, listOf({ { 5, 6 }, { 3, 3 } }));
        list.removeAt(7); // out of range: ignored
        QCOMPARE(list.count(), 2);

        list.translate(Vec2D(1, -1));
        QCOMPARE(list, listOf({ { 6, 5 }, { 4, 2 } }));
        // The factors apply per axis about the origin: (6, 5) becomes (3, -10). The negative y
        // factor mirrors the points.
        list.scale(0.5, -2);
        QCOMPARE(list, listOf({ { 3, -10 }, { 2, -4 } }));

        list.clear();
        QCOMPARE(list.count(), 0);
    }

    void rotationUsesQtMatrix()
    {
        // The list takes degrees, unlike Vec2D::rotate, which takes radians. The turn is clockwise
        // on the screen in both: (0, 2) goes to (-2, 0).
        Vec2DList list = listOf({ { 1, 0 }, { 0, 2 } });
        list.rotate(90); // exact: Qt builds the quarter turn without sine rounding
        QCOMPARE(list, listOf({ { 0, 1 }, { -2, 0 } }));

        // At 45 degrees the result is rounded, so the expectation comes from the same QTransform
        // operation and not from typed decimals.
        Vec2DList diagonal = listOf({ { 1, 0 } });
        diagonal.rotate(45);
        QTransform t;
        t.rotate(45);
        QCOMPARE(diagonal.toPolygonF(), t.map(QPolygonF({ QPointF(1, 0) })));
    }

    void copiesShareButStayIndependent()
    {
        // The extent is read before copying, so bounds that a copy wrongly kept from the original,
        // or changed in it, would show in the checks below.
        Vec2DList a = listOf({ { 0, 0 }, { 4, 2 } });
        QCOMPARE(a.extent().x, 4.0);

        Vec2DList b(a);
        Vec2DList c;
        c = a;
        b.append(Vec2D(10, 0));
        c.setPointAt(0, Vec2D(-4, 0));

        // The original must keep its points and its width of 4. The first copy now spans x from 0
        // to 10 and the second from -4 to 4, which gives widths 10 and 8.
        QCOMPARE(a, listOf({ { 0, 0 }, { 4, 2 } }));
        QCOMPARE(a.extent().x, 4.0);
        QCOMPARE(b.extent().x, 10.0);
        QCOMPARE(c.extent().x, 8.0);

        // Self-assignment, made through a reference because compilers may warn about a plain a =
        // a. It must not release the points before copying them.
        Vec2DList& self = a;
        a = self;
        QCOMPARE(a, listOf({ { 0, 0 }, { 4, 2 } }));
    }

    // --- Vec2DList: bounds ---------------------------------------------------

    void bounds_data()
    {
        // The expected integer boxes match this sum: truncate size and center toward zero, then
        // take half the truncated size, again truncated, from the center. In "fractions", width
        // 3.4 gives 3 and center 2.2 gives 2, so the left edge is 2 - 1 = 1, while truncating the
        // real left edge 0.5 would give 0. In "negative fractions", -1.95 gives -1 and the left
        // edge is -1 - 1 = -2.
        QTest::addColumn<Vec2DList>("list");
        QTest::addColumn<Vec2D>("extent");
        QTest::addColumn<Vec2D>("center");
        QTest::addColumn<QRectF>("rectF");
        QTest::addColumn<QRect>("rect");

        QTest::newRow("empty") << Vec2DList() << Vec2D(0, 0) << Vec2D(0, 0) << QRectF() << QRect();
        QTest::newRow("single point")
            << listOf({ { 3, 4 } }) << Vec2D(0, 0) << Vec2D(3, 4) << QRectF(3, 4, 0, 0)
            << QRect(3, 4, 0, 0);
        QTest::newRow("integers")
            << listOf({ { 0, 0 }, { 10, 4 }, { 2, -2 } }) << Vec2D(10, 6) << Vec2D(5, 1)
            << QRectF(0, -2, 10, 6) << QRect(0, -2, 10, 6);
        // The integer form truncates: unit-space points give a box one unit wide.
        QTest::newRow("unit space")
            << listOf({ { -0.5, -0.5 }, { 0.5, 0.5 } }) << Vec2D(1, 1) << Vec2D(0, 0)
            << QRectF(-0.5, -0.5, 1, 1) << QRect(0, 0, 1, 1);
        QTest::newRow("fractions")
            << listOf({ { 0.5, 0.5 }, { 3.9, 2.2 } }) << Vec2D(3.4, 1.7) << Vec2D(2.2, 1.35)
            << QRectF(0.5, 0.5, 3.4, 1.7) << QRect(1, 1, 3, 1);
        QTest::newRow("negative fractions")
            << listOf({ { -3.7, -1 }, { -0.2, 0 } }) << Vec2D(3.5, 1) << Vec2D(-1.95, -0.5)
            << QRectF(-3.7, -1, 3.5, 1) << QRect(-2, 0, 3, 1);
    }

    void bounds()
    {
        QFETCH(Vec2DList, list);
        QFETCH(Vec2D, extent);
        QFETCH(Vec2D, center);
        QFETCH(QRectF, rectF);
        QFETCH(QRect, rect);

        QVERIFY2(near(list.extent(), extent.x, extent.y, 1e-12), qPrintable(describe(list.extent())));
        QVERIFY2(near(list.center(), center.x, center.y, 1e-12), qPrintable(describe(list.center())));
        QCOMPARE(list.boundingRectF(), rectF);
        QCOMPARE(list.boundingRect(), rect);
        // QRectF equality allows for rounding, whereas isNull asks for a width and height of
        // exactly zero, so it is compared separately.
        QCOMPARE(list.boundingRectF().isNull(), rectF.isNull());
    }

    void hugeCoordinatesGiveDefinedIntegerBounds()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The width of 2e300 has to be clamped, since converting a double outside the range of int
        // is undefined in C++.
        const Vec2DList huge = listOf({ { -1e300, 0 }, { 1e300, 1e20 } });
        const QRect r = huge.boundingRect();
        QCOMPARE(r.width(), std::numeric_limits<int>::max());
        // The box's top is clamped to INT_MAX; no height fits below it.
        QCOMPARE(r.top(), std::numeric_limits<int>::max());
        QCOMPARE(r.height(), 0);

        // NaN has no integer value either; the corner must come out as (0, 0).
        const Vec2DList broken = listOf({ { nan, nan } });
        QCOMPARE(broken.boundingRect().topLeft(), QPoint(0, 0));
    }

    // Point texts read from files: the box QRect makes of them must keep both
    // left + width and left + width - 1 (the far edge) within int.
    void integerBoundsStayInIntRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");

        const int intMax = std::numeric_limits<int>::max();
        const int intMin = std::numeric_limits<int>::min();
        // The points lie at INT_MAX and one above it. The left edge takes the largest int, so a
        // width of 1 would push left + width out of range and the width drops to 0.
        QTest::newRow("one wide at INT_MAX")
            << "2147483647,0 2147483648,0 " << intMax << 0 << 0 << 0;
        // A box of width 0 has its far edge at left - 1. With left at INT_MIN that would
        // underflow, so the clamp stops at INT_MIN + 1.
        QTest::newRow("a point far below INT_MIN")
            << "-1e300,-1e300 " << intMin + 1 << intMin + 1 << 0 << 0;
        QTest::newRow("wide, ending at INT_MAX")
            << "2147483000,5 2147483647,9 " << 2147483000 << 5 << 647 << 4;
        // Here INT_MIN itself is allowed as the left edge, because a width of 648 puts the far
        // edge well above it.
        QTest::newRow("wide, starting at INT_MIN")
            << "-2147483648,0 -2147483000,1 " << intMin << 0 << 648 << 1;
    }

    void integerBoundsStayInIntRange()
    {
        QFETCH(QString, text);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);

        const QRect r = Vec2DList(text).boundingRect();
        QCOMPARE(r.left(), left);
        QCOMPARE(r.top(), top);
        QCOMPARE(r.width(), width);
        QCOMPARE(r.height(), height);
        // Both axes must satisfy the same rule. The sums are done in qint64, since in int the
        // overflow being looked for would itself be undefined.
        for (const auto& [start, size] : {std::pair(r.left(), r.width()), std::pair(r.top(), r.height())}) {
            QVERIFY(qint64(start) + size <= std::numeric_limits<int>::max());
            QVERIFY(qint64(start) + size - 1 >= std::numeric_limits<int>::min());
        }
    }

    // Reads the bounds after every edit, so an editing method that leaves earlier bounds in place
    // fails at its own step. The steps build on one another and cannot be reordered without new
    // expectations.
    void everyChangeRefreshesBounds()
    {
        Vec2DList list = listOf({ { 0, 0 }, { 2, 2 } });
        QCOMPARE(list.boundingRectF(), QRectF(0, 0, 2, 2));

        list.append(Vec2D(4, -2));
        QCOMPARE(list.boundingRectF(), QRectF(0, -2, 4, 4));
        list.setPointAt(2, Vec2D(6, 2));
        QCOMPARE(list.boundingRectF(), QRectF(0, 0, 6, 2));
        list.insert(0, Vec2D(-2, 0));
        QCOMPARE(list.boundingRectF(), QRectF(-2, 0, 8, 2));
        // The first call drops (-2, 0), after which (6, 2) sits at index 2, so the second call
        // leaves the two starting points.
        list.removeAt(0);
        list.removeAt(2);
        QCOMPARE(list.boundingRectF(), QRectF(0, 0, 2, 2));
        list.translate(Vec2D(1, 1));
        QCOMPARE(list.boundingRectF(), QRectF(1, 1, 2, 2));
        list.scale(2, 3);
        QCOMPARE(list.boundingRectF(), QRectF(2, 3, 4, 6));
        // A half turn about the origin negates both coordinates: x from 2 to 6 becomes -6 to -2,
        // and y from 3 to 9 becomes -9 to -3. The size stays 4 by 6.
        list.rotate(180);
        QCOMPARE(list.boundingRectF(), QRectF(-6, -9, 4, 6));
        list.fromString(QStringLiteral("0,0 1,1"));
        QCOMPARE(list.boundingRectF(), QRectF(0, 0, 1, 1));
        list.normalizeToUnitBox();
        QCOMPARE(list.boundingRectF(), QRectF(-0.5, -0.5, 1, 1));
        list = listOf({ { 5, 5 }, { 7, 9 } });
        QCOMPARE(list.boundingRectF(), QRectF(5, 5, 2, 4));

        list.clear();
        QCOMPARE(list.extent().x, 0.0);
        QCOMPARE(list.center().y, 0.0);
        QVERIFY(list.boundingRectF().isNull());
        QVERIFY(list.boundingRect().isNull());
    }

    void normalizeToUnitBox_data()
    {
        QTest::addColumn<Vec2DList>("list");
        QTest::addColumn<Vec2DList>("expected");

        // An axis without extent is centered but must not be divided by its zero size, so y stays
        // 0 while x is spread over -0.5 to 0.5.
        QTest::newRow("flat") << listOf({ { 0, 0 }, { 10, 0 } })
                              << listOf({ { -0.5, 0 }, { 0.5, 0 } });
        // Each axis is scaled by its own size, so proportions are not kept. The center is (4, 8)
        // and the size 4 by 8, which takes (2, 4) to (-0.5, -0.5).
        QTest::newRow("box") << listOf({ { 2, 4 }, { 6, 12 }, { 4, 8 } })
                             << listOf({ { -0.5, -0.5 }, { 0.5, 0.5 }, { 0, 0 } });
        QTest::newRow("already unit") << listOf({ { -0.5, 0.5 }, { 0.5, -0.5 } })
                                      << listOf({ { -0.5, 0.5 }, { 0.5, -0.5 } });
        QTest::newRow("single point") << listOf({ { 3, -7 } }) << listOf({ { 0, 0 } });
        QTest::newRow("empty") << Vec2DList() << Vec2DList();
    }

    void normalizeToUnitBox()
    {
        QFETCH(Vec2DList, list);
        QFETCH(Vec2DList, expected);
        list.normalizeToUnitBox();
        // Exact equality works here because the sizes 10, 4, 8 and 1 lead to results that doubles
        // hold exactly.
        QVERIFY2(list == expected, qPrintable(describe(list)));
    }

    // --- Vec2DList: text form -----------------------------------------------

    void toText_data()
    {
        // A point is written as x, comma, y and a closing blank, so the last point is followed by
        // a blank too.
        QTest::addColumn<Vec2DList>("list");
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << Vec2DList() << QString();
        QTest::newRow("two points") << listOf({ { 1, 2 }, { 3.5, -0.25 } })
                                    << QStringLiteral("1,2 3.5,-0.25 ");
        // Shortest exact form, not six significant digits.
        QTest::newRow("many digits") << listOf({ { 1234.5678, 0.1 } })
                                     << QStringLiteral("1234.5678,0.1 ");
        QTest::newRow("large and small") << listOf({ { 1e21, 1e-7 } })
                                         << QStringLiteral("1e+21,1e-07 ");
    }

    void toText()
    {
        QFETCH(Vec2DList, list);
        QFETCH(QString, text);
        QCOMPARE(list.toString(), text);
    }

    void textRoundTripIsExact_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");

        QTest::newRow("decimal") << 1234.5678 << -0.1;
        QTest::newRow("thirds") << 1.0 / 3.0 << -2.0 / 3.0;
        QTest::newRow("pi") << M_PI << std::sqrt(2.0);
        // The smallest subnormal and the smallest normal double, where a parser that rounds small
        // values to zero would fail.
        QTest::newRow("tiny") << 5e-324 << 2.2250738585072014e-308;
        QTest::newRow("huge") << 1.7976931348623157e308 << -1e300;
        QTest::newRow("integers") << 123456789012.0 << -42.0;
        // These are the nearest doubles below 0.5 and beyond -0.5, so a loss in the last digit
        // would turn them into exactly half.
        QTest::newRow("just off unit") << 0.49999999999999994 << -0.5000000000000001;
    }

    void textRoundTripIsExact()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        // Swapping the pair puts both numbers once before the comma and once before the blank.
        const Vec2DList original = listOf({ { x, y }, { y, x } });
        const Vec2DList back(original.toString());
        QVERIFY2(back == original, qPrintable(original.toString()));
    }

    // German writes a decimal comma, which would collide with the comma between x and y. Both
    // writing and reading happen while that locale is the default.
    void textUsesCLocale()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const Vec2DList list = listOf({ { 1.5, -2.25 } });
        const QString text = list.toString();
        const Vec2DList back(QStringLiteral("1.5,-2.25 "));
        // Restored before the checks, because a failing QCOMPARE returns from the function at once
        // and would leave German set for later tests.
        QLocale::setDefault(saved);

        QCOMPARE(text, QStringLiteral("1.5,-2.25 "));
        QCOMPARE(back, list);
    }

    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Vec2DList>("expected");

        // Blanks split the text into points and commas split a point into numbers. "3,4,5" has
        // three numbers and ",8" has one, so both are dropped. "x,7" has two fields and stays,
        // with the unreadable one read as 0.
        QTest::newRow("malformed parts skipped")
            << QStringLiteral("1,2  3,4,5 x,7 ,8") << listOf({ { 1, 2 }, { 0, 7 } });
        // The blank splits this into "1," and "2", neither of which is a pair, so no point
        // results.
        QTest::newRow("blank inside a pair") << QStringLiteral("1, 2") << Vec2DList();
        QTest::newRow("extra blanks") << QStringLiteral("   1,2    3,4   ")
                                      << listOf({ { 1, 2 }, { 3, 4 } });
        // An empty field does not count, so two numbers remain and the point is accepted.
        QTest::newRow("trailing comma") << QStringLiteral("1,2,") << listOf({ { 1, 2 } });
        // Older writers kept six significant digits and wrote exponents.
        QTest::newRow("older six digits") << QStringLiteral("1234.57,1e+06 -0.333333,2.5e-05 ")
                                          << listOf({ { 1234.57, 1e6 }, { -0.333333, 2.5e-5 } });
        QTest::newRow("empty") << QString() << Vec2DList();
    }

    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(Vec2DList, expected);

        Vec2DList list = listOf({ { 99, 99 } }); // replaced, not extended
        list.fromString(text);
        QVERIFY2(list == expected, qPrintable(describe(list)));
    }
};

// The moc output is included at the end because the Q_OBJECT class is declared in this source
// file; its meta-object code needs the full class declaration before it.
ORBEL_TEST_GUILESS_MAIN(TestVec2D)
#include "tst_vec2d.moc"
