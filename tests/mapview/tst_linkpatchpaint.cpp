// Links drawn for a small exposed area: a map repainted patch by patch looks
// as the map painted whole, in every line, width, pen and arrow style. A
// straight line is stroked only where it crosses the patch, which the
// raster engine antialiases from other end points: its edge pixels may
// differ by a level or two, and no pixel by more. Links far under a device
// pixel wide, drawn a rectangle of the view's paint at a time, look as when
// drawn whole; readable ones are drawn exactly as before.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/linkpath.h"
#include "mapview/items/thinstroke.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPalette>
#include <QRegion>
#include <QWidget>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QTransform>

#include <cmath>
#include <optional>

using namespace Orbel::Document;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// The links drawn patch by patch into an image of the scene area, each patch
// clipped to itself; the item is told only the patch is exposed when
// exposedOnly is set, its whole bounds otherwise.
QImage painted(const QList<Orbel::MMView::CanvasLinkNode*>& items, const QRect& area, const QSize& patch,
               bool exposedOnly)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < area.height(); y += patch.height()) {
        for (int x = 0; x < area.width(); x += patch.width()) {
            const QRect target = QRect(QPoint(x, y), patch) & image.rect();
            for (Orbel::MMView::CanvasLinkNode* item : items) {
                painter.save();
                painter.setClipRect(target);
                painter.translate(-area.topLeft());
                painter.setTransform(item->sceneTransform(), true);
                QStyleOptionGraphicsItem option;
                option.exposedRect = exposedOnly
                    ? item->mapFromScene(QRectF(target.translated(area.topLeft()))).boundingRect()
                    : item->boundingRect();
                item->paint(&painter, &option, nullptr);
                painter.restore();
            }
        }
    }
    return image;
}

// The link, the index-th of a map's, in the styles given, with an arrow head
// of a kind by its index at one end or at both.
void styleLink(LinkNode* link, qsizetype index, int lineStyle, int widthStyle, int width, int penStyle)
{
    link->setLineStyle(lineStyle);
    link->setLineWidthStyle(widthStyle);
    link->setLineWidth(width);
    link->setPenStyle(Qt::PenStyle(penStyle));
    link->setArrowStyle(1 + int(index % 3));
    link->setDirection(index % 2 ? Enums::DirectionBothWays : Enums::DirectionLeftToRight);
}

int differingPixels(const QImage& a, const QImage& b, int tolerance = 0)
{
    return Orbel::Test::differingPixels(a, b, a.rect(), tolerance);
}

} // namespace

class TestLinkPatchPaint : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void patchesMatchTheWhole_data()
    {
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<int>("widthStyle");
        QTest::addColumn<int>("penStyle");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("selected");
        const int none = -1;
        QTest::newRow("straight") << int(Enums::LinePolygon) << int(Enums::LineWidthConstant) << int(Qt::SolidLine) << none << false;
        QTest::newRow("tree curve") << int(Enums::LinePolygon) << int(Enums::LineWidthConstant) << int(Qt::SolidLine) << int(Enums::TopDown) << false;
        QTest::newRow("arc") << int(Enums::LinePolygon) << int(Enums::LineWidthConstant) << int(Qt::SolidLine) << int(Enums::CircularChainClockwise) << false;
        QTest::newRow("spline") << int(Enums::LineSpline) << int(Enums::LineWidthConstant) << int(Qt::SolidLine) << none << false;
        QTest::newRow("organic") << int(Enums::LineOrganic) << int(Enums::LineWidthConstant) << int(Qt::SolidLine) << none << false;
        QTest::newRow("flowchart") << int(Enums::LineFlowchart) << int(Enums::LineWidthConstant) << int(Qt::SolidLine) << none << false;
        QTest::newRow("graduated") << int(Enums::LinePolygon) << int(Enums::LineWidthGraduated) << int(Qt::SolidLine) << int(Enums::TopDown) << false;
        QTest::newRow("graduated spline") << int(Enums::LineSpline) << int(Enums::LineWidthGraduated) << int(Qt::SolidLine) << none << false;
        QTest::newRow("dashes") << int(Enums::LinePolygon) << int(Enums::LineWidthConstant) << int(Qt::DashLine) << none << false;
        QTest::newRow("dashed spline") << int(Enums::LineSpline) << int(Enums::LineWidthConstant) << int(Qt::DashDotLine) << none << false;
        QTest::newRow("selected") << int(Enums::LineSpline) << int(Enums::LineWidthConstant) << int(Qt::SolidLine) << none << true;
        QTest::newRow("selected graduated") << int(Enums::LinePolygon) << int(Enums::LineWidthGraduated) << int(Qt::SolidLine) << none << true;
    }

    // Long links at every angle, a small tree in the layout given and arrow
    // heads of every kind at both ends, drawn by odd-sized patches whose
    // edges cut the links everywhere: not a pixel differs from one render.
    void patchesMatchTheWhole()
    {
        QFETCH(int, lineStyle);
        QFETCH(int, widthStyle);
        QFETCH(int, penStyle);
        QFETCH(int, layout);
        QFETCH(bool, selected);
        CanvasFixture fixture(false);
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        QList<LinkNode*> links;
        for (int i = 0; i < 7; ++i) {
            const double angle = 0.3 + i * 2.0 * M_PI / 7.0;
            IdeaNode* idea = fixture.addIdea(QStringLiteral("Far %1").arg(i),
                                             Vec2D(420 * std::cos(angle), 300 * std::sin(angle)));
            links.append(fixture.link(centre, idea));
            if (i == 1) {
                for (int k = 0; k < 3; ++k)
                    links.append(fixture.link(idea, fixture.addIdea(QStringLiteral("Leaf %1").arg(k),
                                                                    Vec2D(idea->position(0).x + 140 * (k - 1),
                                                                          idea->position(0).y + 180))));
                if (layout >= 0)
                    idea->changeSubtreeLayout(0, layout, false);
            }
        }
        for (qsizetype i = 0; i < links.size(); ++i)
            styleLink(links.at(i), i, lineStyle, widthStyle, 1 + int(i % 4), penStyle);
        fixture.attach();
        fixture.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture.view()));
        for (const LinkNode* link : std::as_const(links)) {
            Orbel::MMView::CanvasLinkNode* item = fixture.itemOf(link);
            QVERIFY(item && item->hasEndItems() && item->centreLine().size() >= 2);
            item->setSelected(selected);
            // Only the links are compared: the ideas keep to themselves.
            item->fromItem()->setVisible(false);
            item->toItem()->setVisible(false);
        }
        QList<Orbel::MMView::CanvasLinkNode*> items;
        for (const LinkNode* link : std::as_const(links))
            items.append(fixture.itemOf(link));
        const QRect area = fixture.canvas()->itemsBoundingRect().toAlignedRect().adjusted(-10, -10, 10, 10);
        // Two patch shapes, so that patch edges cross every link both ways;
        // few enough that the twelve styles stay quick under the sanitizers.
        QImage blank(area.size(), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::white);
        for (const QSize& patch : { QSize(83, 61), QSize(227, 13) }) {
            const QImage whole = painted(items, area, patch, false);
            QVERIFY(differingPixels(whole, blank) > 0);
            QCOMPARE(differingPixels(painted(items, area, patch, true), whole, 2), 0);
        }
    }

    void thinLinesLookAsDrawnWhole_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("reach");
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<int>("penStyle");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("colours");
        QTest::addColumn<bool>("corner");
        QTest::addColumn<bool>("exact");
        // A zoom of 0 fits the map into the view.
        const int straight = Enums::LinePolygon;
        const int curved = Enums::LineSpline;
        const int solid = Qt::SolidLine;
        const int dashed = Qt::DashLine;
        const int plain = Enums::LinkLineColorNone;
        for (const double zoom : { 0.02, 0.05, 0.1 }) {
            const QByteArray at = " at " + QByteArray::number(zoom);
            QTest::newRow(("straight" + at).constData()) << zoom << 9000.0 << straight << solid << 2 << plain << true << false;
            QTest::newRow(("curved" + at).constData()) << zoom << 9000.0 << curved << solid << 2 << plain << true << false;
            QTest::newRow(("dashed" + at).constData()) << zoom << 9000.0 << straight << dashed << 2 << plain << true << false;
        }
        QTest::newRow("straight at 0.05, the view's whole area") << 0.05 << 9000.0 << straight << solid << 2 << plain << false << false;
        QTest::newRow("thick at 0.02") << 0.02 << 9000.0 << straight << solid << 10 << plain << true << false;
        // A pixel wide or more: as they always were.
        QTest::newRow("thick at 0.1") << 0.1 << 9000.0 << straight << solid << 10 << plain << true << true;
        QTest::newRow("straight at 0.6") << 0.6 << 420.0 << straight << solid << 2 << plain << true << true;
        QTest::newRow("curved at 0.6") << 0.6 << 420.0 << curved << solid << 2 << plain << true << true;
        QTest::newRow("straight at 1") << 1.0 << 420.0 << straight << solid << 1 << plain << true << true;
        QTest::newRow("dashed at 1") << 1.0 << 420.0 << straight << dashed << 1 << plain << true << true;
        // A colour running from end to end is no plain colour.
        QTest::newRow("gradient at 0.05") << 0.05 << 9000.0 << straight << solid << 2 << int(Enums::LinkLineColorGradient)
                                          << true << true;
        QTest::newRow("a small map at fit zoom") << 0.0 << 420.0 << curved << solid << 1 << plain << true << true;
    }

    // Long links at every angle with arrow heads, in a view with an opaque
    // widget in its corner as the overview stands there (so each paint is
    // clipped to two rectangles) or without one: the viewport's picture
    // against the same with every line drawn whole. Where the rectangles'
    // drawing blends a pixel its own way the engine rounds differently, by a
    // level in 255 for a line alone and a few where lines cross; 4 is a
    // level of grey no one tells apart, and few pixels differ by more than
    // one.
    void thinLinesLookAsDrawnWhole()
    {
        QFETCH(double, zoom);
        QFETCH(double, reach);
        QFETCH(int, lineStyle);
        QFETCH(int, penStyle);
        QFETCH(int, width);
        QFETCH(int, colours);
        QFETCH(bool, corner);
        QFETCH(bool, exact);
        CanvasFixture fixture(false);
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        QList<LinkNode*> links;
        for (int i = 0; i < 9; ++i) {
            const double angle = 0.2 + i * 2.0 * M_PI / 9.0;
            IdeaNode* idea = fixture.addIdea(QStringLiteral("Far %1").arg(i),
                                             Vec2D(reach * std::cos(angle), 0.6 * reach * std::sin(angle)));
            links.append(fixture.link(centre, idea));
            // Links that cross the others.
            if (i % 3 == 2)
                links.append(fixture.link(fixture.addIdea(QStringLiteral("Across %1").arg(i),
                                                          Vec2D(-0.5 * reach * std::cos(angle), 0.4 * reach)),
                                          idea));
        }
        for (qsizetype i = 0; i < links.size(); ++i) {
            styleLink(links.at(i), i, lineStyle, Enums::LineWidthConstant, width, penStyle);
            links.at(i)->setLineColorAlgorithm(colours);
        }
        fixture.attach();
        QGraphicsView* view = fixture.view();
        view->resize(640, 420);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QList<Orbel::MMView::CanvasLinkNode*> items;
        for (const LinkNode* link : std::as_const(links)) {
            Orbel::MMView::CanvasLinkNode* item = fixture.itemOf(link);
            QVERIFY(item && item->hasEndItems() && item->centreLine().size() >= 2);
            items.append(item);
            // Only the links are compared.
            item->fromItem()->setVisible(false);
            item->toItem()->setVisible(false);
        }
        if (zoom > 0.0) {
            view->setTransform(QTransform::fromScale(zoom, zoom));
            view->centerOn(0, 0);
        } else {
            view->fitInView(fixture.canvas()->itemsBoundingRect(), Qt::KeepAspectRatio);
        }
        QWidget* port = view->viewport();
        QWidget overview(port);
        overview.setAutoFillBackground(true);
        overview.setPalette(QPalette(Qt::darkGray));
        overview.setGeometry(port->width() - 180, port->height() - 120, 180, 120);
        overview.setVisible(corner);

        const QImage split = port->grab().toImage();
        QImage whole;
        {
            const Orbel::MMView::ThinStroke::Whole drawnWhole;
            whole = port->grab().toImage();
        }
        for (Orbel::MMView::CanvasLinkNode* item : std::as_const(items))
            item->setVisible(false);
        const QImage blank = port->grab().toImage();
        const QRect all = split.rect();
        const int linePixels = differingPixels(whole, blank);
        QVERIFY(linePixels > 1000);
        if (exact) {
            QCOMPARE(differingPixels(split, whole), 0);
            return;
        }
        // Were the pictures alike, the rectangles' drawing would not have
        // been tried.
        QVERIFY(differingPixels(split, whole) > 0);
        QCOMPARE(Orbel::Test::differingPixels(split, whole, all, 4), 0);
        QVERIFY2(differingPixels(split, whole, 1) * 50 < linePixels,
                 qPrintable(QStringLiteral("%1 of %2 pixels differ by more than one level")
                                .arg(differingPixels(split, whole, 1))
                                .arg(linePixels)));
    }

    void thinStrokeMatchesSavedClips_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRegion>("region");
        const QRegion corner = QRegion(0, 0, 320, 240) - QRegion(200, 160, 120, 80);
        const QRegion strips = QRegion(0, 0, 320, 70) + QRegion(0, 90, 320, 60) + QRegion(0, 170, 320, 70);
        QTest::newRow("beside a corner at 0.05") << 0.05 << corner;
        QTest::newRow("beside a corner at 0.1") << 0.1 << corner;
        QTest::newRow("three strips at 0.02") << 0.02 << strips;
    }

    // Thin lines drawn a rectangle of the paint's region at a time, against
    // each drawn clipped to every rectangle in a painter state saved and
    // restored about it: the same pixels, and a fill drawn after each line
    // is clipped by the region alone.
    void thinStrokeMatchesSavedClips()
    {
        QFETCH(double, scale);
        QFETCH(QRegion, region);
        enum Way { Rectangles, SavedClips, Whole };
        const auto paint = [&](Way way) {
            QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            // As a widget's paint event sets it: the engine's own clip.
            image.paintEngine()->setSystemClip(region);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(7, 4);
            painter.scale(scale, scale);
            const double width = 2.0;
            const double reach = 150.0 / scale;
            for (int i = 0; i < 18; ++i) {
                const double angle = 0.1 + i * M_PI / 9.0;
                const QPointF centre(160.0 / scale, 120.0 / scale);
                const QLineF line(centre, centre + reach * QPointF(std::cos(angle), 0.7 * std::sin(angle)));
                painter.setPen(QPen(QColor(20 + 11 * i, 60, 200 - 9 * i), width, Qt::SolidLine, Qt::SquareCap,
                                    Qt::BevelJoin));
                if (way == SavedClips) {
                    const QTransform world = painter.worldTransform();
                    for (const QRect& rect : region) {
                        painter.save();
                        painter.setWorldTransform(QTransform());
                        painter.setClipRect(rect);
                        painter.setWorldTransform(world);
                        painter.drawLine(line);
                        painter.restore();
                    }
                } else {
                    std::optional<Orbel::MMView::ThinStroke::Whole> drawnWhole;
                    if (way == Whole)
                        drawnWhole.emplace();
                    const Orbel::MMView::ThinStroke thin(&painter, width);
                    thin.draw(QRectF(line.p1(), line.p2()).normalized(), [&] { painter.drawLine(line); });
                }
                painter.fillRect(QRectF(line.p2() - QPointF(40, 40) / scale, QSizeF(80, 80) / scale),
                                 QColor(200, 40, 40, 90));
            }
            return image;
        };
        const QImage saved = paint(SavedClips);
        // Were the rectangles' drawing the same as one whole drawing, this
        // would compare nothing the rectangles do.
        QVERIFY(differingPixels(saved, paint(Whole)) > 0);
        QCOMPARE(differingPixels(paint(Rectangles), saved), 0);
    }

    void waitingOutlinesPaintAsMade_data()
    {
        QTest::addColumn<QString>("shapeName");
        QTest::addColumn<int>("titleLocation");
        QTest::addColumn<QTransform>("fromMatrix");
        QTest::addColumn<QTransform>("toMatrix");
        QTest::addColumn<QPointF>("toAt");
        QTest::addColumn<bool>("drawn");
        const QString ellipse = QStringLiteral("ellipse");
        const int onTop = Enums::TitleOnTop;
        const QTransform shown(140, 0, 0, 70, 0, 0);
        const QTransform large(900, 0, 0, 300, 0, 0);
        const QTransform small(40, 0, 0, 30, 0, 0);
        QTest::newRow("apart") << ellipse << onTop << shown << shown << QPointF(420, 160) << true;
        QTest::newRow("turned and sheared, apart") << ellipse << onTop << QTransform(130, 50, -40, 80, 0, 0)
                                                   << QTransform(120, -30, 50, 90, 0, 0) << QPointF(-380, 240) << true;
        QTest::newRow("within the from-idea") << ellipse << onTop << large << small << QPointF(30, 6) << false;
        QTest::newRow("within the to-idea") << ellipse << onTop << small << large << QPointF(-30, -6) << false;
        QTest::newRow("turned and sheared, within the from-idea")
            << ellipse << onTop << QTransform(700, 260, -200, 500, 0, 0) << QTransform(40, 10, -5, 30, 0, 0)
            << QPointF(-8, 5) << false;
        // The shape stands off the item's centre, beside its title.
        QTest::newRow("circles, titles underneath, apart")
            << QStringLiteral("circle") << int(Enums::TitleUnderneath) << shown << shown << QPointF(300, -260) << true;
        QTest::newRow("ellipsoids, titles above, apart")
            << QStringLiteral("ellipsoid") << int(Enums::TitleAbove) << shown << shown << QPointF(-330, -90) << true;
        QTest::newRow("ellipsoids, titles above, within the to-idea")
            << QStringLiteral("ellipsoid") << int(Enums::TitleAbove) << small << large << QPointF(-20, 4) << false;
    }

    // Links whose end clips are their ideas' outlines of the ellipse family,
    // painted while the outlines still wait to be made, against the same
    // links painted with both outlines made beforehand: the same pixels. A
    // link whose line lies inside one end's outline draws no line.
    void waitingOutlinesPaintAsMade()
    {
        QFETCH(QString, shapeName);
        QFETCH(int, titleLocation);
        QFETCH(QTransform, fromMatrix);
        QFETCH(QTransform, toMatrix);
        QFETCH(QPointF, toAt);
        QFETCH(bool, drawn);
        const Orbel::ShapeLib::Shape* shape = Orbel::ShapeLib::ShapesFactory::Instance()->findShape(shapeName);
        QVERIFY(shape);
        const auto build = [&](CanvasFixture& fixture) {
            IdeaNode* from = fixture.addIdea(QStringLiteral("From"), Vec2D(0, 0));
            IdeaNode* to = fixture.addIdea(QStringLiteral("To"), Vec2D(toAt.x(), toAt.y()));
            for (IdeaNode* idea : { from, to }) {
                idea->setShapeById(shape->id(), true);
                idea->setTitleLocation(titleLocation);
            }
            from->setWMatrix_p(fromMatrix);
            to->setWMatrix_p(toMatrix);
            LinkNode* link = fixture.link(from, to);
            link->setDirection(Enums::NoDirection);
            link->setLineWidth(3);
            fixture.attach();
            return fixture.itemOf(link);
        };
        CanvasFixture waiting(false);
        Orbel::MMView::CanvasLinkNode* lazy = build(waiting);
        CanvasFixture made(false);
        Orbel::MMView::CanvasLinkNode* eager = build(made);
        QVERIFY(lazy && eager && lazy->hasEndItems() && eager->hasEndItems());
        QVERIFY(!eager->fromEndClip().isEmpty() && !eager->toEndClip().isEmpty());
        const QRect area = eager->sceneBoundingRect().toAlignedRect().adjusted(-10, -10, 10, 10);
        const QImage picture = painted({ lazy }, area, area.size(), false);
        QCOMPARE(differingPixels(picture, painted({ eager }, area, area.size(), false)), 0);
        QImage blank(area.size(), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::white);
        QCOMPARE(differingPixels(picture, blank) > 0, drawn);
    }

    void segmentMeetsRect_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<bool>("meets");
        // The rectangle is (0, 0) to (10, 10).
        QTest::newRow("inside") << QPointF(2, 2) << QPointF(8, 3) << true;
        QTest::newRow("across, ends outside") << QPointF(-5, 5) << QPointF(15, 5) << true;
        QTest::newRow("diagonal through a corner") << QPointF(-1, 11) << QPointF(11, -1) << true;
        QTest::newRow("touching an edge") << QPointF(10, -5) << QPointF(10, 15) << true;
        QTest::newRow("past a corner") << QPointF(8, -5) << QPointF(20, 7) << false;
        QTest::newRow("all to one side") << QPointF(-5, -1) << QPointF(30, -1) << false;
        QTest::newRow("pointing at it, short") << QPointF(-20, 5) << QPointF(-1, 5) << false;
        QTest::newRow("a point inside") << QPointF(4, 4) << QPointF(4, 4) << true;
        QTest::newRow("a point outside") << QPointF(-4, 4) << QPointF(-4, 4) << false;
    }

    void segmentMeetsRect()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(bool, meets);
        const QRectF rect(0, 0, 10, 10);
        QCOMPARE(Orbel::MMView::LinkPath::segmentMeetsRect(a, b, rect), meets);
        QCOMPARE(Orbel::MMView::LinkPath::segmentMeetsRect(b, a, rect), meets);
        QCOMPARE(Orbel::MMView::LinkPath::lineMeetsRect(QPolygonF({ a, b }), rect), meets);
    }

    // A graduated link keeps its drawn bodies: after its width and pen
    // style change it draws as an item made with them from the start.
    void keptBodiesFollowChanges()
    {
        const auto build = [](CanvasFixture& fixture, int width, Qt::PenStyle style) {
            IdeaNode* from = fixture.addIdea(QStringLiteral("From"), Vec2D(0, 0));
            IdeaNode* to = fixture.addIdea(QStringLiteral("To"), Vec2D(300, 160));
            LinkNode* link = fixture.link(from, to);
            link->setLineStyle(Enums::LineSpline);
            link->setLineWidthStyle(Enums::LineWidthGraduated);
            link->setLineWidth(width);
            link->setPenStyle(style);
            return link;
        };
        CanvasFixture changed(false);
        LinkNode* link = build(changed, 1, Qt::SolidLine);
        changed.attach();
        CanvasFixture fresh(false);
        LinkNode* reference = build(fresh, 4, Qt::DashLine);
        fresh.attach();
        Orbel::MMView::CanvasLinkNode* item = changed.itemOf(link);
        Orbel::MMView::CanvasLinkNode* expected = fresh.itemOf(reference);
        QVERIFY(item && expected && item->hasEndItems() && expected->hasEndItems());
        const QRect area = expected->boundingRect().toAlignedRect().adjusted(-10, -10, 10, 10);
        const QImage before = painted({ item }, area, area.size(), false);
        link->setLineWidth(4);
        link->setPenStyle(Qt::DashLine);
        QCOMPARE(item->centreLine(), expected->centreLine());
        const QImage after = painted({ item }, area, area.size(), false);
        QVERIFY(differingPixels(before, after) > 0);
        QCOMPARE(differingPixels(after, painted({ expected }, area, area.size(), false)), 0);
    }
};

ORBEL_TEST_MAIN(TestLinkPatchPaint)
#include "tst_linkpatchpaint.moc"
