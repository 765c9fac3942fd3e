// The release of a drag: the written positions are the drag's own, in the
// idea's single precision; the items stay where the drag showed them, so no
// link is rebuilt for the write-back; and every link then is what a link
// made afresh for the written map is.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QGraphicsView>
#include <QHash>
#include <QTest>

#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// One link's geometry, copied by value. The copies outlive a rebuild of the item they came from,
// so a link can be compared with its own rebuilt form and with its counterpart on another canvas.
struct LinkShape
{
    QPolygonF centreLine;
    QPolygonF outline;
    QPointF fromEnd;
    QPointF toEnd;
    QRectF bounds;
};

LinkShape shapeOf(const CanvasLinkNode* link)
{
    return { link->centreLine(), link->outline(), link->fromEnd(), link->toEnd(), link->boundingRect() };
}

// Exactly the same, point for point.
QString difference(const LinkShape& a, const LinkShape& b)
{
    // The parts are checked in turn and the first that differs is named, so a report of the
    // outline means the centre lines already agreed. An empty string means no part differs.
    if (a.centreLine != b.centreLine)
        return QStringLiteral("centre line");
    if (a.outline != b.outline)
        return QStringLiteral("outline");
    if (a.fromEnd != b.fromEnd || a.toEnd != b.toEnd)
        return QStringLiteral("ends");
    if (a.bounds != b.bounds)
        return QStringLiteral("bounds");
    return {};
}

// Rounds a double through float, the precision an idea keeps its position in. 250.3, for example,
// comes back as about 250.300003.
double stored(double value)
{
    return double(float(value));
}

} // namespace

class TestDragRelease : public QObject
{
    Q_OBJECT

private:
    // Made anew for every data row. It is held by pointer so that cleanup() can end it at a chosen
    // moment, before the singletons go.
    std::unique_ptr<InputFixture> m_fixture;

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
    }
    void cleanup()
    {
        // The reverse of init(): the fixture was built on the services, so it is destroyed while
        // they still exist.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void releaseKeepsWhatTheDragShowed_data()
    {
        QTest::addColumn<int>("layout");
        // An index into the test's list of ideas, numbered as in the note on the rows below.
        QTest::addColumn<int>("dragged");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("zoom");
        // False leaves out only the check that the release built no link again. The comparison of
        // each link with its rebuilt form runs for every row.
        QTest::addColumn<bool>("linksStay");
        // Ideas: 0 root, 1-3 its children, 4 below 2.
        QTest::newRow("leaf") << int(Enums::Star) << 1 << false << 0.0 << 1.0 << true;
        QTest::newRow("leaf, zoom 0.37") << int(Enums::Star) << 3 << false << 0.0 << 0.37 << true;
        // Idea 2 takes idea 4 along, so the link between them moves at both ends while the link
        // from the root to idea 2 moves at one end only.
        QTest::newRow("subtree, a link with both ends moving") << int(Enums::Star) << 2 << false << 0.0 << 1.0 << true;
        QTest::newRow("central idea, its whole tree") << int(Enums::Star) << 0 << false << 0.0 << 0.7 << true;
        QTest::newRow("tree curve, leaf") << int(Enums::TopDown) << 1 << false << 0.0 << 1.0 << true;
        QTest::newRow("tree curve, subtree") << int(Enums::LeftToRight) << 2 << false << 0.0 << 0.7 << true;
        QTest::newRow("list, middle child") << int(Enums::SimpleListLeft) << 2 << false << 0.0 << 0.7 << true;
        QTest::newRow("link with a title") << int(Enums::Star) << 1 << true << 0.0 << 1.0 << true;
        // A circle draws from its first child, and the write-back sets the
        // depth scale of a tilted view: their links are built again.
        QTest::newRow("circular chain, subtree") << int(Enums::CircularChainClockwise) << 2 << false << 0.0 << 0.7
                                                 << false;
        QTest::newRow("tilted view") << int(Enums::Star) << 1 << false << 2000.0 << 0.7 << false;
        QTest::newRow("tilted view, subtree") << int(Enums::TopDown) << 2 << true << -3000.0 << 1.0 << false;
    }
    // Drags one idea in three moves, notes the drag's positions and each link's build count just
    // before the release, and checks after it that the stored positions are the noted ones. The
    // links are then compared with their rebuilt forms and, on a flat map, with those of a second
    // canvas.
    void releaseKeepsWhatTheDragShowed()
    {
        QFETCH(int, layout);
        QFETCH(int, dragged);
        QFETCH(bool, titled);
        QFETCH(double, tilt);
        QFETCH(double, zoom);
        QFETCH(bool, linksStay);
        InputFixture& f = *m_fixture;
        IdeaNode* root = f.addIdea(QStringLiteral("root"), Vec2D(0, 0));
        // Fractions such as .3 and .7 have no exact binary form, so a coordinate that passes
        // through single precision changes slightly and the comparisons can notice it.
        IdeaNode* first = f.addIdea(QStringLiteral("first"), Vec2D(250.3, -150.7));
        IdeaNode* second = f.addIdea(QStringLiteral("second"), Vec2D(250.1, 0.2));
        IdeaNode* third = f.addIdea(QStringLiteral("third"), Vec2D(-250.9, 150.4));
        IdeaNode* below = f.addIdea(QStringLiteral("below"), Vec2D(450.6, 30.3));
        // The order matters: links 0 to 2 join the root to ideas 1 to 3, and link 3 joins idea 2
        // to idea 4. The titled rows pick links 0 and 3 by these positions.
        QList<LinkNode*> links{ f.link(root, first), f.link(root, second), f.link(root, third),
                                f.link(second, below) };
        root->setSubtreeLayout(0, layout, false);
        if (titled) {
            links.at(0)->setTitle(QStringLiteral("on the way"));
            links.at(3)->setTitle(QStringLiteral("further"));
        }
        const QList<IdeaNode*> ideas{ root, first, second, third, below };
        IdeaNode* moved = ideas.at(dragged);
        f.canvas()->recalculateSceneRect(false);
        if (tilt != 0.0)
            f.canvas()->set3DMode(true);
        f.canvas()->setTiltAndRotation(tilt, 0.0);
        f.canvas()->setZoom(zoom);
        // The view has to come to rest before the press point is worked out, or the idea could
        // still shift under it.
        QTRY_VERIFY(m_fixture->settled());
        f.clearHistory();
        f.centreOn(f.itemOf(moved)->pos());

        // Off the pixel grid of the scene: the drag's place is no single
        // precision number.
        const QPoint from = f.viewPoint(moved);
        const QPoint to = from + QPoint(67, 41);
        f.press(from);
        // The points are whole pixels: the offsets from the start are (22, 14), (45, 27) and (67,
        // 41). The last move thus lands exactly on the point of the release, which adds no
        // distance of its own.
        for (int i = 1; i <= 3; ++i)
            f.move(from + (to - from) * i / 3);
        // Proves that the moves really began a drag. Without one there would be no drag positions
        // to compare.
        QVERIFY(f.itemOf(moved)->isLocalMoveActive());
        // What the drag reckons with, and the links it built.
        QHash<const IdeaNode*, Vec2D> reckoned;
        for (const IdeaNode* idea : ideas) {
            // Picks out the dragged idea and whatever moves along with it; ideas that stay put are
            // not recorded.
            if (f.itemOf(idea)->isLocalMoveActive())
                reckoned.insert(idea, f.itemOf(idea)->dragFlatPosition());
        }
        // With nothing recorded, the loop over the written positions would pass without checking
        // anything.
        QVERIFY(!reckoned.isEmpty());
        // Counted after the last move and before the release, so builds made during the drag
        // itself are not held against the release.
        QHash<const LinkNode*, int> builds;
        for (const LinkNode* link : std::as_const(links))
            builds.insert(link, f.canvas()->canvasLinkForNode(link)->geometryBuildCount());
        const int steps = f.stack()->count();
        f.release(to);
        QTRY_VERIFY(m_fixture->settled());
        // One undo step for the whole drag, however many ideas moved.
        QCOMPARE(f.stack()->count(), steps + 1);
        QCOMPARE(f.stack()->undoText(), QStringLiteral("Move Ideas"));

        // The ideas store the drag's places.
        for (auto it = reckoned.cbegin(); it != reckoned.cend(); ++it) {
            const Vec2D written = it.key()->position(0);
            // QCOMPARE allows doubles a relative difference of about one in 10^12, far finer than
            // float rounding, so the drag's value must be rounded before it is compared.
            QCOMPARE(written.x, stored(it.value().x));
            QCOMPARE(written.y, stored(it.value().y));
        }
        // The write-back moved no item: no link was built again.
        for (const LinkNode* link : std::as_const(links)) {
            if (!linksStay)
                break;
            QVERIFY2(f.canvas()->canvasLinkForNode(link)->geometryBuildCount() == builds.value(link),
                     qPrintable(link->constToIdea()->title()));
        }
        // Every link is what it is built as from the items as they stand.
        for (const LinkNode* link : std::as_const(links)) {
            CanvasLinkNode* item = f.canvas()->canvasLinkForNode(link);
            // The shape is taken before refreshGeometry() rebuilds the item in place; taken
            // afterwards, the rebuilt link would be compared with itself. The refresh also has to
            // follow the build count check above, which it would otherwise disturb.
            const LinkShape live = shapeOf(item);
            item->refreshGeometry();
            const QString differs = difference(live, shapeOf(item));
            QVERIFY2(differs.isEmpty(), qPrintable(link->constToIdea()->title() + QStringLiteral(": ") + differs));
        }
        if (tilt != 0.0)
            return;
        // A flat map: a canvas made afresh for the document shows the same.
        Canvas fresh(nullptr, f.layers(), nullptr, QUuid());
        // Declared after the scene, so it is destroyed before the scene it shows.
        QGraphicsView freshView(&fresh);
        fresh.setDocumentNode(f.layers());
        fresh.setZoom(zoom);
        for (const IdeaNode* idea : ideas)
            QCOMPARE(f.itemOf(idea)->pos(), fresh.canvasItemForId(idea)->pos());
        for (const LinkNode* link : std::as_const(links)) {
            const CanvasLinkNode* made = fresh.canvasLinkForNode(link);
            // The pointer is tested first because shapeOf() dereferences it.
            QVERIFY(made && made->hasEndItems());
            // The dragged canvas's link was rebuilt in the loop above and found equal to what the
            // drag left, so agreement here ties all three together: the drag's link, its rebuilt
            // form and the fresh one.
            const QString differs = difference(shapeOf(f.canvas()->canvasLinkForNode(link)), shapeOf(made));
            QVERIFY2(differs.isEmpty(), qPrintable(link->constToIdea()->title() + QStringLiteral(": ") + differs));
        }
    }
};

ORBEL_TEST_MAIN(TestDragRelease)

#include "tst_dragrelease.moc"
