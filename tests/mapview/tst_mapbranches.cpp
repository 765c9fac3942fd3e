// Branch visibility on the map: folding and unfolding subtrees, keeping one
// branch open, showing every idea again, and what the text view shows.
#include "core/util/headingid.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Centre above A and B; A above A1 and A2; A1 above A1x; B above B1. A
// second tree: Other above Leaf.
struct Branches
{
    // The struct deletes none of these nodes. Each test makes its own Branches after init() has
    // built a new fixture, so no pointer is carried from one test to the next.
    IdeaNode* centre = nullptr;
    IdeaNode* a = nullptr;
    IdeaNode* b = nullptr;
    IdeaNode* a1 = nullptr;
    IdeaNode* a2 = nullptr;
    IdeaNode* a1x = nullptr;
    IdeaNode* b1 = nullptr;
    IdeaNode* other = nullptr;
    IdeaNode* leaf = nullptr;
    // Kept in the order the links are made, so links.first() is the link from Centre to A, which
    // showAllIdeasUnfoldsLinksAndUnselectedIdeas() relies on.
    QList<LinkNode*> links;

    // Ideas come first because each link needs both of its ends. The layout puts every child 200
    // units below its parent, with the second tree far to the right at x = 2000.
    explicit Branches(ViewFixture& fixture)
    {
        centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        a = fixture.addIdea(QStringLiteral("A"), Vec2D(-300, 200));
        b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 200));
        a1 = fixture.addIdea(QStringLiteral("A1"), Vec2D(-400, 400));
        a2 = fixture.addIdea(QStringLiteral("A2"), Vec2D(-200, 400));
        a1x = fixture.addIdea(QStringLiteral("A1x"), Vec2D(-400, 600));
        b1 = fixture.addIdea(QStringLiteral("B1"), Vec2D(300, 400));
        other = fixture.addIdea(QStringLiteral("Other"), Vec2D(2000, 0));
        leaf = fixture.addIdea(QStringLiteral("Leaf"), Vec2D(2000, 200));
        links = { fixture.link(centre, a), fixture.link(centre, b),  fixture.link(a, a1),
                  fixture.link(a, a2),     fixture.link(a1, a1x),    fixture.link(b, b1),
                  fixture.link(other, leaf) };
        // Building the tree must not count as history: tests that expect a refused command compare
        // the stack's count with 0, and others read the text of the newest command.
        fixture.clearHistory();
    }

    // The titles of the ideas collapsed on the layer.
    QStringList collapsed(int layer = 0) const
    {
        QStringList titles;
        // This order fixes the order of the result, whatever order a command folds in. Expected
        // lists must follow it: with B, A2 and B1 folded the result is "B", "A2", "B1".
        for (const IdeaNode* idea : { centre, a, b, a1, a2, a1x, b1, other, leaf }) {
            if (idea->isCollapsed(layer))
                titles.append(idea->title());
        }
        return titles;
    }
};

} // namespace

// Each test builds a Branches tree on the fixture, selects ideas, runs a view command, and then
// reads the outcome from the model's per-layer flags and from the undo stack. The view is rarely
// asked about its own work, so a command that reports success without changing the nodes still
// fails.
class TestMapBranches : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ViewFixture> m_fixture;

    // Looked up through the fixture on each call, so it may be used only between init() and
    // cleanup().
    MindmapViewImpl* view() const { return m_fixture->view(); }
    QString undoText() const { return m_fixture->stack()->undoText(); }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<ViewFixture>();
    }
    void cleanup()
    {
        // The fixture goes before the singletons, the reverse of init(), so that its view and
        // document are torn down while the services they were made with still exist.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The steps build on each other: each starts from the flags the one before left. Folding marks
    // all six descendants, one expand clears the direct children, the full expand clears the rest,
    // and hiding marks the six again.
    void collapseAndExpand()
    {
        Branches map(*m_fixture);
        m_fixture->select({ map.centre });

        // The selected idea's own flag stays clear: Centre is missing from the expected list,
        // while everything below it is there, down to A1x on the third level.
        view()->collapseSubtreeIdeas();
        QCOMPARE(undoText(), QStringLiteral("Collapse ideas"));
        QCOMPARE(map.collapsed(), QStringList({ "A", "B", "A1", "A2", "A1x", "B1" }));
        QVERIFY(view()->isSubtreeCollapsed());

        view()->expandSubtreeIdeas();
        QCOMPARE(undoText(), QStringLiteral("Expand ideas"));
        // Only A and B, one level below the selection, are open again. A1, A2, A1x and B1 keep
        // their own flags, so a further level needs another command.
        QCOMPARE(map.collapsed(), QStringList({ "A1", "A2", "A1x", "B1" }));

        view()->expandEntireSubtreeIdeas();
        QCOMPARE(undoText(), QStringLiteral("Expand Subtree Ideas"));
        QVERIFY(map.collapsed().isEmpty());
        QVERIFY(!view()->isSubtreeCollapsed());

        // Sets the same six flags as collapseSubtreeIdeas() but under its own undo text, so the
        // two entry points can be told apart in the history.
        view()->setSubtreeIdeasVisibility(false);
        QCOMPARE(undoText(), QStringLiteral("Hide ideas"));
        QCOMPARE(map.collapsed(), QStringList({ "A", "B", "A1", "A2", "A1x", "B1" }));
        // A single undo clears all six flags, which holds only if the whole subtree was changed as
        // one step.
        m_fixture->stack()->undo();
        QVERIFY(map.collapsed().isEmpty());
    }

    // Two levels below the centre: the centre and the parent stay shown,
    // the sibling's and the other children's branches fold away, the
    // idea's own branch and the other tree stay as they were.
    void keepOneBranchOpen()
    {
        Branches map(*m_fixture);
        m_fixture->select({ map.a1 });
        QVERIFY(view()->canCollapseEverythingButSubtreeIdeas());

        // From A1 the path up is A and then Centre. Folding what hangs beside that path gives A2
        // next to A1, and B with B1 next to A. A1x lies under A1, so it stays open.
        view()->collapseEverythingButSubtreeIdeas();

        QCOMPARE(undoText(), QStringLiteral("collapse everything but selected branch"));
        QCOMPARE(map.collapsed(), QStringList({ "B", "A2", "B1" }));
        // The command changes what is shown, not what is selected.
        QVERIFY(map.a1->isSelected());
    }

    // Rows name ideas by title because no node exists yet when the data function runs; the test
    // body turns the titles into nodes.
    void keepOneBranchNeedsOneIdeaBelowTheCentre_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::newRow("the central idea") << QStringList{ "Centre" };
        QTest::newRow("two ideas") << QStringList{ "A", "B" };
        QTest::newRow("nothing") << QStringList{};
    }
    void keepOneBranchNeedsOneIdeaBelowTheCentre()
    {
        QFETCH(QStringList, selection);
        Branches map(*m_fixture);
        QList<Orbel::Document::Node*> nodes;
        // Only these three titles are looked up. A new row naming another idea would select
        // nothing and repeat the "nothing" row without a failure, so extend this list along with
        // the rows.
        for (IdeaNode* idea : { map.centre, map.a, map.b }) {
            if (selection.contains(idea->title()))
                nodes.append(idea);
        }
        m_fixture->select(nodes);
        // The query and the command are checked separately: the commands are called although the
        // query said no, and must then refuse by themselves.
        QVERIFY(!view()->canCollapseEverythingButSubtreeIdeas());
        QVERIFY(!view()->canCollapseEverythingButNextSubtreeIdeas());
        view()->collapseEverythingButSubtreeIdeas();
        view()->collapseEverythingButNextSubtreeIdeas();
        QCOMPARE(m_fixture->stack()->count(), 0);
    }

    // The only idea of its level: the whole tree is unfolded first, the
    // idea stays selected and its branch open.
    void nextBranchAtTheLastOfItsLevel()
    {
        Branches map(*m_fixture);
        // Folds the tree straight on the model, then the history is cleared, so the undo text read
        // later can come only from the view's command.
        map.centre->setSubtreeCollapsed(0, true);
        m_fixture->clearHistory();
        m_fixture->select({ map.a1x });

        view()->collapseEverythingButNextSubtreeIdeas();

        QCOMPARE(undoText(), QStringLiteral("collapse everything but next branch"));
        QVERIFY(map.a1x->isSelected());
        QCOMPARE(view()->selectedIdeaCount(), 1);
        // A, A1 and A1x were folded at the start and are missing here, so they were unfolded on
        // the way. B, A2 and B1 are what lies beside the path from Centre to A1x.
        QCOMPARE(map.collapsed(), QStringList({ "B", "A2", "B1" }));
    }

    // Folded only on layer 0: on layer 1 the answer is that layer's, not
    // layer 0's.
    void isSubtreeCollapsedReadsTheCurrentLayer()
    {
        Branches map(*m_fixture);
        m_fixture->layers()->addLayer(0, false, true);
        map.centre->setSubtreeCollapsed(0, true);
        m_fixture->select({ map.centre });
        QVERIFY(view()->isSubtreeCollapsed());
        m_fixture->canvas()->setCurrentLayer(1);
        // Selected again after the layer change, so the answer comes from a selected idea on layer
        // 1 and does not depend on what the change does to the selection.
        m_fixture->select({ map.centre });
        QVERIFY(!view()->isSubtreeCollapsed());
    }

    // Only B is selected, yet A's side of the tree and the links must open as well: the command
    // works on the whole map and ignores the selection.
    void showAllIdeasUnfoldsLinksAndUnselectedIdeas()
    {
        Branches map(*m_fixture);
        map.centre->setSubtreeCollapsed(0, true);
        // Folded by its own call, so at least one link is collapsed beforehand whatever folding
        // the ideas does to links.
        map.links.first()->setCollapsed(0, true);
        m_fixture->clearHistory();
        m_fixture->select({ map.b });

        view()->showAllIdeas();

        QCOMPARE(undoText(), QStringLiteral("Show ideas"));
        QVERIFY(map.collapsed().isEmpty());
        for (const LinkNode* link : std::as_const(map.links))
            QVERIFY(!link->isCollapsed(0));
    }

    // Hiding A's branch from the text view: the following headings are
    // numbered again as the model numbers them; a locked selected idea is
    // left and named.
    void textViewHidesWholeBranches()
    {
        Branches map(*m_fixture);
        // The lock is set directly on the model and the history cleared after it, leaving the hide
        // command as the only source of undo text.
        map.b1->setLocked(true);
        m_fixture->clearHistory();
        m_fixture->select({ map.a, map.b1 });
        // The spy has to exist before the command, since it records only signals sent after its
        // creation. Argument 0 is a number and argument 1 the text that is searched for "B1".
        QSignalSpy notices(view(), SIGNAL(logMessage(int, QString)));

        view()->hideSelectedItemsInTextView();

        QCOMPARE(undoText(), QStringLiteral("hide/show items in text view"));
        // A alone was selected from this branch; A1, A2 and A1x are hidden along with it.
        for (const IdeaNode* idea : { map.a, map.a1, map.a2, map.a1x })
            QVERIFY(!idea->showInTextView(0));
        QVERIFY(map.b->showInTextView(0));
        QVERIFY(map.b1->showInTextView(0));
        // Takes the number as the command left it. Marking the tree stale then makes the next read
        // work it out afresh, and both must agree; an outdated number left on B would show up as a
        // difference.
        const QString afterCommand = map.b->headingId(0).toString();
        map.centre->markTreeHeadingIdsStale(0, 1);
        QCOMPARE(map.b->headingId(0).toString(), afterCommand);
        QCOMPARE(notices.count(), 1);
        QVERIFY(notices.at(0).at(1).toString().contains(QStringLiteral("B1")));

        // Unlike hiding the items, hiding titles does not go down the branch: A loses its title
        // and A1 keeps its own.
        view()->hideSelectedItemsTitleInTextView();
        QCOMPARE(undoText(), QStringLiteral("hide/show title in text view"));
        QVERIFY(!map.a->showTitleInTextView(0));
        QVERIFY(map.a1->showTitleInTextView(0));
    }

    // Read-only maps keep their branches.
    void readOnlyChangesNothing()
    {
        Branches map(*m_fixture);
        m_fixture->select({ map.a1 });
        // Set after the tree is built and selected, so only the commands below run on a read-only
        // view.
        view()->setReadOnly(true);
        view()->collapseSubtreeIdeas();
        view()->expandEntireSubtreeIdeas();
        view()->collapseEverythingButSubtreeIdeas();
        view()->showAllIdeas();
        view()->hideSelectedItemsInTextView();
        // The count carries the proof here. Collapsing and then expanding could leave no flag set
        // even if both had run, but each would have left a step on the stack.
        QCOMPARE(m_fixture->stack()->count(), 0);
        QVERIFY(map.collapsed().isEmpty());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output has to be included here, after the
// class is complete.
ORBEL_TEST_MAIN(TestMapBranches)
#include "tst_mapbranches.moc"
