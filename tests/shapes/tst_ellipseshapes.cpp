/*
 * Holds the four shapes with a round outline to fixed numbers, from their names and sizes through
 * equality, cloning, outline and line crossings to painted pixels. The table-driven tests carry
 * the class name as text, and makeShape turns it into an object held as a plain Shape, so one test
 * body reaches each class through the base interface. Drawing goes through paintShape of the shape
 * test helper, and the result is read back with pixelAt, both counting from the middle of the
 * canvas. A test that fetches columns needs the slot of the same name ending in _data, with
 * matching column names and types. No state passes from one test to the next.
 */
#include "shapes/geometricfigures.h"
#include "shapes/shapebubble.h"
#include "shapes/shapecircle.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapeellipse.h"
#include "shapes/shapeellipsoid.h"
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

// Any name other than the three compared here gives the ellipsoid, so a row for a further class
// needs its own branch.
std::unique_ptr<Shape> makeShape(const QString& className)
{
    if (className == QLatin1String("ShapeEllipse"))
        return std::make_unique<ShapeEllipse>();
    if (className == QLatin1String("ShapeCircle"))
        return std::make_unique<ShapeCircle>();
    if (className == QLatin1String("ShapeBubble"))
        return std::make_unique<ShapeBubble>();
    return std::make_unique<ShapeEllipsoid>();
}

} // namespace

// The class is declared in a .cpp file, so the moc output has to be included after it, at the end
// of the file.
class TestEllipseShapes : public QObject
{
    Q_OBJECT

private slots:
    void identity_data();
    void identity();
    void equalityFollowsClassTree();
    void cloneKeepsSharedFields();
    void outlinePolygon();
    void crossings_data();
    void crossings();
    void highlightStops_data();
    void highlightStops();
    void paintFiguresAndShadows_data();
    void paintFiguresAndShadows();
    void highlightIsBrightUpperLeft();
};

// Ratio and minimum size belong together: a width of 100 divided by 2.0 gives the height 50,
// divided by 1.0 gives 100. The two round shapes have ratio mode 1, the two flat ones 0.
void TestEllipseShapes::identity_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("ratioMode");
    QTest::addColumn<QSize>("minimum");

    QTest::newRow("ellipse") << "ShapeEllipse" << "ellipse" << 2.0 << 0 << QSize(100, 50);
    QTest::newRow("circle") << "ShapeCircle" << "circle" << 1.0 << 1 << QSize(100, 100);
    QTest::newRow("bubble") << "ShapeBubble" << "bubble" << 1.0 << 1 << QSize(100, 100);
    QTest::newRow("ellipsoid") << "ShapeEllipsoid" << "ellipsoid" << 2.0 << 0 << QSize(100, 50);
}

void TestEllipseShapes::identity()
{
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(double, ratio);
    QFETCH(int, ratioMode);
    QFETCH(QSize, minimum);

    const std::unique_ptr<Shape> shape = makeShape(className);
    QCOMPARE(shape->className(), className);
    QCOMPARE(shape->name(), name);
    QCOMPARE(shape->displayName(), name);
    QCOMPARE(shape->longName(), name);
    // Null is passed as the draw data, so these shapes must know their ratio without reading it.
    QCOMPARE(shape->aspectRatio(nullptr), ratio);
    QCOMPARE(shape->aspectRatioMode(), ratioMode);
    QCOMPARE(shape->minimumSize(), minimum);
    QCOMPARE(shape->titleLocation(), 0);
    QVERIFY(shape->initialized());
    QVERIFY(shape->connections().count() == 0);
    // The meta object gives the name with its namespaces, className() without. A class lacking its
    // own Q_OBJECT would report its parent's name here.
    QCOMPARE(QString::fromLatin1(shape->metaObject()->className()),
             QStringLiteral("Orbel::ShapeLib::") + className);

    // Which visit runs depends on the type that accept sees for its own object. An accept merely
    // inherited from a parent class would record the parent's name.
    Orbel::Test::RecordingActor actor;
    shape->accept(&actor);
    QCOMPARE(actor.visited, className);

    // The bounding box alone would also suit a square. The point (0.45, 0.45) settles it: it is
    // about 0.64 from the centre, beyond the radius of 0.5, yet inside the box.
    const QPainterPath unit = shape->unitOutlinePath();
    QCOMPARE(unit.boundingRect(), QRectF(-0.5, -0.5, 1, 1));
    QVERIFY(!unit.contains(QPointF(0.45, 0.45)));
    // For an ellipse filling this rectangle, (5, 5) gives 0.95² + 0.9² = 1.71, more than 1, so the
    // corner must stay out of the title area.
    const QPainterPath title = shape->titleAreaPath(QRectF(0, 0, 200, 100));
    QVERIFY(title.contains(QPointF(100, 50)));
    QVERIFY(!title.contains(QPointF(5, 5)));
}

// isEqual is not symmetric: an ellipse accepts a circle, while the circle refuses the ellipse.
// Callers therefore have to mind which side they ask.
void TestEllipseShapes::equalityFollowsClassTree()
{
    ShapeEllipse ellipse;
    ShapeCircle circle;
    ShapeEllipsoid ellipsoid;
    // The default names differ from class to class. One common name removes that difference, so
    // that the class decides the results below.
    circle.setName(QStringLiteral("same"));
    ellipse.setName(QStringLiteral("same"));
    ellipsoid.setName(QStringLiteral("same"));
    QVERIFY(ellipse.isEqual(&circle));
    QVERIFY(!circle.isEqual(&ellipse));
    // Circle and ellipsoid are both accepted by the ellipse, but the circle does not accept the
    // ellipsoid.
    QVERIFY(!circle.isEqual(&ellipsoid));
    QVERIFY(ellipse.isEqual(&ellipsoid));

    // One level further down the same rule holds: the bubble is to the circle what the circle is
    // to the ellipse.
    ShapeBubble bubble;
    bubble.setName(QStringLiteral("same"));
    QVERIFY(circle.isEqual(&bubble));
    QVERIFY(!bubble.isEqual(&circle));
}

void TestEllipseShapes::cloneKeepsSharedFields()
{
    ShapeCircle circle;
    // A new circle is initialised, so "init" set to "0" makes this one differ from a circle that
    // clone had simply built afresh.
    circle.setAttributeList({"disp", "Round", "txtl", "1", "init", "0"});
    Connections points;
    points.append(Orbel::UIUtil::Vec2D(0.5, 0.0));
    circle.setConnections(points);

    const std::unique_ptr<Shape> copy(circle.clone());
    // The two casts enclose the type from both sides: a clone made as a bare ellipse fails the
    // first, one made as a bubble fails the second.
    QVERIFY(dynamic_cast<ShapeCircle*>(copy.get()));
    QVERIFY(!dynamic_cast<ShapeBubble*>(copy.get()));
    // The id has to be new even though the attribute lists must match, so the list cannot carry
    // the id.
    QVERIFY(copy->id() != circle.id());
    QCOMPARE(copy->attributeList(), circle.attributeList());
    QVERIFY(copy->connections() == points);
    QVERIFY(copy->isEqual(&circle));
}

void TestEllipseShapes::outlinePolygon()
{
    ShapeEllipse ellipse;
    ShapeDrawData data;
    data.setShapeSize(QSizeF(100, 50));
    const QPolygonF polygon = ellipse.outlinePolygon(QPointF(0, 0), &data);
    // Three steps for each quarter make 12 corners, and the 13th repeats the first to close the
    // outline. With y growing downwards the walk starts at the bottom, then passes the right end,
    // the top and the left end.
    QCOMPARE(polygon.size(), 13);
    QCOMPARE(polygon.first(), QPointF(0, 25));
    QCOMPARE(polygon[3], QPointF(50, 0));
    QCOMPARE(polygon[6], QPointF(0, -25));
    QCOMPARE(polygon[9], QPointF(-50, 0));
    QCOMPARE(polygon.last(), QPointF(0, 25));
    // Every corner lies on the ellipse.
    for (const QPointF& p : polygon)
        QVERIFY(qAbs(p.x() * p.x() / 2500 + p.y() * p.y() / 625 - 1) < 1e-9);

    // Position and shape offset move it.
    data.setShapeOffset(QPointF(5, -5));
    // The first corner was (0, 25); adding the position (100, 100) and the offset (5, -5) gives
    // (105, 120).
    QCOMPARE(ellipse.outlinePolygon(QPointF(100, 100), &data).first(), QPointF(105, 120));

    // A transform that flattens the shape gives no outline.
    data.setTransform(QTransform::fromScale(0, 1));
    // A scale of 0 in x leaves no width. Callers must expect an empty polygon then, not 13 points
    // on one line.
    QVERIFY(ellipse.outlinePolygon(QPointF(0, 0), &data).isEmpty());
}

// In the rows with found set to false the expected point is only a filler, as crossings() does not
// compare it.
void TestEllipseShapes::crossings_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QSizeF>("shapeSize");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("expected");

    // Item at (300, 200). On x²/50² + y²/25² = 1 the ray along (2, 1) meets
    // the ellipse at t = sqrt(312.5), that is (35.3553, 17.6777).
    const double t = std::sqrt(312.5);
    const QPointF diagonal(2 * t, t);
    const QPointF item(300, 200);
    const QTransform identity;
    QTest::newRow("ellipse diagonal")
        << "ShapeEllipse" << identity << QSizeF(100, 50) << QPointF() << item + QPointF(200, 100)
        << item << true << item + diagonal;
    QTest::newRow("ellipse from above")
        << "ShapeEllipse" << identity << QSizeF(100, 50) << QPointF() << item + QPointF(0, -200)
        << item << true << item + QPointF(0, -25);
    // Size and offset count as they stand: the scale of 2 neither doubles the half axes 50 and 25
    // nor the offset of -10. The crossing is therefore the diagonal one from above, moved up by
    // 10.
    QTest::newRow("scaled and offset ellipse")
        << "ShapeEllipse" << QTransform::fromScale(2, 2) << QSizeF(100, 50) << QPointF(0, -10)
        << item + QPointF(200, 90) << item + QPointF(0, -10) << true
        << item + QPointF(0, -10) + diagonal;
    // The radius is 50, so at 45 degrees the crossing lies 50 / sqrt(2), about 35.36, to the left
    // of the centre and as far above it.
    QTest::newRow("circle at 45 degrees")
        << "ShapeCircle" << identity << QSizeF(100, 100) << QPointF() << item + QPointF(-100, -100)
        << item << true << item - QPointF(50 / std::sqrt(2.0), 50 / std::sqrt(2.0));
    QTest::newRow("ellipsoid shares the crossing")
        << "ShapeEllipsoid" << identity << QSizeF(100, 50) << QPointF() << item + QPointF(200, 0)
        << item << true << item + QPointF(50, 0);
    // Both ends are 10 from the centre while the outline is 50 away. The segment must not be
    // extended to a line, which would meet the outline on both sides.
    QTest::newRow("segment well inside")
        << "ShapeEllipse" << identity << QSizeF(100, 50) << QPointF() << item + QPointF(10, 0)
        << item + QPointF(-10, 0) << false << QPointF();
    // Both ends are one point, so there is no direction to follow and the answer has to be false.
    QTest::newRow("segment of no length")
        << "ShapeEllipse" << identity << QSizeF(100, 50) << QPointF() << item + QPointF(200, 0)
        << item + QPointF(200, 0) << false << QPointF();
    // The segment runs from outside to the centre, which would otherwise be a hit; the tiny x
    // scale alone turns it into a miss.
    QTest::newRow("width below one unit")
        << "ShapeEllipse" << QTransform::fromScale(0.005, 1) << QSizeF(100, 50) << QPointF()
        << item + QPointF(200, 0) << item << false << QPointF();
    // The segment passes at 80 below the centre, beyond the radius of 50.
    QTest::newRow("missing the ellipse")
        << "ShapeCircle" << identity << QSizeF(100, 100) << QPointF() << item + QPointF(-200, 80)
        << item + QPointF(200, 80) << false << QPointF();
}

void TestEllipseShapes::crossings()
{
    QFETCH(QString, className);
    QFETCH(QTransform, transform);
    QFETCH(QSizeF, shapeSize);
    QFETCH(QPointF, offset);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, found);
    QFETCH(QPointF, expected);

    const std::unique_ptr<Shape> shape = makeShape(className);
    ShapeDrawData data;
    data.setTransform(transform);
    data.setShapeSize(shapeSize);
    data.setSize(shapeSize);
    data.setShapeOffset(offset);
    // None of the expected points is (-1, -1), so this start value shows whether a miss left the
    // output untouched.
    QPointF out(-1, -1);
    QCOMPARE(shape->intersectLine(from, to, QPointF(300, 200), 1.0, &data, &out), found);
    if (found)
        QVERIFY2(isNear(out, expected), qPrintable(QStringLiteral("%1,%2").arg(out.x()).arg(out.y())));
    else
        QCOMPARE(out, QPointF(-1, -1));
    // Links reach the ellipse through the title location "ontop".
    QPointF attached(-1, -1);
    // The shapes still have their default title location, 0 as identity() checks, so the attach
    // point must agree with the crossing just found.
    QCOMPARE(shape->linkAttachPoint(from, to, QPointF(300, 200), 1.0, &data, &attached), found);
    if (found)
        QVERIFY(isNear(attached, expected));
}

void TestEllipseShapes::highlightStops_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<double>("secondStop");
    QTest::addColumn<QGradientStops>("expected");

    // From 128 upwards a grey fades to black. The second stop then sits at 1.0, and the 0.6 passed
    // in has no effect.
    QTest::newRow("light grey") << QColor(128, 128, 128) << 0.6
                                << QGradientStops{{0.0, QColor(128, 128, 128)}, {1.0, QColor(0, 0, 0)}};
    // One step darker, at 127, the highlight runs from white to the fill instead. The two rows
    // together pin the border between the cases.
    QTest::newRow("dark grey") << QColor(127, 127, 127) << 0.6
                               << QGradientStops{{0.0, QColor(255, 255, 255)},
                                                 {0.6, QColor(127, 127, 127)}};
    // Qt::transparent is black with alpha 0, and lighter() leaves black as it is. The first stop
    // is therefore expected to be an opaque middle grey.
    QTest::newRow("transparent") << QColor(Qt::transparent) << 0.6
                                 << QGradientStops{{0.0, QColor(128, 128, 128)},
                                                   {0.6, QColor(Qt::transparent)}};
    // Pure red already has the highest value, so lighter(200) takes the excess from its saturation
    // and ends at white.
    QTest::newRow("red for the bubble") << QColor(Qt::red) << 0.6
                                        << QGradientStops{{0.0, QColor(Qt::red).lighter(200)},
                                                          {0.6, QColor(Qt::red)}};
    QTest::newRow("red for the ellipsoid") << QColor(Qt::red) << 0.8
                                           << QGradientStops{{0.0, QColor(Qt::red).lighter(200)},
                                                             {0.8, QColor(Qt::red)}};
}

void TestEllipseShapes::highlightStops()
{
    QFETCH(QColor, fill);
    QFETCH(double, secondStop);
    QFETCH(QGradientStops, expected);
    // The factor 200 has to agree with the lighter(200) in the table rows; change both together.
    QCOMPARE(highlightGradientStops(fill, secondStop, 200), expected);
}

void TestEllipseShapes::paintFiguresAndShadows_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QList<QPoint>>("inside");
    QTest::addColumn<QList<QPoint>>("outside");
    QTest::addColumn<QPoint>("shadowOnly");
    QTest::addColumn<QPoint>("onOutline");

    // Ellipse and ellipsoid fill (-128, -64)..(128, 64); circle and bubble
    // (-128, -128)..(128, 128). With shadowScale 0.5 the shadow's y maps to
    // 0.5 y + 64: the ellipse's spans 32..96, the circle's 0..128.
    const QList<QPoint> flatInside = {{0, 0}, {120, 0}, {0, 60}, {-120, 0}};
    // The point (125, 40) is inside the bounding box but outside the ellipse: (125/128)² +
    // (40/64)² is about 1.34.
    const QList<QPoint> flatOutside = {{0, -70}, {0, 100}, {125, 40}};
    // The diagonal points bracket the outline: (80, -80) is about 113 from the centre, inside the
    // radius of 128, and (100, -100) about 141, outside.
    const QList<QPoint> roundInside = {{0, 0}, {0, 120}, {-120, 0}, {80, -80}};
    const QList<QPoint> roundOutside = {{100, -100}, {-100, -100}, {0, -135}};
    QTest::newRow("ellipse") << "ShapeEllipse" << flatInside << flatOutside << QPoint(0, 80)
                             << QPoint(0, 64);
    QTest::newRow("ellipsoid") << "ShapeEllipsoid" << flatInside << flatOutside << QPoint(0, 80)
                             << QPoint(0, 64);
    // The point (55, 120) is about 132 from the centre, just outside the figure. Undoing the
    // shadow mapping turns y into (120 - 64) / 0.5 = 112, and (55, 112) is about 125 away, inside
    // the shadow.
    QTest::newRow("circle") << "ShapeCircle" << roundInside << roundOutside << QPoint(55, 120)
                            << QPoint(0, 127);
    QTest::newRow("bubble") << "ShapeBubble" << roundInside << roundOutside << QPoint(55, 120)
                            << QPoint(0, 127);
}

void TestEllipseShapes::paintFiguresAndShadows()
{
    QFETCH(QString, className);
    QFETCH(QList<QPoint>, inside);
    QFETCH(QList<QPoint>, outside);
    QFETCH(QPoint, shadowOnly);
    QFETCH(QPoint, onOutline);

    const std::unique_ptr<Shape> shape = makeShape(className);
    ShapeDrawData data;
    // The blue fill differs from the red brush handed to paintShape, so a pixel tells which of the
    // two coloured the figure.
    data.setFillColor(QColor(40, 90, 200));
    const bool ownGradient = className == QLatin1String("ShapeBubble")
        || className == QLatin1String("ShapeEllipsoid");

    const QImage flat = Orbel::Test::paintShape(*shape, data, 1.0, QBrush(Qt::red));
    for (const QPoint& p : inside) {
        const QColor color = pixelAt(flat, p.x(), p.y());
        QCOMPARE(color.alpha(), 255);
        // The plain shapes keep the caller's brush; the shaded ones use
        // their highlight of the fill colour.
        if (!ownGradient)
            QCOMPARE(color, QColor(Qt::red));
        else
            QVERIFY(color != QColor(Qt::red));
    }
    for (const QPoint& p : outside)
        QCOMPARE(pixelAt(flat, p.x(), p.y()).alpha(), 0);
    // At shadow scale 1.0 this point must be empty; only then does grey at the same place in the
    // tilted picture prove a shadow.
    QCOMPARE(pixelAt(flat, shadowOnly.x(), shadowOnly.y()).alpha(), 0);

    const QImage tilted = Orbel::Test::paintShape(*shape, data, 0.5, QBrush(Qt::red));
    QVERIFY(isShadow(pixelAt(tilted, shadowOnly.x(), shadowOnly.y())));
    // The figure has to look the same with and without a shadow. A half-transparent shadow painted
    // after it would darken these pixels.
    for (const QPoint& p : inside)
        QCOMPARE(pixelAt(tilted, p.x(), p.y()), pixelAt(flat, p.x(), p.y()));
    // Nothing of the shadow rises above the middle of the drawing box.
    QCOMPARE(pixelAt(tilted, 0, -135).alpha(), 0);

    // A flattened shadow (scale 0) draws nothing visible, and the line
    // colour outlines the figure.
    data.setLineColor(Qt::black);
    data.setLineWidth(4.0);
    const QImage outlined = Orbel::Test::paintShape(*shape, data, 0.0, QBrush(Qt::red));
    QCOMPARE(pixelAt(outlined, onOutline.x(), onOutline.y()), QColor(Qt::black));
}

void TestEllipseShapes::highlightIsBrightUpperLeft()
{
    // At the gradient's centre (a quarter of the figure up and left) the
    // highlight shows its first stop.
    ShapeDrawData data;
    data.setFillColor(QColor(200, 30, 30));
    ShapeBubble bubble;
    const QImage image = Orbel::Test::paintShape(bubble, data, 1.0, QBrush(Qt::red));
    // The lightened colour is about (255, 183, 183), far from the fill. The small tolerance is
    // needed because the pixel's middle lies slightly beside the gradient's centre.
    QVERIFY(isNear(pixelAt(image, -64, -64), QColor(200, 30, 30).lighter(200)));

    ShapeEllipsoid ellipsoid;
    const QImage solid = Orbel::Test::paintShape(ellipsoid, data, 1.0, QBrush(Qt::red));
    // The ellipsoid is only 128 high, so a quarter of its height is 32, not 64.
    QVERIFY(isNear(pixelAt(solid, -64, -32), QColor(200, 30, 30).lighter(200)));
}

ORBEL_TEST_GUILESS_MAIN(TestEllipseShapes)
#include "tst_ellipseshapes.moc"
