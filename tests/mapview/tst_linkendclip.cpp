// The clips at a link's ends that are its ideas' outlines: after an attach
// each is, bit for bit, the outline its idea item gives, whatever its shape,
// and it stays the outline of the idea as it stood when the link was built,
// even when the idea has changed since without the link hearing of it.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapesfactory.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QGraphicsView>
#include <QPolygonF>
#include <QSignalBlocker>
#include <QTest>
#include <QTransform>

#include <memory>
#include <utility>

using namespace Orbel::Document;
namespace Enums = Orbel::Global::Enums;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::CanvasFixture;
using Orbel::Test::samePolygon;
using Orbel::UIUtil::Vec2D;

namespace {

// True when the to end carries an arrow head: DirectionLeftToRight and DirectionBothWays. Other
// values, NoDirection among them, give false, and the to end is then expected to be clipped by its
// idea's plain outline.
bool pointsForward(int direction)
{
    return direction == Enums::DirectionLeftToRight || direction == Enums::DirectionBothWays;
}

// The from-end counterpart. DirectionBothWays satisfies both helpers, so a link with that
// direction has no end to compare with an outline.
bool pointsBackward(int direction)
{
    return direction == Enums::DirectionRightToLeft || direction == Enums::DirectionBothWays;
}

} // namespace

// The first test goes over many links of a generated document; the other two take a single link on
// a CanvasFixture and change either the idea items behind its back or the link's own direction.
// All of them read the clips from the link item and hold them against outlinePolygon() of the idea
// items.
class TestLinkEndClip : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init and cleanup around every data row, so each row gets new services and nothing
    // held by a singleton reaches the next one.
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    // Every end without an arrow head, on a generated map attached whole:
    // its clip is the outline of the idea it ends at.
    void attachedClipsAreTheIdeaOutlines_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::newRow("flat") << 0.0;
        QTest::newRow("tilted") << 3500.0;
    }
    void attachedClipsAreTheIdeaOutlines()
    {
        QFETCH(double, tilt);
        // Locals are destroyed in reverse order, so the view goes before the document whose layers
        // the canvas was given. Keep this declaration ahead of the view.
        std::unique_ptr<DocumentObj> document = Orbel::Bench::openedNative(Orbel::Bench::generatedFile(300));
        LayeredNode* layers = document->documentNode();
        QVERIFY(layers);
        // Shown sizes, so that the outlines are not a point.
        for (Node* child : layers->childNodes()) {
            // Children that are not ideas cast to null and are left alone. The matrix scales by
            // 140 across and 70 down without a shift, so a unit square becomes 140 by 70.
            if (IdeaNode* idea = ideaNodeCast(child))
                idea->setWMatrix_p(QTransform(140, 0, 0, 70, 0, 0));
        }
        document->clearUndoStack();
        QGraphicsView view;
        Canvas* canvas = new Canvas(&view, layers, nullptr, QUuid());
        view.setScene(canvas);
        canvas->setTiltAndRotation(tilt, 1200.0);
        // Attached only after the sizes and the tilt are set, so the link geometry made by the
        // attach already reflects both.
        canvas->setDocumentNode(layers);
        int compared = 0;
        for (CanvasLinkNode* item : canvas->linkItems()) {
            QVERIFY(item->hasEndItems());
            const int layout = item->fromSubtreeLayout();
            // The ends are judged separately. With DirectionRightToLeft the head is at the from
            // end, so the to clip is compared here and the from clip is skipped below.
            if (!pointsForward(item->direction())) {
                const QPolygonF outline = item->toItem()->outlinePolygon();
                // Without this check an empty outline and an empty clip could agree and prove
                // nothing.
                QVERIFY(!outline.isEmpty());
                QVERIFY(samePolygon(item->toEndClip(), outline));
                ++compared;
            }
            // List, chain and circular layouts are left out because they draw later children from
            // a sibling, so the from clip need not be the outline of fromItem().
            if (!pointsBackward(item->direction()) && !Enums::isListOrChainLayout(layout)
                && !Enums::isCircularLayout(layout)) {
                QVERIFY(samePolygon(item->fromEndClip(), item->fromItem()->outlinePolygon()));
                ++compared;
            }
        }
        // Keeps the loop from passing with few or no comparisons. A link without heads in a plain
        // layout adds 2, so 151 such links would give 302 and be enough.
        QVERIFY(compared > 300);
    }

    // The idea changes behind the link's back (its notices held back): the
    // clips read afterwards are still the outlines taken when the link was
    // built, as painting has always used them.
    void clipsKeepTheOutlinesOfTheBuild_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("resize");
        QTest::addColumn<QString>("shapeName");
        const QString ellipse = QStringLiteral("ellipse");
        QTest::newRow("moved ellipse") << true << false << ellipse;
        QTest::newRow("resized ellipse") << false << true << ellipse;
        QTest::newRow("moved and resized ellipse") << true << true << ellipse;
        QTest::newRow("moved and resized circle") << true << true << QStringLiteral("circle");
        QTest::newRow("moved and resized rectangle") << true << true << QStringLiteral("rectangle");
    }
    // Saves both outlines, alters the idea items with their signals blocked, and expects the link
    // still to give the saved outlines. An explicit refreshGeometry() must then bring the clips up
    // to the altered ones.
    void clipsKeepTheOutlinesOfTheBuild()
    {
        QFETCH(bool, move);
        QFETCH(bool, resize);
        QFETCH(QString, shapeName);

        CanvasFixture fixture;
        IdeaNode* from = fixture.addIdea(QStringLiteral("From"), Vec2D(0, 0));
        IdeaNode* to = fixture.addIdea(QStringLiteral("To"), Vec2D(420, 130));
        const Orbel::ShapeLib::Shape* shape = Orbel::ShapeLib::ShapesFactory::Instance()->findShape(shapeName);
        QVERIFY(shape);
        from->setShapeById(shape->id(), true);
        to->setShapeById(shape->id(), true);
        LinkNode* link = fixture.link(from, to);
        CanvasLinkNode* item = fixture.itemOf(link);
        CanvasIdeaNode* toItem = fixture.itemOf(to);
        CanvasIdeaNode* fromItem = fixture.itemOf(from);
        QVERIFY(item && item->hasEndItems() && toItem && fromItem);
        QVERIFY(toItem->boundShape() && fromItem->boundShape());
        // The shape was set on the nodes, so this confirms that it reached the items; otherwise a
        // row could run with a shape other than the one it names.
        QCOMPARE(toItem->boundShape()->name(), shape->name());
        QCOMPARE(fromItem->boundShape()->name(), shape->name());
        const QPolygonF toOutline = toItem->outlinePolygon();
        const QPolygonF fromOutline = fromItem->outlinePolygon();
        QVERIFY(!toOutline.isEmpty() && !fromOutline.isEmpty());
        const int builds = item->geometryBuildCount();
        {
            // Signals emitted while a QSignalBlocker is alive are dropped, not queued, so leaving
            // this scope does not deliver them late and start a rebuild.
            const QSignalBlocker quietTo(toItem);
            const QSignalBlocker quietFrom(fromItem);
            if (move) {
                toItem->setPos(toItem->pos() + QPointF(37.5, -12.25));
                fromItem->setPos(fromItem->pos() + QPointF(-8.0, 21.0));
            }
            if (resize) {
                // Only the to idea is resized. In the row that resizes without moving, the from
                // idea is therefore untouched.
                Orbel::ShapeLib::ShapeDrawData& toData = *toItem;
                toData.setShapeSize(toData.shapeSize() * 1.5);
                toData.setShapeOffset(toData.shapeOffset() + QPointF(3.0, 4.0));
            }
        }
        // An equal count shows that the changes caused no build, which is the condition the next
        // checks depend on.
        QCOMPARE(item->geometryBuildCount(), builds);
        // Proves that the change was real, or the saved outline would match trivially. Just the to
        // idea is checked, because it is the one that changes in every row.
        QVERIFY(!samePolygon(toItem->outlinePolygon(), toOutline));
        QVERIFY(samePolygon(item->toEndClip(), toOutline));
        QVERIFY(samePolygon(item->fromEndClip(), fromOutline));
        // A build takes the ideas as they stand now.
        item->refreshGeometry();
        // Compared with the outline of now, which was just shown to differ from the saved one at
        // the to end, so a clip left over from the earlier build would fail.
        QVERIFY(samePolygon(item->toEndClip(), toItem->outlinePolygon()));
        QVERIFY(samePolygon(item->fromEndClip(), fromItem->outlinePolygon()));
    }

    // Each end's clip is its own: an arrow head's clip is the same whether
    // the other end has a head or not, and an end without one is its idea's
    // outline.
    void eachEndClipsOnItsOwn_data()
    {
        QTest::addColumn<bool>("bent");
        QTest::addColumn<int>("lineStyle");
        QTest::newRow("straight") << false << int(Enums::LinePolygon);
        QTest::newRow("bend points, curved") << true << int(Enums::LineSpline);
        QTest::newRow("bend points, straight pieces") << true << int(Enums::LinePolygon);
        QTest::newRow("bend points, organic") << true << int(Enums::LineOrganic);
    }
    // One link item is taken through four directions. The clips with heads at both ends come first
    // and serve as the reference for each head when it later stands alone.
    void eachEndClipsOnItsOwn()
    {
        QFETCH(bool, bent);
        QFETCH(int, lineStyle);
        CanvasFixture fixture;
        IdeaNode* from = fixture.addIdea(QStringLiteral("From"), Vec2D(0, 0));
        IdeaNode* to = fixture.addIdea(QStringLiteral("To"), Vec2D(380, 260));
        LinkNode* link = fixture.link(from, to);
        if (bent) {
            Orbel::UIUtil::Vec2DList bends;
            bends.append(Vec2D(0.0, 0.0));
            bends.append(Vec2D(0.3, 0.4));
            bends.append(Vec2D(-0.2, 0.7));
            bends.append(Vec2D(0.0, 1.0));
            link->setUseDefaultShape(false);
            link->setPoints(bends);
        }
        link->setLineStyle(lineStyle);
        link->setArrowStyle(Enums::ArrowFilled);
        CanvasLinkNode* item = fixture.itemOf(link);
        QVERIFY(item && item->hasEndItems());
        // Checks that the row has the form it claims: a straight centre line has no more than 2
        // points, while bend points must give more.
        QCOMPARE(item->centreLine().size() > 2, bent);
        const QPolygonF fromOutline = fixture.itemOf(from)->outlinePolygon();
        const QPolygonF toOutline = fixture.itemOf(to)->outlinePolygon();
        // Sets the direction on the node and reads the item at once, so the item has to follow
        // within that call. The pair holds values of its own, which keeps an earlier result intact
        // when the direction changes again.
        const auto clipsWith = [&](int direction) {
            link->setDirection(direction);
            return std::pair(item->fromEndClip(), item->toEndClip());
        };
        const auto both = clipsWith(Enums::DirectionBothWays);
        // A head must make the clip differ from the outline. If it did not, the comparisons below
        // could not tell an end with a head from one without.
        QVERIFY(!samePolygon(both.first, fromOutline) && !samePolygon(both.second, toOutline));
        const auto forward = clipsWith(Enums::DirectionLeftToRight);
        QVERIFY2(samePolygon(forward.second, both.second), "the head at the to-idea");
        QVERIFY2(samePolygon(forward.first, fromOutline), "no head at the from-idea");
        const auto backward = clipsWith(Enums::DirectionRightToLeft);
        QVERIFY2(samePolygon(backward.first, both.first), "the head at the from-idea");
        QVERIFY2(samePolygon(backward.second, toOutline), "no head at the to-idea");
        // Taken last, after both ends have had heads, so a clip left behind by a removed head
        // would show here.
        const auto none = clipsWith(Enums::NoDirection);
        QVERIFY(samePolygon(none.first, fromOutline) && samePolygon(none.second, toOutline));
    }
};

ORBEL_TEST_MAIN(TestLinkEndClip)

#include "tst_linkendclip.moc"
