// Arranging a shown map: once the items have finished moving, every idea
// item stands where its idea is stored (at its depth's size on a tilted map,
// and found there by the scene's index) and every link item is drawn from
// its end items as they stand, with the move bounce on (one long animated
// move) or off; while the items move, the links follow them frame by frame.
// Undo and redo move the items back and forth; a drag ends an item's move
// where the drag puts it; an idea deleted while moving takes its move away.
// The view's layout commands restyle the links as the ends start to move:
// no link is left drawn on its old path or in its old style.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/ideamovedriver.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QGraphicsScene>
#include <QLineF>
#include <QTest>

#include <cmath>

using Orbel::Document::IdeaNode;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

class TestArrangeFollow : public QObject
{
    Q_OBJECT

private:
    using Layout = Orbel::Global::Enums::SubtreeLayout;
    // How the items take their new places after a layout command.
    enum Moves { Smooth, Bouncing, NoAnimation, Stopped, Hidden };

    std::unique_ptr<InputFixture> m_fixture;
    QList<IdeaNode*> m_ideas;

    void useBounce(bool bounce)
    {
        QList<int> features;
        for (int id = 0; id < 254; ++id) {
            if (bounce || id != Orbel::FeatureMan::Features::IdeaMoveBounce)
                features.append(id);
        }
        Orbel::FeatureMan::FeatureManager::readjust(features, { 1, 2, 4, 8, 16, 32, 64, 128, 256 });
    }

    // A central idea with three children and two grandchildren each, placed
    // anywhere.
    void buildTree() { buildTree(*m_fixture); }
    template <typename Fixture>
    void buildTree(Fixture& f)
    {
        IdeaNode* centre = f.addIdea(QStringLiteral("centre"), Vec2D(0, 0));
        m_ideas = { centre };
        for (int i = 0; i < 3; ++i) {
            IdeaNode* child = f.addIdea(QStringLiteral("child %1").arg(i), Vec2D(40 * i - 300, 35 * i + 20));
            f.link(centre, child);
            m_ideas.append(child);
            for (int j = 0; j < 2; ++j) {
                IdeaNode* grandchild =
                    f.addIdea(QStringLiteral("leaf %1.%2").arg(i).arg(j), Vec2D(90 * j - 20 * i, -60 * j - 30));
                f.link(child, grandchild);
                m_ideas.append(grandchild);
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(settled(f.canvas()), 5000);
    }

    bool settled() const { return settled(m_fixture->canvas()); }
    static bool settled(const Orbel::MMView::Canvas* canvas)
    {
        for (const CanvasIdeaNode* item : canvas->ideaItems()) {
            if (item && item->isMoveAnimationRunning())
                return false;
        }
        return true;
    }

    // Why an item stands elsewhere than its idea, or nothing.
    QString itemsDifferFromIdeas() const { return itemsDifferFromIdeas(m_fixture->canvas()); }
    QString itemsDifferFromIdeas(const Orbel::MMView::Canvas* canvas) const
    {
        for (const IdeaNode* idea : m_ideas) {
            const QPointF shown = canvas->mapFrom3D(canvas->canvasItemForId(idea)->pos());
            const QPointF stored(idea->position(0).x, idea->position(0).y);
            if (QLineF(shown, stored).length() > 0.5)
                return QStringLiteral("%1 shown at (%2, %3), stored at (%4, %5)")
                    .arg(idea->title())
                    .arg(shown.x())
                    .arg(shown.y())
                    .arg(stored.x())
                    .arg(stored.y());
        }
        return {};
    }

    // Why an item is shown at another size than its depth gives it, or is
    // not found where it stands by the scene's index, or nothing.
    QString itemsDifferFromTheirPlaces() const
    {
        const Orbel::MMView::Canvas* canvas = m_fixture->canvas();
        for (const IdeaNode* idea : m_ideas) {
            const CanvasIdeaNode* item = m_fixture->itemOf(idea);
            double x = 0.0;
            double y = 0.0;
            double depth = 1.0;
            canvas->mapTo3DWithDepth(idea->position(0).x, idea->position(0).y, x, y, depth);
            if (!std::isfinite(depth) || depth < 0.05)
                depth = 1.0;
            if (item->zoom() != 1.0 / depth)
                return QStringLiteral("%1 shown at zoom %2, its depth gives %3")
                    .arg(idea->title())
                    .arg(item->zoom())
                    .arg(1.0 / depth);
            if (!canvas->items(item->sceneBoundingRect().center()).contains(static_cast<const QGraphicsItem*>(item)))
                return QStringLiteral("%1 not found where it stands").arg(idea->title());
        }
        return {};
    }

    void settleAndCompare()
    {
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 5000);
        QCOMPARE(itemsDifferFromIdeas(), QString());
        QCOMPARE(itemsDifferFromTheirPlaces(), QString());
    }

    // Why a link item is drawn from elsewhere than its ends stand, or
    // nothing: its drawn centre line must be the one rebuilt now.
    static QString linksDifferFromEnds(const QList<CanvasLinkNode*>& links)
    {
        for (CanvasLinkNode* link : links) {
            if (!link->hasEndItems())
                return QStringLiteral("a link without ends");
            if (link->toCentre() != link->toItem()->pos() || link->fromCentre() != link->fromItem()->pos())
                return QStringLiteral("a link drawn from old end places");
            const QPolygonF drawn = link->centreLine();
            link->refreshGeometry();
            if (link->centreLine() != drawn)
                return QStringLiteral("a link whose centre line changes when rebuilt");
        }
        return {};
    }

    // Why a link's path differs from the one a rebuild gives now (lists
    // draw later children from a sibling, so the ends are not compared on
    // their own), or nothing.
    static QString linksDifferFromARebuild(const QList<CanvasLinkNode*>& links)
    {
        for (CanvasLinkNode* link : links) {
            const QPolygonF centreLine = link->centreLine();
            const QPolygonF outline = link->outline();
            const bool current = link->isPathCurrent();
            link->refreshGeometry();
            if (link->centreLine() != centreLine || link->outline() != outline)
                return QStringLiteral("a link whose path changes when rebuilt");
            if (!current)
                return QStringLiteral("a link that knows its path is old");
        }
        return {};
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_ideas.clear();
        useBounce(true);
        Orbel::Util::Singleton::destroyAll();
    }

    void itemsAndLinksShowTheArrangement_data()
    {
        QTest::addColumn<bool>("bounce");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<bool>("tilted");
        QTest::newRow("bounce off") << false << false << false;
        QTest::newRow("bounce on") << true << false << false;
        QTest::newRow("bounce off, arranged again while moving") << false << true << false;
        QTest::newRow("bounce on, arranged again while moving") << true << true << false;
        // Every new place changes the item's depth, so its size and stacking;
        // a tilted map's picture follows the canvas rectangle, whose change
        // puts the items at their places at once: only the end is checked.
        QTest::newRow("bounce off, tilted") << false << false << true;
        QTest::newRow("bounce on, tilted") << true << false << true;
    }
    void itemsAndLinksShowTheArrangement()
    {
        QFETCH(bool, bounce);
        QFETCH(bool, twice);
        QFETCH(bool, tilted);
        useBounce(bounce);
        if (tilted) {
            m_fixture->canvas()->set3DMode(true);
            m_fixture->canvas()->setTiltAndRotation(2500, 700);
        }
        buildTree();
        QCOMPARE(itemsDifferFromTheirPlaces(), QString());
        IdeaNode* centre = m_ideas.first();
        QVERIFY(itemsDifferFromIdeas().isEmpty());
        const QList<CanvasLinkNode*> links = m_fixture->canvas()->linkItems();
        QCOMPARE(links.size(), 9);

        centre->setSubtreeLayout(0, twice ? Orbel::Global::Enums::LeftToRight : Orbel::Global::Enums::TopDown,
                                 true);
        centre->autoArrange(0, -1, true, 0.0, false);
        if (tilted) {
            settleAndCompare();
            m_fixture->stack()->undo();
            settleAndCompare();
            m_fixture->stack()->redo();
            settleAndCompare();
            QCOMPARE(linksDifferFromEnds(links), QString());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!settled(), 2000);
        // The arrangement moved the ideas: the items are on their way.
        QVERIFY(!itemsDifferFromIdeas().isEmpty());
        if (twice) {
            // Caught mid-way, each item starts again from where it stands.
            CanvasIdeaNode* moving = m_fixture->itemOf(m_ideas.at(1));
            const QPointF start = moving->pos();
            QTRY_VERIFY_WITH_TIMEOUT(moving->pos() != start, 2000);
            QVERIFY(!settled());
            centre->setSubtreeLayout(0, Orbel::Global::Enums::TopDown, true);
            centre->autoArrange(0, -1, true, 0.0, false);
        }
        // Between frames, every link is drawn from where its ends stand.
        CanvasIdeaNode* watched = m_fixture->itemOf(m_ideas.at(2));
        const QPointF before = watched->pos();
        QTRY_VERIFY_WITH_TIMEOUT(watched->pos() != before, 2000);
        if (!settled())
            QCOMPARE(linksDifferFromEnds(links), QString());

        settleAndCompare();
        QCOMPARE(linksDifferFromEnds(links), QString());

        // Undo moves the items back, redo moves them to the arrangement.
        QVERIFY(m_fixture->stack()->canUndo());
        m_fixture->stack()->undo();
        QTRY_VERIFY_WITH_TIMEOUT(!settled(), 2000);
        settleAndCompare();
        QCOMPARE(linksDifferFromEnds(links), QString());
        m_fixture->stack()->redo();
        QTRY_VERIFY_WITH_TIMEOUT(!settled(), 2000);
        settleAndCompare();
        QCOMPARE(linksDifferFromEnds(links), QString());
    }

    // A layout command restyles the links while their ends are about to
    // move: whenever the view shows them (after a frame, after the items
    // stopped or jumped, after the last frame, after undo), each link's
    // path is the one a rebuild gives now, in the new style.
    void layoutCommandsLeaveNoOldPath_data()
    {
        QTest::addColumn<bool>("mainIdeas");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("moves");
        const struct
        {
            const char* name;
            int from;
            int to;
        } layouts[] = { { "to a tree", Layout::SimpleListRight, Layout::LeftToRight },
                        { "to a list", Layout::TopDown, Layout::SimpleListRight } };
        const char* moveNames[] = { "smooth moves", "bouncing moves", "no animation", "moves stopped at once",
                                    "view hidden" };
        for (const bool mainIdeas : { true, false }) {
            for (const auto& layout : layouts) {
                for (int moves = Smooth; moves <= Hidden; ++moves)
                    QTest::addRow("%s %s, %s", mainIdeas ? "main idea layout" : "subtree layout", layout.name,
                                  moveNames[moves])
                        << mainIdeas << layout.from << layout.to << moves;
            }
        }
    }
    void layoutCommandsLeaveNoOldPath()
    {
        QFETCH(bool, mainIdeas);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, moves);
        useBounce(moves == Bouncing);
        Orbel::Test::ViewFixture f;
        buildTree(f);
        Orbel::MMView::Canvas* canvas = f.canvas();
        IdeaNode* centre = m_ideas.first();
        centre->setCentral(0, true);
        centre->changeSubtreeLayout(0, from, true);
        QTRY_VERIFY_WITH_TIMEOUT(settled(canvas), 5000);
        const QList<CanvasLinkNode*> links = canvas->linkItems();
        QCOMPARE(links.size(), 9);
        QCOMPARE(linksDifferFromARebuild(links), QString());
        QList<int> styles;
        for (const CanvasLinkNode* link : links)
            styles.append(link->linkNode()->lineStyle());

        // The subtree layout on the central idea and, nested in it, a child.
        f.select(mainIdeas ? QList<Orbel::Document::Node*>{}
                           : QList<Orbel::Document::Node*>{ m_ideas.at(1), centre });
        if (moves == NoAnimation) {
            for (CanvasIdeaNode* item : canvas->ideaItems())
                item->setJumpToNextPosition(true);
        }
        if (moves == Hidden)
            f.view()->hide();
        if (mainIdeas)
            f.view()->setMainIdeaLayout(to);
        else
            f.view()->setSubtreeLayout(to);
        int restyled = 0;
        for (qsizetype i = 0; i < links.size(); ++i)
            restyled += links.at(i)->linkNode()->lineStyle() != styles.at(i) ? 1 : 0;
        QVERIFY(restyled > 0);

        if (moves == NoAnimation) {
            QVERIFY(settled(canvas));
            QCOMPARE(linksDifferFromARebuild(links), QString());
        } else if (moves == Stopped) {
            QVERIFY(!settled(canvas));
            for (CanvasIdeaNode* item : canvas->ideaItems())
                item->stopMoveAnimation();
            QCOMPARE(linksDifferFromARebuild(links), QString());
        } else {
            // After the first frame that moved the ideas.
            QVERIFY(!settled(canvas));
            CanvasIdeaNode* watched = nullptr;
            for (CanvasIdeaNode* item : canvas->ideaItems()) {
                if (!watched && item->isMoveAnimationRunning())
                    watched = item;
            }
            QVERIFY(watched);
            const QPointF before = watched->pos();
            QTRY_VERIFY_WITH_TIMEOUT(watched->pos() != before, 2000);
            if (!settled(canvas))
                QCOMPARE(linksDifferFromARebuild(links), QString());
        }
        QTRY_VERIFY_WITH_TIMEOUT(settled(canvas) && Orbel::MMView::IdeaMoveDriver::instance()->moveCount() == 0,
                                 5000);
        QCOMPARE(linksDifferFromARebuild(links), QString());
        if (moves != Stopped)
            QCOMPARE(itemsDifferFromIdeas(canvas), QString());

        f.stack()->undo();
        QTRY_VERIFY_WITH_TIMEOUT(settled(canvas) && Orbel::MMView::IdeaMoveDriver::instance()->moveCount() == 0,
                                 5000);
        QCOMPARE(linksDifferFromARebuild(links), QString());
        for (qsizetype i = 0; i < links.size(); ++i)
            QCOMPARE(links.at(i)->linkNode()->lineStyle(), styles.at(i));
    }

    // A leaf dragged while the arrangement moves it stays where the drag
    // put it: its move ends, whether the drag ends before the next frame or
    // after frames went by.
    void aDragEndsTheMove_data()
    {
        QTest::addColumn<bool>("framesBetween");
        QTest::newRow("ended before the next frame") << false;
        QTest::newRow("ended after frames") << true;
    }
    void aDragEndsTheMove()
    {
        QFETCH(bool, framesBetween);
        useBounce(true);
        buildTree();
        IdeaNode* centre = m_ideas.first();
        IdeaNode* leaf = m_ideas.at(2);
        CanvasIdeaNode* item = m_fixture->itemOf(leaf);
        centre->setSubtreeLayout(0, Orbel::Global::Enums::TopDown, true);
        centre->autoArrange(0, -1, true, 0.0, false);
        const Vec2D arranged = leaf->position(0);
        const QPointF start = item->pos();
        QTRY_VERIFY_WITH_TIMEOUT(item->pos() != start, 2000);
        QVERIFY(item->isMoveAnimationRunning());

        Orbel::MMView::Canvas* canvas = m_fixture->canvas();
        canvas->setItemSelected(item, true);
        canvas->selectedCanvasIdeasStartLocalMove();
        canvas->selectedCanvasIdeasLocalMoveBy(Vec2D(-450, -400), nullptr);
        QVERIFY(!item->isMoveAnimationRunning());
        const QPointF dragged = item->pos();
        if (framesBetween) {
            CanvasIdeaNode* other = m_fixture->itemOf(m_ideas.at(1));
            const QPointF before = other->pos();
            QTRY_VERIFY_WITH_TIMEOUT(other->pos() != before, 2000);
            QCOMPARE(item->pos(), dragged);
        }
        canvas->selectedCanvasIdeasEndLocalMove();
        canvas->setItemSelected(item, false);

        settleAndCompare();
        const QPointF stored(leaf->position(0).x, leaf->position(0).y);
        QVERIFY(QLineF(stored, QPointF(arranged.x, arranged.y)).length() > 100);
        // The idea stores its place in single precision.
        QVERIFY(QLineF(item->pos(), dragged).length() < 0.01);
    }

    // An idea taken away while the arrangement moves it: its move goes with
    // its item, every other item ends at its idea's place.
    void anIdeaDeletedWhileMoving()
    {
        useBounce(true);
        buildTree();
        IdeaNode* centre = m_ideas.first();
        centre->setSubtreeLayout(0, Orbel::Global::Enums::TopDown, true);
        centre->autoArrange(0, -1, true, 0.0, false);
        IdeaNode* leaf = m_ideas.takeLast();
        const QPointer<CanvasIdeaNode> item = m_fixture->itemOf(leaf);
        const QPointF start = item->pos();
        QTRY_VERIFY_WITH_TIMEOUT(item->pos() != start, 2000);
        QVERIFY(item->isMoveAnimationRunning());
        m_fixture->canvas()->deleteIdeaOnCurrentLayer(leaf);
        Orbel::Test::flushDeletes();
        QVERIFY(!item);
        settleAndCompare();
    }
};

ORBEL_TEST_MAIN(TestArrangeFollow)
#include "tst_arrangefollow.moc"
