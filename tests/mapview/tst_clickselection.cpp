// What a click on one idea costs beside the selection itself: the item's
// selection pulse, built when the item is painted, and the command states the
// manager asks for afterwards.
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::CanvasFixture;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

void paintScene(CanvasFixture& fixture)
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    fixture.canvas()->render(&painter);
}

// A press on an idea that is not selected, as the scene makes it.
void click(CanvasFixture& fixture, CanvasIdeaNode* item)
{
    fixture.canvas()->clearSelection();
    item->setSelected(true);
}

} // namespace

class TestClickSelection : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    // The pulse of a clicked idea counts as running from the click, stands at
    // its start until the item is painted, and moves from that paint on.
    void pulseStartsWithThePaint()
    {
        CanvasFixture fixture;
        IdeaNode* idea = fixture.addIdea(QStringLiteral("Pulse"), Vec2D(0, 0));
        CanvasIdeaNode* item = fixture.itemOf(idea);
        QVERIFY(item);
        if (!item->selectionAnimationEnabled())
            QSKIP("the selection pulse is off in this build");
        click(fixture, item);
        QVERIFY(idea->isSelected());
        QVERIFY(item->isSelectionAnimationRunning());
        QCOMPARE(item->selectionAnimationValue(), 1.0);

        paintScene(fixture);
        QVERIFY(item->isSelectionAnimationRunning());
        QTRY_VERIFY(item->selectionAnimationValue() < 1.0);
        // A title editor rests the pulse, whether it waits or runs.
        item->showTitleEdit();
        QVERIFY(!item->isSelectionAnimationRunning());
        QCOMPARE(item->selectionAnimationValue(), 1.0);
    }

    // A pulse never painted ends when a started one would have: one sweep
    // after it was asked for, once its item is no longer selected.
    void unpaintedPulseEnds()
    {
        CanvasFixture fixture;
        IdeaNode* idea = fixture.addIdea(QStringLiteral("Unseen"), Vec2D(0, 0));
        CanvasIdeaNode* item = fixture.itemOf(idea);
        QVERIFY(item);
        if (!item->selectionAnimationEnabled())
            QSKIP("the selection pulse is off in this build");
        click(fixture, item);
        QVERIFY(item->isSelectionAnimationRunning());
        idea->setSelected(false, false);
        QVERIFY(!item->isSelected());
        QTRY_VERIFY_WITH_TIMEOUT(!item->isSelectionAnimationRunning(), 5000);
        // A paint after its time starts nothing.
        paintScene(fixture);
        QVERIFY(!item->isSelectionAnimationRunning());
        QCOMPARE(item->selectionAnimationValue(), 1.0);
        // Another click asks again.
        click(fixture, item);
        QVERIFY(item->isSelectionAnimationRunning());
    }

    // A clicked idea comes to the top, whichever way its selection came; the
    // idea a click elsewhere deselects goes back to its depth.
    void clickedIdeaOnTop_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("by clicks") << true;
        QTest::newRow("by the model") << false;
    }
    void clickedIdeaOnTop()
    {
        QFETCH(bool, byClick);
        CanvasFixture fixture;
        IdeaNode* first = fixture.addIdea(QStringLiteral("First"), Vec2D(0, 0));
        IdeaNode* second = fixture.addIdea(QStringLiteral("Second"), Vec2D(20, 10));
        CanvasIdeaNode* firstItem = fixture.itemOf(first);
        CanvasIdeaNode* secondItem = fixture.itemOf(second);
        QVERIFY(firstItem && secondItem);
        const double depth = firstItem->zValue();
        QVERIFY(depth < CanvasIdeaNode::MaxZ);
        if (byClick)
            click(fixture, firstItem);
        else
            first->setSelected(true, true);
        QVERIFY(firstItem->isSelected());
        QCOMPARE(firstItem->zValue(), CanvasIdeaNode::MaxZ);
        if (byClick)
            click(fixture, secondItem);
        else
            second->setSelected(true, true);
        QVERIFY(!firstItem->isSelected());
        QVERIFY(!first->isSelected());
        QCOMPARE(firstItem->zValue(), depth);
        QCOMPARE(secondItem->zValue(), CanvasIdeaNode::MaxZ);
    }

    // A clicked idea rises above its links without moving them while each
    // stands below both its ideas; a link standing on top, or over one of
    // its ideas (as a title editor gives back the stacking it found after an
    // end went deeper), goes below the other end as the idea rises, as each
    // link at a raised idea always did.
    void clickKeepsLinksBelowTheirIdeas_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("links below their ideas") << QString();
        QTest::newRow("a link on top") << QStringLiteral("on top");
        QTest::newRow("a link over one of its ideas") << QStringLiteral("over");
    }
    void clickKeepsLinksBelowTheirIdeas()
    {
        QFETCH(QString, before);
        CanvasFixture fixture;
        IdeaNode* hub = fixture.addIdea(QStringLiteral("Hub"), Vec2D(0, 0));
        IdeaNode* left = fixture.addIdea(QStringLiteral("Left"), Vec2D(-300, 100));
        IdeaNode* right = fixture.addIdea(QStringLiteral("Right"), Vec2D(300, 100));
        const QList<LinkNode*> links{ fixture.link(hub, left), fixture.link(hub, right) };
        CanvasIdeaNode* hubItem = fixture.itemOf(hub);
        CanvasIdeaNode* rightItem = fixture.itemOf(right);
        Orbel::MMView::CanvasLinkNode* other = fixture.itemOf(links[0]);
        Orbel::MMView::CanvasLinkNode* shared = fixture.itemOf(links[1]);
        QVERIFY(hubItem && rightItem && other && shared);
        QVERIFY(other->standsBelowItsIdeas() && shared->standsBelowItsIdeas());
        const double depth = shared->zValue();
        if (before == QLatin1String("on top")) {
            shared->setZValue(CanvasIdeaNode::MaxZ);
        } else if (before == QLatin1String("over")) {
            // On top while its end goes deeper and another idea is clicked,
            // then back where it stood.
            shared->setZValue(CanvasIdeaNode::MaxZ);
            rightItem->setZValue(depth - 10);
            click(fixture, fixture.itemOf(left));
            shared->setZValue(depth);
            QVERIFY(shared->zValue() > rightItem->zValue());
        }
        const double otherBefore = other->zValue();
        const double sharedBefore = shared->zValue();

        click(fixture, hubItem);
        QCOMPARE(hubItem->zValue(), CanvasIdeaNode::MaxZ);
        QCOMPARE(other->zValue(), otherBefore);
        QCOMPARE(shared->zValue(), before.isEmpty() ? sharedBefore : rightItem->zValue() - 0.0001);
        QVERIFY(other->standsBelowItsIdeas());
        QVERIFY(shared->standsBelowItsIdeas());
    }

    // Whichever part a press selects (the idea, its title, or the model),
    // the idea, its item and its title end selected after one notice, and
    // the idea selected before ends deselected with its title.
    void selectionReachesEveryPart_data()
    {
        QTest::addColumn<QString>("through");
        QTest::newRow("idea item") << "item";
        QTest::newRow("title item") << "title";
        QTest::newRow("model") << "model";
    }
    void selectionReachesEveryPart()
    {
        QFETCH(QString, through);
        CanvasFixture fixture;
        IdeaNode* first = fixture.addIdea(QStringLiteral("First"), Vec2D(0, 0));
        IdeaNode* second = fixture.addIdea(QStringLiteral("Second"), Vec2D(300, 0));
        CanvasIdeaNode* firstItem = fixture.itemOf(first);
        CanvasIdeaNode* secondItem = fixture.itemOf(second);
        QVERIFY(firstItem && secondItem && firstItem->titleItem() && secondItem->titleItem());
        first->setSelected(true, true);
        QVERIFY(firstItem->isSelected() && firstItem->titleItem()->isSelected());

        QSignalSpy notices(fixture.layers(), &Node::selectionChanged);
        fixture.canvas()->clearSelection();
        if (through == QLatin1String("item"))
            secondItem->setSelected(true);
        else if (through == QLatin1String("title"))
            secondItem->titleItem()->setSelected(true);
        else
            second->setSelected(true, true);
        QVERIFY(second->isSelected());
        QVERIFY(secondItem->isSelected());
        QVERIFY(secondItem->titleItem()->isSelected());
        QVERIFY(!first->isSelected());
        QVERIFY(!firstItem->isSelected());
        QVERIFY(!firstItem->titleItem()->isSelected());
        QCOMPARE(fixture.layers()->selectionCount(), 1);
        // One notice for the scene's deselection, one for the selection.
        QCOMPARE(notices.count(), 2);
    }

    // The collapse and expand states of the selection against the model's
    // walk of each selected idea's whole subtree.
    void collapseStatesMatchTheSubtreeWalk_data()
    {
        QTest::addColumn<QStringList>("collapsed");
        QTest::newRow("none collapsed") << QStringList{};
        QTest::newRow("a grandchild") << QStringList{ "a1" };
        QTest::newRow("a deep leaf") << QStringList{ "a11" };
        QTest::newRow("a branch") << QStringList{ "b", "b1", "b2" };
        QTest::newRow("all but the root") << QStringList{ "a", "a1", "a11", "a2", "b", "b1", "b2" };
    }
    void collapseStatesMatchTheSubtreeWalk()
    {
        QFETCH(QStringList, collapsed);
        ViewFixture fixture;
        MindmapViewImpl* view = fixture.view();
        QHash<QString, IdeaNode*> ideas;
        const QStringList names{ "root", "a", "a1", "a11", "a2", "b", "b1", "b2", "free" };
        for (int i = 0; i < names.size(); ++i)
            ideas.insert(names.at(i), fixture.addIdea(names.at(i), Vec2D(150.0 * i, 40.0 * (i % 3))));
        const QList<QPair<QString, QString>> tree{ { "root", "a" }, { "a", "a1" }, { "a1", "a11" }, { "a", "a2" },
                                                   { "root", "b" }, { "b", "b1" }, { "b", "b2" } };
        for (const auto& [parent, child] : tree)
            QVERIFY(fixture.link(ideas.value(parent), ideas.value(child)));
        for (const QString& name : collapsed)
            ideas.value(name)->setCollapsed(0, true);

        QList<QList<Node*>> selections;
        for (const QString& name : names)
            selections.append(QList<Node*>{ ideas.value(name) });
        selections.append(QList<Node*>{ ideas.value("a11"), ideas.value("b") });
        selections.append(QList<Node*>{ ideas.value("free"), ideas.value("a2"), ideas.value("root") });
        for (const QList<Node*>& selection : std::as_const(selections)) {
            fixture.select(selection);
            bool anyCollapsed = false;
            bool anyExpanded = false;
            for (Node* node : selection) {
                const IdeaNode::CollapseState state = static_cast<IdeaNode*>(node)->linkedIdeasCollapseState(0);
                anyCollapsed = anyCollapsed || state.anyCollapsed;
                anyExpanded = anyExpanded || state.anyExpanded;
            }
            // Ideas hidden under a collapse do not count as selected.
            const bool counted = view->selectedIdeaCount() > 0;
            const QString what = selection.first()->title();
            QVERIFY2(view->canExpandSubtreeIdeas() == (counted ? int(anyCollapsed) : -1), qPrintable(what));
            QVERIFY2(view->canCollapseSubtreeIdeas() == (counted ? int(anyExpanded) : -1), qPrintable(what));
        }
        fixture.select({});
        QCOMPARE(view->canExpandSubtreeIdeas(), -1);
        QCOMPARE(view->canCollapseSubtreeIdeas(), -1);
    }
};

ORBEL_TEST_MAIN(TestClickSelection)

#include "tst_clickselection.moc"
