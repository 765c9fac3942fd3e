/*
 * Tests the rounded square, rectangle, box and cube and the rounded square with its own gradient.
 * Rows carry a C++ type name that makeShape turns into an object, whose identity, link crossings
 * and painted pixels are then compared with the row. The outline used for links, the title area
 * and the painted figure are separate answers of a shape and can differ in how they treat the
 * corners, so each is tested by itself. Link rows and the body that runs them share the item
 * centre (300, 200).
 */
#include "shapes/shapedrawdata.h"
#include "shapes/shaperoundedbox.h"
#include "shapes/shaperoundedcube.h"
#include "shapes/shaperoundedrect.h"
#include "shapes/shaperoundedsquare.h"
#include "shapes/shaperoundedsquaregradient.h"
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

// Takes the C++ type name, not className(): the two differ for ShapeRoundedRect. A name that
// matches none of the tests yields the gradient square.
std::unique_ptr<Shape> makeShape(const QString& type)
{
    if (type == QLatin1String("ShapeRoundedSquare"))
        return std::make_unique<ShapeRoundedSquare>();
    if (type == QLatin1String("ShapeRoundedRect"))
        return std::make_unique<ShapeRoundedRect>();
    if (type == QLatin1String("ShapeRoundedBox"))
        return std::make_unique<ShapeRoundedBox>();
    if (type == QLatin1String("ShapeRoundedCube"))
        return std::make_unique<ShapeRoundedCube>();
    return std::make_unique<ShapeRoundedSquareGradient>();
}

} // namespace

class TestRoundedShapes : public QObject
{
    Q_OBJECT

private slots:
    void identity_data();
    void identity();
    void equalityFollowsClassTree();
    void cloneOfGradientSquare();
    void roundedRectTitleArea();
    void crossings_data();
    void crossings();
    void paintRoundedFigures_data();
    void paintRoundedFigures();
    void gradientSquareUsesItsOwnGradient_data();
    void gradientSquareUsesItsOwnGradient();
    void cubeAndBoxDrawNothing();
};

void TestRoundedShapes::identity_data()
{
    // type selects the object and is what the meta object and the actor report; className is what
    // the shape says of itself. They need two columns because ShapeRoundedRect calls itself
    // "ShapeRoundedRectangle".
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("ratioMode");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<bool>("unitSquare");

    QTest::newRow("rounded square") << "ShapeRoundedSquare" << "ShapeRoundedSquare"
                                    << "roundedsquare" << 1.0 << 1 << QSize(100, 100) << true;
    QTest::newRow("rounded rectangle") << "ShapeRoundedRect" << "ShapeRoundedRectangle"
                                       << "roundedrectangle" << 2.0 << 0 << QSize(100, 50) << true;
    QTest::newRow("rounded box") << "ShapeRoundedBox" << "ShapeRoundedBox" << "roundedbox" << 2.0
                                 << 0 << QSize(100, 50) << false;
    QTest::newRow("rounded cube") << "ShapeRoundedCube" << "ShapeRoundedCube" << "roundedcube"
                                  << 1.0 << 1 << QSize(100, 100) << true;
    QTest::newRow("rounded square gradient")
        << "ShapeRoundedSquareGradient" << "ShapeRoundedSquareGradient" << "roundedsquaregradient"
        << 1.0 << 1 << QSize(100, 100) << true;
}

void TestRoundedShapes::identity()
{
    QFETCH(QString, type);
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(double, ratio);
    QFETCH(int, ratioMode);
    QFETCH(QSize, minimum);
    QFETCH(bool, unitSquare);

    const std::unique_ptr<Shape> shape = makeShape(type);
    QCOMPARE(shape->className(), className);
    QCOMPARE(shape->name(), name);
    QCOMPARE(shape->displayName(), name);
    QCOMPARE(shape->longName(), name);
    QCOMPARE(shape->aspectRatio(nullptr), ratio);
    QCOMPARE(shape->aspectRatioMode(), ratioMode);
    QCOMPARE(shape->minimumSize(), minimum);
    QCOMPARE(QString::fromLatin1(shape->metaObject()->className()),
             QStringLiteral("Orbel::ShapeLib::") + type);

    Orbel::Test::RecordingActor actor;
    shape->accept(&actor);
    QCOMPARE(actor.visited, type);

    // The bounds are those of the full unit square even for shapes painted with round corners. The
    // box has a smoothed outline that reaches beyond it, up to 0.6 on either side of the centre.
    const QRectF unitBounds = shape->unitOutlinePath().boundingRect();
    if (unitSquare)
        QCOMPARE(unitBounds, QRectF(-0.5, -0.5, 1, 1));
    else
        QVERIFY(unitBounds.width() > 1.0 && unitBounds.width() <= 1.2 + 1e-9);
}

void TestRoundedShapes::equalityFollowsClassTree()
{
    ShapeRoundedSquare square;
    ShapeRoundedSquareGradient gradient;
    ShapeRoundedRect rect;
    for (Shape* shape : std::initializer_list<Shape*>{&square, &gradient, &rect})
        shape->setName(QStringLiteral("same"));
    // The square accepts the gradient square but not the other way round, while square and rounded
    // rectangle refuse each other in both directions although their names agree.
    QVERIFY(square.isEqual(&gradient));
    QVERIFY(!gradient.isEqual(&square));
    QVERIFY(!square.isEqual(&rect));
    QVERIFY(!rect.isEqual(&square));
}

void TestRoundedShapes::cloneOfGradientSquare()
{
    ShapeRoundedSquareGradient shape;
    shape.setAttributeList({"disp", "Soft", "txtl", "5"});
    // The caller owns the clone. The cast guards against a clone of the parent class, which could
    // still carry equal attributes.
    const std::unique_ptr<Shape> copy(shape.clone());
    QVERIFY(dynamic_cast<ShapeRoundedSquareGradient*>(copy.get()));
    QVERIFY(copy->id() != shape.id());
    QCOMPARE(copy->attributeList(), shape.attributeList());
    // Equality holds although the ids differ, so isEqual does not compare ids.
    QVERIFY(copy->isEqual(&shape));
}

void TestRoundedShapes::roundedRectTitleArea()
{
    ShapeRoundedRect shape;
    const QPainterPath area = shape.titleAreaPath(QRectF(0, 0, 200, 100));
    QCOMPARE(area.boundingRect(), QRectF(0, 0, 200, 100));
    QVERIFY(area.contains(QPointF(100, 50)));
    QVERIFY(area.contains(QPointF(100, 2)));
    // The corner radii are a quarter of each side: 50 by 25.
    QVERIFY(!area.contains(QPointF(8, 5)));
    QVERIFY(area.contains(QPointF(50, 25)));
}

void TestRoundedShapes::crossings_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSizeF>("shapeSize");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("expected");

    // Links run from "from" to the item's centre at (300, 200). The rounded
    // square of 100 x 100 has corner arcs of radius 25 about (±25, ±25).
    const QPointF item(300, 200);
    // A diagonal link runs through the arc's centre at 25 and meets the arc one radius further on:
    // 25 + 17.68 = 42.68 on both axes. The inscribed circle of radius 50 is met at 35.36.
    const double arc = 25 + 25 / std::sqrt(2.0);
    const double inscribed = 50 / std::sqrt(2.0);
    QTest::newRow("rounded square corner arc")
        << "ShapeRoundedSquare" << QSizeF(100, 100) << item + QPointF(-100, -100) << true
        << item + QPointF(-arc, -arc);
    QTest::newRow("rounded square lower right arc")
        << "ShapeRoundedSquare" << QSizeF(100, 100) << item + QPointF(100, 100) << true
        << item + QPointF(arc, arc);
    QTest::newRow("rounded square side")
        << "ShapeRoundedSquare" << QSizeF(100, 100) << item + QPointF(-200, 0) << true
        << item + QPointF(-50, 0);
    // The link drops 80 over 200, so it is at y = -20 when it reaches x = -50. That is within the
    // straight part, which ends at 25, and no arc may be used.
    QTest::newRow("rounded square near the side's end stays on the side")
        << "ShapeRoundedSquare" << QSizeF(100, 100) << item + QPointF(-200, -80) << true
        << item + QPointF(-50, -20);
    QTest::newRow("gradient square corner arc")
        << "ShapeRoundedSquareGradient" << QSizeF(100, 100) << item + QPointF(100, -100) << true
        << item + QPointF(arc, -arc);
    QTest::newRow("rounded rectangle side")
        << "ShapeRoundedRect" << QSizeF(100, 50) << item + QPointF(200, 0) << true
        << item + QPointF(50, 0);
    // Links treat this shape as a plain rectangle: the end is the true corner (50, 25), although
    // the painted figure is rounded there.
    QTest::newRow("rounded rectangle corner is square")
        << "ShapeRoundedRect" << QSizeF(100, 50) << item + QPointF(100, 50) << true
        << item + QPointF(50, 25);
    QTest::newRow("rounded cube ends on the ellipse")
        << "ShapeRoundedCube" << QSizeF(100, 100) << item + QPointF(-100, 100) << true
        << item + QPointF(-inscribed, inscribed);
    QTest::newRow("rounded box ends on the ellipse")
        << "ShapeRoundedBox" << QSizeF(100, 100) << item + QPointF(100, -100) << true
        << item + QPointF(inscribed, -inscribed);
    // Both ends lie within the figure, so the link crosses no side or arc.
    QTest::newRow("rounded square from inside")
        << "ShapeRoundedSquare" << QSizeF(100, 100) << item + QPointF(10, 10) << false << QPointF();
}

void TestRoundedShapes::crossings()
{
    QFETCH(QString, type);
    QFETCH(QSizeF, shapeSize);
    QFETCH(QPointF, from);
    QFETCH(bool, found);
    QFETCH(QPointF, expected);

    const std::unique_ptr<Shape> shape = makeShape(type);
    ShapeDrawData data;
    // There is no title band here, so the shape size and the item size are the same.
    data.setShapeSize(shapeSize);
    data.setSize(shapeSize);
    const QPointF item(300, 200);
    QPointF out(-1, -1);
    // The item's centre serves both as the far end of the link and as the item position.
    QCOMPARE(shape->intersectLine(from, item, item, 1.0, &data, &out), found);
    if (found)
        QVERIFY2(isNear(out, expected), qPrintable(QStringLiteral("%1,%2").arg(out.x()).arg(out.y())));
    else
        QCOMPARE(out, QPointF(-1, -1));
}

void TestRoundedShapes::paintRoundedFigures_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<QPoint>>("inside");
    QTest::addColumn<QList<QPoint>>("outside");
    QTest::addColumn<QPoint>("shadowOnly");

    // Rounded square: (-128, -128)..(128, 128) with radii 64. Rounded
    // rectangle: (-128, -64)..(128, 64) with radii 32; its shadow spans y 32..96.
    QTest::newRow("rounded square")
        << "ShapeRoundedSquare" << QList<QPoint>{{0, 0}, {0, 125}, {125, 0}, {80, 80}}
        << QList<QPoint>{{125, 125}, {-125, -125}, {0, 135}} << QPoint(-110, 114);
    // The figure ends at y = 64 and its shadow at 96, so (0, 80) is reached by the shadow alone.
    QTest::newRow("rounded rectangle")
        << "ShapeRoundedRect" << QList<QPoint>{{0, 0}, {0, 60}, {125, 0}, {-100, -40}}
        << QList<QPoint>{{125, 60}, {-125, -60}, {0, 70}} << QPoint(0, 80);
}

void TestRoundedShapes::paintRoundedFigures()
{
    QFETCH(QString, type);
    QFETCH(QList<QPoint>, inside);
    QFETCH(QList<QPoint>, outside);
    QFETCH(QPoint, shadowOnly);

    const std::unique_ptr<Shape> shape = makeShape(type);
    ShapeDrawData data;
    const QImage flat = Orbel::Test::paintShape(*shape, data, 1.0, QBrush(Qt::magenta));
    for (const QPoint& p : inside)
        QCOMPARE(pixelAt(flat, p.x(), p.y()), QColor(Qt::magenta));
    for (const QPoint& p : outside)
        QCOMPARE(pixelAt(flat, p.x(), p.y()).alpha(), 0);
    // Without tilt there is no shadow, so the point must be empty now; this makes the tilted check
    // below meaningful.
    QCOMPARE(pixelAt(flat, shadowOnly.x(), shadowOnly.y()).alpha(), 0);

    const QImage tilted = Orbel::Test::paintShape(*shape, data, 0.5, QBrush(Qt::magenta));
    QVERIFY(isShadow(pixelAt(tilted, shadowOnly.x(), shadowOnly.y())));
}

void TestRoundedShapes::gradientSquareUsesItsOwnGradient_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("highlight");

    // At the gradient's centre (-64, -64) the first stop shows.
    QTest::newRow("light grey") << QColor(200, 200, 200) << QColor(200, 200, 200);
    QTest::newRow("grey of 128") << QColor(128, 128, 128) << QColor(128, 128, 128);
    QTest::newRow("dark grey") << QColor(100, 100, 100) << QColor(228, 228, 228);
    QTest::newRow("colour") << QColor(200, 100, 50) << QColor(200, 100, 50).lighter(120);
}

void TestRoundedShapes::gradientSquareUsesItsOwnGradient()
{
    QFETCH(QColor, fill);
    QFETCH(QColor, highlight);

    ShapeRoundedSquareGradient shape;
    ShapeDrawData data;
    data.setFillColor(fill);
    // The magenta brush is a decoy: the result must come from the fill colour in the data, so a
    // shape that used the painter's brush would fail.
    const QImage image = Orbel::Test::paintShape(shape, data, 1.0, QBrush(Qt::magenta));
    QVERIFY2(isNear(pixelAt(image, -64, -64), highlight),
             qPrintable(pixelAt(image, -64, -64).name()));
    // The gradient changes the fill but not the figure; the corner stays cut.
    QCOMPARE(pixelAt(image, 125, 125).alpha(), 0);
}

void TestRoundedShapes::cubeAndBoxDrawNothing()
{
    ShapeDrawData data;
    data.setLineColor(Qt::black);
    for (const char* type : {"ShapeRoundedCube", "ShapeRoundedBox"}) {
        const std::unique_ptr<Shape> shape = makeShape(QString::fromLatin1(type));
        QImage canvas = Orbel::Test::transparentCanvas(300, 300);
        QPainter painter(&canvas);
        painter.translate(150, 150);
        painter.setBrush(Qt::red);
        const QTransform before = painter.worldTransform();
        // Calls paint directly because the painter's state is inspected afterwards. The scale is
        // divided by the 256 of the drawing box, so 256.0 leaves the data's transform as it is.
        // The shadow scale of 0.5 would reveal a shadow too.
        shape->paint(&painter, &data, 256.0, true, false, true, false, 0.5, false);
        QCOMPARE(painter.worldTransform(), before);
        // Painting may not leave a changed transform on the painter or on its brush, even when
        // nothing is drawn.
        QCOMPARE(painter.brush().transform(), QTransform());
        painter.end();
        for (int y = 0; y < canvas.height(); y += 7)
            for (int x = 0; x < canvas.width(); x += 7)
                QCOMPARE(canvas.pixelColor(x, y).alpha(), 0);
    }
}

ORBEL_TEST_GUILESS_MAIN(TestRoundedShapes)
#include "tst_roundedshapes.moc"
