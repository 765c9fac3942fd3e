/*
 * Checks the value object that holds what a shape needs for drawing: its setters, the change flags
 * they raise, and the brushes, pens and images derived from the stored values. Setters compare
 * with the stored value, and many raise one of the paint, text or geometry flags only on a real
 * change. New and copied objects start with the flags raised, so tests call clearDirtyFlags before
 * they look for the effect of one setter. The last test covers a free function that paints a
 * sample of a line width.
 */
#include "shapes/shapedrawdata.h"

#include "tests/support/testenvironment.h"

#include <QBrush>
#include <QGradient>
#include <QGuiApplication>
#include <QPen>
#include <QPixmap>
#include <QTest>

using Orbel::ShapeLib::ShapeDrawData;

// Each slot builds its own data, so no state passes between tests. The slots ending in _data
// supply the rows for the slot of the same name.
class TestShapeDrawData : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void transformSetterKeepsInverse();
    void settersReportAndMarkChanges();
    void sizeRefusesInvalid();
    void fontScaling();
    void copiesStartDirty();
    void properties();
    void fillBrush_data();
    void fillBrush();
    void outlinePenOnlyForOutlineStyle();
    void titleAlignment_data();
    void titleAlignment();
    void silhouette();
    void lineWidthPixmap();
};

void TestShapeDrawData::defaults()
{
    const ShapeDrawData data;
    QCOMPARE(data.fitTitleOption(), 1);
    QCOMPARE(data.lineWidth(), 2.0);
    QCOMPARE(data.fontScale(), 1.0);
    QCOMPARE(data.fontPointSize(), 12);
    QVERIFY(data.paintDirty());
    QVERIFY(data.textDirty());
    QVERIFY(data.geometryDirty());
    QCOMPARE(data.fillColor(), QColor(Qt::lightGray));
    QCOMPARE(data.lineColor(), QColor(Qt::transparent));
    QCOMPARE(data.textColor(), QColor(Qt::black));
    QVERIFY(data.transform().isIdentity());

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(17);
    const ShapeDrawData built(QTransform::fromScale(2, 4), QStringLiteral("Title"), font, 1);
    // The constructor derives the inverse itself: scaling by 2 and 4 is undone by 0.5 and 0.25.
    QCOMPARE(built.inverseTransform(), QTransform::fromScale(0.5, 0.25));
    QCOMPARE(built.baseFont(), font);
    QCOMPARE(built.font(), font);
    QCOMPARE(built.fontPointSize(), 17);
    QCOMPARE(built.titleLocation(), 1);
    QCOMPARE(built.text(), QStringLiteral("Title"));
}

void TestShapeDrawData::transformSetterKeepsInverse()
{
    ShapeDrawData data;
    data.clearDirtyFlags();
    QVERIFY(!data.setTransform(QTransform()));
    QVERIFY(!data.geometryDirty());

    // Translation, rotation and unequal scales together would expose an inverse that handles only
    // one of them. Mapping a point forth and back must return it, apart from rounding errors.
    const QTransform t = QTransform().translate(10, 20).rotate(30).scale(3, 2);
    QVERIFY(data.setTransform(t));
    QVERIFY(data.geometryDirty());
    const QPointF p(7, -3);
    const QPointF back = data.inverseTransform().map(data.transform().map(p));
    QVERIFY(qAbs(back.x() - p.x()) < 1e-9 && qAbs(back.y() - p.y()) < 1e-9);
}

void TestShapeDrawData::settersReportAndMarkChanges()
{
    ShapeDrawData data;
    data.clearDirtyFlags();
    QVERIFY(!data.setFillColor(Qt::lightGray));
    QVERIFY(!data.paintDirty());
    QVERIFY(data.setFillColor(Qt::red));
    QVERIFY(data.paintDirty());

    data.clearDirtyFlags();
    // Unlike the setters that report a change as a bool, this one returns the previous width:
    // first the default 2.0, then 3.0, when nothing changes and no flag is raised.
    QCOMPARE(data.setLineWidth(3.0), 2.0);
    QVERIFY(data.paintDirty());
    data.clearDirtyFlags();
    QCOMPARE(data.setLineWidth(3.0), 3.0);
    QVERIFY(!data.paintDirty());

    data.setText(QStringLiteral("a"));
    data.clearDirtyFlags();
    data.setText(QStringLiteral("a"));
    // Zero is already the stored location, so this is no change.
    data.setTitleLocation(0);
    QVERIFY(!data.textDirty());
    data.setTitleLocation(2);
    QVERIFY(data.textDirty());

    data.clearDirtyFlags();
    data.setShapeOffset(QPointF(0, 0));
    QVERIFY(!data.geometryDirty());
    data.setShapeOffset(QPointF(1, 0));
    QVERIFY(data.geometryDirty());

    // Image and stored point size set no flag.
    data.clearDirtyFlags();
    data.setImage(QImage(4, 4, QImage::Format_RGB32));
    data.setFontPointSize(30);
    QVERIFY(!data.paintDirty() && !data.textDirty() && !data.geometryDirty());
}

void TestShapeDrawData::sizeRefusesInvalid()
{
    ShapeDrawData data;
    data.clearDirtyFlags();
    // An invalid size is refused and the old one stays, without a flag. setShapeSize has no such
    // guard and stores (-1, -1) as given.
    QVERIFY(!data.setSize(QSizeF(-1, -1)));
    QCOMPARE(data.size(), QSizeF(0, 0));
    QVERIFY(!data.geometryDirty());
    QVERIFY(data.setShapeSize(QSizeF(-1, -1)));
    QCOMPARE(data.shapeSize(), QSizeF(-1, -1));
    QVERIFY(data.setSize(QSizeF(10, 5)));
    QVERIFY(!data.setSize(QSizeF(10, 5)));
}

void TestShapeDrawData::fontScaling()
{
    ShapeDrawData data;
    data.setFontScale(1.5);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    // The scale set earlier applies to a font that arrives later: 10 * 1.5 = 15 points, while the
    // base font keeps its 10.
    data.setFont(font);
    QCOMPARE(data.font().pointSizeF(), 15.0);
    QCOMPARE(data.baseFont().pointSizeF(), 10.0);

    data.clearDirtyFlags();
    // The comparison is with the base font, not the scaled one. Comparing with the 15-point font
    // would see a change on every call.
    data.setFont(font);
    QVERIFY(!data.textDirty());
    data.setFontScale(2.0);
    QVERIFY(data.textDirty());
    // Scaled anew from the base, 10 * 2 = 20. Scaling the already scaled font would give 30.
    QCOMPARE(data.font().pointSizeF(), 20.0);
}

void TestShapeDrawData::copiesStartDirty()
{
    ShapeDrawData data;
    data.setLineWidth(3.0);
    data.setProperty(0, 42);
    data.clearDirtyFlags();

    // A copy takes over the values but not the cleared flags, so whoever uses the copy treats
    // everything as changed. Assignment does the same.
    const ShapeDrawData copy(data);
    QCOMPARE(copy.lineWidth(), 3.0);
    QCOMPARE(copy.property(0).toInt(), 42);
    QVERIFY(copy.paintDirty() && copy.textDirty() && copy.geometryDirty());

    ShapeDrawData assigned;
    assigned.clearDirtyFlags();
    assigned = data;
    QCOMPARE(assigned.lineWidth(), 3.0);
    QVERIFY(assigned.paintDirty() && assigned.textDirty() && assigned.geometryDirty());

    auto& self = assigned;
    assigned.clearDirtyFlags();
    // Both names mean one object. Assigning it to itself must return early, or the cleared flag
    // would be raised again.
    assigned = self;
    QVERIFY(!assigned.paintDirty());
}

void TestShapeDrawData::properties()
{
    ShapeDrawData data;
    // A negative index is ignored on writing and yields an invalid QVariant on reading.
    data.setProperty(-1, 5);
    QVERIFY(data.properties().isEmpty());
    QVERIFY(!data.hasProperty(0));
    QVERIFY(!data.property(-1).isValid());

    data.clearDirtyFlags();
    // Writing past the end grows the list: index 3 gives four entries, and 0 to 2 are filled with
    // invalid values. The write raises no paint flag, whereas clearProperties does.
    data.setProperty(3, QStringLiteral("x"));
    QVERIFY(!data.paintDirty());
    QCOMPARE(data.properties().size(), 4);
    QVERIFY(!data.property(0).isValid());
    QVERIFY(!data.property(2).isValid());
    QCOMPARE(data.property(3).toString(), QStringLiteral("x"));
    QVERIFY(data.hasProperty(3));
    QVERIFY(!data.hasProperty(4));
    QVERIFY(!data.property(4).isValid());

    data.clearProperties();
    QVERIFY(data.properties().isEmpty());
    QVERIFY(data.paintDirty());
}

void TestShapeDrawData::fillBrush_data()
{
    QTest::addColumn<int>("fillStyle");
    QTest::addColumn<int>("brushStyle");

    // In the rows from 0 to 15 the fill style is one below Qt's own brush style value, so an
    // off-by-one in the mapping shows at the ends of the pattern range. Style 16 breaks that
    // series, and values outside the range fall back to solid.
    QTest::newRow("solid") << 0 << int(Qt::SolidPattern);
    QTest::newRow("first pattern") << 1 << int(Qt::Dense1Pattern);
    QTest::newRow("last pattern") << 13 << int(Qt::DiagCrossPattern);
    QTest::newRow("linear gradient") << 14 << int(Qt::LinearGradientPattern);
    QTest::newRow("radial gradient") << 15 << int(Qt::RadialGradientPattern);
    QTest::newRow("outline only") << 16 << int(Qt::NoBrush);
    QTest::newRow("unknown") << 17 << int(Qt::SolidPattern);
    QTest::newRow("negative") << -1 << int(Qt::SolidPattern);
}

void TestShapeDrawData::fillBrush()
{
    QFETCH(int, fillStyle);
    QFETCH(int, brushStyle);

    ShapeDrawData data;
    data.setFillColor(QColor(100, 150, 200));
    data.setSize(QSizeF(80, 40));
    data.setFillStyle(fillStyle);
    const QBrush brush = data.fillBrush();
    QCOMPARE(int(brush.style()), brushStyle);
    // Only gradient brushes have a gradient; for the others the pointer is null and the plain
    // colour is checked, except without a brush.
    if (brush.gradient()) {
        const QGradientStops stops = brush.gradient()->stops();
        QCOMPARE(stops.size(), 2);
        QCOMPARE(stops.first().second, QColor(100, 150, 200).lighter(120));
        // A factor below 100 makes lighter() darken, so the gradient runs from a lighter to a
        // darker tone of the fill colour.
        QCOMPARE(stops.last().second, QColor(100, 150, 200).lighter(80));
        if (fillStyle == 14) {
            const auto* linear = static_cast<const QLinearGradient*>(brush.gradient());
            // The end points lie at a quarter of the 80 by 40 size on either side of the centre.
            // The radial gradient starts from the same corner point and uses the full diagonal,
            // about 89.4, as its radius.
            QCOMPARE(linear->start(), QPointF(-20, -10));
            QCOMPARE(linear->finalStop(), QPointF(20, 10));
        } else {
            const auto* radial = static_cast<const QRadialGradient*>(brush.gradient());
            QCOMPARE(radial->center(), QPointF(-20, -10));
            QCOMPARE(radial->radius(), std::sqrt(80.0 * 80.0 + 40.0 * 40.0));
        }
    } else if (brushStyle != Qt::NoBrush) {
        QCOMPARE(brush.color(), QColor(100, 150, 200));
    }
}

void TestShapeDrawData::outlinePenOnlyForOutlineStyle()
{
    ShapeDrawData data;
    data.setLineColor(Qt::blue);
    data.setLineWidth(4.0);
    // Colour and width are set, but the default fill style still yields no pen.
    QCOMPARE(data.outlinePen().style(), Qt::NoPen);

    data.setFillStyle(16);
    const QPen pen = data.outlinePen();
    QCOMPARE(pen.style(), Qt::SolidLine);
    QCOMPARE(pen.color(), QColor(Qt::blue));
    QCOMPARE(pen.widthF(), 4.0);
    QCOMPARE(pen.capStyle(), Qt::SquareCap);
    QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
}

void TestShapeDrawData::titleAlignment_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<int>("flags");

    QTest::newRow("ontop") << 0 << 4228;
    QTest::newRow("underneath") << 1 << 4164;
    QTest::newRow("above") << 2 << 4132;
    QTest::newRow("left") << 3 << 4228;
    // Locations 0, 3 and 5 share one set of flags; only 1 and 2 differ from it.
    QTest::newRow("invisible") << 5 << 4228;
}

void TestShapeDrawData::titleAlignment()
{
    QFETCH(int, location);
    QFETCH(int, flags);
    ShapeDrawData data;
    data.setTitleLocation(location);
    QCOMPARE(data.titleAlignment(), flags);
}

void TestShapeDrawData::silhouette()
{
    ShapeDrawData data;
    // The picture is never filled, so its pixels are undefined. Without an alpha channel the
    // silhouette is plain dark grey whatever they hold.
    data.setImage(QImage(5, 3, QImage::Format_RGB32));
    QCOMPARE(data.silhouette().size(), QSize(5, 3));
    QCOMPARE(data.silhouette().pixelColor(4, 2), QColor(Qt::darkGray));

    QImage argb(3, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(10, 200, 30, 255));
    argb.setPixel(1, 0, qRgba(255, 0, 0, 64));
    argb.setPixel(2, 0, qRgba(0, 0, 0, 0));
    data.setImage(argb);
    QCOMPARE(data.image(), argb);
    // Colour is replaced by grey and alpha is capped at 128: 255 becomes 128, while 64 and 0 stay.
    // Halving the alpha instead would turn 64 into 32.
    QCOMPARE(data.silhouette().pixel(0, 0), 0x80808080u);
    QCOMPARE(data.silhouette().pixel(1, 0), qRgba(128, 128, 128, 64));
    QCOMPARE(data.silhouette().pixel(2, 0), qRgba(0, 0, 0, 0));

    // A premultiplied image shows the same greys: no colour above alpha.
    data.setImage(argb.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const QImage premultiplied = data.silhouette();
    QCOMPARE(premultiplied.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(premultiplied.pixelColor(0, 0).alpha(), 128);
    // Premultiplied storage loses precision. At alpha 128 one stored step is worth about 2 when
    // read back, and at alpha 64 about 4, hence the two tolerances.
    QVERIFY(qAbs(premultiplied.pixelColor(0, 0).red() - 128) <= 2);
    QCOMPARE(premultiplied.pixelColor(1, 0).alpha(), 64);
    QVERIFY(qAbs(premultiplied.pixelColor(1, 0).green() - 128) <= 4);
    QCOMPARE(premultiplied.pixelColor(2, 0).alpha(), 0);
}

void TestShapeDrawData::lineWidthPixmap()
{
    const QImage sample = Orbel::ShapeLib::lineWidthPixmap(16, 20).toImage();
    QCOMPARE(sample.size(), QSize(16, 16));
    // The pen is as wide as the sample: the whole height is covered where the
    // line runs, from x 0 to 12 (square caps add half the width beyond 12).
    QCOMPARE(qAlpha(sample.pixel(0, 8)), 255);
    QCOMPARE(qAlpha(sample.pixel(0, 0)), 255);
    QCOMPARE(qGray(sample.pixel(5, 15)), 0);

    const QImage thin = Orbel::ShapeLib::lineWidthPixmap(16, 2).toImage();
    // A pen 2 wide around y 8 covers rows 7 and 8, so row 2 is clear. The square cap ends at 12 +
    // 1 = 13, which leaves x 15 clear too.
    QCOMPARE(qAlpha(thin.pixel(6, 8)), 255);
    QCOMPARE(qAlpha(thin.pixel(6, 2)), 0);
    QCOMPARE(qAlpha(thin.pixel(15, 8)), 0);

    // A negative width draws no line but still returns a sample of full size, transparent
    // throughout.
    const QImage none = Orbel::ShapeLib::lineWidthPixmap(16, -1).toImage();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(qAlpha(none.pixel(x, y)), 0);
}

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// and the generated code needs to see that definition.
ORBEL_TEST_GUILESS_MAIN(TestShapeDrawData)
#include "tst_shapedrawdata.moc"
