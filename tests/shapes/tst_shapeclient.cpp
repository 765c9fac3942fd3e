/*
 * Checks how a ShapeClient drives the shape bound to it: who owns that shape, when a changed value
 * causes a title fit, a layout or a colour update, and what painting adds around it. Most tests
 * bind a shape on the stack, change the client through its setters and then read either the
 * client's stored sizes or counters kept by a recording shape. Painting tests draw onto a
 * transparent canvas and probe single pixels. Two steps recur: the constructor lays nothing out,
 * so a test that needs sizes first calls applyZoom or another update, and counters are reset
 * before an exact count.
 */
#include "shapes/shapeclient.h"

#include "shapes/shapebox.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shaperectangle.h"
#include "tests/shapes/helper_shapetest.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace Orbel::ShapeLib;
using Orbel::Test::pixelAt;

namespace {

// A rectangle that counts what its clients ask of it.
class CountingShape : public ShapeRectangle
{
public:
    // Records the font before forwarding, so the test sees what the client held when the fit
    // began, not what it held afterwards.
    bool fitTitle(ShapeDrawData* data) const override
    {
        ++fits;
        fontAtFit = data->font();
        return ShapeRectangle::fitTitle(data);
    }
    // Counts and still forwards, so the sizes stored in the data are the real rectangle's. A fit
    // may lay out more than once, so tests expect an exact count only where no fit is involved.
    void applyTitleLayout(double scale, ShapeDrawData* data) const override
    {
        ++layouts;
        lastLayoutScale = scale;
        ShapeRectangle::applyTitleLayout(scale, data);
    }
    // Does not forward to ShapeRectangle: only the number of notifications matters here.
    void updateColors(ShapeDrawData*) const override { ++colorUpdates; }
    bool hidesSelectionFrame() const override { return hides; }
    // Paints nothing, so any coloured pixel found after ShapeClient::paint comes from the client's
    // own frame. The painter's opacity has to be read here, because the client restores it before
    // paint returns.
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data, const double& scale,
              bool selected, bool iconMode, bool antialias, bool fullOpacity, double shadowScale,
              bool extraFlag) const override
    {
        ++draws;
        opacityAtDraw = painter->opacity();
        fullOpacityAtDraw = fullOpacity;
        Q_UNUSED(size)
        Q_UNUSED(data)
        Q_UNUSED(scale)
        Q_UNUSED(selected)
        Q_UNUSED(iconMode)
        Q_UNUSED(antialias)
        Q_UNUSED(shadowScale)
        Q_UNUSED(extraFlag)
    }

    bool hides = false;
    // Mutable because the overridden methods are const and still have to count.
    mutable int fits = 0;
    mutable int layouts = 0;
    mutable int colorUpdates = 0;
    mutable int draws = 0;
    mutable double lastLayoutScale = 0;
    // Starts at -1, which no painter opacity can equal, so a draw that never happened cannot pass
    // for a transparent one.
    mutable double opacityAtDraw = -1;
    mutable bool fullOpacityAtDraw = false;
    mutable QFont fontAtFit;
};

// Sized in points: the zoom scales the point size of the idea's font.
QFont titleFont(int pointSize = 12)
{
    QFont font = Orbel::Test::pinnedTitleFont();
    font.setPointSize(pointSize);
    return font;
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase before the others, and
// frames once for each row from frames_data.
class TestShapeClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void placeholderBelongsToClient();
    void givenShapeReplacesPlaceholder();
    void keepsItsOwnPlaceholder();
    void unchangedValuesDoNothing();
    void changesFitAndLayOut();
    void fontFitUsesPreviousFont();
    void zoom();
    void colourChangesReachShape();
    void destroyedShapeGivesNeutralAnswers();
    void forwardsLinkEndsAndOutline();
    void opacity();
    void frames_data();
    void frames();
    void frameGeometry();
    void placeholderDrawsImage();
};

void TestShapeClient::initTestCase()
{
    // Title layout depends on font metrics. A failure in initTestCase makes Qt Test skip the
    // remaining tests, so a missing font shows up as this one message instead of many size
    // mismatches.
    QVERIFY2(Orbel::Test::pinnedFontAvailable(), "DejaVu Sans is missing (fonts-dejavu-core)");
}

void TestShapeClient::placeholderBelongsToClient()
{
    QPointer<Shape> placeholder;
    {
        // The inner scope destroys the client while the QPointer outlives it. QPointer turns null
        // when its object dies, which proves that the placeholder went with its owner.
        ShapeClient client(nullptr, QTransform(), 1.0, QStringLiteral("t"), titleFont(), 0);
        placeholder = client.boundShape();
        QVERIFY(placeholder);
        QVERIFY(client.ownsShape());
        QVERIFY(dynamic_cast<ShapeImageDummy*>(placeholder.data()));
        QVERIFY(!placeholder->id().isNull());
        // The constructor neither zooms nor lays out.
        QCOMPARE(client.size(), QSizeF(0, 0));
    }
    QVERIFY(placeholder.isNull());
}

void TestShapeClient::givenShapeReplacesPlaceholder()
{
    ShapeRectangle idea;
    QPointer<Shape> placeholder;
    {
        ShapeClient client(nullptr, QTransform::fromScale(100, 100), 1.0, QString(), titleFont(), 0);
        placeholder = client.boundShape();
        // Binding a foreign shape deletes the owned placeholder at once, not when the client dies.
        client.setShape(&idea);
        QVERIFY(placeholder.isNull());
        QCOMPARE(client.boundShape(), &idea);
        QVERIFY(!client.ownsShape());
        // setShape lays the title out.
        QCOMPARE(client.shapeSize(), QSizeF(100, 50));

        // Back to no shape: a new placeholder, the idea's shape untouched.
        client.setShape(nullptr);
        QVERIFY(client.ownsShape());
        QVERIFY(dynamic_cast<ShapeImageDummy*>(client.boundShape()));
        placeholder = client.boundShape();
        client.setShape(&idea);
        QVERIFY(placeholder.isNull());
    }
    // Reading the name after the client's scope has ended shows that a shape passed in is left
    // alive by its client.
    QCOMPARE(idea.name(), QStringLiteral("rectangle"));

    ShapeRectangle other;
    ShapeClient client(&idea, QTransform(), 1.0, QString(), titleFont(), 0);
    QVERIFY(!client.ownsShape());
    client.setShape(&other);
    QCOMPARE(client.boundShape(), &other);
}

void TestShapeClient::keepsItsOwnPlaceholder()
{
    ShapeClient client(nullptr, QTransform(), 1.0, QString(), titleFont(), 0);
    QPointer<Shape> placeholder = client.boundShape();
    // Passing the client its own placeholder must not run the replace path, which would delete the
    // very object being bound. The pointer, the object and the ownership all have to survive.
    client.setShape(placeholder);
    QVERIFY(placeholder);
    QCOMPARE(client.boundShape(), placeholder.data());
    QVERIFY(client.ownsShape());
}

void TestShapeClient::unchangedValuesDoNothing()
{
    CountingShape shape;
    ShapeClient client(&shape, QTransform::fromScale(100, 100), 1.0, QStringLiteral("Idea"),
                       titleFont(), 1);
    // New data starts with its dirty flags set, so they are cleared first; otherwise the last
    // check could not tell whether a setter had marked anything.
    client.clearDirtyFlags();
    // The fit argument is true in these three calls, yet an equal value must return before any fit
    // or layout.
    client.updateText(QStringLiteral("Idea"), true);
    client.updateFont(titleFont(), true);
    client.updateTitleLocation(1, true);
    QVERIFY(!client.setTransform(QTransform::fromScale(100, 100)));
    client.setFillStyle(0);
    QVERIFY(!client.setFillColor(client.fillColor()));
    QVERIFY(!client.setLineColor(client.lineColor()));
    QCOMPARE(shape.fits, 0);
    QCOMPARE(shape.layouts, 0);
    QCOMPARE(shape.colorUpdates, 0);
    QVERIFY(!client.paintDirty() && !client.textDirty() && !client.geometryDirty());
}

void TestShapeClient::changesFitAndLayOut()
{
    CountingShape shape;
    ShapeClient client(&shape, QTransform::fromScale(100, 100), 1.0, QStringLiteral("Idea"),
                       titleFont(), 0);

    // With the fit argument false the new text is laid out once inside the existing transform, and
    // the shape keeps its scale.
    client.updateText(QStringLiteral("A longer idea title"), false);
    QCOMPARE(shape.fits, 0);
    QCOMPARE(shape.layouts, 1);
    QCOMPARE(client.text(), QStringLiteral("A longer idea title"));

    client.updateText(QStringLiteral("An even longer idea title that wraps"), true);
    QCOMPARE(shape.fits, 1);
    QVERIFY(shape.layouts >= 2);
    QVERIFY(client.titleFits(1.0));
    // The stored layout is that of the fitted transform.
    QCOMPARE(client.shapeSize().width(), client.transform().m11());

    const int layoutsBefore = shape.layouts;
    client.updateTitleLocation(1, true);
    QCOMPARE(shape.fits, 2);
    QCOMPARE(client.titleLocation(), 1);
    QVERIFY(shape.layouts > layoutsBefore);
    // At title location 1 the title takes room outside the shape, so the whole item is taller than
    // the shape alone and the shape's offset moves up, to a negative y.
    QVERIFY(client.size().height() > client.shapeSize().height());
    QVERIFY(client.shapeOffset().y() < 0);

    // Reset so that the next check counts the transform's single layout without those caused by
    // the fits above.
    shape.layouts = 0;
    QVERIFY(client.setTransform(QTransform::fromScale(200, 200)));
    QCOMPARE(shape.layouts, 1);
    QCOMPARE(client.shapeSize().width(), 200.0);

    client.fitShapeToTitle();
    QCOMPARE(shape.fits, 3);
}

void TestShapeClient::fontFitUsesPreviousFont()
{
    CountingShape shape;
    ShapeClient client(&shape, QTransform::fromScale(100, 100), 1.0, QStringLiteral("Idea"),
                       titleFont(10), 0);
    client.applyZoom();
    // The fit runs before the new font is stored: the shape still sees 10 points during fitTitle,
    // and both fonts read 20 once updateFont returns. Storing the font first would change the
    // recorded size to 20.
    client.updateFont(titleFont(20), true);
    QCOMPARE(shape.fits, 1);
    QCOMPARE(shape.fontAtFit.pointSizeF(), 10.0);
    QCOMPARE(client.font().pointSizeF(), 20.0);
    QCOMPARE(client.unzoomedFont().pointSizeF(), 20.0);
}

void TestShapeClient::zoom()
{
    CountingShape shape;
    ShapeClient client(&shape, QTransform::fromScale(100, 100), 1.0, QStringLiteral("Idea"),
                       titleFont(12), 0);
    // A zoom of zero is refused even with apply set to true: the factor stays 1 and no layout
    // runs.
    client.setZoom(0.0, true);
    QCOMPARE(client.zoom(), 1.0);
    QCOMPARE(shape.layouts, 0);

    // Without apply only the factor is stored. The font stays at 12 points until applyZoom scales
    // it to 12 * 2 = 24, and the unzoomed font keeps 12 as the base for later zooms.
    client.setZoom(2.0, false);
    QCOMPARE(client.zoom(), 2.0);
    QCOMPARE(shape.layouts, 0);
    QCOMPARE(client.font().pointSizeF(), 12.0);

    client.applyZoom();
    QCOMPARE(shape.layouts, 1);
    QCOMPARE(shape.lastLayoutScale, 2.0);
    QCOMPARE(client.font().pointSizeF(), 24.0);
    QCOMPARE(client.unzoomedFont().pointSizeF(), 12.0);
    // The shape is laid out at the zoom.
    QCOMPARE(client.shapeSize(), QSizeF(200, 100));

    client.setZoom(0.37, true);
    // The expected value takes the same path through float as the font size does. QCOMPARE's
    // tolerance for doubles is much tighter than float precision, so a plain 12.0 * 0.37 would not
    // match.
    QCOMPARE(client.font().pointSizeF(), double(float(float(12.0) * 0.37)));
}

void TestShapeClient::colourChangesReachShape()
{
    CountingShape shape;
    ShapeClient client(&shape, QTransform(), 1.0, QString(), titleFont(), 0);
    QVERIFY(client.setFillColor(Qt::red));
    QVERIFY(client.setLineColor(Qt::blue));
    client.setFillStyle(14);
    QCOMPARE(shape.colorUpdates, 3);
    QCOMPARE(client.fillColor(), QColor(Qt::red));
    QCOMPARE(client.lineColor(), QColor(Qt::blue));
    QCOMPARE(client.fillStyle(), 14);
    // The text colour is not the shape's business.
    client.setTextColor(Qt::green);
    QCOMPARE(shape.colorUpdates, 3);
}

void TestShapeClient::destroyedShapeGivesNeutralAnswers()
{
    auto* shape = new ShapeRectangle;
    ShapeClient client(shape, QTransform::fromScale(100, 100), 1.0, QStringLiteral("Idea"),
                       titleFont(), 0);
    client.applyZoom();
    QVERIFY(client.titleFits(1.0));
    // The client does not own this shape, so it may be deleted first. From here on, queries answer
    // with null, false or empty, while setters still store their values.
    delete shape;

    QVERIFY(!client.boundShape());
    QVERIFY(!client.titleFits(1.0));
    QVERIFY(client.outlinePolygon(QPointF()).isEmpty());
    QPointF out(3, 3);
    QVERIFY(!client.linkAttachPoint(QPointF(500, 0), QPointF(), QPointF(), &out));
    // A failed call must leave the caller's point as it was.
    QCOMPARE(out, QPointF(3, 3));
    QVERIFY(client.previewImage().isNull());
    QVERIFY(client.setFillColor(Qt::red));
    QCOMPARE(client.fillColor(), QColor(Qt::red));
    client.updateText(QStringLiteral("Other"), true);
    QCOMPARE(client.text(), QStringLiteral("Other"));

    QImage canvas = Orbel::Test::transparentCanvas(50, 50);
    QPainter painter(&canvas);
    painter.setOpacity(0.6);
    // Selection and highlight are both on, yet without a shape not even a frame is drawn, and the
    // painter keeps its opacity of 0.6.
    client.paint(&painter, true, Qt::black, true, 1.0, false, 1.0);
    QCOMPARE(painter.opacity(), 0.6);
    painter.end();
    QCOMPARE(canvas, Orbel::Test::transparentCanvas(50, 50));
}

void TestShapeClient::forwardsLinkEndsAndOutline()
{
    ShapeRectangle shape;
    ShapeClient client(&shape, QTransform::fromScale(100, 100), 1.0, QString(), titleFont(), 0);
    client.applyZoom();
    QCOMPARE(client.shapeSize(), QSizeF(100, 50));
    // The client itself serves as the draw data, so asking the shape directly has to give the same
    // polygon.
    QCOMPARE(client.outlinePolygon(QPointF(10, 10)), shape.outlinePolygon(QPointF(10, 10), &client));

    QPointF out;
    QVERIFY(client.linkAttachPoint(QPointF(500, 200), QPointF(300, 200), QPointF(300, 200), &out));
    // The shape is 100 wide and centred on x 300, so its right edge is at 350. The line comes in
    // level from x 500 and meets it at (350, 200).
    QVERIFY(Orbel::Test::isNear(out, QPointF(350, 200)));
    QVERIFY(!client.previewImage().isNull());
}

void TestShapeClient::opacity()
{
    CountingShape shape;
    ShapeClient client(&shape, QTransform(), 1.0, QString(), titleFont(), 0);
    QImage canvas = Orbel::Test::transparentCanvas(20, 20);
    QPainter painter(&canvas);

    painter.setOpacity(0.8);
    client.paint(&painter, false, Qt::black, false, 1.0, false, 0.5);
    // The last argument multiplies the painter's own opacity: 0.8 * 0.5 = 0.4. The painter is back
    // at 0.8 afterwards.
    QCOMPARE(shape.opacityAtDraw, 0.4);
    QVERIFY(!shape.fullOpacityAtDraw);
    QCOMPARE(painter.opacity(), 0.8);

    // Full opacity overrides both factors: the shape is drawn at 1.0 although the painter holds
    // 0.8 and the call passes 0.3.
    client.setFullOpacity(true);
    client.paint(&painter, false, Qt::black, false, 1.0, false, 0.3);
    QCOMPARE(shape.opacityAtDraw, 1.0);
    QVERIFY(shape.fullOpacityAtDraw);
    QCOMPARE(painter.opacity(), 0.8);
    painter.end();
    QCOMPARE(shape.draws, 2);
}

void TestShapeClient::frames_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("presentation");
    QTest::addColumn<bool>("hides");
    QTest::addColumn<QColor>("frameColor");

    // An invalid colour stands for no frame. The highlight needs a selection, replaces the
    // selection frame, and ignores hidesSelectionFrame, which suppresses only the ordinary frame.
    QTest::newRow("selected") << true << false << false << QColor(Qt::blue);
    QTest::newRow("presentation highlight") << true << true << false << QColor(Qt::red);
    QTest::newRow("not selected") << false << false << false << QColor();
    QTest::newRow("highlight needs a selection") << false << true << false << QColor();
    QTest::newRow("shape hides the selection frame") << true << false << true << QColor();
    QTest::newRow("highlight despite a hidden frame") << true << true << true << QColor(Qt::red);
}

void TestShapeClient::frames()
{
    QFETCH(bool, selected);
    QFETCH(bool, presentation);
    QFETCH(bool, hides);
    QFETCH(QColor, frameColor);

    CountingShape shape;
    shape.hides = hides;
    ShapeClient client(&shape, QTransform(), 1.0, QString(), titleFont(), 0);
    client.setSize(QSizeF(80, 40));
    client.setPresentationHighlightColor(Qt::red);
    client.setPresentationHighlightLineWidth(4);
    client.setSelectedItemLineWidth(4);

    QImage canvas = Orbel::Test::transparentCanvas(100, 100);
    QPainter painter(&canvas);
    // Moves the origin to the middle of the canvas, since the item is drawn around (0, 0) and half
    // of it lies at negative coordinates.
    painter.translate(50, 50);
    client.paint(&painter, selected, Qt::blue, presentation, 1.0, false, 1.0);
    painter.end();

    // The frame runs from (-38, -18) to (38, 18): half the item less half
    // the pen. A dotted frame starts with a dot at its top-left corner.
    const QColor onFrame = pixelAt(canvas, -38, -18);
    if (frameColor.isValid())
        QCOMPARE(onFrame, frameColor);
    else
        QCOMPARE(onFrame.alpha(), 0);
    // The item ends at x 40, so 41 must stay clear, and the middle is clear because the shape
    // draws nothing and the frame is not filled.
    QCOMPARE(pixelAt(canvas, 41, 0).alpha(), 0);
    QCOMPARE(pixelAt(canvas, 0, 0).alpha(), 0);
}

void TestShapeClient::frameGeometry()
{
    ShapeBox shape;
    ShapeClient client(&shape, QTransform(), 1.0, QString(), titleFont(), 0);
    // Fractional sizes test the rounding. Half of 101.7 less half the pen is 49.35, and half of
    // 50.2 less half the pen is 23.6; the expected corners are these rounded to the nearest whole
    // number, 49 and 24.
    client.setSize(QSizeF(101.7, 50.2));
    client.setPresentationHighlightColor(Qt::red);
    client.setPresentationHighlightLineWidth(3);

    QImage canvas = Orbel::Test::transparentCanvas(200, 100);
    QPainter painter(&canvas);
    painter.translate(100, 50);
    client.paint(&painter, true, Qt::black, true, 1.0, false, 1.0);
    painter.end();

    // The rectangle from (-49, -24) to (49, 24), stroked 3 wide.
    QCOMPARE(pixelAt(canvas, 49, 0), QColor(Qt::red));
    QCOMPARE(pixelAt(canvas, -50, 0), QColor(Qt::red));
    QCOMPARE(pixelAt(canvas, 0, 24), QColor(Qt::red));
    QCOMPARE(pixelAt(canvas, 0, -25), QColor(Qt::red));
    QCOMPARE(pixelAt(canvas, 51, 0).alpha(), 0);
    QCOMPARE(pixelAt(canvas, -52, 0).alpha(), 0);
    QCOMPARE(pixelAt(canvas, 0, 26).alpha(), 0);
    QCOMPARE(pixelAt(canvas, 0, -27).alpha(), 0);
    QCOMPARE(pixelAt(canvas, 46, 0).alpha(), 0);
}

void TestShapeClient::placeholderDrawsImage()
{
    ShapeClient client(nullptr, QTransform::fromScale(100, 100), 1.0, QString(), titleFont(), 1);
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    client.setImage(picture);
    client.applyZoom();

    QImage canvas = Orbel::Test::transparentCanvas(300, 300);
    QPainter painter(&canvas);
    painter.translate(150, 150);
    client.paint(&painter, false, Qt::black, false, 1.0, false, 1.0);
    painter.end();
    const QPointF centre = client.shapeOffset();
    // With the title at location 1 the shape is not centred on the item, so the probe follows the
    // shape's offset. The second probe lies far below the picture.
    QCOMPARE(pixelAt(canvas, int(centre.x()), int(centre.y())), QColor(Qt::red));
    QCOMPARE(pixelAt(canvas, 0, 140).alpha(), 0);
}

ORBEL_TEST_GUILESS_MAIN(TestShapeClient)
#include "tst_shapeclient.moc"
