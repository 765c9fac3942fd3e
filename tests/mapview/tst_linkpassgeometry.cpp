// A link item builds its geometry in one pass: the crossings of its ends
// with the ideas' outlines are worked out once and taken again by the body,
// and the bounds are set once, at the end. Compared bit for bit with the
// steps taken one by one: each end against the crossing its idea item
// gives, and the outline, end clips, widths and bounds against those that
// updateOutline and updateWidthsAndEnds build again on their own.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/linkpath.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTest>

using namespace Orbel::Document;
namespace Enums = Orbel::Global::Enums;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::LinkPath;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

bool samePoint(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

bool samePolygon(const QPolygonF& a, const QPolygonF& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!samePoint(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

bool sameRect(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// What a link item drew after its pass.
struct Built
{
    QPointF fromEnd;
    QPointF toEnd;
    QPolygonF centreLine;
    QPolygonF outline;
    QPolygonF fromClip;
    QPolygonF toClip;
    QList<double> widths;
    QRectF bounds;
    QPainterPath holes;
};

Built builtOf(const CanvasLinkNode* item)
{
    return { item->fromEnd(),      item->toEnd(),        item->centreLine(),
             item->outline(),      item->fromEndClip(),  item->toEndClip(),
             item->vertexWidths(), item->boundingRect(), item->dashHoles() };
}

// The idea item standing exactly at the point: the one a link end is drawn
// from (the from item, or a sibling for later children of lists and chains).
const CanvasIdeaNode* itemAt(const Canvas* canvas, const QPointF& at)
{
    for (const CanvasIdeaNode* each : canvas->ideaItems()) {
        if (samePoint(each->pos(), at))
            return each;
    }
    return nullptr;
}

// Where the end is drawn: the crossing of the line between the centres with
// the end item's outline, or the centre without one.
QPointF endOf(const CanvasIdeaNode* item, const QPointF& away, const QPointF& centre)
{
    QPointF crossing;
    if (item && item->outlineIntersection(away, centre, crossing) && LinkPath::isFinite(crossing))
        return crossing;
    return centre;
}

} // namespace

class TestLinkPassGeometry : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void onePassDrawsWhatTheStepsDraw_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("arrowStyle");
        QTest::addColumn<bool>("graduated");
        QTest::addColumn<bool>("crossLink");
        QTest::addColumn<double>("tilt");
        const int none = Enums::NoDirection;
        QTest::newRow("star, straight") << int(Enums::Star) << int(Enums::LinePolygon) << none
                                        << int(Enums::ArrowFilled) << false << false << 0.0;
        QTest::newRow("tree curves") << int(Enums::TopDown) << int(Enums::LineSpline) << none
                                     << int(Enums::ArrowFilled) << false << false << 0.0;
        QTest::newRow("list, later children from the first")
            << int(Enums::SimpleListLeft) << int(Enums::LinePolygon) << none << int(Enums::ArrowFilled) << false
            << false << 0.0;
        QTest::newRow("circular chain, clockwise")
            << int(Enums::CircularChainClockwise) << int(Enums::LineSpline) << none << int(Enums::ArrowOutline)
            << false << false << 0.0;
        QTest::newRow("circular chain, anticlockwise, arrows both ways")
            << int(Enums::CircularChainAntiClockwise) << int(Enums::LinePolygon) << int(Enums::DirectionBothWays)
            << int(Enums::ArrowTriangle) << false << false << 0.0;
        QTest::newRow("star, arrow forward") << int(Enums::Star) << int(Enums::LinePolygon)
                                             << int(Enums::DirectionLeftToRight) << int(Enums::ArrowOutline)
                                             << false << false << 0.0;
        QTest::newRow("star, arrow backward, graduated")
            << int(Enums::Star) << int(Enums::LineOrganic) << int(Enums::DirectionRightToLeft)
            << int(Enums::ArrowFilled) << true << false << 0.0;
        QTest::newRow("cross link between children")
            << int(Enums::Star) << int(Enums::LinePolygon) << int(Enums::DirectionLeftToRight)
            << int(Enums::ArrowFilled) << false << true << 0.0;
        QTest::newRow("tree, tilted and turned") << int(Enums::TopDown) << int(Enums::LinePolygon)
                                                 << int(Enums::DirectionBothWays) << int(Enums::ArrowFilled)
                                                 << true << true << 3000.0;
    }
    void onePassDrawsWhatTheStepsDraw()
    {
        QFETCH(int, layout);
        QFETCH(int, lineStyle);
        QFETCH(int, direction);
        QFETCH(int, arrowStyle);
        QFETCH(bool, graduated);
        QFETCH(bool, crossLink);
        QFETCH(double, tilt);

        // Built before the canvas follows the document: every link item is
        // made, and drawn, by the attach.
        CanvasFixture fixture(false);
        IdeaNode* root = fixture.addIdea(QStringLiteral("Root"), Vec2D(0, 0));
        QList<IdeaNode*> children;
        const QList<Vec2D> places{ Vec2D(260, -180), Vec2D(300, -20), Vec2D(240, 150), Vec2D(-40, 260) };
        for (const Vec2D& at : places)
            children.append(fixture.addIdea(QStringLiteral("Child %1").arg(children.size() + 1), at));
        QList<LinkNode*> links;
        for (IdeaNode* child : std::as_const(children))
            links.append(fixture.link(root, child));
        IdeaNode* grandchild = fixture.addIdea(QStringLiteral("Grandchild"), Vec2D(520, -40));
        links.append(fixture.link(children.at(1), grandchild));
        if (crossLink) {
            LinkNode* cross = fixture.link(children.at(0), children.at(2));
            cross->setReference(true);
            links.append(cross);
        }
        root->setSubtreeLayout(0, layout, false);
        for (LinkNode* link : std::as_const(links)) {
            link->setLineStyle(lineStyle);
            link->setDirection(direction);
            link->setArrowStyle(arrowStyle);
            link->setLineWidth(4);
            if (graduated)
                link->setLineWidthStyle(Enums::LineWidthGraduated);
        }
        if (tilt != 0.0)
            fixture.canvas()->setTiltAndRotation(tilt, 900.0);
        fixture.attach();

        int drawnFromSiblings = 0;
        for (LinkNode* link : std::as_const(links)) {
            CanvasLinkNode* item = fixture.itemOf(link);
            QVERIFY(item && item->hasEndItems());
            // The attach ends by placing the view, which keeps every place
            // without drawing the links again: a pass under the mapping of
            // now, for the steps to be taken under the same one.
            const int builds = item->geometryBuildCount();
            item->refreshGeometry();
            QCOMPARE(item->geometryBuildCount(), builds + 1);
            const Built pass = builtOf(item);
            QVERIFY(pass.centreLine.size() >= 2);

            // Each end where its idea item's outline crosses the line between
            // the centres.
            const CanvasIdeaNode* fromSide = itemAt(fixture.canvas(), item->fromCentre());
            const CanvasIdeaNode* toSide = itemAt(fixture.canvas(), item->toCentre());
            QVERIFY(fromSide && toSide == item->toItem());
            drawnFromSiblings += fromSide != item->fromItem() ? 1 : 0;
            QVERIFY2(samePoint(pass.fromEnd, endOf(fromSide, item->toCentre(), item->fromCentre())),
                     qPrintable(link->id().toString()));
            QVERIFY2(samePoint(pass.toEnd, endOf(toSide, item->fromCentre(), item->toCentre())),
                     qPrintable(link->id().toString()));

            // The steps one by one, each on its own, from the same centre line.
            item->updateOutline();
            item->updateWidthsAndEnds();
            const Built steps = builtOf(item);
            QVERIFY(samePolygon(pass.centreLine, steps.centreLine));
            QVERIFY2(samePolygon(pass.outline, steps.outline), "outline");
            QVERIFY2(samePolygon(pass.fromClip, steps.fromClip), "from clip");
            QVERIFY2(samePolygon(pass.toClip, steps.toClip), "to clip");
            QVERIFY2(!pass.fromClip.isEmpty() && !pass.toClip.isEmpty(), "both ends clipped");
            QCOMPARE(pass.widths, steps.widths);
            QVERIFY2(sameRect(pass.bounds, steps.bounds), "bounds");
            QVERIFY(pass.holes == steps.holes);
        }
        // Lists and circular chains draw later children from a sibling.
        const bool fromSiblings = Enums::isListOrChainLayout(layout) || Enums::isCircularLayout(layout);
        QCOMPARE(drawnFromSiblings > 0, fromSiblings);
    }
};

ORBEL_TEST_MAIN(TestLinkPassGeometry)

#include "tst_linkpassgeometry.moc"
