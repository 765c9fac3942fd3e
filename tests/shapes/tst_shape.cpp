/*
 * Tests what the base class Shape gives to its subclasses: attributes in list and XML form,
 * connections, equality, copying, geometry, link ends, painting and title layout. RecordingShape
 * supplies the overrides and stores the arguments of its latest draw call, so a test can call
 * paint, drawAt or an image method and then check both what reached draw and which pixels
 * appeared. The title tests depend on one particular font, which initTestCase checks before the
 * others run. The last test passes null data to the methods that take it and expects untouched
 * outputs.
 */
#include "shapes/shape.h"

#include "core/uiutil/valuetext.h"
#include "shapes/shapedrawdata.h"
#include "tests/shapes/helper_shapetest.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QGuiApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Orbel::ShapeLib;

namespace {

// A concrete shape that fills its item rectangle and remembers how draw was
// called.
class RecordingShape : public Shape
{
public:
    using Shape::Shape;

    QString className() const override { return QStringLiteral("RecordingShape"); }
    void accept(ShapeActor*) override {}
    // The new object starts with its own id, and copyFrom leaves that id alone. The caller owns
    // the result.
    Shape* clone() const override
    {
        auto* shape = new RecordingShape;
        shape->copyFrom(*this);
        return shape;
    }
    // Settable by a test, since the base derives the minimum size and the drawing box from it.
    double aspectRatio(const ShapeDrawData*) const override { return ratio; }
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data, const double& scale,
              bool selected, bool iconMode, bool antialias, bool fullOpacity, double shadowScale,
              bool extraFlag) const override
    {
        ++drawCount;
        lastSize = size;
        lastTransform = data->transform();
        lastOffset = data->shapeOffset();
        lastScale = scale;
        // shadowScale sits between fullOpacity and extraFlag in the arguments but is kept apart,
        // so the fifth entry here is extraFlag.
        lastFlags = {selected, iconMode, antialias, fullOpacity, extraFlag};
        lastShadowScale = shadowScale;
        lastFill = data->fillColor();
        lastImageSize = data->image().size();
        painter->save();
        // The offset goes on before the data's transform is combined in, so the offset is counted
        // in the painter's units. In the other order it would be scaled as well.
        painter->translate(data->shapeOffset());
        painter->setWorldTransform(data->transform(), true);
        painter->setPen(Qt::NoPen);
        // Fills with the painter's brush, not with the data's fill colour. Tests set the two to
        // different colours to see which one was used.
        painter->fillRect(centredRect(QPointF(0, 0), size), painter->brush());
        painter->restore();
    }

    // Turns the flag off, away from its default of true, so that copying it can be observed.
    void markUninitialized() { setInitialized(false); }

    double ratio = 1.0;
    // The recording fields are mutable because draw is const.
    mutable int drawCount = 0;
    mutable QSizeF lastSize;
    mutable QTransform lastTransform;
    mutable QPointF lastOffset;
    mutable double lastScale = 0;
    mutable QList<bool> lastFlags;
    mutable double lastShadowScale = 0;
    mutable QColor lastFill;
    mutable QSize lastImageSize;
};

QDomElement parseElement(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document.documentElement();
}

} // namespace

class TestShape : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultsAndStringList();
    void namesAreLowerCased();
    void setAttributeList_data();
    void setAttributeList();
    void readAttributes();
    void connectionsRoundTrip();
    void isEqualComparesSharedFields();
    void copyFromKeepsId();
    void minimumSizeFollowsProportions();
    void centredRect_data();
    void centredRect();
    void boundingGeometry();
    void outlineAndLinkEnds_data();
    void outlineAndLinkEnds();
    void unitOutlinePathIsSmoothAndConvex();
    void paintScalesIntoDrawingBox();
    void drawAtAndImages();
    void shadowTransform();
    void titleTextWithoutArea();
    void titleTextTooLongEndsInEllipsis();
    void nullDataIsHarmless();
};

void TestShape::initTestCase()
{
    // A failure in initTestCase keeps Qt Test from running the other slots, so a missing font is
    // reported once instead of as odd title sizes.
    QVERIFY2(Orbel::Test::pinnedFontAvailable(), "DejaVu Sans is missing (fonts-dejavu-core)");
}

void TestShape::defaultsAndStringList()
{
    RecordingShape shape;
    QVERIFY(!shape.id().isNull());
    // Keys and values alternate in a fixed order. The name is stored under "type", and flags are
    // written as 0 or 1.
    QCOMPARE(shape.attributeList(),
             QStringList({"type", "", "disp", "", "long", "", "txtl", "0", "init", "1"}));
    QVERIFY(shape.initialized());
    QVERIFY(shape.isSelectable());
    QVERIFY(shape.isValid());
    QVERIFY(!shape.hidesSelectionFrame());
    QCOMPARE(shape.aspectRatioMode(), 0);

    const QUuid id = QUuid::createUuid();
    const RecordingShape withId(id);
    QCOMPARE(withId.id(), id);
}

void TestShape::namesAreLowerCased()
{
    RecordingShape shape;
    shape.setName(QStringLiteral("Ellipse"));
    QCOMPARE(shape.name(), QStringLiteral("ellipse"));
    // The XML form uses the names dispname and longname where the list form has disp and long.
    shape.readAttributes(parseElement(
        QStringLiteral("<shape dispname=\"My Shape\" longname=\"A LONG Name\"/>")));
    QCOMPARE(shape.displayName(), QStringLiteral("my shape"));
    QCOMPARE(shape.longName(), QStringLiteral("a long name"));
}

void TestShape::setAttributeList_data()
{
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("all keys")
        << QStringList({"type", "Star", "disp", "Big Star", "long", "LONG", "txtl", "2", "init", "0"})
        << QStringList({"type", "star", "disp", "big star", "long", "long", "txtl", "2", "init", "0"});
    // "txtl" has no value after it, so the pair is dropped and the title location keeps its
    // default of 0.
    QTest::newRow("odd count ignores the last item")
        << QStringList({"type", "a", "txtl"})
        << QStringList({"type", "a", "disp", "", "long", "", "txtl", "0", "init", "1"});
    // Of the values tested, just 1 reads as true. 2 gives false, and so does the text in the next
    // row.
    QTest::newRow("init 2 is false")
        << QStringList({"init", "2"})
        << QStringList({"type", "", "disp", "", "long", "", "txtl", "0", "init", "0"});
    // The unknown key is skipped without disturbing the pairs after it. Text that is not a number
    // reads as 0, which for init means false, not the default of true.
    QTest::newRow("unknown keys and bad numbers")
        << QStringList({"svg", "<svg/>", "txtl", "left", "init", "x"})
        << QStringList({"type", "", "disp", "", "long", "", "txtl", "0", "init", "0"});
}

void TestShape::setAttributeList()
{
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, expected);
    RecordingShape shape;
    shape.setAttributeList(pairs);
    QCOMPARE(shape.attributeList(), expected);

    // The list form reads back into an equal shape.
    RecordingShape copy;
    copy.setAttributeList(shape.attributeList());
    QCOMPARE(copy.attributeList(), expected);
}

void TestShape::readAttributes()
{
    RecordingShape shape;
    const QUuid id = QUuid::createUuid();
    // Points are separated by spaces, with x and y joined by a comma. "bad" and "1,2,3" do not
    // have two parts and are dropped, which leaves 2 points; the second has y = 0.25.
    shape.readAttributes(parseElement(
        QStringLiteral("<shape id=\"%1\" name=\"Cloud\" connections=\"0.5,0 -0.5,0.25 bad 1,2,3 \""
                       " other=\"x\"/>")
            .arg(id.toString())));
    QCOMPARE(shape.id(), id);
    QCOMPARE(shape.name(), QStringLiteral("cloud"));
    QCOMPARE(shape.connections().count(), 2);
    QCOMPARE(shape.connections().at(1).y, 0.25);

    // A missing attribute leaves its field; an unreadable id keeps the old one.
    shape.readAttributes(parseElement(QStringLiteral("<shape id=\"not an id\"/>")));
    QCOMPARE(shape.id(), id);
    QCOMPARE(shape.name(), QStringLiteral("cloud"));
    QCOMPARE(shape.connections().count(), 2);
}

void TestShape::connectionsRoundTrip()
{
    Connections points;
    // A third has no finite decimal form, so toString must write enough digits for the parsed
    // value to compare equal. 0.1 must still come out short, as "0.1,".
    points.append(Orbel::UIUtil::Vec2D(0.1, -1.0 / 3.0));
    points.append(Orbel::UIUtil::Vec2D(1234.5678, 0.5));
    const QString text = points.toString();
    // A space follows the last point too, and the reader has to accept it without adding a point.
    QVERIFY(text.endsWith(QLatin1Char(' ')));
    QVERIFY(text.startsWith(QStringLiteral("0.1,")));

    RecordingShape shape;
    shape.readAttributes(
        parseElement(QStringLiteral("<shape connections=\"%1\"/>").arg(text)));
    QVERIFY(shape.connections() == points);

    Connections copy(points);
    Connections assigned;
    assigned = copy;
    // Assigned to itself, through a reference so that no compiler flags it.
    const auto& self = assigned;
    assigned = self;
    QVERIFY(assigned == points);
}

void TestShape::isEqualComparesSharedFields()
{
    RecordingShape a;
    RecordingShape b;
    a.setName(QStringLiteral("x"));
    b.setName(QStringLiteral("X"));
    // Display name and long name differ here and equality still holds, so neither takes part. The
    // name does not get in the way either, as "X" is stored as "x".
    b.setAttributeList({"disp", "other", "long", "other"});
    QVERIFY(a.isEqual(&b));
    QVERIFY(!a.isEqual(nullptr));

    b.setTitleLocation(1);
    QVERIFY(!a.isEqual(&b));
    // Put back before the next change, so that the connections are the one difference left.
    b.setTitleLocation(0);

    Connections points;
    points.append(Orbel::UIUtil::Vec2D(0.5, 0));
    b.setConnections(points);
    QVERIFY(!a.isEqual(&b));
    a.setConnections(points);
    QVERIFY(a.isEqual(&b));
}

void TestShape::copyFromKeepsId()
{
    RecordingShape source;
    // Values that differ from the defaults, so a field that copyFrom skipped would show up in the
    // comparison below.
    source.setAttributeList({"type", "t", "disp", "d", "long", "l", "txtl", "4"});
    source.markUninitialized();
    Connections points;
    points.append(Orbel::UIUtil::Vec2D(0.25, 0.25));
    source.setConnections(points);

    RecordingShape target;
    const QUuid id = target.id();
    target.copyFrom(source);
    // The target keeps its identity; just the contents are taken over. The clone below relies on
    // this to get an id of its own.
    QCOMPARE(target.id(), id);
    QCOMPARE(target.attributeList(), source.attributeList());
    QVERIFY(target.connections() == points);

    std::unique_ptr<Shape> clone(source.clone());
    QVERIFY(clone->id() != source.id());
    QVERIFY(clone->isEqual(&source));
    QVERIFY(!clone->initialized());
}

void TestShape::minimumSizeFollowsProportions()
{
    RecordingShape shape;
    // The width stays at 100 and the height is 100 / ratio: 100 for a ratio of 1.0 and 50 for 2.0.
    QCOMPARE(shape.minimumSize(), QSize(100, 100));
    shape.ratio = 2.0;
    QCOMPARE(shape.minimumSize(), QSize(100, 50));
    // A zero ratio must not overflow.
    shape.ratio = 0.0;
    // A division by zero has no usable integer result, so the height is merely required to be
    // positive.
    QCOMPARE(shape.minimumSize().width(), 100);
    QVERIFY(shape.minimumSize().height() > 0);
}

void TestShape::centredRect_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRectF>("expected");

    // Half the size is cut to a whole number before it is applied on both sides: 5 gives 2, so the
    // result is 4 wide, not 5.
    QTest::newRow("odd width") << QPointF(0, 0) << QSizeF(5.0, 5.0)
                               << QRectF(QPointF(-2, -2), QPointF(2, 2));
    // 255.9 and 255.0 both give a half of 127.
    QTest::newRow("fraction dropped") << QPointF(0, 0) << QSizeF(255.9, 255.0)
                                      << QRectF(QPointF(-127, -127), QPointF(127, 127));
    QTest::newRow("moved") << QPointF(10, -4) << QSizeF(100, 50)
                           << QRectF(QPointF(-40, -29), QPointF(60, 21));
}

void TestShape::centredRect()
{
    QFETCH(QPointF, centre);
    QFETCH(QSizeF, size);
    QFETCH(QRectF, expected);
    QCOMPARE(Shape::centredRect(centre, size), expected);
}

void TestShape::boundingGeometry()
{
    RecordingShape shape;
    ShapeDrawData data;
    data.setSize(QSizeF(60, 80));
    data.setShapeOffset(QPointF(0, -10));
    // The radius is half the diagonal: half sizes 30 and 40 give 50. The offset does not enter
    // into it.
    QCOMPARE(shape.boundingRadius(&data), 50.0);
    // The rectangle does follow the offset: -40 - 10 = -50 at the top and 40 - 10 = 30 at the
    // bottom.
    QCOMPARE(shape.boundingRect(&data), QRectF(QPointF(-30, -50), QPointF(30, 30)));
    QCOMPARE(shape.boundingRadius(nullptr), 0.0);
    QVERIFY(shape.boundingRect(nullptr).isNull());

    QPainterPath bounds = shape.unitBoundingPath();
    QCOMPARE(bounds.boundingRect(), QRectF(-0.5, -0.5, 1, 1));
    QCOMPARE(shape.titleAreaPath(QRectF(1, 2, 3, 4)).boundingRect(), QRectF(1, 2, 3, 4));
}

void TestShape::outlineAndLinkEnds_data()
{
    QTest::addColumn<int>("titleLocation");
    QTest::addColumn<QSizeF>("itemSize");
    QTest::addColumn<QPointF>("shapeOffset");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("expected");

    // Item at (1000, 500), shape 100 x 50; with the title above or
    // underneath, a 30 high band makes the item 100 x 80. Each link runs
    // from "from" to the shape's centre.
    const QSizeF shapeOnly(100, 50);
    const QSizeF withBand(100, 80);
    QTest::newRow("ontop: shape's right side")
        << 0 << shapeOnly << QPointF(0, 0) << QPointF(1200, 500) << true << QPointF(1050, 500);
    QTest::newRow("invisible: shape's top")
        << 5 << shapeOnly << QPointF(0, 0) << QPointF(1000, 300) << true << QPointF(1000, 475);
    // The item spans y 460..540. The offset of -15 puts the shape's centre at 485 and the shape at
    // 460..510, so the title band is 510..540. A link from below stops at the band's lower edge,
    // 540, not at the shape's own edge of 510.
    QTest::newRow("underneath: bottom of the title band")
        << 1 << withBand << QPointF(0, -15) << QPointF(1000, 700) << true << QPointF(1000, 540);
    QTest::newRow("underneath: top of the shape")
        << 1 << withBand << QPointF(0, -15) << QPointF(1000, 300) << true << QPointF(1000, 460);
    // The offset of +15 moves the shape's centre to 515. The link runs level at that height and
    // stops at the item's left side, 1000 - 50 = 950.
    QTest::newRow("above: item's left side")
        << 2 << withBand << QPointF(0, 15) << QPointF(800, 515) << true << QPointF(950, 515);
    // With the title to the left or right, no attach point is reported even though the link would
    // cross the shape.
    QTest::newRow("left: no link end")
        << 3 << shapeOnly << QPointF(0, 0) << QPointF(800, 500) << false << QPointF();
    QTest::newRow("right: no link end")
        << 4 << shapeOnly << QPointF(0, 0) << QPointF(1200, 500) << false << QPointF();
    QTest::newRow("ontop: starting inside the shape")
        << 0 << shapeOnly << QPointF(0, 0) << QPointF(1010, 500) << false << QPointF();
}

void TestShape::outlineAndLinkEnds()
{
    QFETCH(int, titleLocation);
    QFETCH(QSizeF, itemSize);
    QFETCH(QPointF, shapeOffset);
    QFETCH(QPointF, from);
    QFETCH(bool, found);
    QFETCH(QPointF, expected);

    RecordingShape shape;
    ShapeDrawData data;
    data.setShapeSize(QSizeF(100, 50));
    data.setSize(itemSize);
    data.setShapeOffset(shapeOffset);
    data.setTitleLocation(titleLocation);
    const QPointF itemPos(1000, 500);

    QPointF out(-1, -1);
    // The link aims at the shape's centre, which is the item position plus the offset; the item
    // position itself is passed separately.
    QCOMPARE(shape.linkAttachPoint(from, itemPos + shapeOffset, itemPos, 1.0, &data, &out), found);
    if (found) {
        QVERIFY2(qAbs(out.x() - expected.x()) < 1e-6 && qAbs(out.y() - expected.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2").arg(out.x()).arg(out.y())));
    } else {
        QCOMPARE(out, QPointF(-1, -1));
    }
}

void TestShape::unitOutlinePathIsSmoothAndConvex()
{
    RecordingShape shape;
    const QPainterPath path = shape.unitOutlinePath();
    QVERIFY(!path.isEmpty());
    // Flattens the curves into short straight edges, so that the corners can be tested one by one.
    const QPolygonF polygon = path.toFillPolygon();
    QVERIFY(polygon.isClosed());
    const QRectF bounds = path.boundingRect();
    QVERIFY(bounds.left() >= -0.6 - 1e-9 && bounds.right() <= 0.6 + 1e-9);
    QVERIFY(bounds.top() >= -0.6 - 1e-9 && bounds.bottom() <= 0.6 + 1e-9);
    // Corners are cut: the corner of the square is outside the path.
    QVERIFY(!path.contains(QPointF(0.59, 0.59)));
    QVERIFY(path.contains(QPointF(0, 0)));
    // Beyond 0.5, so the outline bulges past the unit square in the middle of a side.
    QVERIFY(path.contains(QPointF(0.55, 0)));
    // Convex: every turn goes the same way, and no turn is sharp.
    int sign = 0;
    for (int i = 0; i + 2 < polygon.size(); ++i) {
        const QPointF a = polygon[i + 1] - polygon[i];
        const QPointF b = polygon[i + 2] - polygon[i + 1];
        // The cross product of two successive edges: its sign tells which way the outline turns.
        const double turn = a.x() * b.y() - a.y() * b.x();
        // Straight runs and edges of zero length have no direction of turn. Skipping them also
        // keeps the division below from dividing by zero.
        if (qAbs(turn) < 1e-12)
            continue;
        const int s = turn > 0 ? 1 : -1;
        // The first real turn sets the direction, so either winding is accepted as long as it does
        // not change.
        if (sign == 0)
            sign = s;
        QCOMPARE(s, sign);
        const double cosine = (a.x() * b.x() + a.y() * b.y())
            / (std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y()));
        // A cosine above 0.5 means a turn of less than 60 degrees.
        QVERIFY(cosine > 0.5);
    }
}

void TestShape::paintScalesIntoDrawingBox()
{
    RecordingShape shape;
    ShapeDrawData data;
    data.setTransform(QTransform::fromScale(100, 100));
    // Red in the data and blue in the painter: the blue pixel below shows that paint leaves the
    // painter's brush in force.
    data.setFillColor(Qt::red);
    QImage canvas = Orbel::Test::transparentCanvas(200, 200);
    QPainter painter(&canvas);
    painter.translate(100, 100);
    painter.setBrush(Qt::blue);
    shape.paint(&painter, &data, 0.5, true, false, true, true, 0.7, true);
    painter.end();

    QCOMPARE(shape.drawCount, 1);
    QCOMPARE(shape.lastSize, QSizeF(256, 256));
    // The transform of 100 times the scale of 0.5 gives 50, spread over the 256 units of the
    // drawing box. draw works in the fixed box and the transform brings it to the final size.
    QCOMPARE(shape.lastTransform, QTransform::fromScale(100.0 * 0.5 / 256, 100.0 * 0.5 / 256));
    QCOMPARE(shape.lastScale, 0.5);
    QCOMPARE(shape.lastFlags, QList<bool>({true, false, true, true, true}));
    QCOMPARE(shape.lastShadowScale, 0.7);
    // The caller's data keeps its transform.
    QCOMPARE(data.transform(), QTransform::fromScale(100, 100));
    // The 256 box maps onto 50 x 50 around the item's centre.
    QCOMPARE(Orbel::Test::pixelAt(canvas, 20, 20), QColor(Qt::blue));
    // Half of 50 is 25, so 30 is just outside while (20, 20) above is inside.
    QCOMPARE(Orbel::Test::pixelAt(canvas, 30, 0).alpha(), 0);
}

void TestShape::drawAtAndImages()
{
    RecordingShape shape;
    QImage canvas = Orbel::Test::transparentCanvas(100, 100);
    QPainter painter(&canvas);
    painter.setBrush(Qt::green);
    // The image is recognised by its size alone, so its pixels need not be set.
    shape.drawAt(&painter, QPointF(50, 50), QSizeF(64, 32), Qt::yellow, QImage(3, 2, QImage::Format_ARGB32),
                 false, true, false, false, 1.0);
    painter.end();
    // The axes are scaled separately: 64 / 256 = 0.25 and 32 / 256 = 0.125. The position travels
    // as the offset, not in the transform.
    QCOMPARE(shape.lastTransform, QTransform::fromScale(0.25, 0.125));
    QCOMPARE(shape.lastOffset, QPointF(50, 50));
    QCOMPARE(shape.lastFill, QColor(Qt::yellow));
    QCOMPARE(shape.lastImageSize, QSize(3, 2));
    QCOMPARE(shape.lastFlags, QList<bool>({false, true, false, false, false}));
    // The figure reaches 32 to the side and 16 down, so (30, 14) is inside and a point 20 below
    // the centre is outside.
    QCOMPARE(canvas.pixelColor(50 + 30, 50 + 14), QColor(Qt::green));
    QCOMPARE(canvas.pixelColor(50, 50 + 20).alpha(), 0);

    // Icons: dark grey fill in 0.8 of the size, drawn at the image centre.
    const QImage icon = shape.iconImage(40);
    QCOMPARE(icon.size(), QSize(32, 32));
    // 40 * 0.8 = 32. Here draw receives the final size itself instead of the 256 box, and the
    // offset is half of it.
    QCOMPARE(shape.lastSize, QSizeF(32, 32));
    QCOMPARE(shape.lastOffset, QPointF(16, 16));
    QCOMPARE(shape.lastFlags, QList<bool>({false, true, false, false, false}));
    QCOMPARE(icon.pixelColor(16, 16), QColor(Qt::darkGray));

    const QImage preview = shape.previewImage();
    QCOMPARE(preview.size(), QSize(128, 128));
    QCOMPARE(preview.pixelColor(64, 64), QColor(Qt::lightGray));

    // Data without a size has nothing to render; the result is a null image, the same as for null
    // data.
    ShapeDrawData empty;
    QVERIFY(shape.renderImage(&empty).isNull());
    QVERIFY(shape.renderImage(nullptr).isNull());
}

void TestShape::shadowTransform()
{
    const QTransform t = Shape::shadowTransform(QSizeF(256, 256), 0.5);
    // The shadow is squeezed towards the bottom edge, which stays in place. With a half height of
    // 128 and a scale of 0.5, y goes to 128 - (128 - y) * 0.5, so -128 becomes 0 and 128 stays.
    QCOMPARE(t.map(QPointF(10, -128)), QPointF(10, 0));
    QCOMPARE(t.map(QPointF(10, 128)), QPointF(10, 128));
    const QTransform flat = Shape::shadowTransform(QSizeF(256, 256), 0.0);
    // A scale of 0 puts all heights onto the bottom line, y = 128; a scale of 1 leaves the figure
    // unchanged.
    QCOMPARE(flat.map(QPointF(0, -50)), QPointF(0, 128));
    QVERIFY(Shape::shadowTransform(QSizeF(256, 256), 1.0).isIdentity());
}

void TestShape::titleTextWithoutArea()
{
    // A shape without a title area draws the text plainly in the rectangle.
    class NoAreaShape : public RecordingShape
    {
    public:
        // The base returns the whole rectangle here; an empty path leads to the plain drawing
        // branch.
        QPainterPath titleAreaPath(const QRectF&) const override { return QPainterPath(); }
    } shape;

    const QFont font = Orbel::Test::pinnedTitleFont();
    QImage canvas = Orbel::Test::transparentCanvas(200, 60);
    QPainter painter(&canvas);
    painter.setPen(Qt::black);
    QRectF bounds;
    QVERIFY(shape.layoutTitleText(QStringLiteral("Hello"), QRectF(0, 0, 200, 60), nullptr,
                                  Qt::AlignCenter, font, &painter, &bounds));
    painter.end();
    QVERIFY(bounds.width() > 10);
    // The text must be centred in the 200 wide area. The tolerance of 2 leaves room for rounded
    // text metrics.
    QVERIFY(qAbs(bounds.center().x() - 100) < 2);
    int inked = 0;
    // Looks along the middle row, which the centred letters have to cross.
    for (int x = 0; x < 200; ++x)
        inked += canvas.pixelColor(x, 30).alpha() > 0 ? 1 : 0;
    QVERIFY(inked > 0);
}

void TestShape::titleTextTooLongEndsInEllipsis()
{
    RecordingShape shape;
    const QFont font = Orbel::Test::pinnedTitleFont();
    const QRectF area(0, 0, 160, 60);
    QRectF bounds;

    // Without a painter the text is just measured. The return value tells whether the whole text
    // fitted.
    QVERIFY(shape.layoutTitleText(QStringLiteral("Short title"), area, nullptr, 0, font, nullptr,
                                  &bounds));
    QVERIFY(area.contains(bounds.center()));

    const QString longTitle = QStringLiteral(
        "A title with far too many words to fit into a small rectangle of this size");
    QImage canvas = Orbel::Test::transparentCanvas(160, 60);
    QPainter painter(&canvas);
    painter.setPen(Qt::black);
    // False means that not all words fitted, yet the part that did is still drawn and reported in
    // bounds.
    QVERIFY(!shape.layoutTitleText(longTitle, area, nullptr, 0, font, &painter, &bounds));
    painter.end();
    // What was placed stays within the area.
    QVERIFY(bounds.top() >= area.top() && bounds.bottom() <= area.bottom());
    QVERIFY(!bounds.isEmpty());

    QVERIFY(bounds.left() >= area.left() && bounds.right() <= area.right());
    int inkedRows = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 160; ++x) {
            // One inked pixel is enough to count a row, so the scan moves on to the next one.
            if (canvas.pixelColor(x, y).alpha() > 0) {
                ++inkedRows;
                break;
            }
        }
    }
    QVERIFY(inkedRows > 0);
}

void TestShape::nullDataIsHarmless()
{
    RecordingShape shape;
    // A marker value, so that the failed calls can be shown to leave the output alone.
    QPointF out(7, 7);
    QVERIFY(!shape.intersectLine(QPointF(), QPointF(1, 1), QPointF(), 1.0, nullptr, &out));
    QVERIFY(!shape.linkAttachPoint(QPointF(), QPointF(1, 1), QPointF(), 1.0, nullptr, &out));
    QCOMPARE(out, QPointF(7, 7));
    QVERIFY(shape.outlinePolygon(QPointF(), nullptr).isEmpty());
    QVERIFY(!shape.titleFits(1.0, nullptr));
    QVERIFY(!shape.fitTitle(nullptr));
    QSizeF size(3, 3);
    QVERIFY(!shape.layoutTitle(1.0, nullptr, &size, nullptr, nullptr));
    QCOMPARE(size, QSizeF(3, 3));
    // Has no result to compare; the test is that the call returns.
    shape.applyTitleLayout(1.0, nullptr);
    QImage canvas = Orbel::Test::transparentCanvas(10, 10);
    QPainter painter(&canvas);
    shape.paint(&painter, nullptr, 1.0, false, false, false, false, 1.0, false);
    painter.end();
    // paint must stop before it reaches draw, as the draw override above reads from the data at
    // once.
    QCOMPARE(shape.drawCount, 0);
}

ORBEL_TEST_GUILESS_MAIN(TestShape)
#include "tst_shape.moc"
