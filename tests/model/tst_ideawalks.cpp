/*
 * Tests how ideas are walked, selected, filtered and collapsed along tree links, on a small
 * document that init() builds afresh. Ideas are made and looked up by title, and the links between
 * them give the trees and the order of children. The walks go depth first, so the expected order
 * is C, A, A1, A2, B and then D, E. Many checks read the outcome back through the selection in
 * m_layers, so a test sets or clears that selection before it steps.
 */
#include "core/global/ideanodetypes.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;

class TestIdeaWalks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // Taken from the fixture's document, so init() sets it again together with each new fixture.
    LayeredNode* m_layers = nullptr;
    // By title: two trees, C (children A with A1 and A2, and B) and D (child
    // E), in that child order.
    QMap<QString, IdeaNode*> m_ideas;

    // Makes an idea without links and files it under its title. Titles must differ within a test:
    // a second idea of the same title would replace the first in m_ideas while both stay in the
    // document.
    IdeaNode* idea(const QString& title)
    {
        IdeaNode* made = addTreeIdea(m_layers, IdeaNodeTypes::Text);
        made->setTitle_p(title);
        m_ideas.insert(title, made);
        return made;
    }
    // Both ideas must exist already, as an unknown title yields a null pointer here. The order of
    // calls sets the order of children.
    LinkNode* link(const QString& from, const QString& to)
    {
        return addTreeLink(m_layers, m_ideas.value(from), m_ideas.value(to));
    }
    IdeaNode* at(const QString& title) const { return m_ideas.value(title); }
    // Gives an empty string when nothing is selected. It reads the first selected child only, so
    // tests that need a single selection also check selectionCount().
    QString selectedTitle() const
    {
        const Node* selected = m_layers->firstSelectedChild().data();
        return selected ? selected->title() : QString();
    }
    // Clears first, so that at most one idea is selected afterwards; an empty title leaves nothing
    // selected. Any other title must be in m_ideas.
    void select(const QString& title)
    {
        m_layers->clearSelection();
        if (!title.isEmpty())
            at(title)->setSelected(true, false);
    }

private slots:
    // Runs before each test function and each data row, so changes made by one row do not reach
    // the next. The registry is created before the fixture that holds the document.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_ideas.clear();
        for (const char* title : { "C", "A", "A1", "A2", "B", "D", "E" })
            idea(QString::fromLatin1(title));
        link("C", "A");
        link("A", "A1");
        link("A", "A2");
        link("C", "B");
        link("D", "E");
    }
    void cleanup()
    {
        // The fixture goes first, the reverse of init(), so that its document is gone before the
        // singletons are destroyed.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void adjacentIdea_data()
    {
        // The root bounds the walk: from A2 the next idea is B under root C, but there is none
        // under root A. An empty expected title stands for no idea.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("expected");
        QTest::newRow("down to the first child") << "A" << "C" << true << "A1";
        QTest::newRow("on to the next sibling") << "A1" << "C" << true << "A2";
        QTest::newRow("up and on") << "A2" << "C" << true << "B";
        QTest::newRow("last leaf of a subtree") << "A2" << "A" << true << "";
        QTest::newRow("a leaf root") << "B" << "B" << true << "";
        QTest::newRow("last of the tree") << "B" << "C" << true << "";
        QTest::newRow("first child back to its parent") << "A1" << "C" << false << "A";
        QTest::newRow("back to a last descendant") << "B" << "C" << false << "A2";
        QTest::newRow("back from a root") << "A" << "A" << false << "";
        QTest::newRow("back from a central idea") << "C" << "C" << false << "";
    }

    void adjacentIdea()
    {
        QFETCH(QString, from);
        QFETCH(QString, root);
        QFETCH(bool, forward);
        QFETCH(QString, expected);
        const IdeaNode* result = at(from)->adjacentIdeaInTree(0, at(root), forward);
        // A null QString equals the empty one from the data row, so a null result matches an empty
        // title.
        QCOMPARE(result ? result->title() : QString(), expected);
        // previousIdeaInTree() must return the very same node as the backward walk, or null where
        // that gives null.
        if (!forward)
            QCOMPARE(at(from)->previousIdeaInTree(0, at(root)), result);
    }

    void hiddenAndReferenceSiblingsArePassedOver()
    {
        // A hidden link between A1 and A2, and a reference link after A2.
        idea("H");
        LinkNode* hidden = link("A", "H");
        // Places H's link before A2's up-link, so that the children of A run A1, H, A2 and the
        // hidden one lies in the path both forward and backward.
        at("A")->moveNeighbour(0, hidden->id(), at("A2")->upLink(0)->id());
        hidden->setVisible_p(0, false);
        idea("R");
        addTreeLink(m_layers, at("A"), at("R"), 0, true);
        QCOMPARE(at("A1")->adjacentIdeaInTree(0, at("C"), true), at("A2"));
        // R is linked after A2 but only by reference, so the walk goes up to A and on to its
        // sibling B.
        QCOMPARE(at("A2")->adjacentIdeaInTree(0, at("C"), true), at("B"));
        QCOMPARE(at("A2")->adjacentIdeaInTree(0, at("C"), false), at("A1"));
    }

    void stepThroughTheDocument()
    {
        // Nothing selected: forward the first central idea, backward the
        // last idea of the last tree.
        QVERIFY(IdeaNode::selectNextIdea(m_layers, 0, false, false));
        QCOMPARE(selectedTitle(), QStringLiteral("C"));
        // Without this the backward call would start from C instead of from an empty selection.
        select(QString());
        QVERIFY(IdeaNode::selectPreviousIdea(m_layers, 0, false, false));
        QCOMPARE(selectedTitle(), QStringLiteral("E"));

        select(QStringLiteral("C"));
        QStringList forward{ selectedTitle() };
        // The step returns false at the last idea and leaves it selected, so the backward loop
        // below starts from E. Stepping also crosses from one tree to the next, from B to D.
        while (IdeaNode::stepSelectedIdea(m_layers, 0, true))
            forward << selectedTitle();
        QCOMPARE(forward, QStringList({ "C", "A", "A1", "A2", "B", "D", "E" }));
        QStringList backward{ selectedTitle() };
        while (IdeaNode::stepSelectedIdea(m_layers, 0, false))
            backward << selectedTitle();
        QCOMPARE(backward, QStringList({ "E", "D", "B", "A2", "A1", "A", "C" }));
        QCOMPARE(m_layers->selectionCount(), 1);

        // A selected link gives no step.
        m_layers->clearSelection();
        // This is the link from C to A; stepping needs a selected idea to start from.
        at("C")->firstDownLink(0)->setSelected(true, false);
        QVERIFY(!IdeaNode::stepSelectedIdea(m_layers, 0, true));
    }

    void filteredSelection()
    {
        // Leaves only C, A and A1 expanded: from A1 there is nothing to find forward, while A lies
        // directly behind it.
        for (const char* title : { "A2", "B", "D", "E" })
            at(QString::fromLatin1(title))->setCollapsed_p(0, true);
        select(QStringLiteral("A1"));
        // Every later idea is collapsed: the selection stays where it was.
        QVERIFY(!IdeaNode::selectNextIdea(m_layers, 0, true, false));
        QCOMPARE(selectedTitle(), QStringLiteral("A1"));
        QCOMPARE(m_layers->selectionCount(), 1);
        QVERIFY(IdeaNode::selectPreviousIdea(m_layers, 0, true, false));
        QCOMPARE(selectedTitle(), QStringLiteral("A"));

        // Not shown in the text view.
        at("A")->setShowInTextView_p(0, false);
        select(QStringLiteral("C"));
        // A comes next after C but is passed over, and its child A1 is taken: the filter drops the
        // single idea, not the subtree below it.
        QVERIFY(IdeaNode::selectNextIdea(m_layers, 0, false, true));
        QCOMPARE(selectedTitle(), QStringLiteral("A1"));
    }

    void selectionOnALevel()
    {
        select(QStringLiteral("A"));
        QVERIFY(IdeaNode::selectNextIdeaOnLevel(m_layers, 0, false, false));
        QCOMPARE(selectedTitle(), QStringLiteral("B"));
        // E is on the same level, but in another tree.
        QVERIFY(!IdeaNode::selectNextIdeaOnLevel(m_layers, 0, false, false));
        QCOMPARE(selectedTitle(), QStringLiteral("B"));
        QVERIFY(IdeaNode::selectPreviousIdeaOnLevel(m_layers, 0, false, false));
        QCOMPARE(selectedTitle(), QStringLiteral("A"));
        select(QString());
        // With no selection there is no level to stay on, so this fails where selectNextIdea()
        // would take the first central idea.
        QVERIFY(!IdeaNode::selectNextIdeaOnLevel(m_layers, 0, false, false));
        QCOMPARE(m_layers->selectionCount(), 0);
    }

    void selectionFilter_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("skipCollapsed");
        QTest::addColumn<bool>("onlyInTextView");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("fails");
        // An empty tree and level -1 switch those two checks off.
        QTest::newRow("no filter") << "A1" << false << false << "" << -1 << false;
        // No idea has an empty title, so the filter receives a null pointer and must report
        // failure.
        QTest::newRow("no idea") << "" << false << false << "" << -1 << true;
        QTest::newRow("collapsed") << "A1" << true << false << "" << -1 << true;
        QTest::newRow("collapsed, not asked") << "A1" << false << false << "" << -1 << false;
        QTest::newRow("hidden in the text view") << "A2" << false << true << "" << -1 << true;
        // Levels count from 1 at the central idea: C is 1, A is 2 and A1 is 3.
        QTest::newRow("its level") << "A1" << false << false << "" << 3 << false;
        QTest::newRow("another level") << "A1" << false << false << "" << 2 << true;
        QTest::newRow("its tree") << "A1" << false << false << "C" << -1 << false;
        QTest::newRow("another tree") << "A1" << false << false << "D" << -1 << true;
    }

    void selectionFilter()
    {
        QFETCH(QString, title);
        QFETCH(bool, skipCollapsed);
        QFETCH(bool, onlyInTextView);
        QFETCH(QString, tree);
        QFETCH(int, level);
        QFETCH(bool, fails);
        // Set for every row, so A1 is collapsed even where the row does not ask to skip collapsed
        // ideas and expects it to pass.
        at("A1")->setCollapsed_p(0, true);
        at("A2")->setShowInTextView_p(0, false);
        // A tree is named by the id of its central idea, C or D.
        const QUuid treeId = tree.isEmpty() ? QUuid() : at(tree)->id();
        QCOMPARE(IdeaNode::ideaFailsSelectionFilter(at(title), 0, skipCollapsed, onlyInTextView, treeId, level),
                 fails);
    }

    void selectingSubtreesLinksAndConnectedIdeas()
    {
        at("A")->selectSubtree(0, true);
        QVERIFY(at("A")->isSelected());
        QVERIFY(at("A1")->isSelected());
        QVERIFY(at("A2")->isSelected());
        QVERIFY(!at("C")->isSelected());
        QVERIFY(!at("B")->isSelected());
        at("A")->selectSubtree(0, false);
        QCOMPARE(m_layers->selectionCount(), 0);

        // The links to the children, not the up-link.
        at("A")->selectLinks(0, true);
        QVERIFY(!at("A")->upLink(0)->isSelected());
        QVERIFY(at("A1")->upLink(0)->isSelected());
        QVERIFY(at("A2")->upLink(0)->isSelected());
        m_layers->clearSelection();

        // Starts from the leaf B, so the selection has to go up to C and down again into A's
        // subtree, yet not over to the other tree.
        at("B")->selectConnectedIdeas(0, true);
        for (const char* title : { "C", "A", "A1", "A2" })
            QVERIFY2(at(QString::fromLatin1(title))->isSelected(), title);
        QVERIFY(!at("D")->isSelected());
        QVERIFY(!at("E")->isSelected());
    }

    void collapsingSubtrees()
    {
        QSignalSpy announced(at("C"), &IdeaNode::subtreeCollapsedChanged);
        // Compared as a difference, so steps already on the stack do not matter.
        const int before = m_fixture->stack()->count();
        at("C")->setSubtreeCollapsed(0, true);
        QVERIFY(!at("C")->isCollapsed(0));
        for (const char* title : { "A", "A1", "A2", "B" })
            QVERIFY2(at(QString::fromLatin1(title))->isCollapsed(0), title);
        QVERIFY(!at("E")->isCollapsed(0));
        // One step each for A, A1, A2 and B; C itself stays expanded. The signal, by contrast,
        // comes once for the whole call, with the new state as its third argument.
        QCOMPARE(m_fixture->stack()->count(), before + 4);
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.at(0).at(2).toBool(), true);
        QVERIFY(at("C")->hasCollapsedNeighbour(0));
        QVERIFY(at("C")->allLinkedIdeasCollapsed(0));
        // A1 is a leaf, so "all collapsed" holds with nothing to check, while "has a collapsed
        // neighbour" does not. Its parent A is collapsed at this point and does not count.
        QVERIFY(at("A1")->allLinkedIdeasCollapsed(0));
        QVERIFY(!at("A1")->hasCollapsedNeighbour(0));

        // Expanding one level leaves the grandchildren collapsed.
        at("C")->setSubtreeCollapsed(0, false);
        QVERIFY(!at("A")->isCollapsed(0));
        QVERIFY(!at("B")->isCollapsed(0));
        QVERIFY(at("A1")->isCollapsed(0));
        QCOMPARE(announced.count(), 2);
        QCOMPARE(announced.at(1).at(2).toBool(), false);
        QVERIFY(!at("C")->hasCollapsedNeighbour(0));
        // This looks through the whole subtree, not just the children: A and B are expanded, A1
        // and A2 still collapsed, so both flags are set. hasCollapsedNeighbour() above sees only A
        // and B.
        const IdeaNode::CollapseState mixed = at("C")->linkedIdeasCollapseState(0);
        QVERIFY(mixed.anyCollapsed);
        QVERIFY(mixed.anyExpanded);

        // Reaches the grandchildren, which setSubtreeCollapsed(0, false) left collapsed.
        at("C")->setSubtreeExpanded(0, true, true);
        QVERIFY(!at("A1")->isCollapsed(0));
        QVERIFY(!at("C")->linkedIdeasCollapseState(0).anyCollapsed);
        QVERIFY(at("C")->linkedIdeasCollapseState(0).anyExpanded);
        const IdeaNode::CollapseState leaf = at("B")->linkedIdeasCollapseState(0);
        // Both flags stay false for a leaf, so a false anyCollapsed alone does not mean that
        // something is expanded.
        QVERIFY(!leaf.anyCollapsed && !leaf.anyExpanded);

        at("C")->setSubtreeExpanded(0, false, false);
        QVERIFY(at("A1")->isCollapsed(0));
    }

    void walksEndInALoopOfTreeLinks()
    {
        // E -> F -> G -> E below D: each idea's up-link first in its list.
        idea("F");
        idea("G");
        link("E", "F");
        link("F", "G");
        // Closes the loop and gives E a second incoming tree link beside the one from D. A walk
        // that did not notice ideas it had already met would never return.
        link("G", "E");

        // Enters the loop from outside, through D; the calls below start on E, inside it.
        const IdeaNode::CollapseState state = at("D")->linkedIdeasCollapseState(0);
        QVERIFY(state.anyExpanded);
        at("E")->setSubtreeCollapsed(0, true);
        QVERIFY(at("F")->isCollapsed(0));
        at("E")->selectSubtree(0, true);
        // G is the last idea before the loop returns to E, so the walk must cover the whole loop
        // before it stops.
        QVERIFY(at("G")->isSelected());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaWalks)
#include "tst_ideawalks.moc"
