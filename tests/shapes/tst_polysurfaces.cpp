/*
 * Exercises two shapes made of several polygons through the ways their data gets in and out: flat
 * key and value lists, XML elements, drawing and geometry queries. A test builds its own shape,
 * feeds it attributes, and then compares what the shape reports, writes back or paints. The
 * helpers turn surface attributes into an element, read a whole XML text into an overlaid shape,
 * and paint a shape into an image whose pixels are sampled. Coordinates are in unit space about
 * the origin, so expected pixels and points follow from multiplying by the drawing size. No state
 * is shared between the tests.
 */
#include "tests/shapes/helper_shapetest.h"
#include "shapes/shapeoverlaidpolygonsurfaces.h"
#include "shapes/shapepolysurface.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QGuiApplication>
#include <QTest>
#include <QXmlStreamWriter>

#include <memory>

using namespace Orbel::ShapeLib;
using Surface = ShapeOverlaidPolygonSurfaces::SurfaceData;

namespace {

// The gradient a surface starts with; QGradient's own comparison is not
// reliable for gradients without a type.
bool isDefaultGradient(const QGradient& gradient)
{
    const QGradient fresh;
    // The type is compared with a constant and the rest with a freshly built gradient. For a
    // gradient without stops of its own, stops() gives Qt's black to white default on both sides,
    // so an untouched gradient still matches.
    return gradient.type() == QGradient::NoGradient && gradient.spread() == fresh.spread()
        && gradient.coordinateMode() == fresh.coordinateMode() && gradient.stops() == fresh.stops();
}

// Side 1 about the origin, so at 256 x 256 it covers pixels 128 to 384 of the test image. The
// blank at the end is the form in which the shapes' toString() gives points back.
const QString kSquare = QStringLiteral("-0.5,-0.5 0.5,-0.5 0.5,0.5 -0.5,0.5 ");

// The shape drawn at 256 x 256 about the centre of a 512 x 512 image, with
// a pure fill colour and no antialiasing so that pixels can be compared.
QImage drawn(const Shape& shape, const QColor& fill, double shadowScale = 1.0)
{
    QImage target(512, 512, QImage::Format_ARGB32);
    // A new QImage holds uninitialised data. Starting fully transparent lets the tests read alpha
    // 0 as "nothing was painted here".
    target.fill(Qt::transparent);
    QPainter painter(&target);
    // Puts the origin in the middle, so a unit coordinate u lands on pixel 256 + 256 * u: -0.25
    // gives 192, 0.125 gives 288.
    painter.translate(256, 256);
    ShapeDrawData data;
    data.setFillColor(fill);
    // The painter's own brush has to be set as well as the draw data: a silhouette without
    // surfaces is filled with the brush the painter already has.
    painter.setBrush(data.fillBrush());
    shape.draw(&painter, QSizeF(256, 256), &data, 1.0, false, false, false, false, shadowScale,
               false);
    // Painting has to end before the image is handed out, so that no painter is still active on
    // what is returned.
    painter.end();
    return target;
}

// One surface as XML text. An empty string gives an element without attributes, which still counts
// as a surface.
QString surfaceElement(const QString& attributes)
{
    return QStringLiteral("<SurfaceData %1/>").arg(attributes);
}

// Gives a null pointer for text that does not parse, so callers check the result before using it.
// The root element's name plays no part: some tests simply call it "s". The shape's own attributes
// come from the root, its surfaces from the SurfaceData children.
std::unique_ptr<ShapeOverlaidPolygonSurfaces> readOverlaid(const QString& xml)
{
    QDomDocument document;
    if (!document.setContent(xml))
        return nullptr;
    auto shape = std::make_unique<ShapeOverlaidPolygonSurfaces>();
    shape->readAttributes(document.documentElement());
    return shape;
}

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data is not a test itself: it
// fills the table of rows for the slot of the same name, which then runs once per row.
class TestPolySurfaces : public QObject
{
    Q_OBJECT

private slots:
    // Poly-surface shape.
    void polySurfaceStringList();
    void polySurfaceNormalize();
    void polySurfaceDraw();
    void polySurfaceOutlineFromSilhouette();

    // Overlaid polygon surfaces shape.
    void overlaidDefaults();
    void overlaidReadsAtMostThreeSurfaces();
    void overlaidGradientWhateverTheOrder_data();
    void overlaidGradientWhateverTheOrder();
    void overlaidGradientParamsNeedAType_data();
    void overlaidGradientParamsNeedAType();
    void overlaidWriteAndReadBack();
    void overlaidStringListEdgeCases();
    void overlaidDrawing();
    void overlaidDrawingFollowsTheSurfaces();
    void overlaidGeometryUsesTheShapeSize();
};

void TestPolySurfaces::polySurfaceStringList()
{
    ShapePolySurface shape;
    QCOMPARE(shape.className(), QStringLiteral("ShapePolySurface"));
    QCOMPARE(shape.name(), QStringLiteral("polysurface"));
    Orbel::Test::RecordingActor actor;
    shape.accept(&actor);
    QCOMPARE(actor.visited, QStringLiteral("ShapePolySurface"));

    // Repeated "points" and "darkness" entries are collected in order, while a later "silhouette"
    // replaces the earlier one, so "9,9 " is gone. "dark" is no number and is kept as 0 rather
    // than skipped, which keeps the factors in step with the surfaces. "lonely" is a key without a
    // value and must not disturb what was read before it.
    shape.setAttributeList({"type", "facets", "points", "0,0 1,0 1,1 ", "silhouette", "9,9 ",
                            "darkness", "120", "points", "0,0 -1,0 ", "darkness", "dark",
                            "silhouette", "0,0 1,0 0,1 ", "lonely"});
    QCOMPARE(shape.name(), QStringLiteral("facets"));
    QCOMPARE(shape.surfaces().size(), 2);
    QCOMPARE(shape.darkness(), QList<int>({120, 0}));
    QCOMPARE(shape.silhouette().toString(), QStringLiteral("0,0 1,0 0,1 "));

    const QStringList list = shape.attributeList();
    // Skips the five key and value pairs in front of the surfaces. Whatever the order on input,
    // the list is written grouped: the points first, then the darkness factors, then the
    // silhouette.
    QCOMPARE(list.mid(10), QStringList({"points", "0,0 1,0 1,1 ", "points", "0,0 -1,0 ",
                                        "darkness", "120", "darkness", "0", "silhouette",
                                        "0,0 1,0 0,1 "}));

    // Setting the list again starts from empty lists.
    ShapePolySurface copy;
    copy.setAttributeList(list);
    copy.setAttributeList(list);
    // Had the second call appended, copy would hold four surfaces against two and the comparison
    // would fail.
    QVERIFY(copy.isEqual(&shape));
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<Shape> clone(shape.clone());
    QVERIFY(clone->isEqual(&shape));

    // A document element carries the base attributes only.
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<s name=\"Solid\" points=\"0,0 1,1 \"/>")));
    ShapePolySurface read;
    read.readAttributes(document.documentElement());
    // The name comes back in lower case. The points attribute is there to show that it is not
    // taken up as a surface.
    QCOMPARE(read.name(), QStringLiteral("solid"));
    QVERIFY(read.surfaces().isEmpty());
}

void TestPolySurfaces::polySurfaceNormalize()
{
    ShapePolySurface shape;
    shape.setAttributeList({"points", "0,0 2,0 2,1 ", "darkness", "100", "silhouette",
                            "0,0 2,0 2,1 0,1 "});
    shape.normalizePoints();
    // The silhouette spans 2 x 1 about (1, 0.5). Moving that centre to the origin and dividing
    // both axes by the longer side, 2, takes (0,0) to (-0.5,-0.25) and (2,1) to (0.5,0.25), so the
    // proportions stay.
    QCOMPARE(shape.silhouette().toString(),
             QStringLiteral("-0.5,-0.25 0.5,-0.25 0.5,0.25 -0.5,0.25 "));
    // The surfaces go through the same move and scaling as the silhouette, otherwise they would no
    // longer fit it.
    QCOMPARE(shape.surfaces().first().toString(),
             QStringLiteral("-0.5,-0.25 0.5,-0.25 0.5,0.25 "));

    // Inside the unit square, even off centre: untouched.
    ShapePolySurface inside;
    // The surface reaches out to 5, but the silhouette decides: it fits in the unit square, so
    // neither of them is changed.
    inside.setAttributeList({"points", "0,0 5,5 ", "silhouette", "0,0 0.4,0 0.4,0.4 "});
    inside.normalizePoints();
    QCOMPARE(inside.silhouette().toString(), QStringLiteral("0,0 0.4,0 0.4,0.4 "));
    QCOMPARE(inside.surfaces().first().toString(), QStringLiteral("0,0 5,5 "));
}

void TestPolySurfaces::polySurfaceDraw()
{
    const QColor fill(200, 100, 50);
    ShapePolySurface shape;
    // Left half plain, an overlapping right part darker and drawn on top; a
    // surface without a factor of its own keeps the plain colour.
    shape.setAttributeList({"points", "-0.5,-0.5 0.25,-0.5 0.25,0.5 -0.5,0.5 ", "points",
                            "0,-0.5 0.5,-0.5 0.5,0.5 0,0.5 ", "points",
                            "0.4,0.4 0.5,0.4 0.5,0.5 ", "darkness", "100", "darkness",
                            "150", "silhouette", "-0.5,-0.5 0.5,-0.5 0.5,0.5 -0.5,0.5 "});
    QImage target = drawn(shape, fill);
    // Pixel 192 is x -0.25, which only the first surface covers. Its factor of 100 leaves the
    // colour as it is.
    QCOMPARE(target.pixel(256 - 64, 256), fill.rgb());
    // Pixel 288 is x 0.125, covered by the first surface and the second. The darker colour shows
    // that later surfaces are painted over earlier ones.
    QCOMPARE(target.pixel(256 + 32, 256), fill.darker(150).rgb());
    // About (0.47, 0.42), inside the small triangle and also inside the second surface. There are
    // two factors for three surfaces, so the third must come out plain on top of the darkened one.
    QCOMPARE(target.pixel(256 + 120, 256 + 108), fill.rgb());

    // With surfaces the silhouette is not drawn; without, it is, in the
    // painter's brush.
    ShapePolySurface bigSilhouette;
    bigSilhouette.setAttributeList({"points", "0,0 0.1,0 0.1,0.1 ", "darkness", "100",
                                    "silhouette", kSquare});
    target = drawn(bigSilhouette, fill);
    // This pixel is at (-0.25, -0.25), inside the silhouette but away from the small surface, so
    // it stays transparent unless the silhouette is painted too.
    QCOMPARE(qAlpha(target.pixel(256 - 64, 256 - 64)), 0);
    ShapePolySurface onlySilhouette;
    onlySilhouette.setAttributeList({"silhouette", kSquare});
    target = drawn(onlySilhouette, fill);
    QCOMPARE(target.pixel(256 - 64, 256 - 64), fill.rgb());
}

void TestPolySurfaces::polySurfaceOutlineFromSilhouette()
{
    ShapePolySurface shape;
    shape.setAttributeList({"points", "0,0 0.1,0 0.1,0.1 ", "silhouette", kSquare});
    ShapeDrawData data;
    data.setSize(QSizeF(100, 100));
    data.setShapeSize(QSizeF(100, 100));
    const QPolygonF outline = shape.outlinePolygon(QPointF(0, 0), &data);
    // The surface alone would reach from 0 to 10. Bounds of -50 to 50 can come from nothing but
    // the silhouette.
    QCOMPARE(outline.boundingRect(), QRectF(-50, -50, 100, 100));
    QPointF hit;
    // The line starts at the centre and leaves the outline where x is 50, half the shape's width.
    QVERIFY(shape.intersectLine(QPointF(0, 0), QPointF(200, 0), QPointF(0, 0), 1.0, &data, &hit));
    QCOMPARE(hit, QPointF(50, 0));

    ShapePolySurface empty;
    // Without a silhouette there is no outline to cross, and the call has to report that by
    // returning false.
    QVERIFY(!empty.intersectLine(QPointF(0, 0), QPointF(200, 0), QPointF(0, 0), 1.0, &data, &hit));
}

void TestPolySurfaces::overlaidDefaults()
{
    ShapeOverlaidPolygonSurfaces shape;
    QCOMPARE(shape.className(), QStringLiteral("ShapeOverlaidPolygonSurfaces"));
    QCOMPARE(shape.name(), QStringLiteral("overlaid polygons"));
    QCOMPARE(shape.titleLocation(), 0);
    QVERIFY(shape.initialized());
    Orbel::Test::RecordingActor actor;
    shape.accept(&actor);
    QCOMPARE(actor.visited, QStringLiteral("ShapeOverlaidPolygonSurfaces"));

    // With no surfaces and no title area, each of these queries must give an empty result,
    // including the path of surface 0, an index that does not exist yet.
    QVERIFY(shape.outline().isEmpty());
    ShapeDrawData data;
    data.setShapeSize(QSizeF(100, 100));
    QVERIFY(shape.outlinePolygon(QPointF(), &data).isEmpty());
    QVERIFY(shape.titleAreaPath(QRectF(0, 0, 10, 10)).isEmpty());
    QVERIFY(shape.surfacePath(0, QRectF(0, 0, 10, 10)).isEmpty());
    const QImage target = drawn(shape, Qt::red);
    // The whole image is compared, so a stray pixel anywhere counts. The blank one needs the same
    // size and format as the one from drawn(), since QImage's comparison looks at both.
    QCOMPARE(target, [] {
        QImage blank(512, 512, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }());
}

void TestPolySurfaces::overlaidReadsAtMostThreeSurfaces()
{
    QString children;
    // The thicknesses 0.01 to 0.04 tell the surfaces apart: finding 0.01 first and 0.03 last shows
    // that the first three are kept in order and the fourth is left out.
    for (int i = 1; i <= 4; ++i)
        children += surfaceElement(QStringLiteral("thickness=\"0.0%1\" points=\"%2\"")
                                       .arg(i)
                                       .arg(kSquare));
    auto shape = readOverlaid(QStringLiteral("<shapeoverlaidpolygonsurfaces name=\"Layers\" "
                                             "titlearea=\"-0.2,-0.2 0.2,-0.2 0.2 0.2,0.2\">"
                                             "%1<other/></shapeoverlaidpolygonsurfaces>")
                                  .arg(children));
    QVERIFY(shape);
    QCOMPARE(shape->name(), QStringLiteral("layers"));
    QCOMPARE(shape->surfaces().size(), 3);
    QCOMPARE(shape->surfaces().at(0).thickness, 0.01);
    QCOMPARE(shape->surfaces().at(2).thickness, 0.03);
    // The pair without its comma is dropped.
    QCOMPARE(shape->titleArea().toString(), QStringLiteral("-0.2,-0.2 0.2,-0.2 0.2,0.2 "));
    // The outline covers the surfaces and their thickness.
    const QRectF bounds = shape->outline().boundingRect();
    QVERIFY(bounds.contains(QRectF(-0.5, -0.5, 1, 1)));
    // The allowance for thickness has to stay small: less than 0.2 for both sides together on a
    // square of width 1.
    QVERIFY(bounds.width() < 1.2);
}

void TestPolySurfaces::overlaidGradientWhateverTheOrder_data()
{
    QTest::addColumn<QString>("attributes");

    const QString type = QStringLiteral("gradienttype=\"radial\"");
    // Centre, focal point and focal radius all have different values, so a mix-up between the
    // fields shows in the checks.
    const QString params = QStringLiteral("gradientparams=\"1,2;3;4,5;0.5;3\"");
    const QString stops = QStringLiteral("gradientstops=\"0;#ff0000,1;#0000ff\"");
    const QString spread = QStringLiteral("gradientspread=\"reflect\"");
    // The rows hold the same four attributes and differ in order alone. What the parameters mean
    // depends on the type, so a reader that applied them as they came would lose them whenever the
    // type follows.
    QTest::newRow("type first") << QStringList({type, params, stops, spread}).join(' ');
    QTest::newRow("type last") << QStringList({stops, spread, params, type}).join(' ');
    QTest::newRow("params first") << QStringList({params, spread, type, stops}).join(' ');
}

void TestPolySurfaces::overlaidGradientWhateverTheOrder()
{
    QFETCH(QString, attributes);
    auto shape = readOverlaid(QStringLiteral("<s>%1</s>").arg(surfaceElement(attributes)));
    QVERIFY(shape);
    QCOMPARE(shape->surfaces().size(), 1);
    const QGradient& gradient = shape->surfaces().first().gradient;
    QCOMPARE(gradient.type(), QGradient::RadialGradient);
    // The type was checked just before, which this cast relies on. QRadialGradient keeps its
    // values in QGradient itself, so a gradient stored as the base class can be read through it.
    const auto& radial = static_cast<const QRadialGradient&>(gradient);
    QCOMPARE(radial.center(), QPointF(1, 2));
    QCOMPARE(radial.focalPoint(), QPointF(4, 5));
    QCOMPARE(radial.focalRadius(), 0.5);
    QCOMPARE(radial.radius(), 3.0);
    QCOMPARE(gradient.spread(), QGradient::ReflectSpread);
    QCOMPARE(gradient.stops(), QGradientStops({{0.0, QColor(Qt::red)}, {1.0, QColor(Qt::blue)}}));

    // The string-list form reads the same attributes.
    Surface parsed;
    ShapeOverlaidPolygonSurfaces::parseSurface(surfaceElement(attributes), &parsed);
    QCOMPARE(parsed.gradient, gradient);
}

void TestPolySurfaces::overlaidGradientParamsNeedAType_data()
{
    QTest::addColumn<QString>("attributes");

    // Three ways of having no usable type: said outright, left out, and a name that is not known.
    // In each case the parameters must leave the gradient as it started.
    QTest::newRow("no gradient") << "gradienttype=\"nogradient\" gradientparams=\"1,1;0,0\"";
    QTest::newRow("absent") << "gradientparams=\"1,1;0,0\"";
    QTest::newRow("unknown type") << "gradienttype=\"spiral\" gradientparams=\"1,1;0,0\"";
}

void TestPolySurfaces::overlaidGradientParamsNeedAType()
{
    QFETCH(QString, attributes);
    auto shape = readOverlaid(QStringLiteral("<s>%1</s>").arg(surfaceElement(attributes)));
    QVERIFY(shape);
    QVERIFY(isDefaultGradient(shape->surfaces().first().gradient));
}

void TestPolySurfaces::overlaidWriteAndReadBack()
{
    ShapeOverlaidPolygonSurfaces shape;
    // "TRUE" and "1" are both read as true and are written back as "true". The second surface
    // gives nothing but points, so it covers the defaults on the way out and in.
    shape.setAttributeList(
        {"titlearea", "-0.25,-0.25 0.25,-0.25 0.25,0.25 ", "surface",
         surfaceElement("thickness=\"0.025\" transparency1=\"10\" transparency2=\"200\" "
                        "drawlines=\"TRUE\" drawpolygon=\"1\" gradienttype=\"linear\" "
                        "gradientparams=\"1,1;0,0\" gradientcoordinatemode=\"objectbounding\" "
                        "gradientstops=\"0;#102030,1;#405060\" points=\"" + kSquare + "\""),
         "surface", surfaceElement("points=\"0,0 0.5,0 0.5,0.5 \"")});
    QCOMPARE(shape.surfaces().size(), 2);
    const Surface& first = shape.surfaces().first();
    QVERIFY(first.drawLines && first.drawPolygon);
    QCOMPARE(first.gradient.coordinateMode(), QGradient::ObjectBoundingMode);

    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(QStringLiteral("shapeoverlaidpolygonsurfaces"));
    // The attributes must be written before the content: QXmlStreamWriter accepts them only
    // directly after the start element, before any child.
    shape.writeAttributes(&writer);
    shape.writeContent(&writer);
    writer.writeEndElement();
    // A null writer has to be tolerated. Nothing is compared for these two calls; the test just
    // has to get past them.
    shape.writeAttributes(nullptr);
    shape.writeContent(nullptr);

    // The second surface has no gradient: no parameters are written.
    QVERIFY(xml.contains(QStringLiteral("gradienttype=\"nogradient\" gradientspread")));
    // Two surfaces are written but the parameters appear once, for the surface with a gradient.
    QCOMPARE(xml.count(QStringLiteral("gradientparams")), 1);
    QVERIFY(xml.contains(QStringLiteral("<SurfaceData thickness=\"0.025\" transparency1=\"10\" "
                                        "transparency2=\"200\" drawlines=\"true\" "
                                        "drawpolygon=\"true\" gradienttype=\"linear\"")));

    auto read = readOverlaid(xml);
    QVERIFY(read);
    QVERIFY(read->isEqual(&shape));
    // The written "nogradient" type and its spread must not leave a trace: after reading, the
    // gradient equals one never touched.
    QVERIFY(isDefaultGradient(read->surfaces().at(1).gradient));

    std::unique_ptr<Shape> clone(shape.clone());
    QVERIFY(clone->isEqual(&shape));
    // The outline is not part of the Shape interface used here, hence the cast. It is compared on
    // its own, next to isEqual().
    QCOMPARE(static_cast<ShapeOverlaidPolygonSurfaces*>(clone.get())->outline(), shape.outline());

    ShapeOverlaidPolygonSurfaces fromList;
    fromList.setAttributeList(shape.attributeList());
    QVERIFY(fromList.isEqual(&shape));
    ShapeOverlaidPolygonSurfaces different;
    // Keeps the first six pairs and loses the rest, so the shapes must no longer compare equal.
    different.setAttributeList(shape.attributeList().mid(0, 12));
    QVERIFY(!different.isEqual(&shape));
}

void TestPolySurfaces::overlaidStringListEdgeCases()
{
    ShapeOverlaidPolygonSurfaces shape;
    // Four surfaces are offered and the last is dropped. The second is followed by broken markup,
    // yet its points are kept. The closing "titlearea" has no value and must not clear the area
    // read earlier.
    shape.setAttributeList({"surface", "not xml at all", "titlearea", "0,0 1 1,1 ", "surface",
                            surfaceElement("points=\"0,0 1,0\"") + "<broken", "surface",
                            surfaceElement(""), "surface", surfaceElement(""), "titlearea"});
    // Three surfaces at most; text that is no XML gives an empty surface;
    // what was read before a fault stays.
    QCOMPARE(shape.surfaces().size(), 3);
    QCOMPARE(shape.surfaces().at(0).points.count(), 0);
    QVERIFY(isDefaultGradient(shape.surfaces().at(0).gradient));
    QCOMPARE(shape.surfaces().at(1).points.toString(), QStringLiteral("0,0 1,0 "));
    // The lone "1" has no comma and is dropped, while the pairs around it stay.
    QCOMPARE(shape.titleArea().toString(), QStringLiteral("0,0 1,1 "));

    // A new list replaces everything.
    shape.setAttributeList({"type", "x"});
    // The new list names neither surfaces nor a title area, so both must be empty rather than left
    // over from the list before.
    QVERIFY(shape.surfaces().isEmpty());
    QCOMPARE(shape.titleArea().count(), 0);
}

void TestPolySurfaces::overlaidDrawing()
{
    const QColor fill(0, 128, 255);
    ShapeOverlaidPolygonSurfaces shape;
    // A horizontal gradient over the whole square, transparent at its start
    // and opaque at its end; no lines.
    shape.setAttributeList(
        {"surface",
         surfaceElement("drawpolygon=\"true\" transparency1=\"0\" transparency2=\"255\" "
                        "gradienttype=\"linear\" gradientparams=\"100,0;-100,0\" points=\"" +
                        kSquare + "\"")});
    QImage target = drawn(shape, fill);
    // The gradient's points are at 100 and -100 and the samples at 120 and -120. Beyond its points
    // a gradient with the default pad spread holds its end colour, so exact comparison works
    // without any blending.
    QCOMPARE(target.pixel(256 + 120, 256), fill.rgb());
    QCOMPARE(qAlpha(target.pixel(256 - 120, 256)), 0);

    // Lines only: the pen width is the drawing diagonal times the thickness,
    // truncated (256 x 256 and 0.05 give 18).
    ShapeOverlaidPolygonSurfaces lines;
    lines.setAttributeList(
        {"surface", surfaceElement("drawlines=\"true\" thickness=\"0.05\" gradienttype=\"linear\" "
                                   "gradientparams=\"1,0;0,0\" transparency1=\"0\" "
                                   "transparency2=\"0\" points=\"-0.4,0 0.4,0 \"")});
    target = drawn(lines, fill);
    int thickness = 0;
    // The polygon is a level line through the centre, so a column at x 256 crosses the stroke at a
    // right angle and the count of opaque pixels is the pen width. The 112 rows leave ample room
    // around the expected 18.
    for (int y = 200; y < 312; ++y)
        thickness += qAlpha(target.pixel(256, y)) == 255 ? 1 : 0;
    QCOMPARE(thickness, 18);

    // Fill and lines: filled without a pen, then stroked, so the stroke
    // reaches beyond the fill; a shadow is drawn under it when tilted.
    ShapeOverlaidPolygonSurfaces both;
    both.setAttributeList(
        {"surface",
         surfaceElement("drawlines=\"true\" drawpolygon=\"true\" thickness=\"0.02\" "
                        "gradienttype=\"linear\" gradientparams=\"1,0;0,0\" points=\"-0.25,-0.25 "
                        "0.25,-0.25 0.25,0.25 -0.25,0.25 \"")});
    target = drawn(both, fill);
    QCOMPARE(target.pixel(256, 256), fill.rgb());
    // The diagonal of about 362 times 0.02 gives a pen of 7, of which half, 3.5, lies outside the
    // edge at y 192. Pixel 190 is therefore in the stroke, and pixel 184 below is past it.
    QCOMPARE(target.pixel(256, 256 - 64 - 2), fill.rgb());
    QCOMPARE(qAlpha(target.pixel(256, 256 - 64 - 8)), 0);
    // Tilted: the square's shadow is squashed to y 32..96, below the fill.
    target = drawn(both, fill, 0.5);
    // The fill ends 64 below the centre and its stroke near 67.5, so paint at 84 must be the
    // shadow. At 100 the shadow, which ends at 96, is over.
    QVERIFY(qAlpha(target.pixel(256, 256 + 84)) > 0);
    QCOMPARE(qAlpha(target.pixel(256, 256 + 100)), 0);
    QCOMPARE(target.pixel(256, 256), fill.rgb());
}

void TestPolySurfaces::overlaidDrawingFollowsTheSurfaces()
{
    const QColor fill(0, 128, 255);
    // Everything but the points is the same for each surface made here, so a difference between
    // the images comes from the geometry alone.
    const auto surface = [](const QString& points) {
        return surfaceElement("drawpolygon=\"true\" gradienttype=\"linear\" "
                              "gradientparams=\"1,0;0,0\" points=\"" + points + "\"");
    };
    ShapeOverlaidPolygonSurfaces shape;
    shape.setAttributeList({"surface", surface("-0.5,-0.5 0,-0.5 0,0.5 -0.5,0.5 ")});
    QImage target = drawn(shape, fill);
    QCOMPARE(target.pixel(256 - 64, 256), fill.rgb());
    QCOMPARE(qAlpha(target.pixel(256 + 64, 256)), 0);

    // New surfaces are drawn, not the ones drawn before; a clone draws alike.
    shape.setAttributeList({"surface", surface("0,-0.5 0.5,-0.5 0.5,0.5 0,0.5 ")});
    target = drawn(shape, fill);
    // This pixel was painted the first time. Were anything prepared for the first drawing used
    // again, it would still be opaque.
    QCOMPARE(qAlpha(target.pixel(256 - 64, 256)), 0);
    QCOMPARE(target.pixel(256 + 64, 256), fill.rgb());
    const std::unique_ptr<Shape> copy(shape.clone());
    // The clone is taken after the shape has been drawn and must give the same image down to the
    // last pixel.
    QCOMPARE(drawn(*copy, fill), target);
}

void TestPolySurfaces::overlaidGeometryUsesTheShapeSize()
{
    ShapeOverlaidPolygonSurfaces shape;
    shape.setAttributeList({"titlearea", "-0.25,-0.25 0.25,-0.25 0.25,0.25 -0.25,0.25 ",
                            "surface", surfaceElement("points=\"" + kSquare + "\"")});
    ShapeDrawData data;
    // The size is deliberately taller than the shape size: an outline scaled by the wrong one
    // would be 140 high instead of 100.
    data.setSize(QSizeF(100, 140));
    data.setShapeSize(QSizeF(100, 100));

    // The unit outline at the shape size, like every other shape.
    const QPolygonF outline = shape.outlinePolygon(QPointF(10, 0), &data);
    // The square of 100 is moved by the item's position, so x runs from 10 - 50 = -40 to 60 and y
    // stays at -50 to 50.
    QCOMPARE(outline.boundingRect(), QRectF(-40, -50, 100, 100));
    QPointF hit;
    QVERIFY(shape.intersectLine(QPointF(0, 0), QPointF(0, 300), QPointF(0, 0), 1.0, &data, &hit));
    QCOMPARE(hit, QPointF(0, 50));
    // The line ends at y 20, still inside the outline, whose edge is at 50, so there is no
    // crossing.
    QVERIFY(!shape.intersectLine(QPointF(0, 0), QPointF(0, 20), QPointF(0, 0), 1.0, &data, &hit));

    // The rectangle gives its size and not its place: the result is centred on the origin although
    // the rectangle starts at (30, 30). A quarter of 100 and of 60 gives 25 and 15 to either side.
    QCOMPARE(shape.titleAreaPath(QRectF(30, 30, 100, 60)).boundingRect(),
             QRectF(-25, -15, 50, 30));
    QCOMPARE(shape.surfacePath(0, QRectF(0, 0, 10, 10)).boundingRect(), QRectF(-5, -5, 10, 10));
    // The shape has one surface, so 1 is just past the end. Indexes outside the range, negative
    // ones included, give an empty path.
    QVERIFY(shape.surfacePath(1, QRectF(0, 0, 10, 10)).isEmpty());
    QVERIFY(shape.surfacePath(-1, QRectF(0, 0, 10, 10)).isEmpty());
}

// The test class with its Q_OBJECT macro is defined in this source file and not in a header, so
// the moc output has to be included after it.
ORBEL_TEST_GUILESS_MAIN(TestPolySurfaces)
#include "tst_polysurfaces.moc"
