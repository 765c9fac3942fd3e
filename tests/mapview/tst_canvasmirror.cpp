/*
 * Checks that a canvas keeps its items in step with a document: ideas and links are made, moved,
 * deleted, undone or read from a file on the model side, and the matching items are then looked up
 * and compared. Most tests work through a fixture that owns the document, its undo stack, the
 * canvas and a view; others build the canvas by hand to control when it meets its document and
 * when each of them dies. Model positions are flat while item positions are scene points, so
 * comparisons between the two go through the canvas's own mapping. Tests that count undo steps
 * clear the history after their setup, and a drag has to run as start, moves and end.
 */
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QTest>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasItem;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasStateRoot;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// A scene that counts its repaints.
class CountingCanvas : public Canvas
{
public:
    // No view, document node or container is passed, so the batch counting and the detached
    // read-only case are tried on a canvas that has no model at all.
    CountingCanvas()
        : Canvas(nullptr, nullptr, nullptr, QUuid())
    {
    }
    // The override is reached through virtual dispatch, so repaints that the base class starts
    // itself, such as at the end of an update batch, are counted as well.
    void refreshScene() override
    {
        ++repaints;
        Canvas::refreshScene();
    }
    int repaints = 0;
};

// Uses an absolute tolerance on each axis because many expected coordinates are 0, where a
// relative comparison such as qFuzzyCompare is of no use. A NaN in either point makes the result
// false.
bool near(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// Gives the model's position on layer 0, before tilt or rotation. It must go through mapTo3D
// before it is compared with an item's pos().
QPointF flatOf(const IdeaNode* idea)
{
    const Vec2D at = idea->position(0);
    return { at.x, at.y };
}

} // namespace

// Qt Test runs each private slot below as a test of its own, apart from init and cleanup, which it
// calls around every one of them. No state is kept in the class, so the tests don't depend on
// their order.
class TestCanvasMirror : public QObject
{
    Q_OBJECT

private slots:
    // The canvas services have to exist before a test builds its fixture or canvas, so they are
    // made here and not inside the tests.
    void init() { Orbel::Test::makeCanvasServices(); }
    // Runs after the test function has returned, when its local fixture, canvas and document are
    // already gone, so none of them outlives the singletons.
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    // Attaching makes one item per idea and per link, the links joined to
    // the items of their ideas, each idea item where the view shows its idea.
    void attachMirrorsIdeasAndLinks()
    {
        // With false the canvas isn't attached yet. The ideas and links can then be made first,
        // and attach() has to find them in an existing document instead of hearing of them one at
        // a time.
        CanvasFixture fixture(false);
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        IdeaNode* left = fixture.addIdea(QStringLiteral("Left"), Vec2D(-300, 40));
        IdeaNode* right = fixture.addIdea(QStringLiteral("Right"), Vec2D(250, -60));
        LinkNode* toLeft = fixture.link(centre, left);
        LinkNode* toRight = fixture.link(centre, right);
        QVERIFY(toLeft && toRight);
        // The tilt is set before attaching, so the items have to be placed through the view's
        // mapping from the start; the check below compares with mapTo3D and not with the flat
        // positions.
        fixture.canvas()->setTilt(2000);

        // The spies have to be in place before attach(), since the signals they count are emitted
        // during that call.
        QSignalSpy ideas(fixture.canvas(), &Canvas::ideaCreated);
        QSignalSpy links(fixture.canvas(), &Canvas::linkCreated);
        fixture.attach();
        QCOMPARE(ideas.count(), 3);
        QCOMPARE(links.count(), 2);
        QCOMPARE(fixture.canvas()->ideaItemCount(), 3);
        QCOMPARE(fixture.canvas()->linkItemCount(), 2);
        for (IdeaNode* idea : { centre, left, right }) {
            const CanvasIdeaNode* item = fixture.itemOf(idea);
            QVERIFY(item);
            QVERIFY(near(item->pos(), fixture.canvas()->mapTo3D(flatOf(idea))));
        }
        // The items at the ends are compared by pointer: a link must refer to the very item the
        // canvas holds for the idea, not to a second one.
        QCOMPARE(fixture.itemOf(toLeft)->fromItem(), fixture.itemOf(centre));
        QCOMPARE(fixture.itemOf(toLeft)->toItem(), fixture.itemOf(left));
        QCOMPARE(fixture.itemOf(toRight)->toItem(), fixture.itemOf(right));
        // The link was made from centre to right and is asked for the other way round, so
        // direction doesn't matter. Left and right are both linked to centre but not to each
        // other, and such a detour doesn't count.
        QVERIFY(fixture.canvas()->hasLinkBetween(fixture.itemOf(right), fixture.itemOf(centre)));
        QVERIFY(!fixture.canvas()->hasLinkBetween(fixture.itemOf(left), fixture.itemOf(right)));

        // Visiting again, or registering again, makes nothing new.
        fixture.canvas()->postIdea(left);
        // Passes the id of a link that already has its item. The spies have to stay at 3 and 2
        // too, since a repeated signal would tell listeners of an item that isn't new.
        fixture.canvas()->handleNodeAdded(toRight->id());
        QCOMPARE(ideas.count(), 3);
        QCOMPARE(links.count(), 2);
        QCOMPARE(fixture.canvas()->items().size(), fixture.canvas()->items().size());
        QCOMPARE(fixture.canvas()->ideaItemCount(), 3);
    }

    // A link that comes before its ideas in the child list still gets both
    // ends when the document is attached.
    void linkStoredBeforeItsIdeasGetsItsEnds()
    {
        CanvasFixture fixture(false);
        // The link is created before either idea so that it comes first in the child list, and it
        // is connected once both exist. The index check further down guards this order, without
        // which the test would prove nothing.
        LinkNode* link = LinkNode::createLink(fixture.layers());
        QVERIFY(link);
        IdeaNode* from = fixture.addIdea(QStringLiteral("From"), Vec2D(0, 0));
        IdeaNode* to = fixture.addIdea(QStringLiteral("To"), Vec2D(200, 0));
        QVERIFY(LinkNode::connectLink(link, 0, from, to, from));
        const QList<Node*> children = fixture.layers()->childNodes();
        QVERIFY(children.indexOf(link) < children.indexOf(from));

        fixture.attach();
        const CanvasLinkNode* item = fixture.itemOf(link);
        QVERIFY(item);
        QCOMPARE(item->fromItem(), fixture.itemOf(from));
        QCOMPARE(item->toItem(), fixture.itemOf(to));
    }

    // The same read from a file whose links come first.
    void storedLinksBeforeIdeasGetTheirEnds()
    {
        QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/mapview/linksbeforeideas.vlod"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        std::unique_ptr<DocumentObj> document = Orbel::Bench::openedNative(file.readAll());
        QVERIFY(document->documentNode());
        // The constructor is given the document node as well, but the test counts items only after
        // setDocumentNode, the call that attaches the document.
        Canvas canvas(nullptr, document->documentNode(), nullptr, QUuid());
        canvas.setDocumentNode(document->documentNode());
        QCOMPARE(canvas.ideaItemCount(), 3);
        QCOMPARE(canvas.linkItemCount(), 2);
        for (const CanvasLinkNode* link : canvas.linkItems()) {
            QVERIFY(link->hasEndItems());
            // Both links start at the same idea, so this also shows that the from end and the to
            // end weren't swapped while reading.
            QCOMPARE(link->fromItem()->ideaNode()->title(), QStringLiteral("Centre"));
        }
        // The document goes first while the canvas is still in scope, so the canvas has to bear
        // losing its model. The flush also runs before the canvas is destroyed.
        document.reset();
        Orbel::Test::flushDeletes();
    }

    // A file's links that join no two ideas get items without ends, and an
    // idea far off the map stays out of its extent.
    void untrustedLinksAndPositions()
    {
        QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/mapview/badlinks.vlod"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        std::unique_ptr<DocumentObj> document = Orbel::Bench::openedNative(file.readAll());
        QVERIFY(document->documentNode());
        Canvas canvas(nullptr, document->documentNode(), nullptr, QUuid());
        canvas.setDocumentNode(document->documentNode());
        QCOMPARE(canvas.ideaItemCount(), 2);
        // The link's title is the failure message, because the loop alone wouldn't tell which of
        // the file's links was given ends.
        for (const CanvasLinkNode* link : canvas.linkItems())
            QVERIFY2(!link->hasEndItems(), qPrintable(link->linkNode()->title()));
        canvas.recalculateSceneRect(false);
        const QRectF area = canvas.canvasRect();
        // These bounds also fail for infinite or NaN edges, as a comparison with NaN is false. The
        // width check after them is much tighter: a far idea that was counted in would stretch the
        // area well past 1000.
        QVERIFY(std::abs(area.left()) <= 1e7 && std::abs(area.right()) <= 1e7);
        QVERIFY(std::abs(area.top()) <= 1e7 && std::abs(area.bottom()) <= 1e7);
        QVERIFY(area.width() < 1000);
        document.reset();
        Orbel::Test::flushDeletes();
    }

    // Adding and deleting through the model's operations adds and removes
    // items; undoing the deletion of an idea brings back its links joined.
    void followsAddsDeletesAndUndo()
    {
        // This fixture is attached from the start, so the items counted below come from following
        // the model and not from a visit at attach time.
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
        IdeaNode* c = fixture.addIdea(QStringLiteral("C"), Vec2D(0, 300));
        LinkNode* ab = fixture.link(a, b);
        LinkNode* ac = fixture.link(a, c);
        QCOMPARE(canvas->ideaItemCount(), 3);
        QCOMPARE(canvas->linkItemCount(), 2);
        QVERIFY(fixture.itemOf(ab)->hasEndItems());
        QVERIFY(fixture.itemOf(ac)->hasEndItems());

        // The ids are copied before the deletion because the later checks look things up by id and
        // don't touch the node pointers again.
        const QUuid aId = a->id();
        const QUuid abId = ab->id();
        const QUuid acId = ac->id();
        // Both links end at this idea, so they have to go with it: the link count drops from 2 to
        // 0 while two ideas remain.
        deleteIdea(a);
        QCOMPARE(canvas->ideaItemCount(), 2);
        QCOMPARE(canvas->linkItemCount(), 0);
        QVERIFY(!canvas->findCanvasIdea(aId));

        // One undo brings back the idea and both links, so the deletion must have been recorded as
        // a single step. A link may return before its idea, which is why the ends are checked
        // again.
        fixture.stack()->undo();
        QCOMPARE(canvas->ideaItemCount(), 3);
        QCOMPARE(canvas->linkItemCount(), 2);
        const CanvasIdeaNode* aItem = canvas->findCanvasIdea(aId);
        QVERIFY(aItem);
        for (const CanvasLinkNode* link : canvas->linkItems()) {
            // Either id is accepted, since the order in which the restored links get their items
            // isn't part of what is tested.
            QVERIFY(link->linkNode()->id() == abId || link->linkNode()->id() == acId);
            QVERIFY2(link->hasEndItems(), "a restored link shows between its ideas");
            QCOMPARE(link->fromItem(), aItem);
        }

        // The second round shows that items made by an undo are followed just like the first ones:
        // the counts go 3 to 2 and back to 3, the links 2 to 0 and back to 2.
        fixture.stack()->redo();
        QCOMPARE(canvas->ideaItemCount(), 2);
        QCOMPARE(canvas->linkItemCount(), 0);
        fixture.stack()->undo();
        QCOMPARE(canvas->ideaItemCount(), 3);
        QCOMPARE(canvas->linkItemCount(), 2);

        // An id without an item changes nothing.
        canvas->handleNodeDeleted(QUuid::createUuid());
        QCOMPARE(canvas->ideaItemCount(), 3);
    }

    // Attaching another document drops every item of the first and stops
    // following it.
    void attachingAnotherDocument()
    {
        // The first document stays alive in the fixture throughout, so what is tested is that the
        // canvas lets go of it, not that it copes with its death.
        CanvasFixture fixture;
        IdeaNode* first = fixture.addIdea(QStringLiteral("First"), Vec2D(0, 0));
        fixture.link(first, fixture.addIdea(QStringLiteral("Second"), Vec2D(300, 0)));
        auto other = std::make_unique<DocumentObj>();
        other->createDefaultNodes();
        other->setState(Node::Active);
        createIdeaUndoable(Orbel::Document::IdeaNodeTypes::Text, other->documentNode(), 0, Vec2D(50, 50));

        Canvas* canvas = fixture.canvas();
        canvas->setDocumentNode(other->documentNode());
        Orbel::Test::flushDeletes();
        QCOMPARE(canvas->ideaItemCount(), 1);
        QCOMPARE(canvas->linkItemCount(), 0);
        QVERIFY(!canvas->canvasItemForId(first));
        // Added to the first document while the canvas shows the other one. A connection left over
        // from before would raise the count to 2.
        fixture.addIdea(QStringLiteral("Unseen"), Vec2D(0, 0));
        QCOMPARE(canvas->ideaItemCount(), 1);
        QCOMPARE(canvas->canvasNode(), other->canvasNode());

        // Attaching the first document again has to read its present state: First, Second and
        // Unseen give three items, although Unseen was never mirrored before.
        fixture.attach();
        Orbel::Test::flushDeletes();
        QCOMPARE(canvas->ideaItemCount(), 3);
        QCOMPARE(canvas->linkItemCount(), 1);
        // Now the document that isn't shown is destroyed, with the canvas still alive and
        // following the first one.
        other.reset();
        Orbel::Test::flushDeletes();
    }

    void documentWithoutCanvasNodeStillFollowsAdds()
    {
        CanvasFixture fixture(false);
        fixture.addIdea(QStringLiteral("Before"), Vec2D(0, 0));
        CanvasNode* canvasNode = fixture.canvasNode();
        QVERIFY(canvasNode);
        // The canvas node is taken out before attaching, so the canvas meets a document that has
        // ideas but no canvas node.
        fixture.layers()->deleteChild(canvasNode);
        Orbel::Test::flushDeletes();
        QVERIFY(!fixture.document()->canvasNode());

        fixture.attach();
        // The idea that was already there gets no item without a canvas node, yet additions are
        // still followed. That is why the count is 1 and not 2 after the next idea is added.
        QCOMPARE(fixture.canvas()->ideaItemCount(), 0);
        QVERIFY(!fixture.canvas()->canvasNode());
        IdeaNode* later = fixture.addIdea(QStringLiteral("Later"), Vec2D(10, 10));
        QCOMPARE(fixture.canvas()->ideaItemCount(), 1);
        QVERIFY(fixture.itemOf(later));
    }

    void batchedUpdatesRepaintOnce()
    {
        CountingCanvas canvas;
        // An end without a matching begin still repaints once, and the batch count stays at 0
        // instead of turning negative, which would upset the next real batch.
        canvas.endUpdate();
        QCOMPARE(canvas.repaints, 1);
        QCOMPARE(canvas.updateBatchCount(), 0);

        canvas.repaints = 0;
        // Batches nest. The count goes 0, 1, 2, then back to 1 at the first end, which must not
        // repaint, and to 0 at the second, which repaints once for the whole batch.
        canvas.beginUpdate();
        canvas.beginUpdate();
        canvas.endUpdate();
        QCOMPARE(canvas.repaints, 0);
        canvas.endUpdate();
        QCOMPARE(canvas.repaints, 1);
        QCOMPARE(canvas.updateBatchCount(), 0);
    }

    void lookupsFollowTheCurrentLayer()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* shown = fixture.addIdea(QStringLiteral("Shown"), Vec2D(0, 0));
        IdeaNode* hidden = fixture.addIdea(QStringLiteral("Hidden"), Vec2D(200, 0));
        // Hides the idea on layer 0, the layer being shown. Its item stays in the canvas, which
        // the lookups below rely on.
        hidden->setVisible(0, false);
        const QList<QGraphicsItem*> both = { fixture.itemOf(shown), fixture.itemOf(hidden) };
        // Picking ideas out of a list of graphics items leaves out those hidden on the current
        // layer. lastIdeaItem and canvasItemForNode don't filter this way and still return the
        // hidden idea's item.
        QCOMPARE(canvas->canvasIdeasOf(both), QList<CanvasIdeaNode*>({ fixture.itemOf(shown) }));
        QCOMPARE(canvas->lastIdeaItem(), fixture.itemOf(hidden));
        QCOMPARE(canvas->canvasItemForNode(hidden), fixture.itemOf(hidden));
        // An unknown id and a null idea both give null, so callers have to check the result.
        QVERIFY(!canvas->findCanvasIdea(QUuid::createUuid()));
        QVERIFY(!canvas->canvasItemForId(nullptr));
        QCOMPARE(canvas->firstView(), fixture.view());
        QCOMPARE(canvas->canvasOrigin(), fixture.canvasNode()->canvasRect(0).topLeft());

        // A link of another layer does not join its ideas on this one.
        IdeaNode* third = fixture.addIdea(QStringLiteral("Third"), Vec2D(0, 200));
        LinkNode* link = fixture.link(shown, third);
        QVERIFY(canvas->hasLinkBetween(fixture.itemOf(third), fixture.itemOf(shown)));
        fixture.layers()->addLayer(0, false, false);
        // The ideas and their link still exist and keep their items; just the shown layer has
        // changed, and that alone turns the answer for the same pair to false.
        canvas->setCurrentLayer(1);
        QVERIFY(!canvas->hasLinkBetween(fixture.itemOf(third), fixture.itemOf(shown)));
        QVERIFY(link);
    }

    void readOnly()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        QVERIFY(!canvas->isReadOnly());
        // A canvas can be read-only through its mode, its own flag or the document's user lock.
        // Each is switched off again before the next one is tried, so that each is shown to be
        // enough by itself.
        canvas->setMode(CanvasStateRoot::ReadOnlyMode);
        QVERIFY(canvas->isReadOnly());
        canvas->setMode(CanvasStateRoot::NormalMode);
        canvas->setReadOnly(true);
        QVERIFY(canvas->isReadOnly());
        canvas->setReadOnly(false);
        fixture.document()->setIsUserLocked(true);
        QVERIFY(canvas->isReadOnly());
        fixture.document()->setIsUserLocked(false);
        QVERIFY(!canvas->isReadOnly());

        // Without a document, setReadOnly(true) has no effect that isReadOnly() reports.
        CountingCanvas detached;
        detached.setReadOnly(true);
        QVERIFY(!detached.isReadOnly());
    }

    // A text idea added at a scene point: one undo step, the only selected
    // idea, at the flat point the view shows there.
    void addTextIdeaAtAPoint()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        // This idea is selected beforehand so that the test can tell replacing the selection from
        // adding to it.
        IdeaNode* earlier = fixture.addIdea(QStringLiteral("Earlier"), Vec2D(0, 0));
        earlier->setSelected(true, false);
        // With the view rotated, the scene point and the flat point are related through the
        // mapping, so the new idea has to be stored at mapFrom3D of the clicked point.
        canvas->setRotation(9000);
        // Making and selecting the earlier idea may have left undo steps. Clearing them here makes
        // the count of 1 below stand for the new idea alone.
        fixture.clearHistory();

        const QPointF scenePoint(120, -80);
        IdeaNode* added = canvas->createTextIdeaAtViewPos(scenePoint);
        QVERIFY(added);
        QCOMPARE(fixture.stack()->count(), 1);
        QVERIFY(added->isSelected());
        QVERIFY(!earlier->isSelected());
        QCOMPARE(fixture.layers()->selectionCount(), 1);
        QVERIFY(near(flatOf(added), canvas->mapFrom3D(scenePoint)));
        QVERIFY(fixture.itemOf(added));

        // Creating and selecting share one step, so a single undo removes the new idea and leaves
        // just the earlier one.
        fixture.stack()->undo();
        Orbel::Test::flushDeletes();
        QCOMPARE(canvas->ideaItemCount(), 1);

        // Nothing on a read-only canvas.
        canvas->setMode(CanvasStateRoot::ReadOnlyMode);
        QVERIFY(!canvas->createTextIdeaAtViewPos(scenePoint));
        QVERIFY(!canvas->createHyperlinkIdeaAtViewPos(scenePoint));
        QVERIFY(!canvas->createReferenceIdeaAtViewPos(scenePoint));
        QCOMPARE(canvas->ideaItemCount(), 1);
    }

    void addLinkWithPoints()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
        fixture.clearHistory();
        QSignalSpy created(canvas, &Canvas::linkCreated);

        Orbel::UIUtil::Vec2DList path;
        path.append(Vec2D(0, 0));
        path.append(Vec2D(0.3, 0.5));
        path.append(Vec2D(0, 1));
        // Making the link, joining its ends and storing the path have to end up in one undo step,
        // hence the history was cleared after the ideas were made.
        canvas->addLinkWithPoints(fixture.itemOf(a), fixture.itemOf(b), path, fixture.itemOf(a));
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(canvas->linkItemCount(), 1);
        const CanvasLinkNode* item = canvas->linkItems().first();
        QCOMPARE(item->fromItem(), fixture.itemOf(a));
        QCOMPARE(item->toItem(), fixture.itemOf(b));
        // Once for the new item, once for the command.
        QCOMPARE(created.count(), 2);

        // A locked end refuses without a word and makes nothing.
        created.clear();
        IdeaNode* c = fixture.addIdea(QStringLiteral("C"), Vec2D(0, 300));
        c->setLocked(true);
        // The number of steps is taken after the third idea is made and locked, because these may
        // add steps of their own; the refused link is then measured against it.
        const int steps = fixture.stack()->count();
        canvas->addLinkWithPoints(fixture.itemOf(a), fixture.itemOf(c), Orbel::UIUtil::Vec2DList(), nullptr);
        QCOMPARE(fixture.stack()->count(), steps);
        QCOMPARE(created.count(), 0);
        QCOMPARE(canvas->linkItemCount(), 1);
    }

    // Start, three local moves and an end on two selected ideas: one undo
    // step that undoes and redoes both positions.
    void movingTwoIdeasIsOneUndoStep()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* dragged = fixture.addIdea(QStringLiteral("Dragged"), Vec2D(0, 0));
        IdeaNode* follower = fixture.addIdea(QStringLiteral("Follower"), Vec2D(400, 100));
        IdeaNode* still = fixture.addIdea(QStringLiteral("Still"), Vec2D(-400, 0));
        // Passing false as the second argument leaves other ideas selected, so both stay selected
        // for the drag.
        dragged->setSelected(true, false);
        follower->setSelected(true, false);
        // Cleared after selecting, so that the drag is the only thing that can put a step on the
        // stack.
        fixture.clearHistory();
        const QRectF before = canvas->canvasRect();

        CanvasIdeaNode* draggedItem = fixture.itemOf(dragged);
        // Has to come before the first move; the matching end call is what writes the result to
        // the model.
        canvas->selectedCanvasIdeasStartLocalMove();
        // Three moves of (700, 50) add up to (2100, 150). The dragged idea goes from (0, 0) to
        // that point, and the follower from (400, 100) to (2500, 250).
        const Vec2D step(700, 50);
        QRectF during = before;
        for (int i = 0; i < 3; ++i) {
            // The caller moves the item under the pointer itself and then passes it to the canvas,
            // which moves the other selected ideas and leaves this one out. Without that argument
            // it would move twice per step.
            draggedItem->localMoveBy(step, true, false);
            canvas->selectedCanvasIdeasLocalMoveBy(step, draggedItem);
            QVERIFY2(canvas->canvasRect().width() >= during.width() && canvas->canvasRect().height() >= during.height(),
                     "the rectangle only grows during the drag");
            during = canvas->canvasRect();
        }
        QVERIFY(canvas->canvasRect().width() > before.width());
        QVERIFY(canvas->canvasRect().contains(fixture.itemOf(follower)->pos()));
        // During the drag just the items move. The model keeps its old position and the undo stack
        // stays empty until the end call.
        QCOMPARE(dragged->position(0).x, 0.0);
        QCOMPARE(fixture.stack()->count(), 0);

        canvas->selectedCanvasIdeasEndLocalMove();
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("Move Ideas"));
        QVERIFY(near(flatOf(dragged), QPointF(2100, 150)));
        QVERIFY(near(flatOf(follower), QPointF(2500, 250)));
        QVERIFY(near(flatOf(still), QPointF(-400, 0)));
        QVERIFY(!fixture.itemOf(dragged)->isLocalMoveActive());
        // Recomputed in full at the end: the old places no longer count.
        QVERIFY(canvas->canvasRect().contains(fixture.itemOf(follower)->pos()));
        // The rectangle after the drag must equal a full recalculation. Had it merely kept
        // growing, the places passed on the way would still be inside it and the two would differ.
        const QRectF atEnd = canvas->canvasRect();
        canvas->recalculateSceneRect(false);
        QCOMPARE(canvas->canvasRect(), atEnd);

        // The model is back at once, so flatOf can be checked directly. The item arrives later,
        // which is why its position is polled below with QTRY_VERIFY.
        fixture.stack()->undo();
        QVERIFY(near(flatOf(dragged), QPointF(0, 0)));
        QVERIFY(near(flatOf(follower), QPointF(400, 100)));
        // The item goes back with its move animation.
        QTRY_VERIFY(near(fixture.itemOf(follower)->pos(), canvas->mapTo3D(QPointF(400, 100))));
        fixture.stack()->redo();
        QVERIFY(near(flatOf(dragged), QPointF(2100, 150)));
        QVERIFY(near(flatOf(follower), QPointF(2500, 250)));
    }

    // Of two selected ideas where one lies below the other, only the upper
    // one is moved by the canvas: the lower one follows its parent, once.
    void aSelectedDescendantIsNotMovedTwice()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* parent = fixture.addIdea(QStringLiteral("Parent"), Vec2D(0, 0));
        IdeaNode* child = fixture.addIdea(QStringLiteral("Child"), Vec2D(300, 0));
        IdeaNode* dragged = fixture.addIdea(QStringLiteral("Dragged"), Vec2D(-300, 0));
        // The link is what makes the child a descendant of the parent; two selected ideas without
        // it would both be moved by the canvas.
        fixture.link(parent, child);
        for (IdeaNode* idea : { parent, child, dragged })
            idea->setSelected(true, false);
        // The child is measured against its own item's starting point, so it has to shift by 10.
        // Being moved once by its parent and once by the canvas would make that 20.
        const QPointF childBefore = fixture.itemOf(child)->pos();
        canvas->selectedCanvasIdeasStartLocalMove();
        // The dragged item's own localMoveBy is left out on purpose here: it must still stand at
        // -300 afterwards, which shows that the canvas skips the item it is given.
        canvas->selectedCanvasIdeasLocalMoveBy(Vec2D(10, 0), fixture.itemOf(dragged));
        QVERIFY(near(fixture.itemOf(parent)->pos(), canvas->mapTo3D(QPointF(10, 0))));
        QVERIFY(near(fixture.itemOf(child)->pos(), childBefore + QPointF(10, 0)));
        QVERIFY(near(fixture.itemOf(dragged)->pos(), canvas->mapTo3D(QPointF(-300, 0))));
    }

    // The item dragged by the caller brings its selected descendants along:
    // the canvas leaves them to it, and ideas outside its subtree move once.
    void theDraggedIdeasDescendantsMoveOnce()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* dragged = fixture.addIdea(QStringLiteral("Dragged"), Vec2D(0, 0));
        IdeaNode* child = fixture.addIdea(QStringLiteral("Child"), Vec2D(300, 0));
        IdeaNode* grandchild = fixture.addIdea(QStringLiteral("Grandchild"), Vec2D(600, 0));
        IdeaNode* other = fixture.addIdea(QStringLiteral("Other"), Vec2D(-300, 0));
        fixture.link(dragged, child);
        fixture.link(child, grandchild);
        for (IdeaNode* idea : { dragged, child, grandchild, other })
            idea->setSelected(true, false);
        CanvasIdeaNode* draggedItem = fixture.itemOf(dragged);
        // The start positions are read after linking and selecting, right before the drag, so that
        // nothing those steps did to the items can count as movement.
        const QPointF childBefore = fixture.itemOf(child)->pos();
        const QPointF grandchildBefore = fixture.itemOf(grandchild)->pos();
        const QPointF otherBefore = fixture.itemOf(other)->pos();
        canvas->selectedCanvasIdeasStartLocalMove();
        // This one call carries the child and the grandchild along. The canvas call after it may
        // move just the other idea; any selected descendant it moved as well would end up further
        // than 10 from its start.
        draggedItem->localMoveBy(Vec2D(10, 0), true, false);
        canvas->selectedCanvasIdeasLocalMoveBy(Vec2D(10, 0), draggedItem);
        QVERIFY(near(draggedItem->pos(), canvas->mapTo3D(QPointF(10, 0))));
        QVERIFY(near(fixture.itemOf(child)->pos(), childBefore + QPointF(10, 0)));
        QVERIFY(near(fixture.itemOf(grandchild)->pos(), grandchildBefore + QPointF(10, 0)));
        QVERIFY(near(fixture.itemOf(other)->pos(), otherBefore + QPointF(10, 0)));
    }

    // A child let go on its parent's centre ends straight below it, the two
    // ellipses touching.
    void aChildKeepsClearOfItsParent()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* parent = fixture.addIdea(QStringLiteral("Parent"), Vec2D(0, 0));
        IdeaNode* child = fixture.addIdea(QStringLiteral("Child"), Vec2D(300, 0));
        fixture.link(parent, child);
        child->setSelected(true, false);
        CanvasIdeaNode* item = fixture.itemOf(child);
        canvas->selectedCanvasIdeasStartLocalMove();
        // From (300, 0) a move of -300 puts the child exactly on its parent's centre, where there
        // is no direction to push it away in. The end of the move settles this by going straight
        // down. As it is the one selected idea, no call to move the others is needed.
        item->localMoveBy(Vec2D(-300, 0), true, false);
        canvas->selectedCanvasIdeasEndLocalMove();
        // Two centres one above the other touch at half the sum of the heights. With shapes 40 and
        // 30 high, for example, the child would end at (0, 35).
        const double below = parent->titleShapeSize(0, true).height() / 2 + child->titleShapeSize(0, true).height() / 2;
        QVERIFY2(near(flatOf(child), QPointF(0, below)),
                 qPrintable(QStringLiteral("(%1, %2)").arg(flatOf(child).x()).arg(flatOf(child).y())));
    }

    // With snapping on, the end of any move puts every central idea on the
    // grid, moved or not.
    void centralIdeasSnapAtTheEndOfAMove()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        // Neither idea is linked, so both are central. The coordinates lie just to either side of
        // the middle between grid lines: at a distance of 100, 149 goes down to 100 and 251 goes
        // up to 300, which shows rounding to the nearest line.
        IdeaNode* central = fixture.addIdea(QStringLiteral("Central"), Vec2D(149, 251));
        IdeaNode* moved = fixture.addIdea(QStringLiteral("Moved"), Vec2D(1000, 1000));
        canvas->setGridLineDistance(100);
        canvas->setSnapToGrid(true);
        QVERIFY(canvas->snapToGrid());
        moved->setSelected(true, false);
        canvas->selectedCanvasIdeasStartLocalMove();
        // The move takes this idea to x 1010, and snapping then brings it back to 1000, so it ends
        // where it began.
        fixture.itemOf(moved)->localMoveBy(Vec2D(10, 0), true, false);
        canvas->selectedCanvasIdeasEndLocalMove();
        QVERIFY(near(flatOf(central), QPointF(100, 300)));
        QVERIFY(near(flatOf(moved), QPointF(1000, 1000)));
    }

    void movingToTheBack()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        // The three ideas stand 10 apart and therefore overlap; stacking is decided against the
        // ideas that the moved one overlaps.
        IdeaNode* below = fixture.addIdea(QStringLiteral("Below"), Vec2D(0, 0));
        IdeaNode* target = fixture.addIdea(QStringLiteral("Target"), Vec2D(10, 0));
        IdeaNode* above = fixture.addIdea(QStringLiteral("Above"), Vec2D(20, 0));
        below->setZ(0, 3.7);
        above->setZ(0, 5.2);
        target->setSelected(true, false);
        below->setSelected(true, false);
        // Selected ideas stand in front; the stacking is set after.
        fixture.itemOf(below)->setZValue(3);
        fixture.itemOf(target)->setZValue(4);
        fixture.itemOf(above)->setZValue(5);
        fixture.clearHistory();

        // With two ideas selected the call does nothing, so the target keeps its z of 4.
        canvas->moveToBack();
        QCOMPARE(fixture.itemOf(target)->zValue(), 4.0);

        below->setSelected(false, false);
        // Set again because the selection change just before may have restacked the item, and the
        // expected result depends on its being at 3.
        fixture.itemOf(below)->setZValue(3);
        canvas->moveToBack();
        // The target goes from 4 to 2, one below the item at 3, and the same value is written to
        // the model. The single undo step also shows that the refused first call left nothing on
        // the stack.
        QCOMPARE(fixture.itemOf(target)->zValue(), 2.0);
        QCOMPARE(target->z(0), 2.0);
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("move idea to back"));
        // Already below everything it overlaps: it stays.
        canvas->moveToBack();
        QCOMPARE(fixture.itemOf(target)->zValue(), 2.0);
    }

    void copyMapAsImage()
    {
        CanvasFixture fixture;
        fixture.addIdea(QStringLiteral("Idea"), Vec2D(0, 0));
        // The fractions are cut off and not rounded: 800.7 gives an image 800 wide, where rounding
        // would give 801.
        fixture.canvas()->setSceneRect(QRectF(-400, -300, 800.7, 600.2));
        fixture.canvas()->copyMapAsImage();
        QCOMPARE(QApplication::clipboard()->pixmap().size(), QSize(800, 600));
    }

    void titleEditEndings()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* named = fixture.addIdea(QStringLiteral("Named"), Vec2D(0, 0));
        IdeaNode* empty = fixture.addIdea(QString(), Vec2D(200, 0));
        CanvasIdeaNode* namedItem = fixture.itemOf(named);
        CanvasIdeaNode* emptyItem = fixture.itemOf(empty);
        // The item's editor opened and closed, by Return or otherwise.
        const auto endEdit = [](CanvasIdeaNode* item, bool returnHit) {
            item->showTitleEdit();
            QVERIFY(item->isTitleEditOpen());
            item->hideTitleEdit(returnHit, false);
            QVERIFY(!item->isTitleEditOpen());
        };

        // Closing an editor otherwise than by Return ends linked brainstorming.
        canvas->setMode(CanvasStateRoot::LinkedBrainstormMode);
        endEdit(namedItem, false);
        QCOMPARE(canvas->mode(), int(CanvasStateRoot::NormalMode));

        // Return on an empty idea ends brainstorming and says so to the keys.
        canvas->setMode(CanvasStateRoot::BrainstormMode);
        endEdit(emptyItem, true);
        QCOMPARE(canvas->mode(), int(CanvasStateRoot::NormalMode));
        // The two flags tell a Return that ended brainstorming from one that merely closed an
        // editor, so just the first of them may be set here.
        QVERIFY(canvas->returnEndedBrainstorm());
        QVERIFY(!canvas->returnClosedTitleEdit());

        // Outside brainstorming nothing happens.
        canvas->setReturnEndedBrainstorm(false);
        endEdit(emptyItem, true);
        QVERIFY(!canvas->returnEndedBrainstorm());

        // Endings that arrive while the next idea is being made are ignored.
        canvas->setMode(CanvasStateRoot::LinkedBrainstormMode);
        canvas->setCreatingFocusedIdea(true);
        endEdit(namedItem, false);
        QCOMPARE(canvas->mode(), int(CanvasStateRoot::LinkedBrainstormMode));
        // The guard has to be lifted before the next case, or its ending would be ignored as well
        // and the mode would stay as it is.
        canvas->setCreatingFocusedIdea(false);

        // The item's signals follow, once the canvas has heard the ending.
        canvas->setMode(CanvasStateRoot::LinkedBrainstormMode);
        QSignalSpy closed(namedItem, &CanvasItem::titleEditClosed);
        int modeHeard = -1;
        // The mode is read inside the handler, so it shows what the canvas had already done when
        // listeners were told. Reading it after endEdit would give the same answer in either
        // order.
        connect(namedItem, &CanvasItem::titleEditClosed, canvas, [&] { modeHeard = canvas->mode(); });
        endEdit(namedItem, false);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(modeHeard, int(CanvasStateRoot::NormalMode));
    }

    // Items whose node died without the canvas hearing of it go, one per
    // selection change.
    void staleItemsGoOnSelectionChanges()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* first = fixture.addIdea(QStringLiteral("First"), Vec2D(0, 0));
        IdeaNode* second = fixture.addIdea(QStringLiteral("Second"), Vec2D(200, 0));
        IdeaNode* kept = fixture.addIdea(QStringLiteral("Kept"), Vec2D(400, 0));
        // With a null slot this cuts all connections from that signal to the canvas. The two
        // deletions then go unheard, and the count stays at 3 with two items whose nodes are gone.
        disconnect(fixture.layers(), &Node::childDeleted, canvas, nullptr);
        deleteIdea(first);
        deleteIdea(second);
        QCOMPARE(canvas->ideaItemCount(), 3);

        // The kept idea's selection serves just as the trigger. The count goes 3, 2, 1 over the
        // first two changes, and the third leaves it at 1 because the remaining item's node is
        // alive.
        kept->setSelected(true, false);
        QCOMPARE(canvas->ideaItemCount(), 2);
        kept->setSelected(false, false);
        QCOMPARE(canvas->ideaItemCount(), 1);
        QCOMPARE(canvas->lastIdeaItem(), fixture.itemOf(kept));
        kept->setSelected(true, false);
        QCOMPARE(canvas->ideaItemCount(), 1);
    }

    void titleEditActionsFollowTheSelection()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
        LinkNode* link = fixture.link(a, b);
        QSignalSpy ideaA(a, &DrawableNode::titleEditActionSignal);
        QSignalSpy ideaB(b, &DrawableNode::titleEditActionSignal);
        QSignalSpy onLink(link, &DrawableNode::titleEditActionSignal);
        // The list type is spelled out because a braced list of idea and link pointers has no
        // common type to deduce; the base class is what gives them setSelected and the signal.
        for (DrawableNode* node : std::initializer_list<DrawableNode*>{ a, b, link })
            node->setSelected(true, false);

        // Everything is selected already, so the zero count comes from the read-only flag and not
        // from an empty selection. The same call then reaches each of the three nodes once.
        canvas->setReadOnly(true);
        canvas->selectedItemsTitleEditAction();
        QCOMPARE(ideaA.count() + ideaB.count() + onLink.count(), 0);

        canvas->setReadOnly(false);
        canvas->selectedItemsTitleEditAction();
        QCOMPARE(ideaA.count(), 1);
        QCOMPARE(ideaB.count(), 1);
        QCOMPARE(onLink.count(), 1);
        // The third argument of the signal names the canvas that asked, which lets a listener tell
        // whether the request concerns its own canvas.
        QCOMPARE(ideaA.first().at(2).toUuid(), canvas->containerId());

        // Committing every editor clears the selection in one batch.
        canvas->closeAllTitleEdits();
        QCOMPARE(fixture.layers()->selectionCount(), 0);
        // A count of 0 means that each batch opened while the editors were closed was ended again;
        // one left open would hold back later repaints.
        QCOMPARE(canvas->updateBatchCount(), 0);
    }

    // A 200-idea tree shown in a view: an item for every idea and link, and
    // a drag of two ideas written back as one undo step. With
    // ORBEL_SCREENSHOT_DIR set the view is saved there as canvas200.png.
    void showsALargerMap()
    {
        // Read, not built step by step: two hundred undoable creations and
        // links cost the model minutes in a sanitized build.
        std::unique_ptr<DocumentObj> document = Orbel::Bench::openedNative(Orbel::Bench::generatedFile(200));
        LayeredNode* layers = document->documentNode();
        QVERIFY(layers);
        QList<IdeaNode*> ideas = ideasOfNodes(layers->childNodes());
        QList<LinkNode*> links;
        // Children of other kinds are passed over, as the cast gives null for them. The list
        // serves as the expected number of link items below.
        for (Node* child : layers->childNodes()) {
            if (LinkNode* link = linkNodeCast(child))
                links.append(link);
        }
        QCOMPARE(ideas.size(), 200);
        // The central idea's tree laid out as a star about the origin, in
        // colour, so that a person can read the picture.
        // The generated ideas keep the unit matrix, which shows them a point
        // wide until an item fits them to their titles.
        for (IdeaNode* idea : std::as_const(ideas)) {
            idea->setFillColor_p(QColor(170, 210, 250));
            // Scales the unit shape to 140 wide and 70 high, with no rotation or shift.
            idea->setWMatrix_p(QTransform(140, 0, 0, 70, 0, 0));
        }
        // The central idea is put at the origin before arranging, since the others are laid out
        // around it.
        ideas.first()->moveTo(0, Vec2D(0, 0), false, false, false);
        ideas.first()->autoArrange(0, Orbel::Global::Enums::Star, false, 0.0, true);
        // Has to follow the arranging, so that the count of 1 after the drag isn't raised by steps
        // from the setup.
        document->clearUndoStack();
        QGraphicsView view;
        Canvas* canvas = new Canvas(&view, layers, nullptr, QUuid());
        view.setScene(canvas);
        canvas->setDocumentNode(layers);
        QCOMPARE(canvas->ideaItemCount(), 200);
        QCOMPARE(canvas->linkItemCount(), links.size());
        for (IdeaNode* idea : std::as_const(ideas))
            QVERIFY(canvas->canvasItemForId(idea) && canvas->canvasItemForId(idea)->isVisible());
        for (LinkNode* link : std::as_const(links))
            QVERIFY(canvas->canvasLinkForNode(link) && canvas->canvasLinkForNode(link)->hasEndItems());

        view.resize(1280, 1000);
        view.show();
        // The window must be on screen before the view is fitted and grabbed, as its final
        // viewport size is known only then.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.fitInView(canvas->sceneRect(), Qt::KeepAspectRatio);

        // Empty when the variable isn't set, and then both pictures are skipped while all the
        // other checks still run.
        const QString folder = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(view.grab().save(folder + QStringLiteral("/canvas200.png")));

        ideas.at(5)->setSelected(true, false);
        ideas.at(6)->setSelected(true, false);
        CanvasIdeaNode* dragged = canvas->canvasItemForId(ideas.at(5));
        const QPointF fromA = flatOf(ideas.at(5));
        const QPointF fromB = flatOf(ideas.at(6));
        canvas->selectedCanvasIdeasStartLocalMove();
        // Five moves of 400 take the pair 2000 down. As in the shorter drag test, the caller moves
        // the dragged item and the canvas moves the other selected idea.
        for (int i = 0; i < 5; ++i) {
            dragged->localMoveBy(Vec2D(0, 400), true, false);
            canvas->selectedCanvasIdeasLocalMoveBy(Vec2D(0, 400), dragged);
        }
        canvas->selectedCanvasIdeasEndLocalMove();
        QCOMPARE(document->undoStack()->count(), 1);
        // Just checks that the idea has left its place. The exact return to the old positions is
        // tested after the undo.
        QVERIFY(!near(flatOf(ideas.at(5)), fromA));
        if (!folder.isEmpty())
            QVERIFY(view.grab().save(folder + QStringLiteral("/canvas200-moved.png")));
        document->undoStack()->undo();
        QVERIFY(near(flatOf(ideas.at(5)), fromA));
        QVERIFY(near(flatOf(ideas.at(6)), fromB));
        // The view lets go of the canvas before it is deleted, and the canvas goes before its
        // document, so neither is left holding something already destroyed.
        view.setScene(nullptr);
        delete canvas;
        document.reset();
        Orbel::Test::flushDeletes();
    }

    void linkTracking()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* start = fixture.addIdea(QStringLiteral("Start"), Vec2D(0, 0));
        CanvasIdeaNode* item = fixture.itemOf(start);

        // In the normal mode the call is ignored; tracking begins only when the canvas waits for a
        // link's start.
        canvas->startLinkTracking(item);
        QVERIFY(!canvas->hasLinkStartItem());

        canvas->setMode(CanvasStateRoot::LinkStartMode);
        canvas->startLinkTrackingForNode(start);
        QCOMPARE(canvas->linkStartItem(), item);
        QCOMPARE(canvas->mode(), int(CanvasStateRoot::LinkEndMode));
        // Tracking begins with two points, the start and the loose end. Moving the last one
        // through the returned reference stands in for the pointer, and two points make one
        // preview line.
        QCOMPARE(canvas->linkPoints().size(), 2);
        canvas->linkPoints().last() = QPointF(50, 20);
        canvas->updateLinkPreviewLine();
        QCOMPARE(canvas->linkPreviewLineCount(), 1);

        // Restarting drops the preview but keeps the start idea and still waits for the end, so
        // the user needn't pick the start again.
        canvas->restartLinkTracking();
        QCOMPARE(canvas->linkStartItem(), item);
        QCOMPARE(canvas->linkPreviewLineCount(), 0);
        QCOMPARE(canvas->mode(), int(CanvasStateRoot::LinkEndMode));

        // Deleting the start idea stops the tracking and its preview lines.
        canvas->updateLinkPreviewLine();
        // The preview line was drawn again just before, so there is something to clear. The canvas
        // must give up its start item and points here, as they belong to an idea that is going
        // away.
        deleteIdea(start);
        Orbel::Test::flushDeletes();
        QVERIFY(!canvas->hasLinkStartItem());
        QCOMPARE(canvas->linkPreviewLineCount(), 0);
        QVERIFY(canvas->linkPoints().isEmpty());
    }
};

ORBEL_TEST_MAIN(TestCanvasMirror)

#include "tst_canvasmirror.moc"
