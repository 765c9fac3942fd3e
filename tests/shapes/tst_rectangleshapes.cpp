/*
 * Tests the rectangle, square, cube and box shapes. Rows of data name a class, makeShape turns the
 * name into an object, and the test body compares its identity, link crossings or painted pixels
 * with the row. Equality, cloning and the chamfered outline are checked on objects built directly.
 * The link tests put the item's centre at (300, 200) in both the data slot and the test body, so
 * the two must change together. Painted pixels are addressed from the image centre, with y growing
 * downwards.
 */
#include "shapes/shapebox.h"
#include "shapes/shapecube.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shaperectangle.h"
#include "shapes/shapesquare.h"
#include "tests/shapes/helper_shapetest.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Orbel::ShapeLib;
using Orbel::Test::isNear;
using Orbel::Test::isShadow;
using Orbel::Test::pixelAt;

namespace {

// An unknown name falls through to ShapeBox, and the "ShapeBox" rows rely on that last return.
std::unique_ptr<Shape> makeShape(const QString& className)
{
    if (className == QLatin1String("ShapeRectangle"))
        return std::make_unique<ShapeRectangle>();
    if (className == QLatin1String("ShapeSquare"))
        return std::make_unique<ShapeSquare>();
    if (className == QLatin1String("ShapeCube"))
        return std::make_unique<ShapeCube>();
    return std::make_unique<ShapeBox>();
}

} // namespace

// Qt Test runs a slot ending in _data first, then calls the slot of the same name without the
// suffix once per row.
class TestRectangleShapes : public QObject
{
    Q_OBJECT

private slots:
    void identity_data();
    void identity();
    void equalityFollowsClassTree();
    void cloneKeepsSharedFields();
    void chamferedOutline();
    void crossings_data();
    void crossings();
    void paintRectangleAndSquare_data();
    void paintRectangleAndSquare();
    void cubeDrawsPlainSquare();
    void boxDrawsNothing();
};

// Values are streamed in column order and must match the column type: 2.0 for the double, 0 for
// the int.
void TestRectangleShapes::identity_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("ratioMode");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<bool>("unitSquare");

    QTest::newRow("rectangle") << "ShapeRectangle" << "rectangle" << 2.0 << 0 << QSize(100, 50) << true;
    QTest::newRow("square") << "ShapeSquare" << "square" << 1.0 << 1 << QSize(100, 100) << true;
    QTest::newRow("cube") << "ShapeCube" << "cube" << 1.0 << 1 << QSize(100, 100) << true;
    QTest::newRow("box") << "ShapeBox" << "box" << 1.0 << 0 << QSize(100, 100) << false;
}

void TestRectangleShapes::identity()
{
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(double, ratio);
    QFETCH(int, ratioMode);
    QFETCH(QSize, minimum);
    QFETCH(bool, unitSquare);

    const std::unique_ptr<Shape> shape = makeShape(className);
    QCOMPARE(shape->className(), className);
    QCOMPARE(shape->name(), name);
    QCOMPARE(shape->displayName(), name);
    QCOMPARE(shape->longName(), name);
    QCOMPARE(shape->aspectRatio(nullptr), ratio);
    QCOMPARE(shape->aspectRatioMode(), ratioMode);
    QCOMPARE(shape->minimumSize(), minimum);
    // The meta object reports a class's own name just if that class has its own Q_OBJECT;
    // otherwise the base's name would appear here.
    QCOMPARE(QString::fromLatin1(shape->metaObject()->className()),
             QStringLiteral("Orbel::ShapeLib::") + className);
    QCOMPARE(bool(dynamic_cast<ShapeRectangle*>(shape.get())), className != QLatin1String("ShapeBox"));

    // accept must dispatch on the concrete class: a cube is recorded as ShapeCube, not as one of
    // its bases.
    Orbel::Test::RecordingActor actor;
    shape->accept(&actor);
    QCOMPARE(actor.visited, className);

    // The rectangle family's outline is the unit square; the box smooths
    // its rectangle into a rounded convex path.
    const QPainterPath unit = shape->unitOutlinePath();
    if (unitSquare) {
        QCOMPARE(unit.boundingRect(), QRectF(-0.5, -0.5, 1, 1));
        QVERIFY(unit.contains(QPointF(0.49, 0.49)));
    } else {
        QVERIFY(unit.boundingRect().width() <= 1.2 + 1e-9);
        // A plain square of width 1.2 would contain this point, as its half is 0.6, so the miss
        // shows that the corner is cut.
        QVERIFY(!unit.contains(QPointF(0.59, 0.59)));
    }
}

void TestRectangleShapes::equalityFollowsClassTree()
{
    ShapeRectangle rectangle;
    ShapeSquare square;
    ShapeCube cube;
    ShapeBox box;
    // The default names differ between the classes; one common name takes them out of the
    // comparison. The list type is spelled out because four different pointer types would not
    // deduce.
    for (Shape* shape : std::initializer_list<Shape*>{&rectangle, &square, &cube, &box})
        shape->setName(QStringLiteral("same"));
    // isEqual is one-way: the receiver accepts its own class or one derived from it, so swapping
    // the operands can change the result.
    QVERIFY(rectangle.isEqual(&square));
    QVERIFY(!square.isEqual(&rectangle));
    QVERIFY(square.isEqual(&cube));
    QVERIFY(!cube.isEqual(&square));
    QVERIFY(!rectangle.isEqual(&box));
    QVERIFY(!box.isEqual(&rectangle));
    ShapeBox otherBox;
    otherBox.setName(QStringLiteral("same"));
    QVERIFY(box.isEqual(&otherBox));
}

void TestRectangleShapes::cloneKeepsSharedFields()
{
    ShapeCube cube;
    // Keys and values alternate. init is moved away from its default of 1, so a clone that merely
    // took the defaults would fail.
    cube.setAttributeList({"long", "Block", "txtl", "2", "init", "0"});
    Connections points;
    points.append(Orbel::UIUtil::Vec2D(-0.5, 0.5));
    cube.setConnections(points);

    const std::unique_ptr<Shape> copy(cube.clone());
    QCOMPARE(copy->className(), QStringLiteral("ShapeCube"));
    QVERIFY(copy->id() != cube.id());
    QCOMPARE(copy->attributeList(), cube.attributeList());
    QVERIFY(copy->connections() == points);
    QVERIFY(!copy->initialized());
}

void TestRectangleShapes::chamferedOutline()
{
    ShapeSquare square;
    ShapeDrawData data;
    data.setShapeSize(QSizeF(100, 50));
    // The half sizes are 50 and 25, and each corner is cut from half of these: x = 25 on the top,
    // y = 12.5 on the side. The comparison also fixes the starting point, the direction and the
    // repeated first point that closes the polygon.
    const QPolygonF expected = {{50, 12.5}, {50, -12.5}, {25, -25},  {-25, -25}, {-50, -12.5},
                                {-50, 12.5}, {-25, 25}, {25, 25},   {50, 12.5}};
    QCOMPARE(square.chamferedOutlinePolygon(QPointF(0, 0), 0, &data), expected);

    data.setShapeOffset(QPointF(1, 2));
    // Position, offset and first corner add up: 10 + 1 + 50 = 61 and 20 + 2 + 12.5 = 34.5.
    QCOMPARE(square.chamferedOutlinePolygon(QPointF(10, 20), 0, &data).first(), QPointF(61, 34.5));
    QVERIFY(square.chamferedOutlinePolygon(QPointF(0, 0), 0, nullptr).isEmpty());
}

void TestRectangleShapes::crossings_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QSizeF>("shapeSize");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("expected");

    // The item's centre is at (300, 200); most links run to it.
    const QPointF item(300, 200);
    // A 45 degree link meets a circle of radius 50 at about 35.36 on both axes.
    const double r = 50 / std::sqrt(2.0);
    QTest::newRow("rectangle side") << "ShapeRectangle" << QSizeF(100, 50) << item + QPointF(200, 0)
                                    << item << true << item + QPointF(50, 0);
    // At x = 50 the diagonal is at y = 50, past the end of the right side, so it enters through
    // the bottom at (25, 25).
    QTest::newRow("rectangle bottom") << "ShapeRectangle" << QSizeF(100, 50)
                                      << item + QPointF(100, 100) << item << true
                                      << item + QPointF(25, 25);
    QTest::newRow("square side") << "ShapeSquare" << QSizeF(100, 100) << item + QPointF(200, 100)
                                 << item << true << item + QPointF(50, 25);
    QTest::newRow("square corner") << "ShapeSquare" << QSizeF(100, 100)
                                   << item + QPointF(-100, -100) << item << true
                                   << item + QPointF(-50, -50);
    // A vertical link along the right side: from above it meets the top
    // side at the corner.
    QTest::newRow("vertical link along the side, from above")
        << "ShapeRectangle" << QSizeF(100, 50) << item + QPointF(50, -100)
        << item + QPointF(50, 100) << true << item + QPointF(50, -25);
    // Starting beside the side (within 2 units) and within its span, link
    // and side count as meeting at the link's start, moved onto the side.
    QTest::newRow("vertical link along the side, from beside it")
        << "ShapeRectangle" << QSizeF(100, 50) << item + QPointF(51, 5)
        << item + QPointF(51, 100) << true << item + QPointF(50, 5);
    // This link is 3 units off the side, more than the 2 that count as touching.
    QTest::newRow("vertical link just outside the side")
        << "ShapeRectangle" << QSizeF(100, 50) << item + QPointF(53, -100)
        << item + QPointF(53, 100) << false << QPointF();
    // The cube's unit outline is a square, yet its links end on the inscribed ellipse, at 35.36
    // instead of 50.
    QTest::newRow("cube corner ends on the ellipse")
        << "ShapeCube" << QSizeF(100, 100) << item + QPointF(-100, -100) << item << true
        << item + QPointF(-r, -r);
    QTest::newRow("box corner ends on the ellipse")
        << "ShapeBox" << QSizeF(100, 100) << item + QPointF(100, 100) << item << true
        << item + QPointF(r, r);
    QTest::newRow("from inside") << "ShapeRectangle" << QSizeF(100, 50) << item + QPointF(10, 5)
                                 << item << false << QPointF();
}

void TestRectangleShapes::crossings()
{
    QFETCH(QString, className);
    QFETCH(QSizeF, shapeSize);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, found);
    QFETCH(QPointF, expected);

    const std::unique_ptr<Shape> shape = makeShape(className);
    ShapeDrawData data;
    data.setShapeSize(shapeSize);
    data.setSize(shapeSize);
    const QPointF item(300, 200);
    // The marker value shows that intersectLine leaves the output alone when it reports no
    // crossing.
    QPointF out(-1, -1);
    QCOMPARE(shape->intersectLine(from, to, item, 1.0, &data, &out), found);
    if (found)
        QVERIFY2(isNear(out, expected), qPrintable(QStringLiteral("%1,%2").arg(out.x()).arg(out.y())));
    else
        QCOMPARE(out, QPointF(-1, -1));
}

void TestRectangleShapes::paintRectangleAndSquare_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QList<QPoint>>("inside");
    QTest::addColumn<QList<QPoint>>("outside");

    // The rectangle is drawn 256 x 128, so its edges lie at 128 and 64. The points keep at least 3
    // units away from an edge, where smoothing could blend the colour.
    QTest::newRow("rectangle") << "ShapeRectangle" << QList<QPoint>{{0, 0}, {125, 60}, {-125, -60}}
                               << QList<QPoint>{{0, 70}, {0, -70}, {135, 0}};
    QTest::newRow("square") << "ShapeSquare" << QList<QPoint>{{0, 0}, {125, 125}, {-125, -125}}
                            << QList<QPoint>{{0, 135}, {-135, 0}};
}

void TestRectangleShapes::paintRectangleAndSquare()
{
    QFETCH(QString, className);
    QFETCH(QList<QPoint>, inside);
    QFETCH(QList<QPoint>, outside);

    const std::unique_ptr<Shape> shape = makeShape(className);
    ShapeDrawData data;
    const QImage flat = Orbel::Test::paintShape(*shape, data, 1.0, QBrush(Qt::blue));
    for (const QPoint& p : inside)
        QCOMPARE(pixelAt(flat, p.x(), p.y()), QColor(Qt::blue));
    for (const QPoint& p : outside)
        QCOMPARE(pixelAt(flat, p.x(), p.y()).alpha(), 0);

    // Without a brush the ground shadow shows through: the rectangle's
    // spans y 32..96, the square's 0..128.
    const QImage shadowed = Orbel::Test::paintShape(*shape, data, 0.5, QBrush(Qt::NoBrush));
    QVERIFY(isShadow(pixelAt(shadowed, 0, 90)));
    QCOMPARE(pixelAt(shadowed, 0, -20).alpha(), 0);
    QCOMPARE(pixelAt(shadowed, 0, 135).alpha(), 0);
    // A shadow scale of 1.0 means no tilt, so the point shaded above must now be empty.
    const QImage unshadowed = Orbel::Test::paintShape(*shape, data, 1.0, QBrush(Qt::NoBrush));
    QCOMPARE(pixelAt(unshadowed, 0, 90).alpha(), 0);
}

void TestRectangleShapes::cubeDrawsPlainSquare()
{
    ShapeCube cube;
    ShapeDrawData data;
    data.setLineColor(Qt::black);
    data.setLineWidth(4.0);
    const QImage filled = Orbel::Test::paintShape(cube, data, 0.5, QBrush(Qt::green));
    QCOMPARE(pixelAt(filled, 100, 100), QColor(Qt::green));
    // The 4 wide line straddles the right edge near 128 and so covers 127.
    QCOMPARE(pixelAt(filled, 127, 0), QColor(Qt::black));

    // Never a shadow, whatever the tilt.
    const QImage hollow = Orbel::Test::paintShape(cube, data, 0.5, QBrush(Qt::NoBrush));
    // ShapeSquare is shaded at this point under the same tilt and brush.
    QCOMPARE(pixelAt(hollow, 0, 90).alpha(), 0);
}

void TestRectangleShapes::boxDrawsNothing()
{
    ShapeBox box;
    ShapeDrawData data;
    data.setLineColor(Qt::black);
    // Line colour, brush and tilt are set so that a line, a fill or a shadow would leave ink if
    // the box drew one.
    const QImage image = Orbel::Test::paintShape(box, data, 0.5, QBrush(Qt::red));
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            QCOMPARE(image.pixelColor(x, y).alpha(), 0);
}

ORBEL_TEST_GUILESS_MAIN(TestRectangleShapes)
#include "tst_rectangleshapes.moc"
