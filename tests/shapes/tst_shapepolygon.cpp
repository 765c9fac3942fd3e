/*
 * Checks the polygon shape: its text and attribute forms, equality and cloning, the outline it
 * places in an item, where a link line meets that outline, and what it paints. Points are held in
 * unit coordinates around 0,0, so a figure filling its box runs from -0.5 to 0.5 on both axes.
 * Most tests build a polygon from one of two shared texts, put sizes and a transform into a
 * ShapeDrawData, and compare the result with numbers worked out by hand. Each shape is local to
 * its test, so the tests leave nothing behind for one another.
 */
#include "shapes/shapepolygon.h"

#include "shapes/shapedrawdata.h"
#include "shapes/shaperectangle.h"
#include "tests/shapes/helper_shapetest.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QGuiApplication>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Orbel::ShapeLib;
using Orbel::Test::isNear;
using Orbel::Test::isShadow;
using Orbel::Test::pixelAt;
using Orbel::UIUtil::Vec2DList;

namespace {

// The blank after the last point belongs to the text. These constants are also compared with what
// the point list writes, and that form ends every point with a blank.
const QString squareText = QStringLiteral("-0.5,-0.5 0.5,-0.5 0.5,0.5 -0.5,0.5 ");
// Starts at the top corner and goes round by way of the right one, with y growing downwards. The
// order matters where outlines are compared point by point.
const QString diamondText = QStringLiteral("0,-0.5 0.5,0 0,0.5 -0.5,0 ");

// The parse result is not checked, so the XML handed in has to be well formed.
QDomElement parseElement(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document.documentElement();
}

// Only the points are set; everything else keeps its constructor value. An empty text gives a
// polygon without points, which the "no points" crossing row relies on.
std::unique_ptr<ShapePolygon> makePolygon(const QString& points)
{
    auto shape = std::make_unique<ShapePolygon>();
    shape->setPoints(Vec2DList(points));
    return shape;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot with a partner ending in _data
// runs once for each row that partner adds, and fetches its columns by name.
class TestShapePolygon : public QObject
{
    Q_OBJECT

private slots:
    void identity();
    void pointTextRoundTrip();
    void setAttributeList_data();
    void setAttributeList();
    void readAttributes();
    void equalityAndClone();
    void outlinePolygon();
    void degenerateTransformGivesNoOutline_data();
    void degenerateTransformGivesNoOutline();
    void crossings_data();
    void crossings();
    void paths();
    void drawsFigureAndShadow();
};

void TestShapePolygon::identity()
{
    ShapePolygon shape;
    QCOMPARE(shape.className(), QStringLiteral("ShapePolygon"));
    QCOMPARE(shape.name(), QStringLiteral("polygon"));
    QCOMPARE(shape.displayName(), QStringLiteral("polygon"));
    QCOMPARE(shape.longName(), QStringLiteral("polygon"));
    QCOMPARE(shape.points().count(), 0);
    // The ratio has to be available without draw data, so null is a valid argument here.
    QCOMPARE(shape.aspectRatio(nullptr), 1.0);
    QCOMPARE(shape.aspectRatioMode(), 0);
    QCOMPARE(shape.titleLocation(), 0);
    QVERIFY(shape.initialized());
    Orbel::Test::RecordingActor actor;
    shape.accept(&actor);
    QCOMPARE(actor.visited, QStringLiteral("ShapePolygon"));
}

void TestShapePolygon::pointTextRoundTrip()
{
    const auto square = makePolygon(squareText);
    QCOMPARE(square->points().count(), 4);
    // The first ten entries are the five key and value pairs that come before the polygon's own.
    // Another pair ahead of "points" would shift this index.
    QCOMPARE(square->attributeList().mid(10), QStringList({"points", squareText}));

    // Numbers come back unchanged, however many digits they need.
    Vec2DList points;
    // Neither -1/3 nor 2/7 has a finite decimal form. Text cut to six digits, such as -0.333333,
    // would read back as a different number.
    points.append(Orbel::UIUtil::Vec2D(0.1, -1.0 / 3.0));
    points.append(Orbel::UIUtil::Vec2D(1234.5678, 2.0 / 7.0));
    ShapePolygon shape;
    shape.setPoints(points);
    ShapePolygon copy;
    copy.setAttributeList(shape.attributeList());
    QVERIFY(copy.points() == points);
    QVERIFY(copy.isEqual(&shape));
}

void TestShapePolygon::setAttributeList_data()
{
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QString>("points");

    // Every row is applied to a polygon that already holds the square, so a row expecting
    // squareText says that the list changed nothing.
    QTest::newRow("first points pair wins")
        << QStringList({"points", diamondText, "points", squareText}) << diamondText;
    QTest::newRow("trailing key without value ignored")
        << QStringList({"type", "star", "points"}) << squareText;
    // Here "points" stands at index 1, as the value of "type", and must not be taken for a key.
    QTest::newRow("key only at even positions")
        << QStringList({"type", "points", "disp", "x"}) << squareText;
    // "bad" has one item and "1,2,3" has three, so both are dropped. "-0.5,x" has two and is kept,
    // with the unreadable x becoming 0.
    QTest::newRow("unreadable parts skipped")
        << QStringList({"points", "0.5,0.5 bad 1,2,3 -0.5,x "}) << QStringLiteral("0.5,0.5 -0.5,0 ");
    // An empty value is still a value and clears the points, unlike the key without a value above.
    QTest::newRow("empty text empties") << QStringList({"points", ""}) << QString();
}

void TestShapePolygon::setAttributeList()
{
    QFETCH(QStringList, pairs);
    QFETCH(QString, points);
    const auto shape = makePolygon(squareText);
    shape->setAttributeList(pairs);
    QCOMPARE(shape->points().toString(), points);
}

void TestShapePolygon::readAttributes()
{
    const auto shape = makePolygon(diamondText);
    shape->readAttributes(parseElement(
        QStringLiteral("<shapepolygon name=\"Star\" Polygon=\"0,0 1,1 \"/>")));
    // Only the exact attribute name counts; the base attributes are read.
    QCOMPARE(shape->name(), QStringLiteral("star"));
    QCOMPARE(shape->points().toString(), diamondText);

    // In XML the points are in the attribute "polygon", while the attribute list uses the key
    // "points".
    shape->readAttributes(
        parseElement(QStringLiteral("<shapepolygon polygon=\"%1\"/>").arg(squareText)));
    QCOMPARE(shape->points().toString(), squareText);
}

void TestShapePolygon::equalityAndClone()
{
    const auto square = makePolygon(squareText);
    const auto same = makePolygon(squareText);
    // The same closed figure, started one corner later. Equality goes by the sequence of points,
    // not by the area they enclose.
    const auto reordered = makePolygon(QStringLiteral("0.5,-0.5 0.5,0.5 -0.5,0.5 -0.5,-0.5 "));
    QVERIFY(square->isEqual(same.get()));
    QVERIFY(!square->isEqual(reordered.get()));

    ShapeRectangle rectangle;
    // With equal names, the comparison cannot fail merely because the names differ.
    rectangle.setName(square->name());
    QVERIFY(!square->isEqual(&rectangle));

    // Set before cloning, to show that a value held outside the points is copied too.
    square->setTitleLocation(2);
    const std::unique_ptr<Shape> clone(square->clone());
    QVERIFY(dynamic_cast<ShapePolygon*>(clone.get()));
    // The clone gets an id of its own and still counts as equal, so ids play no part in isEqual.
    QVERIFY(clone->id() != square->id());
    QCOMPARE(clone->titleLocation(), 2);
    QVERIFY(clone->isEqual(square.get()));
    QVERIFY(static_cast<ShapePolygon*>(clone.get())->points() == square->points());
}

void TestShapePolygon::outlinePolygon()
{
    const auto diamond = makePolygon(diamondText);
    ShapeDrawData data;
    data.setShapeSize(QSizeF(100, 50));
    data.setSize(QSizeF(100, 80));
    data.setShapeOffset(QPointF(0, -15));
    // The centre is the position plus the shape offset: (10, 20) + (0, -15) = (10, 5). Points are
    // scaled by the shape size, so the top corner 0,-0.5 becomes (10, 5 - 25) = (10, -20). The
    // item height of 80 does not enter the result.
    const QPolygonF outline = diamond->outlinePolygon(QPointF(10, 20), &data);
    QCOMPARE(outline, QPolygonF({QPointF(10, -20), QPointF(60, 5), QPointF(10, 30),
                                 QPointF(-40, 5)}));

    // A uniform scale is divided out again: the outline keeps the shape size.
    data.setTransform(QTransform::fromScale(3, 3));
    QCOMPARE(diamond->outlinePolygon(QPointF(10, 20), &data), outline);

    // No points and no draw data both give an empty polygon.
    QVERIFY(ShapePolygon().outlinePolygon(QPointF(), &data).isEmpty());
    QVERIFY(diamond->outlinePolygon(QPointF(), nullptr).isEmpty());
}

void TestShapePolygon::degenerateTransformGivesNoOutline_data()
{
    QTest::addColumn<QTransform>("transform");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("flattened x") << QTransform::fromScale(0, 1);
    QTest::newRow("flattened y") << QTransform::fromScale(1, 0);
    // This transform can be inverted, since its determinant is 1, yet it must give no outline
    // either. A check for invertibility alone would let it through.
    QTest::newRow("(1, 0) moved onto the origin") << QTransform::fromTranslate(-1, 0);
    // NaN makes ordinary comparisons false, so a test such as "scale <= 0" would not catch it.
    QTest::newRow("not a number") << QTransform(nan, 0, 0, 1, 0, 0);
}

void TestShapePolygon::degenerateTransformGivesNoOutline()
{
    QFETCH(QTransform, transform);
    const auto diamond = makePolygon(diamondText);
    ShapeDrawData data;
    data.setTransform(transform);
    data.setShapeSize(QSizeF(100, 100));
    data.setSize(QSizeF(100, 100));
    // The points and sizes are valid, so only the transform can be the cause of an empty result.
    QVERIFY(diamond->outlinePolygon(QPointF(5, 5), &data).isEmpty());
}

void TestShapePolygon::crossings_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("expected");

    // Item at (300, 200) of 100 x 50. The crossing is taken with the points
    // at the item size: the square runs x -50..50, y -25..25; the diamond
    // has its corners at (±50, 0) and (0, ±25).
    const QPointF item(300, 200);
    const QTransform identity;
    QTest::newRow("diamond corner")
        << diamondText << identity << item + QPointF(200, 0) << item << true
        << item + QPointF(50, 0);
    // On x/50 + y/25 = 1 the ray along (2, 1) meets the edge at (25, 12.5).
    QTest::newRow("diamond edge")
        << diamondText << identity << item + QPointF(200, 100) << item << true
        << item + QPointF(25, 12.5);
    // The line passes through both side corners, at x -50 and 50; the one nearer to its start is
    // expected.
    QTest::newRow("nearest of two crossings")
        << diamondText << identity << item + QPointF(-200, 0) << item + QPointF(200, 0) << true
        << item + QPointF(-50, 0);
    // Link and outline go through the same transform and back: a rotated,
    // stretched item still ends the link on its side.
    QTest::newRow("transformed square side")
        << squareText << QTransform().rotate(30).scale(2, 3) << item + QPointF(200, 0) << item
        << true << item + QPointF(50, 0);
    // The direction (2, 1) matches the half sizes 50 and 25, so the line arrives exactly where two
    // edges join.
    QTest::newRow("square corner")
        << squareText << identity << item + QPointF(-100, -50) << item << true
        << item + QPointF(-50, -25);
    // A vertical link along the right edge, starting above the shape: it
    // meets the top edge at the corner.
    QTest::newRow("vertical link along a vertical edge, from above")
        << squareText << identity << item + QPointF(50, -100) << item + QPointF(50, 100) << true
        << item + QPointF(50, -25);
    // Starting beside the edge (within 2 units) and within its span, the
    // link and the edge count as meeting at the link's start, moved onto
    // the edge.
    QTest::newRow("vertical link along a vertical edge, from beside it")
        << squareText << identity << item + QPointF(51, 5) << item + QPointF(51, 100) << true
        << item + QPointF(50, 5);
    QTest::newRow("from inside")
        << squareText << identity << item + QPointF(10, 5) << item << false << QPointF();
    // The line runs at y -40, above the top corner at y -25.
    QTest::newRow("passing by")
        << diamondText << identity << item + QPointF(-200, -40) << item + QPointF(200, -40) << false
        << QPointF();
    QTest::newRow("no points") << QString() << identity << item + QPointF(200, 0) << item << false
                               << QPointF();
    QTest::newRow("flattened transform")
        << squareText << QTransform::fromScale(0, 1) << item + QPointF(200, 0) << item << false
        << QPointF();
}

void TestShapePolygon::crossings()
{
    QFETCH(QString, points);
    QFETCH(QTransform, transform);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, found);
    QFETCH(QPointF, expected);

    const auto shape = makePolygon(points);
    ShapeDrawData data;
    data.setTransform(transform);
    // The shape size is not used: links end on the item's outline.
    data.setShapeSize(QSizeF(10, 10));
    data.setSize(QSizeF(100, 50));
    // A value no row expects, so that a failed search can be seen to leave the output point
    // untouched.
    QPointF out(-1, -1);
    QCOMPARE(shape->intersectLine(from, to, QPointF(300, 200), 1.0, &data, &out), found);
    // The crossing may have gone through a transform and back, so it is compared with a tolerance.
    if (found)
        QVERIFY2(isNear(out, expected), qPrintable(QStringLiteral("%1,%2").arg(out.x()).arg(out.y())));
    else
        QCOMPARE(out, QPointF(-1, -1));
}

void TestShapePolygon::paths()
{
    const auto square = makePolygon(squareText);
    // The unit path reaches 0.1 beyond the points on each side: 0.5 + 0.1 = 0.6.
    QCOMPARE(square->unitOutlinePath().boundingRect(), QRectF(-0.6, -0.6, 1.2, 1.2));
    // Scaled by the rectangle's size and centred on 0,0 whatever its position.
    const QPainterPath area = square->titleAreaPath(QRectF(40, 30, 200, 100));
    QCOMPARE(area.boundingRect(), QRectF(-100, -50, 200, 100));

    const auto diamond = makePolygon(diamondText);
    const QPainterPath diamondArea = diamond->titleAreaPath(QRectF(0, 0, 200, 100));
    QVERIFY(diamondArea.contains(QPointF(0, 0)));
    // The half extents are 100 and 50, and 80/100 + 40/50 = 1.6 is more than 1. The point is
    // inside the bounding rectangle but outside the diamond, so the area must follow the points.
    QVERIFY(!diamondArea.contains(QPointF(80, 40)));

    ShapePolygon empty;
    QVERIFY(empty.unitOutlinePath().isEmpty());
    QVERIFY(empty.titleAreaPath(QRectF(0, 0, 10, 10)).isEmpty());
}

void TestShapePolygon::drawsFigureAndShadow()
{
    const auto diamond = makePolygon(diamondText);
    ShapeDrawData data;
    const QImage flat = Orbel::Test::paintShape(*diamond, data, 1.0, QBrush(Qt::blue));
    QCOMPARE(pixelAt(flat, 0, 0), QColor(Qt::blue));
    // Pixel coordinates count from the centre of the figure. Its lower corner lies between y 120,
    // still blue, and y 135, already clear.
    QCOMPARE(pixelAt(flat, 0, 120), QColor(Qt::blue));
    QCOMPARE(pixelAt(flat, 100, 100).alpha(), 0);
    QCOMPARE(pixelAt(flat, 0, 135).alpha(), 0);

    // Without a brush only the ground shadow shows: the diamond squashed
    // into y 0..128, widest at y 64.
    const QImage shadowed = Orbel::Test::paintShape(*diamond, data, 0.5, QBrush(Qt::NoBrush));
    // At y 64 the shadow is as wide as the figure, so x 100 is inside. By y 110 it has narrowed
    // too far to reach x 100.
    QVERIFY(isShadow(pixelAt(shadowed, 100, 64)));
    QVERIFY(isShadow(pixelAt(shadowed, 0, 120)));
    QCOMPARE(pixelAt(shadowed, 0, -10).alpha(), 0);
    QCOMPARE(pixelAt(shadowed, 100, 110).alpha(), 0);
    // The same call with 1.0 in place of 0.5 draws no shadow, so that argument controls it.
    const QImage unshadowed = Orbel::Test::paintShape(*diamond, data, 1.0, QBrush(Qt::NoBrush));
    QCOMPARE(pixelAt(unshadowed, 100, 64).alpha(), 0);

    // No points: nothing visible.
    ShapePolygon empty;
    const QImage nothing = Orbel::Test::paintShape(empty, data, 0.5, QBrush(Qt::blue));
    QCOMPARE(nothing, Orbel::Test::transparentCanvas(300, 300));
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it for
// the test to link.
ORBEL_TEST_GUILESS_MAIN(TestShapePolygon)
#include "tst_shapepolygon.moc"
