// The SVG picture shape and the placeholder shape.
#include "core/uiutil/binarytext.h"
#include "media/images/svgx.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapepicture.h"
#include "tests/shapes/helper_shapetest.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>
#include <thread>

using namespace Orbel::ShapeLib;

namespace {

// Both placeholders are filled by one arg call, so a percent sign followed by a digit inside the
// body is not replaced a second time. With the default view box a coordinate c lies at c / 100 -
// 0.5 in the shape's unit box, so 10 becomes -0.4; several expected radii below rest on this.
QString svgDocument(const QString& body, const QString& viewBox = QStringLiteral("0 0 100 100"))
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='%1'>%2</svg>").arg(viewBox, body);
}

// One fill of a single colour covering the view box from 10 to 90.
QString squareSvg(const QString& color = QStringLiteral("#2288cc"))
{
    // The edges at 10 and 90 lie 0.4 from the centre of the unit box, the distance that the colour
    // region test measures. The colour is written directly after "fill:", so tests can compare the
    // whole text once the token has been replaced.
    return svgDocument(QStringLiteral("<rect x='10' y='10' width='80' height='80' style='fill:%1'/>").arg(color));
}

// Two fills: never recolourable, drawn in its own colours.
QString twoColourSvg(const QString& viewBox)
{
    // The view box must be four numbers separated by single spaces and start at 0 0, because parts
    // 2 and 3 are used as the width and height of a rectangle placed at the origin. "0 0 200 100"
    // gives a rectangle of 200 by 100.
    const QStringList box = viewBox.split(QLatin1Char(' '));
    // The big rectangle covers the whole view box, so the painted pixels show exactly where a
    // picture was placed. The second fill is one unit of a corner and differs by a single step of
    // blue; it is there to make the fill count two.
    return svgDocument(QStringLiteral("<rect x='0' y='0' width='%1' height='%2' style='fill:#00ff00'/>"
                                      "<rect x='0' y='0' width='1' height='1' style='fill:#00ff01'/>")
                           .arg(box.at(2), box.at(3)),
                       viewBox);
}

// The two stops differ in colour and in the blanks around the colon, so recolouring has to
// normalise the second one as well as replace its colour. The reference url(#g) has to survive
// every recolouring, otherwise the rectangle would lose its gradient.
const QString gradientSvg = svgDocument(
    QStringLiteral("<defs><linearGradient id='g'>"
                   "<stop offset='0' style='stop-color:#112233'/>"
                   "<stop offset='1' style='stop-color : #445566'/>"
                   "</linearGradient></defs>"
                   "<rect width='100' height='100' style='fill:url(#g)'/>"));

// Bounding rectangle of the pixels that are more than half opaque.
QRect paintedRect(const QImage& image)
{
    // Starts as a null rectangle, and uniting a null rectangle with another gives the other one.
    // The result is therefore still null if no pixel passes the threshold, which callers use to
    // check that nothing was drawn.
    QRect rect;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 127)
                rect |= QRect(x, y, 1, 1);
    return rect;
}

// The larger of the two absolute coordinates, which is constant along the border of an
// axis-aligned square around the origin. For a half side of 0.4 both the edge point (0.4, 0.1) and
// the corner (0.4, 0.4) give 0.4, where the Euclidean length would differ.
double chebyshevRadius(const QPointF& p)
{
    return std::max(std::abs(p.x()), std::abs(p.y()));
}

} // namespace

// Checks how a picture's SVG text travels from setSvg to the painted pixels. Loading with
// recolouring allowed replaces the colours of a suitable drawing by the marker #ff00ff;
// updateColors then writes a text in the idea's colours into the ShapeDrawData, and painting uses
// that text or, without it, the picture's own colours. The shape is shared between ideas, so the
// colours must stay in the data. Qt Test runs the private slots in order of declaration and calls
// a slot ending in _data first to supply the rows of its namesake. The placeholder tests cover the
// subclass that draws an image instead.
class TestShapePicture : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void singleColourDetection_data();
    void singleColourDetection();
    void notRecolorableKeepsPreviousFlag();
    void recolouringChangesOnlyColourTokens_data();
    void recolouringChangesOnlyColourTokens();
    void recolouringIsCachedPerColours();
    void drawsInEachIdeasColours();
    void rendersInTheDatasColours();
    void colourRegionOfNewPicture();
    void outlineFollowsTheDrawing();
    void scansOfATextSetAgainMatchFreshScans_data();
    void scansOfATextSetAgainMatchFreshScans();
    void titleFitsInsideRecolorablePicture();
    void aspectRatio_data();
    void aspectRatio();
    void drawTarget_data();
    void drawTarget();
    void groundShadowUnderTilt();
    void readAttributes();
    void stringListForm();
    void cloneAndEquality();

    void placeholderDefaults();
    void placeholderDrawsImage();
    void placeholderWithoutImageDrawsSvgAtRatioOne();
    void placeholderCloneAndEquality();
};

void TestShapePicture::defaults()
{
    ShapePicture picture;
    QCOMPARE(picture.className(), QStringLiteral("ShapePicture"));
    QCOMPARE(picture.name(), QStringLiteral("picture"));
    QCOMPARE(picture.displayName(), QStringLiteral("picture"));
    QCOMPARE(picture.titleLocation(), 0);
    QVERIFY(picture.initialized());
    QVERIFY(picture.isSelectable());
    QCOMPARE(picture.aspectRatioMode(), 1);
    QVERIFY(!picture.isRecolorable());
    QVERIFY(picture.outline().isEmpty());
    // The ratio can be asked for without any draw data; a picture without a drawing then answers
    // 1.
    QCOMPARE(picture.aspectRatio(nullptr), 1.0);

    Orbel::Test::RecordingActor actor;
    picture.accept(&actor);
    QCOMPARE(actor.visited, QStringLiteral("ShapePicture"));
}

// The body column is wrapped by svgDocument before loading, and so is the stored column, which
// holds the text expected afterwards. Rows that are not recolourable expect their text back
// unchanged.
void TestShapePicture::singleColourDetection_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("recolorable");
    QTest::addColumn<QString>("stored");

    // Expected by the first three rows alike: the short colour becomes a full six-digit marker and
    // the blanks around the colon disappear.
    const QString magentaRect = QStringLiteral("<rect style='fill:#ff00ff'/>");
    QTest::newRow("short hex fill") << "<rect style='fill:#3a7'/>" << true << magentaRect;
    QTest::newRow("blank before colon") << "<rect style='fill :#3a7'/>" << true << magentaRect;
    QTest::newRow("blanks around colon") << "<rect style='fill : #3a7'/>" << true << magentaRect;
    // An equals sign directly before the colour counts as a separator too and comes out as a
    // colon. In the next row a quote stands between them, so nothing matches and the text stays as
    // it was.
    QTest::newRow("unquoted attribute") << "<rect fill=#3a7 />" << true << "<rect fill:#ff00ff />";
    QTest::newRow("quoted attribute") << "<rect fill='#3a7'/>" << false << "<rect fill='#3a7'/>";
    QTest::newRow("gradient reference") << "<rect style='fill:url(#g)'/>" << false
                                        << "<rect style='fill:url(#g)'/>";
    // Fills are counted by occurrence, not by distinct colour, so two fills of #123456 are already
    // too many.
    QTest::newRow("two fills of one colour")
        << "<rect style='fill:#123456'/><rect style='fill:#123456'/>" << false
        << "<rect style='fill:#123456'/><rect style='fill:#123456'/>";
    // Strokes do not count against the single fill, but once the picture qualifies they are
    // rewritten to the marker as well, including the one with blanks around its colon.
    QTest::newRow("one fill, strokes of other colours")
        << "<rect style='fill:#123456;stroke:#abcdef'/><path style='stroke : #000'/>" << true
        << "<rect style='fill:#ff00ff;stroke:#ff00ff'/><path style='stroke:#ff00ff'/>";
    // A gradient and a plain fill together make two coloured things, even though the fill alone
    // would qualify.
    QTest::newRow("fill and a gradient")
        << "<linearGradient id='g'/><rect style='fill:#123456'/>" << false
        << "<linearGradient id='g'/><rect style='fill:#123456'/>";
    // One gradient counts as a single colour however much its stops differ; each stop is set to
    // the marker.
    QTest::newRow("single radial gradient")
        << "<defs><radialGradient id='g'><stop offset='0' style='stop-color:#111111'/>"
           "<stop offset='1' style='stop-color : #222'/></radialGradient></defs>"
        << true
        << "<defs><radialGradient id='g'><stop offset='0' style='stop-color:#ff00ff'/>"
           "<stop offset='1' style='stop-color:#ff00ff'/></radialGradient></defs>";
    QTest::newRow("two gradients")
        << "<defs><radialGradient id='a'/><radialGradient id='b'/></defs>" << false
        << "<defs><radialGradient id='a'/><radialGradient id='b'/></defs>";
    QTest::newRow("solid colour") << "<defs><solidColor style='solid-color:#abcdef'/></defs>" << true
                                  << "<defs><solidColor style='solid-color:#ff00ff'/></defs>";
    QTest::newRow("nothing coloured") << "<rect/>" << false << "<rect/>";
}

void TestShapePicture::singleColourDetection()
{
    QFETCH(QString, body);
    QFETCH(bool, recolorable);
    QFETCH(QString, stored);
    ShapePicture picture;
    // The second argument only asks for recolouring. Whether it happens depends on the drawing, so
    // the flag and the stored text are checked together.
    picture.setSvg(svgDocument(body), true);
    QCOMPARE(picture.isRecolorable(), recolorable);
    QCOMPARE(picture.svgText(), svgDocument(stored));
}

// Storing with false neither rewrites the text nor clears the flag set by the earlier call. The
// recolouring rows that have a stored text rely on this to feed in hand-written marker texts.
void TestShapePicture::notRecolorableKeepsPreviousFlag()
{
    ShapePicture picture;
    picture.setSvg(squareSvg(), true);
    QVERIFY(picture.isRecolorable());
    picture.setSvg(squareSvg(QStringLiteral("#010203")), false);
    QVERIFY(picture.isRecolorable());
    QCOMPARE(picture.svgText(), squareSvg(QStringLiteral("#010203")));
}

void TestShapePicture::recolouringChangesOnlyColourTokens_data()
{
    // svg is loaded recolourable; a non-empty "stored" is then stored as it
    // is (makeRecolorable false), which keeps the picture recolourable.
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("line");
    QTest::addColumn<int>("fillStyle");
    QTest::addColumn<QString>("expected");

    // Loading turns all three colours into the marker, yet the expected texts give the fill and
    // the strokes different colours. The property name before the colon therefore decides which of
    // the idea's colours a token gets.
    const QString strokes = svgDocument(
        QStringLiteral("<rect width='50' height='50' style='fill:#123456;stroke:#abcdef'/>"
                       "<path d='M0 0L9 9' style='stroke:#000'/>"));
    QTest::newRow("fill and strokes")
        << strokes << QString() << QColor(Qt::red) << QColor(Qt::blue) << 0
        << svgDocument(QStringLiteral("<rect width='50' height='50' style='fill:#ff0000;stroke:#0000ff'/>"
                                      "<path d='M0 0L9 9' style='stroke:#0000ff'/>"));
    // A fully transparent fill is written as the word transparent, since a six-digit hex colour
    // cannot carry alpha. The strokes still take the line colour.
    QTest::newRow("transparent fill")
        << strokes << QString() << QColor(Qt::transparent) << QColor(Qt::blue) << 0
        << svgDocument(QStringLiteral("<rect width='50' height='50' style='fill:transparent;stroke:#0000ff'/>"
                                      "<path d='M0 0L9 9' style='stroke:#0000ff'/>"));

    const QColor fill(200, 100, 50);
    // QColor::lighter scales the HSV value by a percentage, and a factor below 100 darkens. The
    // fill's value of 200 becomes 240 with 120 and 160 with 80.
    const QString light = fill.lighter(120).name();
    const QString dark = fill.lighter(80).name();
    // The first placeholder appears in both the opening and the closing tag, so a change of
    // gradient type has to rename the two together to keep the XML well formed.
    const QString stops = QStringLiteral("<defs><%1 id='g'>"
                                         "<stop offset='0' style='stop-color:%2'/>"
                                         "<stop offset='1' style='stop-color:%3'/>"
                                         "</%1></defs>"
                                         "<rect width='100' height='100' style='fill:url(#g)'/>");
    // With style 0 a gradient is flattened: both stops take the plain fill colour, without the
    // lighter and darker variants.
    QTest::newRow("plain style: every stop the fill")
        << gradientSvg << QString() << fill << QColor(Qt::black) << 0
        << svgDocument(stops.arg(QStringLiteral("linearGradient"), fill.name(), fill.name()));
    // The same drawing and fill as in the row above; only the style differs, and it gives the
    // first stop the lighter and the second the darker colour.
    QTest::newRow("linear style: lighter first stop")
        << gradientSvg << QString() << fill << QColor(Qt::black) << 14
        << svgDocument(stops.arg(QStringLiteral("linearGradient"), light, dark));
    QTest::newRow("radial style turns the gradient radial")
        << gradientSvg << QString() << fill << QColor(Qt::black) << 15
        << svgDocument(stops.arg(QStringLiteral("radialGradient"), light, dark));
    // Transparency takes precedence over the gradient style: style 14 would otherwise give a
    // lighter and a darker stop, but here both become transparent.
    QTest::newRow("transparent gradient")
        << gradientSvg << QString() << QColor(Qt::transparent) << QColor(Qt::black) << 14
        << svgDocument(stops.arg(QStringLiteral("linearGradient"), QStringLiteral("transparent"),
                                 QStringLiteral("transparent")));

    // Only whole colour tokens change: a longer token that starts like the
    // marker, and the text after a short first stop colour, stay as they are.
    QTest::newRow("longer tokens kept")
        << strokes
        << svgDocument(QStringLiteral("<rect width='5.5' style='fill:#ff00ff80;stroke:#FF00FF'/>"
                                      "<rect x='10' style='Fill:#FF00ff'/>"))
        << QColor(Qt::red) << QColor(Qt::blue) << 0
        << svgDocument(QStringLiteral("<rect width='5.5' style='fill:#ff00ff80;stroke:#0000ff'/>"
                                      "<rect x='10' style='fill:#ff0000'/>"));
    // The first stop is #abc rather than the marker and is still replaced by the lighter colour,
    // so the first stop is found by its position. Its stop-opacity has to stay intact behind a
    // colour that grows from four characters to seven.
    QTest::newRow("short first stop")
        << gradientSvg
        << svgDocument(QStringLiteral("<linearGradient id='g'>"
                                      "<stop offset='0' style='stop-color:#abc;stop-opacity:0.25'/>"
                                      "<stop offset='1' style='stop-color:#ff00ff'/></linearGradient>"))
        << fill << QColor(Qt::black) << 14
        << svgDocument(QStringLiteral("<linearGradient id='g'>"
                                      "<stop offset='0' style='stop-color:%1;stop-opacity:0.25'/>"
                                      "<stop offset='1' style='stop-color:%2'/></linearGradient>")
                           .arg(light, dark));
}

void TestShapePicture::recolouringChangesOnlyColourTokens()
{
    QFETCH(QString, svg);
    QFETCH(QString, stored);
    QFETCH(QColor, fill);
    QFETCH(QColor, line);
    QFETCH(int, fillStyle);
    QFETCH(QString, expected);

    ShapePicture picture;
    picture.setSvg(svg, true);
    // This second call must pass false: with true the prepared text would be examined and
    // rewritten again, and the odd tokens under test would be lost.
    if (!stored.isEmpty())
        picture.setSvg(stored, false);
    // Checked first because updateColors leaves the data untouched for a picture that is not
    // recolourable, and the comparisons below would then fail for an unrelated reason.
    QVERIFY(picture.isRecolorable());
    ShapeDrawData data;
    data.setFillColor(fill);
    data.setLineColor(line);
    data.setFillStyle(fillStyle);
    picture.updateColors(&data);
    // Property 1 holds the recoloured SVG as UTF-8 bytes. Properties 0, 2 and 3 record the fill
    // colour, style and line colour it was made for, so that a later call can tell whether the
    // text is still valid.
    QCOMPARE(QString::fromUtf8(data.property(1).toByteArray()), expected);
    QCOMPARE(data.property(0).value<QColor>(), fill);
    QCOMPARE(data.property(2).toInt(), fillStyle);
    QCOMPARE(data.property(3).value<QColor>(), line);
}

void TestShapePicture::recolouringIsCachedPerColours()
{
    ShapePicture picture;
    picture.setSvg(squareSvg(), true);
    ShapeDrawData data;
    data.setFillColor(Qt::red);
    picture.updateColors(&data);
    const QByteArray first = data.property(1).toByteArray();
    QVERIFY(first.contains("fill:#ff0000"));

    // Unchanged colours and style keep the cached text.
    data.setProperty(1, QByteArray("cached"));
    // The planted text is no SVG at all, so finding it afterwards proves that the second call did
    // not build the text again.
    picture.updateColors(&data);
    QCOMPARE(data.property(1).toByteArray(), QByteArray("cached"));

    // The square has no stroke, so a new line colour changes nothing in the text. The rebuilt text
    // equals the first one, and only the disappearance of the planted value shows that the cache
    // was renewed.
    data.setLineColor(Qt::green);
    picture.updateColors(&data);
    QCOMPARE(data.property(1).toByteArray(), first);

    // A picture of several colours leaves the data alone.
    ShapePicture several;
    several.setSvg(twoColourSvg(QStringLiteral("0 0 10 10")), true);
    ShapeDrawData untouched;
    several.updateColors(&untouched);
    QVERIFY(untouched.properties().isEmpty());
}

void TestShapePicture::drawsInEachIdeasColours()
{
    ShapePicture picture;
    picture.setSvg(svgDocument(QStringLiteral("<rect width='100' height='100' style='fill:#123456'/>")), true);

    ShapeDrawData red;
    red.setFillColor(Qt::red);
    // This call is what separates the red and blue data from the plain data further down: after it
    // the picture is painted in the data's fill colour, without it in its own.
    picture.applyTitleLayout(1.0, &red);
    ShapeDrawData blue;
    blue.setFillColor(Qt::blue);
    picture.applyTitleLayout(1.0, &blue);

    // Both ideas share the one shape; each draw brings its own colours.
    const QImage first = Orbel::Test::paintShape(picture, red, 1.0, Qt::NoBrush);
    const QImage second = Orbel::Test::paintShape(picture, blue, 1.0, Qt::NoBrush);
    // Red is painted again after blue, which would fail if the shape remembered the colours of its
    // latest draw.
    const QImage third = Orbel::Test::paintShape(picture, red, 1.0, Qt::NoBrush);
    QCOMPARE(Orbel::Test::pixelAt(first, 0, 0), QColor(Qt::red));
    QCOMPARE(Orbel::Test::pixelAt(second, 0, 0), QColor(Qt::blue));
    QCOMPARE(Orbel::Test::pixelAt(third, 0, 0), QColor(Qt::red));

    // Without cached colours the picture shows its own colours, not those
    // of the idea drawn last.
    ShapeDrawData plain;
    const QImage own = Orbel::Test::paintShape(picture, plain, 1.0, Qt::NoBrush);
    // The stored text carries the marker colour by now, so the expected #123456 can only come from
    // the original colours kept beside it.
    QCOMPARE(Orbel::Test::pixelAt(own, 0, 0), QColor(0x12, 0x34, 0x56));
}

void TestShapePicture::rendersInTheDatasColours()
{
    ShapePicture picture;
    picture.setSvg(svgDocument(QStringLiteral("<rect width='100' height='100' style='fill:#123456'/>")), true);
    const QColor own(0x12, 0x34, 0x56);

    ShapeDrawData red;
    red.setFillColor(Qt::red);
    picture.applyTitleLayout(1.0, &red);
    // With a size of 64 by 64, pixel (32, 32) of the rendered image lies in the middle of the
    // drawing.
    red.setSize(QSizeF(64, 64));
    ShapeDrawData blue;
    blue.setFillColor(Qt::blue);
    picture.applyTitleLayout(1.0, &blue);
    blue.setSize(QSizeF(64, 64));

    // Drawn last, blue must not leak into renders that follow.
    Orbel::Test::paintShape(picture, blue, 1.0, Qt::NoBrush);
    const QImage redImage = picture.renderImage(&red);
    QCOMPARE(redImage.pixelColor(32, 32), QColor(Qt::red));
    const QImage icon = picture.iconImage(64);
    // The middle is taken from the returned image itself, so the check does not depend on the icon
    // having exactly the requested width and height.
    QCOMPARE(icon.pixelColor(icon.width() / 2, icon.height() / 2), own);
    const QImage preview = picture.previewImage();
    QCOMPARE(preview.pixelColor(64, 64), own);

    QImage canvas = Orbel::Test::transparentCanvas(120, 120);
    QPainter painter(&canvas);
    // The drawing covers 10 to 110 of the canvas in both directions. The green passed in must not
    // recolour it; the centre has to show the picture's own colour.
    picture.drawAt(&painter, QPointF(60, 60), QSizeF(100, 100), Qt::green, QImage(), false, false,
                   false, true, 1.0);
    // The painter has to finish before the canvas is read, because drawing on an image is only
    // complete once no painter is active on it.
    painter.end();
    QCOMPARE(canvas.pixelColor(60, 60), own);

    // A render on another thread while this one paints shows its data's colours.
    QImage blueImage;
    // The worker shares the picture with this thread but uses the blue data while the red data is
    // painted here. It captures by reference, so the locals must outlive it and blueImage may only
    // be read after the join.
    std::thread worker([&] { blueImage = picture.renderImage(&blue); });
    const QImage redAgain = Orbel::Test::paintShape(picture, red, 1.0, Qt::NoBrush);
    worker.join();
    QCOMPARE(blueImage.pixelColor(32, 32), QColor(Qt::blue));
    QCOMPARE(Orbel::Test::pixelAt(redAgain, 0, 0), QColor(Qt::red));
}

void TestShapePicture::colourRegionOfNewPicture()
{
    // A picture registered in its own colours must find its marker region
    // at once, not only after a copy has been made of it.
    ShapePicture picture;
    picture.setSvg(squareSvg(), true);
    const QPolygonF region = picture.colorRegion();
    QCOMPARE(region.size(), 104);
    // The square's border is 0.40 from the centre, (90 - 50) / 100, and the scan may miss it by
    // 0.02. The radius is measured per axis because the region is a square and its corners lie
    // farther out in a straight line.
    for (const QPointF& p : region)
        QVERIFY2(qAbs(chebyshevRadius(p) - 0.40) <= 0.02,
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // The first ray points straight down.
    QVERIFY(qAbs(region.first().x()) < 1e-9);
    // The y axis points down, so a positive y is below the centre; the expected value is near 0.4.
    QVERIFY(region.first().y() > 0.35);

    // clone hands over a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<Shape> copy(picture.clone());
    QCOMPARE(static_cast<ShapePicture*>(copy.get())->colorRegion(), region);

    ShapePicture several;
    several.setSvg(twoColourSvg(QStringLiteral("0 0 10 10")), true);
    // Without a marker there is nothing to scan for, and the region falls back to the whole unit
    // box. The polygon is closed, its last point repeating the first.
    QCOMPARE(several.colorRegion(),
             QPolygonF({{0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}}));
}

void TestShapePicture::outlineFollowsTheDrawing()
{
    ShapePicture circle;
    // Loaded without recolouring, since the outline follows the painted shape and needs no marker.
    // The radius of 40 in a view box of 100 is 0.4 in the unit box.
    circle.setSvg(svgDocument(QStringLiteral("<circle cx='50' cy='50' r='40' style='fill:#000000'/>")), false);
    const QPolygonF outline = circle.outline();
    QCOMPARE(outline.size(), 104);
    // 0.4 from the centre, moved 0.03 inwards, within a pixel step or two.
    for (const QPointF& p : outline) {
        // The expected radius is 0.4 - 0.03 = 0.37, and the bounds leave 0.03 on either side for
        // the pixel steps of the scan.
        const double r = std::hypot(p.x(), p.y());
        QVERIFY2(r > 0.34 && r < 0.40, qPrintable(QString::number(r)));
    }

    ShapeDrawData data;
    data.setShapeSize(QSizeF(200, 100));
    data.setShapeOffset(QPointF(0, 10));
    const QPolygonF item = circle.outlinePolygon(QPointF(5, 0), &data);
    QCOMPARE(item.size(), outline.size());
    // Each outline point is scaled by the shape size and then moved by the shape offset and the
    // given position. A point at (0.37, 0) would land at (0.37 * 200 + 0 + 5, 0 * 100 + 10 + 0) =
    // (79, 10).
    QCOMPARE(item.at(7), QPointF(outline.at(7).x() * 200 + 5, outline.at(7).y() * 100 + 10));
    // A transform that flattens the shape gives no outline.
    data.setTransform(QTransform::fromScale(0, 1));
    QVERIFY(circle.outlinePolygon(QPointF(), &data).isEmpty());
}

// A text set again, on another picture or a clone, takes the outline and
// marker region its first setting scanned: they are what scanning its
// drawing afresh gives.
void TestShapePicture::scansOfATextSetAgainMatchFreshScans_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<bool>("firstRecolorable");
    QTest::newRow("single colour") << squareSvg() << true;
    // The first setting keeps its colours and scans no marker region; the
    // text already carries the marker colour, so the second finds it.
    QTest::newRow("marker colour, first as drawn") << squareSvg(QStringLiteral("#ff00ff")) << false;
    // This text never becomes recolourable, so its marker region is the fallback box in the fresh
    // and in the reused case.
    QTest::newRow("two colours") << twoColourSvg(QStringLiteral("0 0 10 10")) << true;
    QTest::newRow("gradient") << gradientSvg << true;
    QTest::newRow("circle as drawn")
        << svgDocument(QStringLiteral("<circle cx='50' cy='50' r='40' style='fill:#000000'/>")) << false;
}

void TestShapePicture::scansOfATextSetAgainMatchFreshScans()
{
    QFETCH(QString, svg);
    QFETCH(bool, firstRecolorable);
    ShapePicture first;
    // The order matters: this is the first setting of the text, and the picture below must come
    // second to take over its scans.
    first.setSvg(svg, firstRecolorable);
    ShapePicture again;
    again.setSvg(svg, true);
    std::unique_ptr<Shape> copy(again.clone());
    const auto* clone = dynamic_cast<const ShapePicture*>(copy.get());
    QVERIFY(clone);

    ShapePicture fresh;
    fresh.setSvg(svg, true);
    // The two explicit updates force a scan of this picture's own drawing, which makes it the
    // reference for the others.
    fresh.updateOutline();
    fresh.updateColorRegion();
    // Makes sure the reference really has an outline; two empty polygons would also compare equal.
    QCOMPARE(fresh.outline().size(), 104);
    // The list needs a single element type, so the address of the non-const picture is cast to
    // match the clone's pointer.
    for (const ShapePicture* picture : {static_cast<const ShapePicture*>(&again), clone}) {
        QCOMPARE(picture->isRecolorable(), fresh.isRecolorable());
        QCOMPARE(picture->outline(), fresh.outline());
        QCOMPARE(picture->colorRegion(), fresh.colorRegion());
    }
    // The outline is scanned explicitly here, and setting the same text on the same picture must
    // then bring back an identical one.
    first.updateOutline();
    const QPolygonF firstOutline = first.outline();
    first.setSvg(svg, firstRecolorable);
    QCOMPARE(first.outline(), firstOutline);
}

void TestShapePicture::titleFitsInsideRecolorablePicture()
{
    // Whether a title fits depends on font metrics, so the test fails with a clear message if the
    // expected font is not installed, rather than giving results that vary by machine.
    QVERIFY2(Orbel::Test::pinnedFontAvailable(), "DejaVu Sans is missing (fonts-dejavu-core)");
    ShapePicture picture;
    picture.setSvg(squareSvg(), true);
    // The transform maps the unit box onto an item of 200 by 200.
    ShapeDrawData data(QTransform::fromScale(200, 200), QStringLiteral("Idea"),
                       Orbel::Test::pinnedTitleFont(10), 0);
    QVERIFY(picture.titleFits(1.0, &data));
    QVERIFY(!picture.titleAreaPath(QRectF(0, 0, 100, 100)).isEmpty());
    // The square spans 0.8 of the box, so its area in a rectangle of 100 is about 80 wide. With
    // the scan tolerance of 0.02 on each side it could be 76, which still exceeds the limit.
    QVERIFY(picture.titleAreaPath(QRectF(0, 0, 100, 100)).boundingRect().width() > 75);
}

void TestShapePicture::aspectRatio_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<double>("ratio");
    QTest::newRow("wide") << svgDocument(QString(), QStringLiteral("0 0 200 100")) << 2.0;
    QTest::newRow("high") << svgDocument(QString(), QStringLiteral("0 0 25 100")) << 0.25;
    // Without a usable view box the picture is square rather than flat or
    // infinitely high.
    QTest::newRow("no width") << svgDocument(QString(), QStringLiteral("0 0 0 100")) << 1.0;
    QTest::newRow("no height") << svgDocument(QString(), QStringLiteral("0 0 100 0")) << 1.0;
    // The tag is never closed, so the text cannot be parsed and the ratio has to fall back to 1.
    QTest::newRow("unreadable") << QStringLiteral("<svg") << 1.0;
}

void TestShapePicture::aspectRatio()
{
    QFETCH(QString, svg);
    QFETCH(double, ratio);
    ShapePicture picture;
    picture.setSvg(svg, true);
    QCOMPARE(picture.aspectRatio(nullptr), ratio);
    // The width is fixed at 100 and the height follows the ratio: 2.0 gives 50 and 0.25 gives 400.
    // A ratio of 0 would divide by zero here, one more reason for the fallback to 1.
    QCOMPARE(picture.minimumSize(), QSize(100, int(100.0 / ratio)));
}

void TestShapePicture::drawTarget_data()
{
    QTest::addColumn<QString>("viewBox");
    QTest::addColumn<QRect>("expected");
    // Canvas of 300 with the box centred: x -128 is column 22.
    QTest::newRow("square") << "0 0 50 50" << QRect(22, 22, 256, 256);
    // The picture keeps the full width of 256 and is 256 / 2 = 128 high, centred on row 150, so it
    // starts at row 86.
    QTest::newRow("twice as wide") << "0 0 200 100" << QRect(22, 150 - 64, 256, 128);
    // 256 / 3 is 85.33, and whole pixels are expected: 85 rows, starting 42 above the centre,
    // which makes rows 108 to 192.
    QTest::newRow("ratio 3") << "0 0 300 100" << QRect(22, 150 - 42, 256, 85);
}

void TestShapePicture::drawTarget()
{
    QFETCH(QString, viewBox);
    QFETCH(QRect, expected);
    ShapePicture picture;
    // The drawing fills its view box completely, so the bounds of the painted pixels are the
    // target rectangle itself.
    picture.setSvg(twoColourSvg(viewBox), true);
    ShapeDrawData data;
    const QImage canvas = Orbel::Test::paintShape(picture, data, 1.0, Qt::NoBrush);
    QCOMPARE(paintedRect(canvas), expected);
}

void TestShapePicture::groundShadowUnderTilt()
{
    // A wide picture fills rows -64 to 64 of the box; its outline, squashed
    // to rows 0 to 128, shows as a shadow below it.
    ShapePicture picture;
    picture.setSvg(twoColourSvg(QStringLiteral("0 0 200 100")), true);
    ShapeDrawData data;
    data.setShapeSize(QSizeF(256, 256));
    const QImage flat = Orbel::Test::paintShape(picture, data, 1.0, Qt::NoBrush);
    // Row 100 lies below the picture's lower edge at 64 but within the shadow's range up to 128,
    // so it is clear without a tilt and shaded with one.
    QCOMPARE(qAlpha(Orbel::Test::pixelAt(flat, 0, 100).rgba()), 0);
    const QImage tilted = Orbel::Test::paintShape(picture, data, 0.5, Qt::NoBrush);
    QVERIFY(Orbel::Test::isShadow(Orbel::Test::pixelAt(tilted, 0, 100)));
    // Picture and shadow overlap at the centre. Pure green there shows that the picture is painted
    // over the shadow.
    QCOMPARE(Orbel::Test::pixelAt(tilted, 0, 0), QColor(0, 255, 0));
    // Row 140 is past the shadow's end at 128 and must stay clear.
    QCOMPARE(qAlpha(Orbel::Test::pixelAt(tilted, 0, 140).rgba()), 0);

    // A transform without extent draws neither shadow nor picture.
    data.setTransform(QTransform::fromScale(0, 1));
    const QImage none = Orbel::Test::paintShape(picture, data, 0.5, Qt::NoBrush);
    QVERIFY(paintedRect(none).isNull());
}

void TestShapePicture::readAttributes()
{
    const QString square = squareSvg();
    // XML parsers do not resolve entities inside CDATA, so readAttributes receives the literal
    // characters &lt; and has to turn them back into angle brackets itself.
    const QString escaped = QString(square).replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    const QString svgx64 = Orbel::UIUtil::bytesToBase64(Orbel::UIUtil::svgToSvgx(square.toUtf8()));

    // Wraps the given children in a shape element and loads a new picture from it. If the XML does
    // not parse, a null pointer is returned; that return spells out its type because both returns
    // must deduce the same one.
    const auto read = [](const QString& children) {
        QDomDocument document;
        const QString xml = QStringLiteral("<shape name='Drop' id='{6f1d2a40-3c5e-4b7a-9d1e-2a3b4c5d6e7f}'>%1</shape>")
                                .arg(children);
        if (!document.setContent(xml))
            return std::unique_ptr<ShapePicture>();
        auto picture = std::make_unique<ShapePicture>();
        picture->readAttributes(document.documentElement());
        return picture;
    };

    auto picture = read(QStringLiteral("<svgxmldata><![CDATA[%1]]></svgxmldata>").arg(square));
    QVERIFY(picture);
    // The name is stored in lower case, "Drop" as "drop".
    QCOMPARE(picture->name(), QStringLiteral("drop"));
    QVERIFY(picture->isRecolorable());
    QVERIFY(picture->svgText().contains(QStringLiteral("fill:#ff00ff")));

    // The element name is matched regardless of case: SvgXml works like the lower-case svgxml used
    // below.
    picture = read(QStringLiteral("<SvgXml><![CDATA[%1]]></SvgXml>").arg(escaped));
    QVERIFY(picture->svgText().startsWith(QStringLiteral("<svg")));
    QVERIFY(picture->isRecolorable());

    picture = read(QStringLiteral("<svgx64><![CDATA[%1]]></svgx64>").arg(svgx64));
    QVERIFY(picture->svgText().contains(QStringLiteral("fill:#ff00ff")));

    // Empty children are skipped; of several, the last one stands.
    picture = read(QStringLiteral("<svgxmldata><![CDATA[%1]]></svgxmldata><svgxml></svgxml>"
                                  "<svgxmldata>not cdata</svgxmldata>")
                       .arg(square));
    QVERIFY(picture->isRecolorable());
    picture = read(QStringLiteral("<svgxmldata><![CDATA[%1]]></svgxmldata>"
                                  "<svgxmldata><![CDATA[<svg/>]]></svgxmldata>")
                       .arg(square));
    QCOMPARE(picture->svgText(), QStringLiteral("<svg/>"));

    // Data that is no SVGX becomes an empty picture.
    picture = read(QStringLiteral("<svgx64><![CDATA[bm90IHN2Z3g=]]></svgx64>"));
    QVERIFY(picture->svgText().isEmpty());
}

void TestShapePicture::stringListForm()
{
    ShapePicture picture;
    picture.setSvg(squareSvg(), true);
    const QStringList pairs = picture.attributeList();
    // The list alternates keys and values, and the svg pair comes last, after the entries that
    // describe the shape in general.
    QCOMPARE(pairs.mid(pairs.size() - 2), QStringList({QStringLiteral("svg"), picture.svgText()}));

    ShapePicture read;
    // Of several svg entries the first one counts here, unlike the XML form, where the last one
    // stands. The final svg key has no value and must be ignored without reading past the end of
    // the list.
    read.setAttributeList({QStringLiteral("type"), QStringLiteral("Cloud"), QStringLiteral("svg"),
                           squareSvg(), QStringLiteral("svg"), QStringLiteral("<svg/>"),
                           QStringLiteral("svg")});
    QCOMPARE(read.name(), QStringLiteral("cloud"));
    QCOMPARE(read.svgText(), picture.svgText());

    ShapePicture trailing;
    trailing.setAttributeList({QStringLiteral("type"), QStringLiteral("x"), QStringLiteral("svg")});
    // With the value missing, the picture has to stay without a drawing.
    QVERIFY(trailing.svgText().isEmpty());
}

void TestShapePicture::cloneAndEquality()
{
    ShapePicture picture;
    picture.setName(QStringLiteral("Drop"));
    picture.setTitleLocation(2);
    picture.setSvg(squareSvg(), true);
    std::unique_ptr<Shape> copy(picture.clone());
    auto* clone = dynamic_cast<ShapePicture*>(copy.get());
    QVERIFY(clone);
    // A clone is a shape of its own with a new id. The equality check below holds in spite of
    // that, so ids do not take part in the comparison.
    QVERIFY(clone->id() != picture.id());
    QCOMPARE(clone->svgText(), picture.svgText());
    QVERIFY(clone->isRecolorable());
    QCOMPARE(clone->titleLocation(), 2);
    QVERIFY(picture.isEqual(clone));

    ShapePicture other;
    other.setName(QStringLiteral("Drop"));
    other.setTitleLocation(2);
    other.setSvg(squareSvg(QStringLiteral("#000001")), true);
    QVERIFY(other.isEqual(&picture)); // both rewritten to the marker
    // Two fills keep their own colours and geometry, so the stored texts now differ although the
    // name and title location still match.
    other.setSvg(twoColourSvg(QStringLiteral("0 0 10 10")), true);
    QVERIFY(!other.isEqual(&picture));
    QVERIFY(!picture.isEqual(nullptr));
}

void TestShapePicture::placeholderDefaults()
{
    ShapeImageDummy dummy;
    QCOMPARE(dummy.className(), QStringLiteral("ShapeImageDummy"));
    QCOMPARE(dummy.name(), QStringLiteral("imagedummy"));
    QCOMPARE(dummy.displayName(), QStringLiteral("imagedummy"));
    QVERIFY(!dummy.initialized());
    QCOMPARE(dummy.titleLocation(), 1);
    QVERIFY(!dummy.isSelectable());
    QVERIFY(dummy.svgText().isEmpty());
    QVERIFY(dummy.colorRegion().isEmpty());
    QVERIFY(dummy.titleAreaPath(QRectF(0, 0, 10, 10)).isEmpty());
    QCOMPARE(dummy.attributeList().size(), 10);

    Orbel::Test::RecordingActor actor;
    dummy.accept(&actor);
    // The placeholder has a class name of its own but is visited as a ShapePicture, so an actor
    // needs no separate case for it.
    QCOMPARE(actor.visited, QStringLiteral("ShapePicture"));

    // The placeholder ignores pictures in its string list and element.
    dummy.setAttributeList({QStringLiteral("svg"), squareSvg()});
    QVERIFY(dummy.svgText().isEmpty());

    // A placeholder made by its constructor alone draws nothing.
    ShapeDrawData data;
    // Painted with a tilt, so that a shadow would show up as well if one were drawn.
    const QImage canvas = Orbel::Test::paintShape(dummy, data, 0.5, Qt::NoBrush);
    QVERIFY(paintedRect(canvas).isNull());
    // paintedRect ignores pixels that are half opaque or less, so a faint shadow could slip past
    // it; this checks for full transparency at the centre.
    QCOMPARE(qAlpha(Orbel::Test::pixelAt(canvas, 0, 0).rgba()), 0);
}

void TestShapePicture::placeholderDrawsImage()
{
    ShapeImageDummy dummy;
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ShapeDrawData data;
    data.setImage(image);
    // The ratio comes from the image in the data, 40 / 20 = 2. Without data there is no image and
    // the answer is 1.
    QCOMPARE(dummy.aspectRatio(&data), 2.0);
    QCOMPARE(dummy.aspectRatio(nullptr), 1.0);

    const QImage canvas = Orbel::Test::paintShape(dummy, data, 1.0, Qt::NoBrush);
    // The image is scaled to the full width of 256 and, at ratio 2, is 128 high around row 150.
    QCOMPARE(paintedRect(canvas), QRect(22, 150 - 64, 256, 128));
    QCOMPARE(Orbel::Test::pixelAt(canvas, 0, 0), QColor(Qt::red));

    // With a tilt the grey silhouette, squashed to rows 32 to 96 below the
    // centre, shows under the image's lower edge at 64.
    QCOMPARE(qAlpha(Orbel::Test::pixelAt(canvas, 0, 80).rgba()), 0);
    const QImage tilted = Orbel::Test::paintShape(dummy, data, 0.5, Qt::NoBrush);
    QCOMPARE(Orbel::Test::pixelAt(tilted, 0, 0), QColor(Qt::red));
    QVERIFY(Orbel::Test::isShadow(Orbel::Test::pixelAt(tilted, 0, 80)));
    // Row 100 is beyond the silhouette's end at 96, while row 80 lies between the image's edge and
    // that end.
    QCOMPARE(qAlpha(Orbel::Test::pixelAt(tilted, 0, 100).rgba()), 0);
}

void TestShapePicture::placeholderWithoutImageDrawsSvgAtRatioOne()
{
    ShapeImageDummy dummy;
    dummy.setSvg(twoColourSvg(QStringLiteral("0 0 200 100")), false);
    ShapeDrawData data;
    QCOMPARE(dummy.aspectRatio(&data), 1.0);
    const QImage canvas = Orbel::Test::paintShape(dummy, data, 1.0, Qt::NoBrush);
    // The view box is twice as wide as high, yet the drawing is stretched over the whole square:
    // without an image the placeholder's ratio is 1, whatever its SVG says. An ordinary picture
    // with this view box is only 128 high.
    QCOMPARE(paintedRect(canvas), QRect(22, 22, 256, 256));
}

void TestShapePicture::placeholderCloneAndEquality()
{
    ShapeImageDummy dummy;
    dummy.setSvg(squareSvg(), false);
    // On a new placeholder the flag starts out false, and loading with false leaves it so.
    QVERIFY(!dummy.isRecolorable());
    std::unique_ptr<Shape> copy(dummy.clone());
    auto* clone = dynamic_cast<ShapeImageDummy*>(copy.get());
    QVERIFY(clone);
    QCOMPARE(clone->name(), QStringLiteral("imagedummy"));
    QVERIFY(!clone->initialized());
    QCOMPARE(clone->titleLocation(), 1);
    // The copy is made recolourable even though its source was not.
    QVERIFY(clone->isRecolorable());
    QVERIFY(clone->svgText().contains(QStringLiteral("fill:#ff00ff")));

    ShapeImageDummy other;
    other.setSvg(twoColourSvg(QStringLiteral("0 0 10 10")), false);
    // Placeholders compare equal although one holds a square and the other a two-coloured drawing,
    // so their SVG text does not count.
    QVERIFY(other.isEqual(&dummy));
    QVERIFY(other.isEqual(clone));
    ShapePicture picture;
    picture.setName(QStringLiteral("imagedummy"));
    picture.setTitleLocation(1);
    // Name and title location are set to the placeholder's values, which leaves the different
    // class as the reason for the inequality.
    QVERIFY(!dummy.isEqual(&picture));
}

ORBEL_TEST_GUILESS_MAIN(TestShapePicture)
#include "tst_shapepicture.moc"
