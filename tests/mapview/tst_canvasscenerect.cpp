#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasgrid.h"
#include "mapview/canvas/canvasstate.h"
#include "mapview/canvas/layertransitionanimation.h"
#include "mapview/canvas/threedtransitionanimation.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/style/ideamapstyle.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"
#include "widgets/anim/coloranimation.h"
#include "widgets/anim/variantanimation.h"

#include <QApplication>
#include <QEasingCurve>
#include <QFont>
#include <QGraphicsView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTransform>

#include <cmath>
#include <utility>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasGrid;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasGridLine;
using Orbel::MMView::CanvasState;
using Orbel::MMView::CanvasStateRoot;
using Orbel::Test::CanvasFixture;
using Orbel::Test::GeneratedMap;
using Orbel::UIUtil::Vec2D;

namespace {

class StateLog : public CanvasState
{
public:
    explicit StateLog(CanvasStateRoot* root)
        : CanvasState(root)
    {
    }
    void canvasStateChanged(int changes) override
    {
        changesSeen.append(changes);
        if ((changes & CanvasStateRoot::CurrentLayerChanged) && changes != CanvasStateRoot::FullRefresh)
            transitionRunningOnLayerChange = root() && root()->layerTransitionRunning();
    }
    bool transitionRunningOnLayerChange = false;
    void canvasModeChanged() override {}
    void displayOptionsChanged(int) override {}
    QList<int> changesSeen;
};

// A second layer with an idea moved there and one shown only there.
std::pair<IdeaNode*, IdeaNode*> addSecondLayerIdeas(CanvasFixture& fixture)
{
    IdeaNode* both = fixture.addIdea(QStringLiteral("Both"), Vec2D(0, 0));
    fixture.layers()->addLayer(0, false, false);
    IdeaNode* later = fixture.addIdea(QStringLiteral("Later"), Vec2D(300, 0));
    later->showOnlyOnLayer(1);
    both->setVisible(1, true);
    both->moveTo(1, Vec2D(-200, 50), false, false, false);
    return { both, later };
}

// The view's viewport is exactly the view.
void plainView(QGraphicsView* view, int width, int height)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(width, height);
    view->show();
}

} // namespace

class TestCanvasSceneRect : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void rounding_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("rounded");
        QTest::newRow("202") << 202.0 << 400.0;
        QTest::newRow("399") << 399.0 << 400.0;
        QTest::newRow("400") << 400.0 << 400.0;
        QTest::newRow("401") << 401.0 << 600.0;
        QTest::newRow("600") << 600.0 << 600.0;
    }
    void rounding()
    {
        QFETCH(double, width);
        QFETCH(double, rounded);
        const QRectF rect(10 - width / 2, -30 - 101, width, 202);
        const QRectF result = Canvas::roundedSceneRect(rect);
        QCOMPARE(result.width(), rounded);
        QCOMPARE(result.height(), 400.0);
        QCOMPARE(result.center(), rect.center());
    }

    void emptyLayerAndOneIdea()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        canvas->recalculateSceneRect(false);
        QCOMPARE(canvas->canvasRect(), QRectF(-200, -200, 400, 400));
        QCOMPARE(canvas->sceneRect(), QRectF(-200, -200, 400, 400));

        IdeaNode* idea = fixture.addIdea(QStringLiteral("An idea with a longer title"), Vec2D(1000, 500));
        canvas->recalculateSceneRect(false);
        const QSizeF size = idea->titleShapeSize(0, true);
        const QRectF ideaRect(1000 - size.width() / 2, 500 - size.height() / 2, size.width(), size.height());
        const QRectF area = canvas->canvasRect();
        QVERIFY(area.contains(ideaRect.adjusted(-100, -100, 100, 100)));
        QVERIFY(area.contains(QRectF(-101, -101, 202, 202)));
        QCOMPARE(std::fmod(area.width(), 200.0), 0.0);
        QCOMPARE(std::fmod(area.height(), 200.0), 0.0);
        // The grid covers the new rectangle.
        QVERIFY(canvas->grid());
        QVERIFY(canvas->grid()->rect().contains(area));
    }

    void growOnlyKeepsALargerRectangle()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        fixture.addIdea(QStringLiteral("Idea"), Vec2D(0, 0));
        const QRectF large(-5000, -5000, 10000, 10000);
        canvas->setCanvasRect(large);
        canvas->recalculateSceneRect(true);
        QCOMPARE(canvas->canvasRect(), large);
        canvas->recalculateSceneRect(false);
        QVERIFY(canvas->canvasRect().width() < large.width());
        // Narrower but taller is not stored either.
        const QRectF tall(-100, -8000, 200, 16000);
        canvas->setCanvasRect(tall);
        canvas->recalculateSceneRect(true);
        QCOMPARE(canvas->canvasRect(), tall);
    }

    // A grow-only recalculation takes in every change since the last one:
    // items moved on screen, a longer title, a new place in the document.
    void growOnlyTakesInEveryChange()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* idea = fixture.addIdea(QStringLiteral("Short"), Vec2D(0, 0));
        fixture.addIdea(QStringLiteral("Other"), Vec2D(300, 300));
        canvas->recalculateSceneRect(false);
        auto covers = [&](const QPointF& centre) {
            const QSizeF size = idea->titleShapeSize(0, true);
            return canvas->canvasRect().contains(
                QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
        };

        idea->setTitle(QStringLiteral("A title long enough to make the idea much wider than it was before, "
                                      "wider than the whole map around it"));
        canvas->recalculateSceneRect(true);
        QVERIFY(covers(QPointF(0, 0)));

        CanvasIdeaNode* item = fixture.itemOf(idea);
        item->localMoveBy(Vec2D(-3000, 0), true, false);
        canvas->recalculateSceneRect(true);
        QVERIFY(covers(QPointF(-3000, 0)));
        QVERIFY(covers(QPointF(0, 0)));
        item->setLocalMoveActive(false);

        idea->moveTo(0, Vec2D(0, 5000), false, false, false);
        canvas->recalculateSceneRect(true);
        QVERIFY(covers(QPointF(0, 5000)));

        canvas->setTilt(-2000);
        canvas->recalculateSceneRect(true);
        QVERIFY(canvas->canvasRect().contains(canvas->mapFrom3D(item->pos())));
    }

    // The end of a drag measures only what moved where it can: the
    // rectangle it leaves is always the one a measurement of every item
    // gives, whether the moved idea held a side of the map (the map shrinks),
    // stayed inside, or went past a side, and again on a second drag; and
    // so is the rectangle once an undo or a redo of the drag has settled.
    // Another idea moved through the document during a drag is taken in
    // too. A drag that leaves every side held by an item it did not move,
    // or carries the item holding a side outwards, walks no item.
    void dragEndEqualsAFullMeasurement_data()
    {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<QPointF>("firstMove");
        QTest::addColumn<QPointF>("secondMove");
        QTest::addColumn<QPointF>("otherMove");
        QTest::addColumn<bool>("walksNoItem");
        const QPointF none;
        QTest::newRow("the idea at the right side, moved in") << 2 << QPointF(-2500, 0) << none << none << false;
        QTest::newRow("the idea at the right side, moved out") << 2 << QPointF(700, 50) << none << none << true;
        QTest::newRow("an idea inside, moved inside") << 1 << QPointF(150, 90) << QPointF(-40, 10) << none << true;
        QTest::newRow("an idea inside, moved past the left side") << 1 << QPointF(-4000, 0) << none << none << true;
        QTest::newRow("an idea inside, moved out, then back in")
            << 1 << QPointF(0, -3000) << QPointF(0, 3000) << none << false;
        QTest::newRow("past the bottom, then back in") << 3 << QPointF(0, 3000) << QPointF(0, -3000) << none
                                                       << false;
        QTest::newRow("the central idea with its subtree") << 0 << QPointF(300, -200) << QPointF(-300, 200)
                                                           << none << false;
        QTest::newRow("another idea moved out meanwhile")
            << 1 << QPointF(150, 90) << none << QPointF(0, -5000) << true;
        QTest::newRow("another idea moved in meanwhile")
            << 1 << QPointF(150, 90) << none << QPointF(-1500, 0) << true;
    }
    void dragEndEqualsAFullMeasurement()
    {
        QFETCH(int, dragged);
        QFETCH(QPointF, firstMove);
        QFETCH(QPointF, secondMove);
        QFETCH(QPointF, otherMove);
        QFETCH(bool, walksNoItem);
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        QList<IdeaNode*> ideas;
        ideas << fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        ideas << fixture.addIdea(QStringLiteral("Inside"), Vec2D(400, 200));
        ideas << fixture.addIdea(QStringLiteral("Right"), Vec2D(2000, 100));
        ideas << fixture.addIdea(QStringLiteral("Below"), Vec2D(-300, 900));
        for (int k = 1; k < ideas.size(); ++k)
            fixture.link(ideas.first(), ideas.at(k));
        canvas->recalculateSceneRect(false);
        const auto fullMeasurement = [canvas] {
            canvas->invalidateExtent();
            canvas->recalculateSceneRect(false);
            return canvas->canvasRect();
        };
        const auto settled = [&fixture, &ideas] {
            for (const IdeaNode* idea : std::as_const(ideas)) {
                if (fixture.itemOf(idea)->isMoveAnimationRunning())
                    return false;
            }
            return true;
        };
        QList<QRectF> afterDrags;
        for (const QPointF& move : { firstMove, secondMove }) {
            if (move.isNull())
                continue;
            canvas->clearSelection();
            CanvasIdeaNode* item = fixture.itemOf(ideas.at(dragged));
            QVERIFY(item);
            item->setSelected(true);
            canvas->selectedCanvasIdeasStartLocalMove();
            for (int step = 1; step <= 4; ++step) {
                canvas->selectedCanvasIdeasLocalMoveBy(Vec2D(move.x() / 4, move.y() / 4), nullptr);
                if (step == 2 && !otherMove.isNull()) {
                    IdeaNode* other = ideas.at(dragged == 2 ? 1 : 2);
                    const Vec2D at = other->position(0);
                    other->moveTo(0, Vec2D(at.x + otherMove.x(), at.y + otherMove.y()), false, false, false);
                }
            }
            const int walks = canvas->extentWalkCount();
            canvas->selectedCanvasIdeasEndLocalMove();
            if (walksNoItem)
                QCOMPARE(canvas->extentWalkCount(), walks);
            const QRectF afterDrag = canvas->canvasRect();
            afterDrags << afterDrag;
            QCOMPARE(afterDrag, fullMeasurement());
        }
        // Undo puts the ideas back through their move animations; the
        // rectangle follows once they have arrived.
        for (qsizetype k = afterDrags.size() - 1; k >= 0; --k) {
            QVERIFY(fixture.stack()->canUndo());
            fixture.stack()->undo();
            QTRY_VERIFY(settled());
            QCoreApplication::processEvents();
            const QRectF afterUndo = canvas->canvasRect();
            QCOMPARE(afterUndo, fullMeasurement());
        }
        for (const QRectF& afterDrag : std::as_const(afterDrags)) {
            QVERIFY(fixture.stack()->canRedo());
            fixture.stack()->redo();
            QTRY_VERIFY(settled());
            QCoreApplication::processEvents();
            const QRectF afterRedo = canvas->canvasRect();
            QCOMPARE(afterRedo, fullMeasurement());
            if (otherMove.isNull())
                QCOMPARE(afterRedo, afterDrag);
        }
    }

    // Drags of random ideas (each with its subtree) on a map whose sides
    // many ideas share: ten rows and columns of ideas of one title, so that
    // a side is held by more items than the canvas lists, and moves along
    // the grid put ideas back onto a side or leave one empty. After each
    // drag the rectangle is exactly the one a measurement of every item
    // gives; some ends measure only what moved.
    void dragEndsOnSharedSidesEqualAFullMeasurement_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 4; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }
    void dragEndsOnSharedSidesEqualAFullMeasurement()
    {
        QFETCH(quint32, seed);
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        QList<IdeaNode*> ideas;
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 10; ++column)
                ideas << fixture.addIdea(QStringLiteral("Idea"), Vec2D(300 * column, 300 * row));
        }
        for (int k = 1; k < ideas.size(); ++k)
            fixture.link(ideas.at((k - 1) / 4), ideas.at(k));
        canvas->recalculateSceneRect(false);
        const auto exactly = [](const QRectF& a, const QRectF& b) {
            return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
        };
        const auto settled = [&fixture, &ideas] {
            for (const IdeaNode* idea : std::as_const(ideas)) {
                if (fixture.itemOf(idea)->isMoveAnimationRunning())
                    return false;
            }
            return true;
        };
        QRandomGenerator random(seed);
        int endsWithoutWalk = 0;
        for (int drag = 0; drag < 25; ++drag) {
            canvas->clearSelection();
            const int count = 1 + int(random.bounded(3));
            for (int k = 0; k < count; ++k)
                fixture.itemOf(ideas.at(int(random.bounded(int(ideas.size())))))->setSelected(true);
            // Along the grid (onto other ideas' sides) or anywhere.
            Vec2D delta(300.0 * (int(random.bounded(7)) - 3), 300.0 * (int(random.bounded(7)) - 3));
            if (random.bounded(3) == 0)
                delta = Vec2D(random.bounded(1400.0) - 700.0, random.bounded(1400.0) - 700.0);
            canvas->selectedCanvasIdeasStartLocalMove();
            canvas->selectedCanvasIdeasLocalMoveBy(Vec2D(delta.x / 2, delta.y / 2), nullptr);
            canvas->selectedCanvasIdeasLocalMoveBy(Vec2D(delta.x / 2, delta.y / 2), nullptr);
            const int walks = canvas->extentWalkCount();
            canvas->selectedCanvasIdeasEndLocalMove();
            if (canvas->extentWalkCount() == walks)
                ++endsWithoutWalk;
            const QRectF afterDrag = canvas->canvasRect();
            canvas->invalidateExtent();
            canvas->recalculateSceneRect(false);
            QVERIFY2(exactly(afterDrag, canvas->canvasRect()), qPrintable(QStringLiteral("drag %1").arg(drag)));
            QTRY_VERIFY(settled());
        }
        QVERIFY(endsWithoutWalk > 0);
    }

    // A drag whose steps grow the canvas (and with it the perspective
    // distance) leaves every item showing what a canvas attached afresh to
    // the moved document shows, on a flat, a turned and a tilted map: the
    // notices a rectangle sends without moving the picture may pass the
    // items by, the ones that move it may not.
    void growingDragShowsWhatAFreshCanvasShows_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("rotation");
        QTest::newRow("flat") << 0.0 << 0.0;
        QTest::newRow("turned") << 0.0 << 3000.0;
        QTest::newRow("tilted") << -2500.0 << 0.0;
        QTest::newRow("tilted and turned") << -2000.0 << 4500.0;
    }
    void growingDragShowsWhatAFreshCanvasShows()
    {
        QFETCH(double, tilt);
        QFETCH(double, rotation);
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        QList<IdeaNode*> ideas;
        QList<LinkNode*> links;
        ideas << fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        for (int k = 0; k < 8; ++k) {
            const double angle = k * 3.1415926535 / 4;
            IdeaNode* child = fixture.addIdea(QStringLiteral("Child %1").arg(k),
                                              Vec2D(500 * std::cos(angle), 500 * std::sin(angle)));
            links << fixture.link(ideas.first(), child);
            ideas << child;
            for (int g = 0; g < 2; ++g) {
                IdeaNode* grandchild = fixture.addIdea(
                    QStringLiteral("Leaf %1.%2").arg(k).arg(g),
                    Vec2D(900 * std::cos(angle + 0.2 * g), 900 * std::sin(angle + 0.2 * g)));
                links << fixture.link(child, grandchild);
                ideas << grandchild;
            }
        }
        canvas->recalculateSceneRect(false);
        canvas->setTiltAndRotation(tilt, rotation);
        canvas->recalculateSceneRect(false);
        const auto settled = [&fixture, &ideas] {
            for (const IdeaNode* idea : std::as_const(ideas)) {
                if (fixture.itemOf(idea)->isMoveAnimationRunning())
                    return false;
            }
            return true;
        };

        canvas->clearSelection();
        fixture.itemOf(ideas.at(1))->setSelected(true);
        fixture.itemOf(ideas.at(10))->setSelected(true);
        canvas->selectedCanvasIdeasStartLocalMove();
        int grew = 0;
        for (int step = 0; step < 6; ++step) {
            const QRectF before = canvas->canvasRect();
            canvas->selectedCanvasIdeasLocalMoveBy(Vec2D(400, 250), nullptr);
            const QRectF after = canvas->canvasRect();
            grew += after.width() * after.height() > before.width() * before.height() ? 1 : 0;
        }
        QVERIFY(grew >= 2);
        canvas->selectedCanvasIdeasEndLocalMove();
        QTRY_VERIFY(settled());
        QCoreApplication::processEvents();

        Canvas fresh(nullptr, fixture.layers(), nullptr, QUuid());
        fresh.setDocumentNode(fixture.layers());
        fresh.setRotationCentre(canvas->rotationCentre().x(), canvas->rotationCentre().y());
        fresh.setTiltAndRotation(tilt, rotation);
        fresh.recalculateSceneRect(false);
        QCOMPARE(fresh.canvasRect(), canvas->canvasRect());
        QCOMPARE(fresh.perspectiveDistance(), canvas->perspectiveDistance());
        // The dragged items reached their places through their own sums, the
        // fresh ones from the stored single-precision places.
        const auto near = [](const QPointF& a, const QPointF& b) {
            return std::abs(a.x() - b.x()) < 1e-4 && std::abs(a.y() - b.y()) < 1e-4;
        };
        const auto nearRect = [&near](const QRectF& a, const QRectF& b) {
            return near(a.topLeft(), b.topLeft()) && near(a.bottomRight(), b.bottomRight());
        };
        // A link's end is found on the idea's outline by a search that may
        // stop a few thousandths apart on a tilted and turned map.
        const auto nearEnd = [](const QPointF& a, const QPointF& b) {
            return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01;
        };
        const auto nearEndRect = [&nearEnd](const QRectF& a, const QRectF& b) {
            return nearEnd(a.topLeft(), b.topLeft()) && nearEnd(a.bottomRight(), b.bottomRight());
        };
        for (const IdeaNode* idea : std::as_const(ideas)) {
            const CanvasIdeaNode* item = fixture.itemOf(idea);
            const CanvasIdeaNode* other = fresh.findCanvasIdea(idea->id());
            QVERIFY(item && other);
            QVERIFY2(near(item->pos(), other->pos()), qPrintable(idea->title()));
            QVERIFY(std::abs(item->zoom() - other->zoom()) < 1e-9);
            QVERIFY(nearRect(item->boundingRect(), other->boundingRect()));
            if (!item->isSelected())
                QVERIFY(std::abs(item->zValue() - other->zValue()) < 1e-9);
        }
        for (const LinkNode* link : std::as_const(links)) {
            const CanvasLinkNode* item = fixture.itemOf(link);
            const CanvasLinkNode* other = fresh.canvasLinkForNode(link);
            QVERIFY(item && other);
            QCOMPARE(item->centreLine().size(), other->centreLine().size());
            for (qsizetype k = 0; k < item->centreLine().size(); ++k)
                QVERIFY(nearEnd(item->centreLine().at(k), other->centreLine().at(k)));
            QVERIFY(nearEnd(item->fromEnd(), other->fromEnd()));
            QVERIFY(nearEnd(item->toEnd(), other->toEnd()));
            QVERIFY(nearEndRect(item->boundingRect(), other->boundingRect()));
        }
    }

    // Drags of one map between which the selection changes (the ideas
    // dragged before deselected, others selected), drags are undone and
    // redone, another idea moves through the document, the canvas is
    // attached again (its rotation centre then comes from the measured
    // map) or gets a new rotation centre. A plan is a list of steps:
    // "d:1,10" drags those ideas (in four steps), "u" undoes, "r" redoes,
    // "m:7" moves that idea through the document, "a" attaches again, "c"
    // sets a new rotation centre. After every step of a drag the rectangle
    // holds every idea and link where it is stored and where it is shown;
    // after every drag and every other step it is the rectangle a canvas
    // attached afresh measures. On a map neither tilted nor turned no step
    // of a drag measures every item: the centre moves nothing there.
    void dragsBetweenChangesKeepTheRectangleRight_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QString>("plan");
        QTest::newRow("dragged ideas deselected, others dragged") << 0.0 << 0.0 << "d:1 d:5,9 d:1,12";
        QTest::newRow("undo and redo between drags") << 0.0 << 0.0 << "d:1,10 u d:2 u r d:3";
        QTest::newRow("an idea moved through the document") << 0.0 << 0.0 << "d:3 m:7 d:7 m:3 d:3";
        QTest::newRow("attached again after each drag") << 0.0 << 0.0 << "d:1,10 a d:1 a d:4,12";
        QTest::newRow("a new rotation centre between drags") << 0.0 << 0.0 << "d:2 c d:2 c d:6";
        QTest::newRow("all of it") << 0.0 << 0.0 << "d:1 u a r c d:5,9 m:2 u d:2 a d:8";
        QTest::newRow("turned") << 0.0 << 3000.0 << "d:1,10 a d:1 c d:4 u d:5";
        QTest::newRow("tilted") << -2500.0 << 0.0 << "d:1 c d:1 a d:3,11";
    }
    void dragsBetweenChangesKeepTheRectangleRight()
    {
        QFETCH(double, tilt);
        QFETCH(double, rotation);
        QFETCH(QString, plan);
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        QList<IdeaNode*> ideas;
        QList<LinkNode*> links;
        ideas << fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        for (int k = 0; k < 6; ++k) {
            const double angle = k * 3.1415926535 / 3;
            // Whole-numbered places, which the document keeps exactly.
            const Vec2D near(std::round(450 * std::cos(angle)), std::round(450 * std::sin(angle)));
            IdeaNode* child = fixture.addIdea(QStringLiteral("Child %1").arg(k), near);
            links << fixture.link(ideas.first(), child);
            ideas << child;
            IdeaNode* leaf = fixture.addIdea(QStringLiteral("Leaf %1").arg(k),
                                             Vec2D(std::round(800 * std::cos(angle + 0.3)),
                                                   std::round(800 * std::sin(angle + 0.3))));
            links << fixture.link(child, leaf);
            ideas << leaf;
        }
        canvas->setTiltAndRotation(tilt, rotation);
        canvas->recalculateSceneRect(false);
        const bool walkless = tilt == 0.0 && rotation == 0.0;

        const auto settled = [&fixture, &ideas] {
            for (const IdeaNode* idea : std::as_const(ideas)) {
                if (fixture.itemOf(idea)->isMoveAnimationRunning())
                    return false;
            }
            return true;
        };
        // Every idea at its stored and at its shown place, and every point
        // of every link, with the margin about them.
        const auto holdsTheMap = [&] {
            const QRectF area = canvas->canvasRect();
            const auto holds = [&area](const QRectF& rect) { return area.contains(rect.adjusted(-99, -99, 99, 99)); };
            for (const IdeaNode* idea : std::as_const(ideas)) {
                const QSizeF size = idea->titleShapeSize(0, true);
                const Vec2D stored = idea->position(0);
                const QPointF shown = canvas->mapFrom3D(fixture.itemOf(idea)->pos());
                for (const QPointF& at : { QPointF(stored.x, stored.y), shown }) {
                    if (!holds(QRectF(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(),
                                      size.height())))
                        return false;
                }
            }
            for (const LinkNode* link : std::as_const(links)) {
                for (const QPointF& point : fixture.itemOf(link)->centreLine()) {
                    if (!holds(QRectF(canvas->mapFrom3D(point), QSizeF())))
                        return false;
                }
            }
            return true;
        };
        const auto freshRect = [&] {
            Canvas fresh(nullptr, fixture.layers(), nullptr, QUuid());
            fresh.setDocumentNode(fixture.layers());
            fresh.setRotationCentre(canvas->rotationCentre().x(), canvas->rotationCentre().y());
            fresh.setTiltAndRotation(tilt, rotation);
            fresh.recalculateSceneRect(false);
            return fresh.canvasRect();
        };

        const QList<Vec2D> steps = { Vec2D(140, 90), Vec2D(-170, 60), Vec2D(50, -210), Vec2D(-120, -130) };
        int drags = 0;
        int centres = 0;
        for (const QString& action : plan.split(QLatin1Char(' '))) {
            const QString what = action.left(1);
            QList<IdeaNode*> chosen;
            for (const QString& index : action.mid(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
                chosen << ideas.at(index.toInt());
            if (what == QLatin1String("d")) {
                canvas->clearSelection();
                for (IdeaNode* idea : std::as_const(chosen))
                    fixture.itemOf(idea)->setSelected(true);
                const Vec2D step = steps.at(drags++ % steps.size());
                const int walks = canvas->extentWalkCount();
                canvas->selectedCanvasIdeasStartLocalMove();
                for (int k = 0; k < 4; ++k) {
                    canvas->selectedCanvasIdeasLocalMoveBy(step, nullptr);
                    QVERIFY2(holdsTheMap(), qPrintable(QStringLiteral("%1, step %2").arg(action).arg(k)));
                }
                if (walkless)
                    QCOMPARE(canvas->extentWalkCount(), walks);
                canvas->selectedCanvasIdeasEndLocalMove();
            } else if (what == QLatin1String("u")) {
                QVERIFY(fixture.stack()->canUndo());
                fixture.stack()->undo();
            } else if (what == QLatin1String("r")) {
                QVERIFY(fixture.stack()->canRedo());
                fixture.stack()->redo();
            } else if (what == QLatin1String("m")) {
                const Vec2D at = chosen.first()->position(0);
                chosen.first()->moveTo(0, Vec2D(at.x - 260, at.y + 190), false, false, false);
            } else if (what == QLatin1String("a")) {
                fixture.attach();
            } else {
                QCOMPARE(what, QStringLiteral("c"));
                ++centres;
                canvas->setRotationCentre(33.3 * centres, -21.7 * centres);
            }
            QTRY_VERIFY(settled());
            QCoreApplication::processEvents();
            QVERIFY2(holdsTheMap(), qPrintable(action));
            // Exactly, but on a tilted map: there the new centre an attach
            // takes moves each shown place back and forth through the
            // perspective, by a rounding error.
            const QRectF fresh = freshRect();
            const QRectF area = canvas->canvasRect();
            if (tilt == 0.0) {
                QVERIFY2(area.x() == fresh.x() && area.y() == fresh.y() && area.width() == fresh.width()
                             && area.height() == fresh.height(),
                         qPrintable(action));
            } else {
                QCOMPARE(area, fresh);
            }
        }
    }

    // A step that changes more items than the canvas follows one by one
    // (every idea of a map of 2,100 and its link moved at once, then one idea
    // moved again, out of the map): the next measurement walks every item, and gives the
    // rectangle a fresh canvas measures, after the step and after its undo.
    void changesPastWhatIsFollowedKeepTheRectangleRight_data()
    {
        QTest::addColumn<int>("again");
        // Moved early in the step, while the canvas still followed it.
        QTest::newRow("then the first child of the centre past the right side") << 1;
        // Moved after the canvas had given up following.
        QTest::newRow("then the last idea past the top") << 2099;
    }
    void changesPastWhatIsFollowedKeepTheRectangleRight()
    {
        QFETCH(int, again);
        // More ideas and links than the 4,096 changed items followed.
        GeneratedMap map(QStringLiteral("bushy"), 2100, GeneratedMap::Content::TitlesOnly);
        QVERIFY(map.isComplete());
        LayeredNode* layers = map.document()->documentNode();
        Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
        canvas.setDocumentNode(layers);
        canvas.recalculateSceneRect(false);
        const std::vector<IdeaNode*>& ideas = map.ideas();
        const auto settled = [&canvas, &ideas] {
            for (const IdeaNode* idea : ideas) {
                if (canvas.canvasItemForId(idea)->isMoveAnimationRunning())
                    return false;
            }
            return true;
        };
        const auto freshRect = [layers] {
            Canvas fresh(nullptr, layers, nullptr, QUuid());
            fresh.setDocumentNode(layers);
            fresh.recalculateSceneRect(false);
            return fresh.canvasRect();
        };
        const auto exactly = [](const QRectF& a, const QRectF& b) {
            return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
        };
        const auto moveTo = [](IdeaNode* idea, double x, double y) {
            idea->moveTo(0, Vec2D(x, y), false, false, false);
        };
        const QRectF before = canvas.canvasRect();

        const int walks = canvas.extentWalkCount();
        map.stack()->beginMacro(QStringLiteral("move every idea"));
        for (IdeaNode* idea : ideas) {
            const Vec2D at = idea->position(0);
            moveTo(idea, at.x + 37, at.y + 23);
        }
        IdeaNode* idea = ideas.at(size_t(again));
        QVERIFY(again != 1 || idea->parentIdea(0) == map.root());
        if (again == 1)
            moveTo(idea, before.right() + 2600, idea->position(0).y);
        else
            moveTo(idea, idea->position(0).x, before.top() - 1900);
        map.stack()->endMacro();
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 60000);
        QCoreApplication::processEvents();
        // Past what is followed: the measurement walked every item.
        QVERIFY(canvas.extentWalkCount() > walks);
        QVERIFY(exactly(canvas.canvasRect(), freshRect()));
        QVERIFY(canvas.canvasRect() != before);

        map.stack()->undo();
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 60000);
        QCoreApplication::processEvents();
        QVERIFY(exactly(canvas.canvasRect(), freshRect()));
    }

    // Hiding an idea on the current layer takes it out of the rectangle at
    // the next recalculation.
    void hiddenIdeasDoNotCount()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        fixture.addIdea(QStringLiteral("Near"), Vec2D(0, 0));
        IdeaNode* far = fixture.addIdea(QStringLiteral("Far"), Vec2D(6000, 0));
        canvas->recalculateSceneRect(false);
        QVERIFY(canvas->canvasRect().right() > 6000);
        far->setVisible(0, false);
        canvas->recalculateSceneRect(false);
        QVERIFY(canvas->canvasRect().right() < 1000);
    }

    // The remembered title size is always the one a fresh measurement gives.
    void titleSizeCacheEqualsAFreshMeasurement()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* idea = fixture.addIdea(QStringLiteral("Short"), Vec2D(0, 0));
        auto same = [&]() { return canvas->cachedTitleShapeSize(idea) == idea->titleShapeSize(0, true); };
        QVERIFY(same());
        idea->setTitle(QStringLiteral("A much longer title than before, on more than one line perhaps"));
        QVERIFY(same());
        QFont font = idea->font();
        font.setPointSize(font.pointSize() + 12);
        idea->setFont(font);
        QVERIFY(same());
        idea->setTitleLocation(Orbel::Global::Enums::TitleUnderneath);
        QVERIFY(same());
        idea->setWMatrix(QTransform(180, 0, 0, 60, 0, 0));
        QVERIFY(same());
        const QList<Orbel::ShapeLib::Shape*> shapes = Orbel::ShapeLib::ShapesFactory::Instance()->selectableShapes();
        QVERIFY(shapes.size() > 2);
        idea->setShape(shapes.at(2), false);
        QVERIFY(same());
        fixture.stack()->undo();
        QVERIFY(same());
        // With number labels every measurement is fresh.
        canvas->ideaMapStyle()->setShowNumberLabels(true);
        QVERIFY(same());
    }

    void tiltLimit_data()
    {
        QTest::addColumn<double>("mapHeight");
        QTest::addColumn<int>("limit");
        QTest::newRow("map twice the view") << 600.0 << -6000;
        QTest::newRow("map four times the view") << 1200.0 << -7552;
        QTest::newRow("map within the view") << 200.0 << -6000;
    }
    void tiltLimit()
    {
        QFETCH(double, mapHeight);
        QFETCH(int, limit);
        CanvasFixture fixture;
        plainView(fixture.view(), 400, 300);
        QCOMPARE(fixture.view()->viewport()->height(), 300);
        fixture.canvas()->setCanvasRect(QRectF(0, 0, 400, mapHeight));
        QCOMPARE(fixture.canvas()->tiltLimit(), limit);
    }

    void projectedBoundsCoverEveryTurn()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        canvas->setCanvasRect(QRectF(-400, -200, 800, 400));
        const QRectF bounds = canvas->projectedMapBounds(0);
        // A rectangle turned about the origin at every eighth of a turn.
        QVERIFY(bounds.contains(QRectF(-400, -400, 800, 800).adjusted(1, 1, -1, -1)));

        canvas->set3DMode(true);
        canvas->setTilt(-3000);
        QCOMPARE(canvas->sceneRect(), canvas->projectedMapBounds(-3000));
        // Back in 2D the next adjustment gives the map rectangle again.
        canvas->set3DMode(false);
        canvas->adjustSceneRect();
        QCOMPARE(canvas->sceneRect(), canvas->canvasRect());
    }

    // The canvas's setRotationCenter takes a scene point back to the flat
    // map and announces tilt, rotation and centre; the state's
    // setRotationCentre stores flat coordinates and announces the centre.
    void twoWaysOfSettingTheRotationCentre()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        canvas->setRotation(9000);
        StateLog log(canvas);

        canvas->setRotationCentre(100, 0);
        QCOMPARE(canvas->rotationCenter(), QPointF(100, 0));
        QCOMPARE(log.changesSeen, QList<int>({ 8 }));

        log.changesSeen.clear();
        canvas->setRotationCenter(QPointF(100, 100));
        const QPointF centre = canvas->rotationCenter();
        // (100, 100) lies a quarter turn on from (200, 0) about (100, 0).
        QVERIFY(std::abs(centre.x() - 200) < 1e-6 && std::abs(centre.y()) < 1e-6);
        QCOMPARE(log.changesSeen, QList<int>({ 8, 14 }));

        // An idea without an item puts the centre in the scene's middle.
        canvas->setRotation(0);
        canvas->setSceneRect(QRectF(0, 0, 301, 101));
        canvas->handleCanvasRotationCenterIdeaIdChanged(QUuid(), 0, QUuid::createUuid());
        QCOMPARE(canvas->rotationCenter(), QPointF(150, 50));
        // Another layer's change is not this view's.
        canvas->handleCanvasRotationCenterIdeaIdChanged(QUuid(), 3, QUuid::createUuid());
        QCOMPARE(canvas->rotationCenter(), QPointF(150, 50));
    }

    void backgroundFollowsTheCanvasNode()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* idea = fixture.addIdea(QStringLiteral("Idea"), Vec2D(0, 0));
        fixture.clearHistory();
        const QColor before = canvas->backgroundColor();
        const QColor darkBlue(0, 0, 128);

        canvas->setBackgroundColor(darkBlue);
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.canvasNode()->backgroundColor(0), darkBlue);
        QTRY_COMPARE(canvas->backgroundBrush().color().rgba(), darkBlue.rgba());
        QCOMPARE(fixture.itemOf(idea)->canvasBackgroundColor(), darkBlue);

        fixture.stack()->undo();
        QTRY_COMPARE(canvas->backgroundBrush().color().rgba(), before.rgba());
        QCOMPARE(fixture.itemOf(idea)->canvasBackgroundColor(), before);

        // A change on another layer leaves this one as it is.
        fixture.layers()->addLayer(0, false, false);
        QTRY_COMPARE(canvas->backgroundAnimation()->state(), QAbstractAnimation::Stopped);
        fixture.canvasNode()->setBackgroundColor(1, Qt::red);
        QCOMPARE(canvas->backgroundAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(canvas->backgroundBrush().color().rgba(), before.rgba());
        QCOMPARE(fixture.itemOf(idea)->canvasBackgroundColor(), before);
    }

    // The layer transition starts before the holders hear of the new layer
    // and, once it ends, every holder catches up at once.
    void layerSwitchRunsTheTransition()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        const auto [both, later] = addSecondLayerIdeas(fixture);
        QVERIFY(!fixture.itemOf(later)->isVisible());

        StateLog log(canvas);
        canvas->setCurrentLayer(1);
        QVERIFY(canvas->layerTransition());
        QVERIFY(log.transitionRunningOnLayerChange);
        QVERIFY(canvas->layerTransitionRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!canvas->layerTransitionRunning(), 5000);
        QVERIFY(log.changesSeen.contains(int(CanvasStateRoot::FullRefresh)));
        QVERIFY(fixture.itemOf(later)->isVisible());
        QCOMPARE(fixture.itemOf(later)->opacity(), 1.0);
        QCOMPARE(fixture.itemOf(both)->pos(), canvas->mapTo3D(QPointF(-200, 50)));
    }

    // The start value reaches the items once: the holders hear the camera's
    // start once before the new layer, and applying the start value again
    // changes no item.
    void layerTransitionAppliesItsStartOnce()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        const auto [both, later] = addSecondLayerIdeas(fixture);

        StateLog log(canvas);
        canvas->setCurrentLayer(1);
        QVERIFY(canvas->layerTransitionRunning());
        qsizetype cameraNotices = 0;
        for (int changes : std::as_const(log.changesSeen)) {
            if (changes & CanvasStateRoot::CurrentLayerChanged)
                break;
            if (changes & CanvasStateRoot::AnglesChanged)
                ++cameraNotices;
        }
        QCOMPARE(cameraNotices, 1);

        struct Shown
        {
            QPointF pos;
            qreal opacity;
            bool visible;
            QColor fill;
            bool operator==(const Shown&) const = default;
        };
        const auto shown = [&fixture](IdeaNode* idea) {
            const CanvasIdeaNode* item = fixture.itemOf(idea);
            return Shown{ item->pos(), item->opacity(), item->isVisible(), item->fillColor() };
        };
        const Shown bothAtStart = shown(both);
        const Shown laterAtStart = shown(later);
        QCOMPARE(bothAtStart.pos, canvas->mapTo3D(QPointF(0, 0)));
        QVERIFY(laterAtStart.visible);
        QCOMPARE(laterAtStart.opacity, 0.0);
        canvas->layerTransition()->setCurrentTime(0);
        QVERIFY(shown(both) == bothAtStart);
        QVERIFY(shown(later) == laterAtStart);
    }

    // What the 3D transition emits reaches the view state, the scene and the
    // grid, each in one batched update.
    void threeDTransitionValues()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        Orbel::MMView::ThreeDTransitionAnimation* animation = canvas->threeDAnimation();
        QVERIFY(animation);
        animation->setTiltRotation(0, -3000, 0, 4500);
        animation->setSceneRects(QRectF(-100, -100, 200, 200), QRectF(-300, -200, 600, 400));
        animation->setGridColors(Qt::white, Qt::blue);
        animation->setDuration(100);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->start();
        QVERIFY(canvas->isAnimating());
        QVERIFY(canvas->grid()->is3DAnimation());
        QTRY_VERIFY_WITH_TIMEOUT(!canvas->isAnimating(), 5000);
        QCOMPARE(canvas->tilt(), -3000.0);
        QCOMPARE(canvas->rotation(), 4500.0);
        QCOMPARE(canvas->sceneRect(), QRectF(-300, -200, 600, 400));
        QVERIFY(!canvas->grid()->is3DAnimation());
        QCOMPARE(canvas->updateBatchCount(), 0);
    }

    // Tilt and rotation move in whole steps, halves away from zero.
    void threeDTransitionRounds_data()
    {
        QTest::addColumn<int>("endTilt");
        QTest::addColumn<int>("endRotation");
        QTest::addColumn<QPoint>("halfway");
        QTest::newRow("upward halves") << 8901 << 8901 << QPoint(4451, 4451);
        QTest::newRow("downward halves") << -8901 << -8901 << QPoint(-4451, -4451);
        QTest::newRow("whole") << -6000 << 4500 << QPoint(-3000, 2250);
    }
    void threeDTransitionRounds()
    {
        QFETCH(int, endTilt);
        QFETCH(int, endRotation);
        QFETCH(QPoint, halfway);
        CanvasFixture fixture;
        Orbel::MMView::ThreeDTransitionAnimation* animation = fixture.canvas()->threeDAnimation();
        QSignalSpy tiltRot(animation, &Orbel::MMView::ThreeDTransitionAnimation::tiltRotChanged);
        animation->setTiltRotation(0, endTilt, 0, endRotation);
        animation->setEasingCurve(QEasingCurve::Linear);
        animation->setDuration(100);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->start();
        animation->setCurrentTime(50);
        QVERIFY(!tiltRot.isEmpty());
        QCOMPARE(tiltRot.last().at(0).toPoint(), halfway);
        animation->stop();
    }

    // Switching 3D on tilts the map from flat to the entry tilt while the
    // scene grows to the tilted map's bounds and the grid fades in or out by
    // its visibility; switching off goes back to flat. While it runs the
    // canvas takes no input; a turn from elsewhere takes over.
    void switchingThreeDAnimates_data()
    {
        QTest::addColumn<int>("visibility");
        QTest::addColumn<bool>("fromBackground");
        QTest::addColumn<bool>("toBackground");
        QTest::newRow("grid hidden") << int(Orbel::Global::Enums::GridNotVisible) << true << true;
        QTest::newRow("grid in 3D only") << int(Orbel::Global::Enums::GridVisibleIn2D) << true << false;
        QTest::newRow("grid always") << int(Orbel::Global::Enums::GridVisibleAlways) << false << false;
    }
    void switchingThreeDAnimates()
    {
        QFETCH(int, visibility);
        QFETCH(bool, fromBackground);
        QFETCH(bool, toBackground);
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        plainView(fixture.view(), 400, 300);
        fixture.canvasNode()->setGridVisibility(0, visibility);
        canvas->setCanvasRect(QRectF(-400, -600, 800, 1200));
        const int entry = canvas->tiltLimit();
        QCOMPARE(entry, -7552);
        Orbel::MMView::ThreeDTransitionAnimation* animation = canvas->threeDAnimation();

        QSignalSpy colours(animation, &Orbel::MMView::ThreeDTransitionAnimation::gridColorChanged);
        canvas->set3DMode(true);
        QCOMPARE(animation->state(), QAbstractAnimation::Running);
        QCOMPARE(animation->duration(), 1500);
        QVERIFY(canvas->isAnimating());
        animation->setCurrentTime(0);
        QCOMPARE(canvas->tilt(), 0.0);
        QCOMPARE(canvas->grid()->color(), fromBackground ? canvas->backgroundColor() : canvas->gridColor());
        animation->setCurrentTime(animation->duration());
        QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
        QVERIFY(!canvas->isAnimating());
        QCOMPARE(canvas->tilt(), double(entry));
        QCOMPARE(canvas->sceneRect(), canvas->projectedMapBounds(entry));
        QCOMPARE(colours.last().at(0).value<QColor>(), toBackground ? canvas->backgroundColor() : canvas->gridColor());

        canvas->setTiltAndRotation(-4000, 1200);
        canvas->set3DMode(false);
        QVERIFY(canvas->isAnimating());
        animation->setCurrentTime(animation->duration() / 2);
        QVERIFY(canvas->tilt() < 0.0 && canvas->tilt() > -4000.0);
        animation->setCurrentTime(animation->duration());
        QCOMPARE(canvas->tilt(), 0.0);
        QCOMPARE(canvas->rotation(), 0.0);
        QCOMPARE(canvas->sceneRect(), canvas->canvasRect());

        // A turn from elsewhere ends the switch where it is.
        canvas->set3DMode(true);
        QVERIFY(canvas->isAnimating());
        canvas->setTilt(-2500);
        QVERIFY(!canvas->isAnimating());
        QCOMPARE(canvas->tilt(), -2500.0);
    }

    void zoomAnimationReachesTheState()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        Orbel::UIUtil::VariantAnimation* zoom = canvas->zoomAnimation();
        zoom->setStartValue(1.0);
        zoom->setEndValue(2.0);
        zoom->setDuration(100);
        zoom->start();
        QVERIFY(canvas->isAnimating());
        QTRY_COMPARE_WITH_TIMEOUT(canvas->zoom(), 2.0, 5000);
        QTRY_VERIFY(!canvas->isAnimating());
    }

    void gridCommands()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        CanvasNode* canvasNode = fixture.canvasNode();
        fixture.clearHistory();

        const bool snap = canvasNode->snapToGrid(0);
        canvas->toggleSnapToGrid();
        QCOMPARE(canvas->snapToGrid(), !snap);
        canvas->toggleSnapToGrid();
        QCOMPARE(canvasNode->snapToGrid(0), snap);
        QCOMPARE(canvas->snapToGrid(), snap);
        QVERIFY(fixture.stack()->count() > 0);

        canvas->setGridLineDistance(50);
        QCOMPARE(canvasNode->gridLineDistance(0), 50);
        QCOMPARE(canvas->gridLineDistance(), 50);
        QCOMPARE(canvas->grid()->lineDistance(), 50);
        canvas->setGridColor(Qt::green);
        QCOMPARE(canvas->gridColor(), QColor(Qt::green));
        canvas->setGridVisibilityAlways();
        QCOMPARE(canvas->gridVisibility(), int(Orbel::Global::Enums::GridVisibleAlways));
        QVERIFY(canvas->grid()->isGridVisible());

        // Without the grid item only the visibility command works.
        delete canvas->grid();
        QVERIFY(!canvas->grid());
        const int steps = fixture.stack()->count();
        canvas->setGridColor(Qt::red);
        canvas->setGridLineWidth(9);
        canvas->setGridLineDistance(70);
        canvas->setSnapToGrid(true);
        QCOMPARE(fixture.stack()->count(), steps);
        canvas->setGridVisibilityNone();
        QCOMPARE(canvasNode->gridVisibility(0), int(Orbel::Global::Enums::GridNotVisible));
        canvas->createGrid();
        QVERIFY(canvas->grid());
    }

    void gridLines()
    {
        CanvasFixture fixture;
        CanvasGrid* grid = fixture.canvas()->grid();
        QVERIFY(grid);
        fixture.canvasNode()->setGridLineDistance(0, 100);
        grid->handleRectChanged(QUuid(), 0, QRectF(0, 0, 500, 300));
        QCOMPARE(grid->rect(), QRectF(-400, -300, 1300, 900));
        const QList<CanvasGridLine*> lines = grid->lines();
        int horizontal = 0;
        int vertical = 0;
        for (const CanvasGridLine* line : lines)
            (line->y1 == line->y2 ? horizontal : vertical) += 1;
        QCOMPARE(horizontal, 10);
        QCOMPARE(vertical, 14);
        QCOMPARE(lines.first()->x1, -400);
        QCOMPARE(lines.first()->y1, -300);
        QCOMPARE(lines.first()->zValue(), -10000000.0);

        // A negative left edge moves toward zero.
        grid->handleRectChanged(QUuid(), 0, QRectF(-150, 0, 1000, 1000));
        QCOMPARE(grid->lines().first()->x1, -100);

        // Another layer is ignored; a file's tiny distance over a vast
        // rectangle makes no grid at all rather than millions of lines.
        grid->handleRectChanged(QUuid(), 2, QRectF(0, 0, 10, 10));
        QCOMPARE(grid->rect(), QRectF(-150, 0, 1000, 1000));
        grid->handleGridLineDistanceChanged(QUuid(), 0, 1);
        grid->handleRectChanged(QUuid(), 0, QRectF(0, 0, 1e6, 1e6));
        QVERIFY(grid->lines().isEmpty());
    }

    // A smaller rectangle leaves the spare lines in the scene, hidden and out
    // of use, and a larger one takes them back: the lines in use are those
    // a grid made for the rectangle alone has.
    void gridKeepsSpareLines()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        CanvasGrid* grid = canvas->grid();
        QVERIFY(grid);
        fixture.canvasNode()->setGridVisibility(0, Orbel::Global::Enums::GridVisibleAlways);
        fixture.canvasNode()->setGridLineDistance(0, 100);
        const QRectF large(0, 0, 2000, 2000);
        const QRectF small(0, 0, 500, 300);
        const auto places = [grid] {
            QList<QLineF> lines;
            for (const CanvasGridLine* line : grid->lines())
                lines.append(QLineF(line->x1, line->y1, line->x2, line->y2));
            return lines;
        };
        grid->handleRectChanged(QUuid(), 0, small);
        const QList<QLineF> smallLines = places();
        grid->handleRectChanged(QUuid(), 0, large);
        const QList<QLineF> largeLines = places();
        const QList<CanvasGridLine*> largeItems = grid->lines();
        const qsizetype sceneItems = canvas->items().size();
        QVERIFY(largeLines.size() > smallLines.size());

        grid->handleRectChanged(QUuid(), 0, small);
        QCOMPARE(places(), smallLines);
        QCOMPARE(canvas->items().size(), sceneItems);
        for (const CanvasGridLine* line : largeItems) {
            QCOMPARE(line->isVisible(), grid->lines().contains(line));
            QVERIFY(line->scene() == canvas);
        }

        grid->handleRectChanged(QUuid(), 0, large);
        QCOMPARE(places(), largeLines);
        QCOMPARE(grid->lines(), largeItems);
        QCOMPARE(canvas->items().size(), sceneItems);
        for (const CanvasGridLine* line : largeItems)
            QVERIFY(line->isVisible());
    }

    // In 2D a grid visible in 3D only is hidden, and shown in 3D.
    void gridVisibleIn3DOnly()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        fixture.canvasNode()->setGridVisibility(0, Orbel::Global::Enums::GridVisibleIn2D);
        canvas->recalculateSceneRect(false);
        CanvasGrid* grid = canvas->grid();
        QVERIFY(!grid->lines().isEmpty());
        QVERIFY(!grid->isGridVisible());
        QVERIFY(!grid->lines().first()->isVisible());
        canvas->set3DMode(true);
        canvas->setTilt(-2000);
        QVERIFY(grid->isGridVisible());
        QVERIFY(grid->lines().first()->isVisible());
        grid->set3DAnimation(true);
        canvas->set3DMode(false);
        QVERIFY(grid->isGridVisible());

        // Lines placed again while hidden stand where a projection puts
        // them once they show.
        grid->set3DAnimation(false);
        QVERIFY(!grid->isGridVisible());
        grid->handleRectChanged(QUuid(), 0, QRectF(-700, -500, 2600, 1800));
        QVERIFY(!grid->lines().first()->isVisible());
        grid->set3DAnimation(true);
        const QList<CanvasGridLine*> shown = grid->lines();
        QVERIFY(!shown.isEmpty());
        for (const CanvasGridLine* line : shown) {
            QVERIFY(line->isVisible());
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0, depth = 1.0;
            canvas->mapTo3DWithDepth(line->x1, line->y1, x1, y1, depth);
            canvas->mapTo3DWithDepth(line->x2, line->y2, x2, y2, depth);
            QCOMPARE(line->line(), QLineF(int(x1), int(y1), int(x2), int(y2)));
        }
    }
};

ORBEL_TEST_MAIN(TestCanvasSceneRect)

#include "tst_canvasscenerect.moc"
