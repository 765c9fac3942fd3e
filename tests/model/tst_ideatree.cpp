/*
 * Checks the tree that links form between ideas: finding parents and children, walking subtrees,
 * marks on first and last items, central ideas and heading numbers. Ideas are all added directly
 * to the layered node, and only the tree links joining them on layer 0 make a hierarchy. Tests
 * build a small tree with idea() and link(), then compare titles or pointers with what the queries
 * and iterators return. Some of them delete ideas in the middle of a walk or join the links into a
 * ring, where a query still has to come to an end.
 */
#include "core/global/ideanodetypes.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/ideanodeconstsubtreeiterator.h"
#include "model/idea/ideanodesubtreeiterator.h"
#include "model/idea/ideanodevectoriterator.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/ideanodeneighbouriterator.h"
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
using Orbel::Test::titlesOf;

namespace {

// A runaway walk comes back as 100 titles, which fails the comparison made by the caller. The
// bound must stay above the longest walk expected here, which is six titles.
QStringList walkTitles(IdeaNodeSubtreeIterator it)
{
    QStringList titles;
    // A walk that never ends fails here instead of hanging the test run.
    for (int steps = 0; !it.atEnd() && steps < 100; it.next(), ++steps)
        titles << it.current()->title();
    return titles;
}

// Steps until the walk stands on the idea; false when it never does.
bool advanceTo(IdeaNodeSubtreeIterator& it, const IdeaNode* idea)
{
    // The current idea is compared before the step, so on success the iterator is left standing on
    // the idea and not behind it. The tests that delete the idea under the iterator depend on
    // this.
    for (int steps = 0; steps < 100 && !it.atEnd(); ++steps, it.next()) {
        if (it.current() == idea)
            return true;
    }
    return false;
}

QStringList constWalkTitles(IdeaNodeConstSubtreeIterator it)
{
    QStringList titles;
    for (int steps = 0; !it.atEnd() && steps < 100; it.next(), ++steps)
        titles << it.current()->title();
    return titles;
}

} // namespace

class TestIdeaTree : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // Borrowed from the fixture's document: set anew by init() and dangling once cleanup() has
    // reset the fixture.
    LayeredNode* m_layers = nullptr;

    // The title doubles as the idea's identity, since walks are compared by title. A new idea is
    // central and stays so until a tree link ends at it.
    IdeaNode* idea(const QString& title, int kind = IdeaNodeTypes::Text)
    {
        IdeaNode* made = addTreeIdea(m_layers, kind);
        made->setTitle_p(title);
        return made;
    }
    // The from-idea becomes the parent and the to-idea the child, on layer 0. Links are appended,
    // so the order of the calls is the order of the siblings. A reference link joins two ideas
    // without making one the parent of the other.
    LinkNode* link(IdeaNode* from, IdeaNode* to, bool reference = false)
    {
        return addTreeLink(m_layers, from, to, 0, reference);
    }

    // C with children A (below it A1 and A2) and B.
    struct SmallTree
    {
        IdeaNode* c;
        IdeaNode* a;
        IdeaNode* a1;
        IdeaNode* a2;
        IdeaNode* b;
    };
    SmallTree smallTree()
    {
        // Members of a braced list are initialised from left to right, so this order must match
        // the order of the fields in SmallTree.
        SmallTree tree{ idea("C"), idea("A"), idea("A1"), idea("A2"), idea("B") };
        // A is linked before B and A1 before A2, which gives the walk order C, A, A1, A2, B that
        // the tests expect.
        link(tree.c, tree.a);
        link(tree.a, tree.a1);
        link(tree.a, tree.a2);
        link(tree.c, tree.b);
        return tree;
    }

    // A damaged tree of n ideas joined in a circle of tree links (two: each
    // idea's up-link comes from the other), each up-link first in its
    // idea's list. With centralFirst the first idea is central.
    QList<IdeaNode*> ring(int count, bool centralFirst)
    {
        QList<IdeaNode*> ideas;
        for (int i = 0; i < count; ++i)
            ideas << idea(QString(QChar(u'P' + i)));
        QList<LinkNode*> links;
        // For three ideas P, Q and R this makes P to Q, Q to R and, by the modulo, R to P. Q and R
        // receive their up-link before they get a down link. P does not, so its list needs the
        // move below.
        for (int i = 0; i < count; ++i)
            links << link(ideas.at(i), ideas.at((i + 1) % count));
        // The closing link is the up-link of the first idea.
        ideas.first()->moveLinkToFront(0, links.last());
        // The closing link ended at the first idea, so by now no idea of the ring is central; the
        // flag has to be put back by hand.
        if (centralFirst)
            ideas.first()->setCentral_p(0, true, false);
        return ideas;
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
    }
    void cleanup()
    {
        // The document goes before the singletons, the reverse of the order in init().
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void upAndDownLinks()
    {
        IdeaNode* central = idea("C");
        IdeaNode* x = idea("X");
        LinkNode* up = link(central, x);
        LinkNode* last = link(central, idea("Z"));
        QCOMPARE(central->firstDownLink(0), up);
        QCOMPARE(central->lastDownLink(0), last);
        QCOMPARE(central->upLink(0), nullptr);
        QCOMPARE(central->parentIdea(0), nullptr);

        // A reference link placed first is not the up-link.
        IdeaNode* other = idea("O");
        LinkNode* reference = link(other, x, true);
        // Moves the reference link in front of the up-link, so X's list begins with a link that
        // also ends at X but does not lead to its parent.
        x->moveNeighbour(0, reference->id(), up->id());
        QCOMPARE(x->links(0).first(), reference);
        QCOMPARE(x->upLink(0), up);
        QCOMPARE(x->constParentIdea(0), central);

        IdeaNode* a = idea("A");
        IdeaNode* b = idea("B");
        LinkNode* toA = link(x, a);
        LinkNode* toB = link(x, b);
        QCOMPARE(x->firstDownLink(0), toA);
        QCOMPARE(x->lastDownLink(0), toB);
        QVERIFY(a->isFirstChild(0));
        QVERIFY(!a->isLastChild(0));
        QVERIFY(b->isLastChild(0));
        // Without an up-link there is no row of siblings, so a central idea is no first child.
        QVERIFY(!central->isFirstChild(0));

        // Backwards the walk stops at the up-link; hidden links are passed.
        QCOMPARE(x->previousDownLink(0, toB, true), toA);
        QCOMPARE(x->previousDownLink(0, toA, true), nullptr);
        // X's list now reads reference, up, toA, toB. With toA hidden, going back from toB passes
        // it and meets the up-link, which ends the search with null. Going forward from the
        // up-link passes toA as well and finds toB.
        toA->setVisible_p(0, false);
        QCOMPARE(x->previousDownLink(0, toB, true), nullptr);
        QCOMPARE(x->nextDownLink(0, up, true), toB);
        // The first down link does not look at visibility.
        QCOMPARE(x->firstDownLink(0), toA);
        QCOMPARE(x->childIdeaByTitle(0, QStringLiteral("B")), b);
        // The title is compared with regard to case.
        QCOMPARE(x->childIdeaByTitle(0, QStringLiteral("b")), nullptr);

        // No marks yet.
        QCOMPARE(x->markedFirstDownLink(0), nullptr);
        QCOMPARE(x->markedLastDownLink(0), nullptr);

        // A layer without links reads as an idea without links.
        for (int layer : { -1, 7 }) {
            QCOMPARE(x->upLink(layer), nullptr);
            QCOMPARE(x->firstDownLink(layer), nullptr);
            QCOMPARE(x->lastDownLink(layer), nullptr);
            QVERIFY(x->childIdeaIterator(layer).atEnd());
            QVERIFY(x->headingId(layer).isNull());
        }
    }

    void itemMarks()
    {
        IdeaNode* central = idea("C");
        IdeaNode* x = idea("X");
        LinkNode* up = link(central, x);
        // This link is X's up-link but a down link of the central idea, so its mark describes the
        // central idea's row. Setting it beforehand shows whether changes to X's row leave it
        // alone.
        up->setIsLastDownLink_p(true);
        IdeaNode* a = idea("A");
        LinkNode* toA = link(x, a);
        LinkNode* toB = link(x, idea("B"));
        LinkNode* toC = link(x, idea("C2"));
        QSignalSpy lastMoved(x, &IdeaNode::lastDownLinkNodeMoved);

        // Marking also reorders the list, and it does so by a swap: from up, toA, toB, toC the
        // links toA and toC change places, giving up, toC, toB, toA. Moving toA to the end would
        // have left toB before toC.
        x->setLastItemLink(0, toA);
        QVERIFY(toA->isLastDownLink());
        QCOMPARE(x->markedLastDownLink(0), toA);
        QCOMPARE(x->links(0), (QList<LinkNode*>{ up, toC, toB, toA }));
        QCOMPARE(lastMoved.count(), 1);
        // The up-link's mark belongs to the parent's row.
        QVERIFY(up->isLastDownLink());

        x->setFirstItemLink(0, toB);
        QCOMPARE(x->markedFirstDownLink(0), toB);
        // A row has one last item at a time, so marking toC must take the mark from toA.
        x->setLastItemLink(0, toC);
        QVERIFY(!toA->isLastDownLink());
        QVERIFY(toC->isLastDownLink());
        // A link that is not one of the idea's down links changes nothing.
        x->setLastItemLink(0, up);
        QVERIFY(toC->isLastDownLink());

        // Only under a list or chain layout of the parent.
        a->makeLastItemOfParent(0);
        QVERIFY(!toA->isLastDownLink());
        x->setSubtreeLayout_p(0, Orbel::Global::Enums::SimpleListLeft);
        a->makeLastItemOfParent(0);
        QVERIFY(toA->isLastDownLink());
        QVERIFY(!toC->isLastDownLink());
        QCOMPARE(x->lastDownLink(0), toA);
    }

    void ancestry()
    {
        const SmallTree tree = smallTree();
        QCOMPARE(tree.a2->centralIdea(0), tree.c);
        QCOMPARE(tree.c->constCentralIdea(0), tree.c);
        QVERIFY(tree.a2->isDescendantOf(0, tree.c));
        // An idea counts as its own descendant.
        QVERIFY(tree.a2->isDescendantOf(0, tree.a2));
        QVERIFY(!tree.a2->isDescendantOf(0, tree.b));
        QVERIFY(tree.c->isAncestorOf(0, tree.a1));
        QVERIFY(!tree.a->isAncestorOf(0, tree.b));
        QVERIFY(!tree.a->isAncestorOf(0, nullptr));
        // Connection is followed in both directions: from B up to C and down through A to A2.
        QVERIFY(tree.b->isConnectedTo(0, tree.a2));
        QVERIFY(!tree.b->isConnectedTo(0, idea("alone")));
        // The starting idea is counted: C, A, A1, A2 and B make 5. With its up-link barred, A sees
        // only itself, A1 and A2, so 3, and no central idea among them.
        QCOMPARE(tree.c->connectedIdeaCount(0, nullptr), 5);
        // Not through the link it is asked from: A's own subtree.
        QCOMPARE(tree.a->connectedIdeaCount(0, tree.a->upLink(0)), 3);
        QCOMPARE(tree.a->findConnectedCentralIdea(0, tree.a->upLink(0)), nullptr);
        QCOMPARE(tree.a2->findConnectedCentralIdea(0, nullptr), tree.c);
    }

    void clearCentralInTreeIsOneOperationPerCentralIdea()
    {
        // Two trees joined by a link whose to-idea kept its central flag, as
        // a link between trees finds them before it is settled.
        const SmallTree tree = smallTree();
        IdeaNode* other = idea("D");
        LinkNode* join = link(tree.b, other);
        other->setCentral_p(0, true, false);
        const int before = m_fixture->stack()->count();

        // Starting from A, the search climbs to C and crosses the join to D, so a flag is cleared
        // wherever it sits in the connected tree. Ideas without the flag add no step to the undo
        // stack, hence exactly two.
        tree.a->clearCentralInTree(0, nullptr);
        QVERIFY(!tree.c->isCentral(0));
        QVERIFY(!other->isCentral(0));
        QCOMPARE(m_fixture->stack()->count(), before + 2);
        // One undo takes back one idea's flag. D was cleared last, so it is central again while C
        // is not.
        m_fixture->stack()->undo();
        QVERIFY(other->isCentral(0));
        QVERIFY(!tree.c->isCentral(0));

        // Not back through the link it is asked from.
        tree.c->setCentral_p(0, true, false);
        // D's own flag is still set from the undo. With the join barred, the search cannot reach
        // C, which keeps the flag it was just given.
        other->clearCentralInTree(0, join);
        QVERIFY(tree.c->isCentral(0));
        QVERIFY(!other->isCentral(0));
    }

    void subtreeWalks()
    {
        const SmallTree tree = smallTree();
        // Each idea comes before its children, and a child's subtree is finished before the next
        // sibling.
        const QStringList all{ "C", "A", "A1", "A2", "B" };
        QCOMPARE(walkTitles(IdeaNodeSubtreeIterator(tree.c, 0)), all);
        QCOMPARE(constWalkTitles(IdeaNodeConstSubtreeIterator(tree.c, 0)), all);
        // A subtree walk never leaves its root's subtree.
        QCOMPARE(walkTitles(IdeaNodeSubtreeIterator(tree.a, 0)), QStringList({ "A", "A1", "A2" }));
        QCOMPARE(walkTitles(IdeaNodeSubtreeIterator(tree.a2, 0)), QStringList{ "A2" });
        QVERIFY(IdeaNodeSubtreeIterator(nullptr, 0).atEnd());

        // A reset walks again.
        IdeaNodeSubtreeIterator again(tree.a, 0);
        while (!again.atEnd())
            again.next();
        again.reset();
        QCOMPARE(walkTitles(again), QStringList({ "A", "A1", "A2" }));
        IdeaNodeConstSubtreeIterator constAgain(tree.a, 0);
        constAgain.next();
        // reset() also returns the root, so a loop can start from its result.
        QCOMPARE(constAgain.reset(), tree.a);

        QCOMPARE(titlesOf(tree.c->subtreeIdeas(0, false)), all);
        // With true, only the direct children are listed, without the root and without A1 and A2.
        QCOMPARE(titlesOf(tree.c->subtreeIdeas(0, true)), QStringList({ "A", "B" }));
        QCOMPARE(tree.c->constSubtreeIdeas(0, true).size(), 2);
        QCOMPARE(tree.a->subtreeIdeaCount(0), 3);
        // The search includes the root: C is itself a text idea, so it is the first match.
        QCOMPARE(tree.c->findSubtreeIdeaOfKind(IdeaNodeTypes::Text, 0), tree.c);
        IdeaNode* image = idea("I", IdeaNodeTypes::Image);
        link(tree.a1, image);
        QCOMPARE(tree.c->findSubtreeIdeaOfKind(IdeaNodeTypes::Image, 0), image);
        QCOMPARE(tree.b->findSubtreeIdeaOfKind(IdeaNodeTypes::Image, 0), nullptr);

        // Reference links are not walked. The descent to a first child does
        // not look at visibility; the step to a next sibling passes over
        // links hidden on the layer.
        link(tree.b, idea("R"), true);
        LinkNode* toA1 = tree.a->firstDownLink(0);
        toA1->setVisible_p(0, false);
        // A1 is reached by the descent from A, so hiding its link removes neither A1 nor the image
        // below it.
        QCOMPARE(walkTitles(IdeaNodeSubtreeIterator(tree.c, 0)), QStringList({ "C", "A", "A1", "I", "A2", "B" }));
        toA1->setVisible_p(0, true);
        // A2 is reached by a sibling step, so hiding its link drops it, and the walk climbs back
        // from A to B. The link to A1 was shown again first, so that one link is hidden at a time.
        tree.a->lastDownLink(0)->setVisible_p(0, false);
        QCOMPARE(walkTitles(IdeaNodeSubtreeIterator(tree.c, 0)), QStringList({ "C", "A", "A1", "I", "B" }));
    }

    void subtreeWalkEndsWithItsIdeas()
    {
        const SmallTree tree = smallTree();
        // Deleting the idea the walk stands on ends it.
        IdeaNodeSubtreeIterator onLeaf(tree.c, 0);
        QVERIFY(advanceTo(onLeaf, tree.b));
        m_layers->deleteChild_p(tree.b);
        QVERIFY(onLeaf.atEnd());
        // An ended walk keeps answering null, both for the current idea and for another step.
        QCOMPARE(onLeaf.current(), nullptr);
        QCOMPARE(onLeaf.next(), nullptr);

        // With its root deleted the walk ends, even where the links lead on
        // out of the root's former subtree: here A1 moved up in A's place.
        LinkNode* toAfter = link(tree.c, idea("after A"));
        IdeaNodeSubtreeIterator inA(tree.a, 0);
        QVERIFY(advanceTo(inA, tree.a1));
        m_layers->deleteChild_p(tree.a);
        LinkNode* movedUp = link(tree.c, tree.a1);
        // Puts the new link first in A1's list, so that it is A1's up-link, and then, in C's list,
        // before the link to "after A". Only with both in place does A1 have a next idea to go to,
        // which the comparison of adjacentIdeaInTree() confirms before the walk is tested.
        tree.a1->moveLinkToFront(0, movedUp);
        tree.c->moveNeighbour(0, movedUp->id(), toAfter->id());
        QCOMPARE(tree.a1->adjacentIdeaInTree(0, nullptr, true)->title(), QStringLiteral("after A"));
        QCOMPARE(inA.next(), nullptr);
        QVERIFY(inA.atEnd());
        // The checks are made before and after the deferred deletes run, so the result must not
        // depend on whether the deleted root still exists in memory.
        Orbel::Test::flushDeferredDeletes();
        QVERIFY(inA.atEnd());
        QCOMPARE(inA.next(), nullptr);
    }

    void vectorIterator()
    {
        IdeaNode* a = idea("A");
        IdeaNode* b = idea("B");
        IdeaNode* gone = idea("G");
        LinkNode* between = link(a, b);
        IdeaNode* after = idea("after");
        // The id names the idea after which the iterator starts. It passes A itself, then the null
        // entry and the link, and stands on "G".
        IdeaNodeVectorIterator it({ a, nullptr, between, gone, b, after }, a->id());
        QCOMPARE(it.currentIdea(), gone);
        m_layers->deleteChild_p(gone);
        m_layers->deleteChild_p(b);
        Orbel::Test::flushDeferredDeletes();
        QCOMPARE(it.currentIdea(), nullptr);
        // Deleting the current idea empties its place but does not move the iterator. A null
        // currentIdea() is therefore no sign of the end; loops have to ask atEnd(). The step then
        // passes the deleted B as well and lands on "after".
        QVERIFY(!it.atEnd());
        it.next();
        QCOMPARE(it.currentIdea(), after);
        it.next();
        QVERIFY(it.atEnd());
        QCOMPARE(it.currentIdea(), nullptr);

        // With a null id the iterator starts at the first entry.
        IdeaNodeVectorIterator everything({ a, b }, QUuid());
        QCOMPARE(everything.currentIdea(), a);
        QVERIFY(IdeaNodeVectorIterator({}, QUuid()).atEnd());
    }

    void subtreeNodes()
    {
        IdeaNode* central = idea("C");
        IdeaNode* child = idea("X");
        LinkNode* up = link(central, child);
        // Each idea is preceded by its up-link. The central idea has none, so a null holds that
        // place, and callers must expect null entries in the list.
        QCOMPARE(central->subtreeNodes(0, false), (QList<DrawableNode*>{ nullptr, central, up, child }));
        QVERIFY(child->subtreeNodes(0, false).isEmpty());

        child->setSelected(true, false);
        // Only the child was selected, yet its up-link comes with it. The central idea and its
        // null entry drop out.
        QCOMPARE(central->subtreeNodes(0, true), (QList<DrawableNode*>{ up, child }));

        // Hidden on the layer: left out with everything below it.
        link(child, idea("Y"));
        child->setVisible_p(0, false);
        // Y is not hidden itself but goes with its hidden parent. subtreeNodes() does not look at
        // visibility: null, C, link, X, link and Y make the 6 entries below.
        QCOMPARE(central->subtreeNodesOnLayer(0, false), (QList<DrawableNode*>{ nullptr, central }));
        QCOMPARE(central->subtreeNodes(0, false).size(), 6);
    }

    void centralIdeasOfALayer()
    {
        IdeaNode* first = idea("1");
        IdeaNode* hidden = idea("hidden");
        hidden->setVisible_p(0, false);
        IdeaNode* second = idea("2");
        link(second, idea("child"));
        // Of the four ideas one is hidden and one is a child, which leaves "1" and "2". The
        // iterator passes the hidden idea in the same way.
        QCOMPARE(IdeaNode::visibleCentralIdeaCount(0, m_layers), 2);
        NodeVectorIterator it = IdeaNode::centralIdeaIterator(0, m_layers);
        QCOMPARE(it.currentNode(), first);
        it.next(0);
        QCOMPARE(it.currentNode(), second);
        QCOMPARE(IdeaNode::visibleCentralIdeaCount(0, nullptr), 0);
    }

    void damagedTreesEnd_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("centralFirst");
        QTest::newRow("two ideas whose up-links point at each other") << 2 << false;
        QTest::newRow("three ideas in a ring") << 3 << false;
        QTest::newRow("a ring through a central idea") << 3 << true;
    }

    void damagedTreesEnd()
    {
        QFETCH(int, count);
        QFETCH(bool, centralFirst);
        // Every member has a parent, so a climb along the up-links meets no top. It has to stop at
        // a central idea or, without one, recognise that it has gone round and return null.
        const QList<IdeaNode*> ideas = ring(count, centralFirst);
        IdeaNode* outsider = idea("outside");
        IdeaNode* expectedCentral = centralFirst ? ideas.first() : nullptr;
        for (IdeaNode* member : ideas) {
            QCOMPARE(member->centralIdea(0), expectedCentral);
            QCOMPARE(member->findConnectedCentralIdea(0, nullptr), expectedCentral);
            QCOMPARE(member->connectedIdeaCount(0, nullptr), count);
            // Compares with another member than the idea itself, so that the question needs at
            // least one link to be followed.
            QVERIFY(member->isConnectedTo(0, ideas.last() == member ? ideas.first() : ideas.last()));
            QVERIFY(!member->isConnectedTo(0, outsider));
            // A number is built level by level on the way up, so its depth must be bounded by the
            // size of the ring.
            QVERIFY(member->headingId(0).levelCount() <= count);
            // Each walk yields each idea once at most.
            const QStringList walked = walkTitles(IdeaNodeSubtreeIterator(member, 0));
            QVERIFY2(walked.size() <= count, qPrintable(walked.join(u' ')));
            QCOMPARE(constWalkTitles(IdeaNodeConstSubtreeIterator(member, 0)), walked);
            QVERIFY(member->subtreeIdeaCount(0) <= count);
        }
        // Runs after the loop because it removes the flag that the checks above rely on when the
        // first idea is central. In the other rows there is nothing to clear, and the call must
        // still come to an end.
        ideas.first()->clearCentralInTree(0, nullptr);
        for (const IdeaNode* member : ideas)
            QVERIFY(!member->isCentral(0));
    }

    void headingNumbers_data()
    {
        QTest::addColumn<int>("middleKind");
        QTest::addColumn<QString>("third");
        QTest::addColumn<QString>("belowThird");
        // The kind of the middle idea decides whether it uses up a number. If it does, the third
        // child is "3" and the idea below it "3.1"; if not, the third child moves up to "2" and
        // the one below it to "2.1".
        QTest::newRow("text between") << int(IdeaNodeTypes::Text) << "3" << "3.1";
        QTest::newRow("image between") << int(IdeaNodeTypes::Image) << "2" << "2.1";
        QTest::newRow("table between") << int(IdeaNodeTypes::Table) << "2" << "2.1";
        // The document's table-of-contents style gives hyperlinks no number.
        QTest::newRow("hyperlink between") << int(IdeaNodeTypes::Hyperlink) << "2" << "2.1";
    }

    void headingNumbers()
    {
        QFETCH(int, middleKind);
        QFETCH(QString, third);
        QFETCH(QString, belowThird);
        IdeaNode* central = idea("C");
        IdeaNode* first = idea("1");
        link(central, first);
        link(central, idea("2", middleKind));
        IdeaNode* last = idea("3");
        link(central, last);
        IdeaNode* below = idea("3.1");
        link(last, below);

        QVERIFY(central->headingId(0).isNull());
        QCOMPARE(first->headingId(0).toString(), QStringLiteral("1"));
        QCOMPARE(last->headingId(0).toString(), third);
        QCOMPARE(below->headingId(0).toString(), belowThird);
        // Counted for all children of a parent at once, the numbers are the
        // ones each child gives alone; an idea that is not a child of that
        // parent, and an empty entry, are counted on their own.
        QList<IdeaNode*> children;
        for (IdeaNodeNeighbourIterator it = central->childIdeaIterator(0); !it.atEnd(); it.next())
            children << it.neighbourIdea();
        // The list now holds the three children, then an idea one level deeper, then null. Results
        // come back one for each entry in the same order, so index 2 is the third child; the null
        // entry gives an empty number.
        children << below << nullptr;
        QStringList together;
        for (const Orbel::Util::HeadingId& heading : childHeadingIds(central, children, 0))
            together << heading.toString();
        QStringList alone;
        for (const IdeaNode* child : children)
            alone << (child ? child->headingId(0).toString() : QString());
        QCOMPARE(together, alone);
        QCOMPARE(together.at(2), third);

        // Stored once, then only a change is announced.
        QSignalSpy changed(last, &IdeaNode::headingIdChanged);
        // The first call stores the number and emits the signal, whose third argument is the new
        // number. The second call finds the same value and stays silent.
        last->updateHeadingId(0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(2).toString(), third);
        QVERIFY(!last->isHeadingIdStale(0));
        last->updateHeadingId(0);
        QCOMPARE(changed.count(), 1);
        // A central idea has no number to store, so an update leaves it stale. Staleness alone is
        // thus no reason to repeat the update until it clears.
        central->updateHeadingId(0);
        QVERIFY(central->isHeadingIdStale(0));
    }

    void rotationCentreGoesToTheCentralIdea()
    {
        CanvasNode* canvas = Orbel::Test::documentCanvas(*m_fixture);
        QVERIFY(canvas);
        IdeaNode* central = idea("C");
        IdeaNode* child = idea("X");
        link(central, child);
        QSignalSpy handOver(central, &IdeaNode::setAsRotationCenter);

        // While the central idea is the rotation centre there is nothing to hand over, neither
        // when it is asked itself nor when a child is asked that is not the centre.
        canvas->setRotationCenterIdeaId_p(0, central->id());
        central->moveRotationCenterToCentralIdea(0);
        child->moveRotationCenterToCentralIdea(0);
        QCOMPARE(handOver.count(), 0);

        canvas->setRotationCenterIdeaId_p(0, child->id());
        // The child is the centre now, so the centre passes to the central idea. That idea, not
        // the child, emits the signal, with its own id and the layer as arguments.
        child->moveRotationCenterToCentralIdea(0);
        QCOMPARE(handOver.count(), 1);
        QCOMPARE(handOver.at(0).at(0).toUuid(), central->id());
        QCOMPARE(handOver.at(0).at(1).toInt(), 0);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaTree)
#include "tst_ideatree.moc"
