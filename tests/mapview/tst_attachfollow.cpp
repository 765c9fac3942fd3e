// Items made when a canvas attaches a document hear every change of their
// nodes for as long as they stand: after each kind of change the live item
// answers as an item made afresh from the changed document does; deleting,
// undoing and redoing brings back items that hear their nodes again; items
// taken off the canvas hear nothing more.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "model/ops/documentundostack.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QGraphicsView>
#include <QPointer>
#include <QTest>

#include <cmath>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::ShapeLib::ShapeDrawData;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// Each value names one edit that apply makes. The value travels through the test table as an int,
// so a new one needs a case in apply and a row in attachedItemsFollowEveryChange_data. A value
// without a case would edit nothing, and the check that a step can be undone would then fail.
enum Change {
    Title,
    FillColour,
    TextColour,
    LineColour,
    LineWidth,
    FillStyle,
    Font,
    TitleLocation,
    ShapeChange,
    Matrix,
    Position,
    Hidden,
    CollapsedParent,
    Locked,
    Priority,
    Orientation,
    ExamPoints,
    TaskDone,
    Status,
    RequiredWords,
    Central,
    Tip,
    Selected,
};

// Compares by distance, so that last-bit differences in computed positions don't count: (0, 0) and
// (3e-7, 4e-7) are 5e-7 apart and pass, while (0, 0) and (0, 2e-6) do not.
bool near(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-6;
}

// Edits the node and never touches an item, so an item can show the change only by hearing of it.
// Only CollapsedParent uses parent; every other case edits idea.
void apply(Change change, IdeaNode* idea, IdeaNode* parent)
{
    switch (change) {
    case Title:
        idea->setTitle(QStringLiteral("A renamed idea with a longer title"));
        break;
    case FillColour:
        // The automatic colour goes off before the colour is set, so one change here is two edits
        // of the node. The test therefore undoes until the stack is empty and doesn't count on a
        // single step.
        idea->setUseAutomaticFillColor(false);
        idea->setFillColor(QColor(12, 200, 34));
        break;
    case TextColour:
        idea->setUseAutomaticTextColor(false);
        idea->setTextColor(QColor(200, 10, 90));
        break;
    case LineColour:
        idea->setUseAutomaticLineColor(false);
        idea->setLineColor(QColor(30, 40, 250));
        break;
    case LineWidth:
        idea->setLineWidth(7);
        break;
    case FillStyle:
        idea->setFillStyle(4);
        break;
    case Font: {
        // Works on a copy of the present font, so that only size and weight differ: 10 points
        // become 20, in bold. The doubling relies on a font sized in points, since pointSizeF
        // gives -1 for one sized in pixels.
        QFont bigger = idea->font();
        bigger.setPointSizeF(bigger.pointSizeF() * 2);
        bigger.setBold(true);
        idea->setFont(bigger);
        break;
    }
    case TitleLocation:
        idea->setTitleLocation(Enums::TitleUnderneath);
        break;
    case ShapeChange: {
        // Picks a shape that differs from the present one, as setting the same shape would be no
        // change to follow: an ellipse becomes a square, and anything else, no shape included,
        // becomes an ellipse. Both names must be known to the factory, because the found shape's
        // id is read at once.
        const QString other = idea->shape() && idea->shape()->name() == QLatin1String("ellipse")
            ? QStringLiteral("square")
            : QStringLiteral("ellipse");
        idea->setShapeById(Orbel::ShapeLib::ShapesFactory::Instance()->findShape(other)->id(), true);
        break;
    }
    case Matrix:
        // After this change the comparison leaves out transform and size, and the lines and bounds
        // of the links, but still compares the item's position.
        idea->setWMatrix(QTransform::fromScale(300, 200));
        break;
    case Position:
        // The test places this idea at (-300, 120), so this is a real move, and the link to the
        // centre has to follow it too.
        idea->moveTo(0, Vec2D(-400, 300), false, false, false);
        break;
    case Hidden:
        idea->setVisible(0, false);
        break;
    case CollapsedParent:
        parent->setSubtreeCollapsed(0, true);
        break;
    case Locked:
        idea->setLocked(true);
        break;
    case Priority:
        idea->setPriority(0, 3);
        break;
    case Orientation:
        idea->setOrientation(0, 2);
        break;
    case ExamPoints:
        idea->setExamPoints(12);
        break;
    case TaskDone:
        idea->setTaskDone(true);
        break;
    case Status:
        idea->setStatus(2);
        break;
    case RequiredWords:
        idea->setRequiredWordCount(0, 250);
        break;
    case Central:
        idea->setCentral(0, true);
        break;
    case Tip:
        idea->setTip(QStringLiteral("A tip of its own"));
        break;
    case Selected:
        idea->setSelected(true, false);
        break;
    }
}

// What a comparison leaves out, where a live item and a fresh one are
// known to differ whatever the connections: an item keeps the priority and
// level it was made with when its idea turns central or hidden, and a
// restored item, or one whose parent link went, the level it had; a stored matrix
// is shown as stored, where a fresh item fits it to the title.
enum Leave { LeaveNothing = 0, LeaveRanks = 1, LeaveGeometry = 2 };

// Everything an idea item shows of its node.
void compareIdeaItems(const CanvasIdeaNode* live, const CanvasIdeaNode* made, int leave)
{
    // A failing QVERIFY or QCOMPARE returns from this function only, so the null check protects
    // the reads below, but the caller has to ask currentTestFailed before it goes on.
    QVERIFY(live && made);
    QCOMPARE(live->text(), made->text());
    QCOMPARE(live->title(), made->title());
    QCOMPARE(live->ShapeDrawData::fillColor(), made->ShapeDrawData::fillColor());
    QCOMPARE(live->ShapeDrawData::textColor(), made->ShapeDrawData::textColor());
    // Both bases, ShapeDrawData and CanvasItem, have a lineColor, so each call names its base and
    // both values are compared. A change that reached only one of them would show up here.
    QCOMPARE(live->ShapeDrawData::lineColor(), made->ShapeDrawData::lineColor());
    QCOMPARE(live->CanvasItem::lineColor(), made->CanvasItem::lineColor());
    QCOMPARE(live->effectiveLineWidth(), made->effectiveLineWidth());
    QCOMPARE(live->fillStyle(), made->fillStyle());
    QCOMPARE(live->font(), made->font());
    QCOMPARE(live->titleLocation(), made->titleLocation());
    QVERIFY(live->boundShape() && made->boundShape());
    QCOMPARE(live->boundShape()->name(), made->boundShape()->name());
    // The leave values are bits: LeaveRanks is 1, and 1 & 2 is 0, so geometry is still compared;
    // LeaveGeometry is 2, and 2 & 2 skips these two lines.
    if (!(leave & LeaveGeometry)) {
        QCOMPARE(live->ShapeDrawData::transform(), made->ShapeDrawData::transform());
        QCOMPARE(live->itemSize(), made->itemSize());
    }
    // The title goes into the failure message, to tell which idea's item is out of place.
    QVERIFY2(near(live->pos(), made->pos()), qPrintable(live->title()));
    QCOMPARE(live->isVisible(), made->isVisible());
    QCOMPARE(live->isCollapsed(), made->isCollapsed());
    QCOMPARE(live->isLocked(), made->isLocked());
    if (!(leave & LeaveRanks)) {
        QCOMPARE(live->priority(), made->priority());
        QCOMPARE(live->level(), made->level());
    }
    QCOMPARE(live->orientation(), made->orientation());
    QCOMPARE(live->examPoints(), made->examPoints());
    QCOMPARE(live->taskDone(), made->taskDone());
    QCOMPARE(live->statusMarker(), made->statusMarker());
    QCOMPARE(live->requiredWordCount(), made->requiredWordCount());
    QCOMPARE(live->isCentral(), made->isCentral());
    QCOMPARE(live->tooltipText(), made->tooltipText());
    QCOMPARE(live->isSelected(), made->isSelected());
    QCOMPARE(live->nodeId(), made->nodeId());
    QVERIFY(live->titleItem() && made->titleItem());
    QCOMPARE(live->titleItem()->toPlainText(), made->titleItem()->toPlainText());
    QCOMPARE(live->titleItem()->isVisible(), made->titleItem()->isVisible());
}

void compareLinkItems(const CanvasLinkNode* live, const CanvasLinkNode* made, int leave)
{
    // Only LeaveGeometry has an effect on links, as no priority or level is compared for them.
    QVERIFY(live && made);
    QVERIFY(live->hasEndItems() && made->hasEndItems());
    // The two canvases have separate items for the same idea, so the ends are matched by node id
    // and not by pointer.
    QCOMPARE(live->fromItem()->nodeId(), made->fromItem()->nodeId());
    QCOMPARE(live->toItem()->nodeId(), made->toItem()->nodeId());
    if (!(leave & LeaveGeometry)) {
        QCOMPARE(live->centreLine(), made->centreLine());
        QCOMPARE(live->boundingRect(), made->boundingRect());
    }
    QCOMPARE(live->isVisible(), made->isVisible());
}

// The canvas's items, each beside the item a canvas made now shows.
void compareWithAFreshCanvas(CanvasFixture& fixture, int leave = LeaveNothing)
{
    // The canvas is declared before its view, so the view is destroyed first at the end of the
    // function and never outlives the scene it shows.
    Canvas fresh(nullptr, fixture.layers(), nullptr, QUuid());
    QGraphicsView freshView(&fresh);
    fresh.setDocumentNode(fixture.layers());
    // The loops below walk the fresh items only and would miss a live item left over on the
    // fixture's canvas; equal counts rule that out.
    QCOMPARE(fixture.canvas()->ideaItemCount(), fresh.ideaItemCount());
    QCOMPARE(fixture.canvas()->linkItems().size(), fresh.linkItems().size());
    for (const CanvasIdeaNode* made : fresh.ideaItems()) {
        compareIdeaItems(fixture.itemOf(made->ideaNode()), made, leave);
        // Stops at the first item that differs, since a failure inside the helper doesn't end this
        // function by itself.
        if (QTest::currentTestFailed())
            return;
    }
    for (const CanvasLinkNode* made : fresh.linkItems()) {
        compareLinkItems(fixture.itemOf(made->linkNode()), made, leave);
        if (QTest::currentTestFailed())
            return;
    }
}

// Fades and moves run to their ends.
bool settled(const Canvas* canvas)
{
    // Gives true only when no idea item fades or moves and no link item fades, and so at once for
    // an empty canvas. The tests poll it with a timeout before they compare, because an item
    // halfway through an animation would differ from a fresh one that stands at its end.
    for (const CanvasIdeaNode* item : canvas->ideaItems()) {
        if (item->isFading() || item->isMoveAnimationRunning())
            return false;
    }
    for (const CanvasLinkNode* item : canvas->linkItems()) {
        if (item->isFading())
            return false;
    }
    return true;
}

} // namespace

class TestAttachFollow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row, so every row gets services of its own.
    // The fixtures and canvases are locals of the test function and are gone before cleanup
    // destroys the singletons.
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void attachedItemsFollowEveryChange_data()
    {
        // The column is an int, and QFETCH has to name the same column with the same type; the
        // test casts the value back to Change.
        QTest::addColumn<int>("change");
        QTest::newRow("title") << int(Title);
        QTest::newRow("fill colour") << int(FillColour);
        QTest::newRow("text colour") << int(TextColour);
        QTest::newRow("line colour") << int(LineColour);
        QTest::newRow("line width") << int(LineWidth);
        QTest::newRow("fill style") << int(FillStyle);
        QTest::newRow("font") << int(Font);
        QTest::newRow("title location") << int(TitleLocation);
        QTest::newRow("shape") << int(ShapeChange);
        QTest::newRow("matrix") << int(Matrix);
        QTest::newRow("position") << int(Position);
        QTest::newRow("hidden") << int(Hidden);
        QTest::newRow("collapsed parent") << int(CollapsedParent);
        QTest::newRow("locked") << int(Locked);
        QTest::newRow("priority") << int(Priority);
        QTest::newRow("orientation") << int(Orientation);
        QTest::newRow("exam points") << int(ExamPoints);
        QTest::newRow("task done") << int(TaskDone);
        QTest::newRow("status") << int(Status);
        QTest::newRow("required words") << int(RequiredWords);
        QTest::newRow("central") << int(Central);
        QTest::newRow("tip") << int(Tip);
        QTest::newRow("selected") << int(Selected);
    }
    // The document is made first and attached whole, as a map read from a
    // file is; then one idea changes, and undo takes the change back.
    void attachedItemsFollowEveryChange()
    {
        QFETCH(int, change);
        CanvasFixture fixture(false);
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        IdeaNode* left = fixture.addIdea(QStringLiteral("Left"), Vec2D(-300, 120));
        IdeaNode* right = fixture.addIdea(QStringLiteral("Right"), Vec2D(320, -90));
        fixture.link(centre, left);
        fixture.link(centre, right);
        // Forgets the steps that built the map. Otherwise canUndo would be true without the change
        // under test, and the undo loop below would take the ideas and links away as well.
        fixture.clearHistory();
        fixture.attach();
        // Shows that live and fresh items agree before the change, so that a later difference
        // comes from the change.
        compareWithAFreshCanvas(fixture);

        apply(Change(change), left, centre);
        QTRY_VERIFY_WITH_TIMEOUT(settled(fixture.canvas()), 5000);
        // Matrix gives 2 and skips geometry, Hidden and Central give 1 and skip priority and
        // level, and every other change gives 0 and is compared in full.
        const int leave = change == Matrix ? LeaveGeometry
            : (change == Hidden || change == Central) ? LeaveRanks
                                                       : LeaveNothing;
        compareWithAFreshCanvas(fixture, leave);
        if (QTest::currentTestFailed())
            return;

        // A selection is no step of its own.
        if (change == Selected)
            left->setSelected(false, false);
        // Every change but a selection must have left a step; without one the loop below would do
        // nothing and the last comparison would prove nothing about undo.
        QVERIFY(change == Selected || fixture.stack()->canUndo());
        while (fixture.stack()->canUndo())
            fixture.stack()->undo();
        QTRY_VERIFY_WITH_TIMEOUT(settled(fixture.canvas()), 5000);
        // Nothing is left out here, even for Matrix, Hidden and Central: with the change taken
        // back, the live items must agree in full again.
        compareWithAFreshCanvas(fixture);
    }

    // An idea with two links deleted, restored, deleted again by redo and
    // restored again: each time the canvas holds the items a fresh canvas
    // holds, and the restored items hear their nodes.
    void deleteUndoRedoItemsHearTheirNodes()
    {
        // Unlike the test above, this one never calls attach: the canvas already shows the
        // document, and items appear as ideas and links are added.
        CanvasFixture fixture;
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        IdeaNode* left = fixture.addIdea(QStringLiteral("Left"), Vec2D(-300, 120));
        IdeaNode* right = fixture.addIdea(QStringLiteral("Right"), Vec2D(320, -90));
        fixture.link(centre, left);
        // The left idea is an end of both links, so deleting it must leave two idea items and no
        // link items.
        fixture.link(left, right);
        fixture.clearHistory();
        // The id outlasts the deletion, and the restored idea is found by it; the pointer left
        // isn't used again once the idea is deleted.
        const QUuid leftId = left->id();
        // A QPointer becomes null when its object is destroyed, which is how the test sees that
        // the first item is really gone and not merely off the canvas.
        const QPointer<CanvasIdeaNode> firstItem = fixture.itemOf(left);
        QVERIFY(firstItem);

        deleteIdea(left);
        Orbel::Test::flushDeletes();
        QCOMPARE(fixture.canvas()->ideaItemCount(), 2);
        QCOMPARE(fixture.canvas()->linkItemCount(), 0);
        QVERIFY(firstItem.isNull());
        compareWithAFreshCanvas(fixture, LeaveRanks);

        // Round 0 undoes the deletion made above; round 1 first redoes it and then undoes it
        // again. The counts go from 2 ideas and 0 links to 3 and 2 each time.
        for (int round = 0; round < 2; ++round) {
            if (round > 0) {
                fixture.stack()->redo();
                Orbel::Test::flushDeletes();
                QCOMPARE(fixture.canvas()->ideaItemCount(), 2);
                QCOMPARE(fixture.canvas()->linkItemCount(), 0);
            }
            fixture.stack()->undo();
            Orbel::Test::flushDeletes();
            QTRY_VERIFY_WITH_TIMEOUT(settled(fixture.canvas()), 5000);
            QCOMPARE(fixture.canvas()->ideaItemCount(), 3);
            QCOMPARE(fixture.canvas()->linkItemCount(), 2);
            compareWithAFreshCanvas(fixture, LeaveRanks);
            if (QTest::currentTestFailed())
                return;
            // Looked up anew in each round, because the redo removes the item that the round
            // before had found.
            CanvasIdeaNode* backItem = fixture.canvas()->findCanvasIdea(leftId);
            QVERIFY(backItem && backItem->ideaNode());
            IdeaNode* back = backItem->ideaNode();
            {
                // The restored items hear their nodes; the changes are no
                // steps, so that redo next takes the deletion again.
                const Orbel::OpMan::UndoStack::RecordingPause pause(fixture.stack());
                back->setTitle(QStringLiteral("Back again %1").arg(round));
                back->setUseAutomaticFillColor(false);
                // The values depend on the round, so that the second round makes a real change
                // too: red goes from 10 to 60, and the centre's x from 40 to 100.
                back->setFillColor(QColor(10 + 50 * round, 90, 200));
                centre->moveTo(0, Vec2D(40 + round * 60, -30), false, false, false);
            }
            QTRY_VERIFY_WITH_TIMEOUT(settled(fixture.canvas()), 5000);
            QCOMPARE(backItem->text(), QStringLiteral("Back again %1").arg(round));
            compareWithAFreshCanvas(fixture, LeaveRanks);
            if (QTest::currentTestFailed())
                return;
            // The next round starts with a redo, so the edits above must not have cost the stack
            // its undone deletion.
            QVERIFY(fixture.stack()->canRedo());
        }
    }

    // Items of a canvas attached to another document, and items taken off
    // the canvas, hear nothing of the nodes they showed; a second canvas on
    // the same document follows by its own items.
    void itemsOffTheCanvasHearNothing()
    {
        CanvasFixture fixture;
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        IdeaNode* left = fixture.addIdea(QStringLiteral("Left"), Vec2D(-300, 120));
        fixture.link(centre, left);

        Canvas second(nullptr, fixture.layers(), nullptr, QUuid());
        QGraphicsView secondView(&second);
        second.setDocumentNode(fixture.layers());
        const QPointer<CanvasIdeaNode> old = second.findCanvasIdea(left->id());
        QVERIFY(old);
        // Keeps a copy of the text from before the rename, to hold the old item against.
        const QString shown = old->text();

        // Attaching again replaces every item: the old ones hear no more.
        second.setDocumentNode(fixture.layers());
        // The old item may already be destroyed; data() is then null, and the check still asks
        // that an item stands for the idea.
        QVERIFY(second.findCanvasIdea(left->id()) != old.data());
        left->setTitle(QStringLiteral("Heard by the new items only"));
        // The old item may live on until pending deletes run, and only a living one can be asked
        // for its text. After the flush below it has to be gone.
        if (old)
            QCOMPARE(old->text(), shown);
        Orbel::Test::flushDeletes();
        QVERIFY(old.isNull());
        QCOMPARE(second.findCanvasIdea(left->id())->text(), QStringLiteral("Heard by the new items only"));
        QCOMPARE(fixture.itemOf(left)->text(), QStringLiteral("Heard by the new items only"));
        compareWithAFreshCanvas(fixture);
    }

    // The map style reaches every link item of every canvas showing the
    // document, and a link taken off its canvas hears it no more.
    void styleReachesEveryLinkItem()
    {
        CanvasFixture fixture;
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        IdeaNode* left = fixture.addIdea(QStringLiteral("Left"), Vec2D(-300, 120));
        IdeaNode* right = fixture.addIdea(QStringLiteral("Right"), Vec2D(320, -90));
        LinkNode* toLeft = fixture.link(centre, left);
        LinkNode* toRight = fixture.link(centre, right);
        // One link keeps its width style and the other becomes graduated, so that each of the two
        // width factors set below has a link whose width depends on it.
        toRight->setLineWidthStyle(Enums::LineWidthGraduated);
        IdeaMapStyle* style = centre->documentSettings()->ideaMapStyle();
        QVERIFY(style);
        Canvas second(nullptr, fixture.layers(), nullptr, QUuid::createUuid());
        QGraphicsView secondView(&second);
        second.setDocumentNode(fixture.layers());
        // Gives the two items that show one link, the fixture's first and the second canvas's
        // after it. The lookup is made at each call, so the list holds the items that stand at
        // that moment.
        const auto itemsOf = [&](const LinkNode* link) {
            return QList<CanvasLinkNode*>{ fixture.itemOf(link), second.canvasLinkForNode(link) };
        };
        // Read before the style changes, for the check below that each factor really altered a
        // width.
        const double constantBefore = fixture.itemOf(toLeft)->effectiveLineWidth();
        const double graduatedBefore = fixture.itemOf(toRight)->effectiveLineWidth();

        const QColor longAgo(10, 20, 30);
        const QColor justNow(200, 100, 50);
        style->setAgeColors({ longAgo, justNow });
        style->setAgeNoOfMins(77);
        // The factors are scaled from their present values, and the dotted setting is flipped, so
        // that the style changes whatever its defaults are, as long as no factor is zero.
        style->setConstantLinkWidthFactor(style->constantLinkWidthFactor() * 3);
        style->setGraduatedLinkWidthFactor(style->graduatedLinkWidthFactor() * 2);
        style->setDottedReferenceLink(!style->dottedReferenceLink());
        for (const LinkNode* link : { toLeft, toRight }) {
            for (const CanvasLinkNode* each : itemsOf(link)) {
                QVERIFY(each);
                QCOMPARE(each->ageColorLongAgo(), longAgo);
                QCOMPARE(each->ageColorJustNow(), justNow);
                QCOMPARE(each->ageNoOfMins(), 77);
            }
        }
        // Shows only that the widths changed; whether they are the right ones is settled below
        // against a fresh canvas.
        QVERIFY(fixture.itemOf(toLeft)->effectiveLineWidth() != constantBefore);
        QVERIFY(fixture.itemOf(toRight)->effectiveLineWidth() != graduatedBefore);
        compareWithAFreshCanvas(fixture);
        // The canvas inside compareWithAFreshCanvas is gone by now, and that function compares
        // neither the width nor the outline of a link, so both are compared here with another
        // fresh canvas.
        Canvas fresh(nullptr, fixture.layers(), nullptr, QUuid());
        QGraphicsView freshView(&fresh);
        fresh.setDocumentNode(fixture.layers());
        for (const LinkNode* link : { toLeft, toRight }) {
            for (const CanvasLinkNode* each : itemsOf(link)) {
                QCOMPARE(each->effectiveLineWidth(), fresh.canvasLinkForNode(link)->effectiveLineWidth());
                QCOMPARE(each->outline(), fresh.canvasLinkForNode(link)->outline());
            }
        }

        QPointer<CanvasLinkNode> removed = fixture.itemOf(toLeft);
        removed->removeFromCanvas();
        // The item must outlive its removal, as it is asked below what it still shows. Flushing
        // deletes before that could destroy it.
        QVERIFY(removed);
        style->setAgeNoOfMins(5);
        style->setConstantLinkWidthFactor(style->constantLinkWidthFactor() * 2);
        // The removed item keeps the 77 it heard last, while the second canvas's item for the same
        // link and the fixture's other link both take the new 5: the removal silences that one
        // item alone.
        QCOMPARE(removed->ageNoOfMins(), 77);
        QCOMPARE(second.canvasLinkForNode(toLeft)->ageNoOfMins(), 5);
        QCOMPARE(fixture.itemOf(toRight)->ageNoOfMins(), 5);
    }
};

// The test class is declared in this source file, so the moc output for its Q_OBJECT has to be
// included below; without it the program would not link.
ORBEL_TEST_MAIN(TestAttachFollow)

#include "tst_attachfollow.moc"
