/*
 * Checks how ideas in a document tree are joined, split and re-joined by links, and that these
 * edits land on the undo stack as expected. Every test gets a fresh document from init(), builds
 * ideas and links with the small helpers, reads the stack's count, runs one operation and compares
 * both the tree and the count. Many tests then undo and redo to see that roots, parents and link
 * ends come back. The helpers and tests share the fixture and the layer node taken from it, so
 * neither may be used outside the span between init() and cleanup().
 */
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QPointer>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2DList;

// Qt Test runs the private slots as tests, calling init() and cleanup() around each data row. A
// slot whose name ends in _data fills the table that the slot without that suffix reads with
// QFETCH, so column names and types must match in both.
class TestLinking : public QObject
{
    Q_OBJECT

private:
    // Owns the document and its undo stack for one test run. It is replaced in init() and released
    // in cleanup().
    std::unique_ptr<DocumentFixture> m_fixture;
    // Not owned: it points into the fixture's document, so it dangles after the fixture is reset
    // and until the next init() sets it again.
    LayeredNode* m_layers = nullptr;

    // A fresh idea starts as the central idea of its own one-idea tree, which the joins below rely
    // on. The title matters too, as the undo text of a join quotes it.
    IdeaNode* idea(const QString& title, int kind = IdeaNodeTypes::Text)
    {
        IdeaNode* made = addTreeIdea(m_layers, kind);
        made->setTitle_p(title);
        return made;
    }
    // A central idea with the given number of leaf children.
    IdeaNode* tree(const QString& title, int kind, int children)
    {
        IdeaNode* root = idea(title, kind);
        // Children take the root's title plus a number from 1, so tree("A", kind, 2) yields A with
        // A1 and A2. With 0 children the root stands alone.
        for (int i = 0; i < children; ++i)
            addTreeLink(m_layers, root, idea(title + QString::number(i + 1)));
        return root;
    }
    // Goes through ids, as addLinkBetween expects. Without a preferred idea a null QUuid is
    // passed, which leaves the choice of parent to the size and kind of the two trees.
    LinkNode* join(IdeaNode* a, IdeaNode* b, IdeaNode* preferred = nullptr)
    {
        return addLinkBetween(m_layers, 0, a->id(), b->id(), Vec2DList(), preferred ? preferred->id() : QUuid());
    }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init()
    {
        // The registry has to exist before the fixture builds its document, and cleanup() undoes
        // the two in reverse order.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
    }
    void cleanup()
    {
        // The document goes first, while the singletons are still there for its teardown.
        // Destroying them earlier would pull them from under a living document.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Joining two trees: which end becomes the parent, and the child's tree
    // gives up its root, as one undo step.
    void parentEnd_data()
    {
        QTest::addColumn<int>("kindA");
        QTest::addColumn<int>("childrenA");
        QTest::addColumn<int>("kindB");
        QTest::addColumn<int>("childrenB");
        QTest::addColumn<int>("preferred"); // 0 none, 1 A, 2 B
        QTest::addColumn<bool>("parentIsA");

        const int text = IdeaNodeTypes::Text;
        const int image = IdeaNodeTypes::Image;
        // Sizes count the whole tree: A alone is 1 idea and B with two children is 3, so B becomes
        // the parent although it is passed second.
        QTest::newRow("larger tree is parent") << text << 0 << text << 2 << 0 << false;
        QTest::newRow("tie goes to the first idea") << text << 1 << text << 1 << 0 << true;
        QTest::newRow("preferred parent beats size") << text << 0 << text << 2 << 1 << true;
        QTest::newRow("preferred second idea") << text << 2 << text << 0 << 2 << false;
        // Kind is weighed before size: a single text idea becomes the parent of an image tree of
        // four ideas. The next row swaps the arguments to show that the order does not decide
        // this.
        QTest::newRow("text tree outranks larger image tree") << text << 0 << image << 3 << 0 << true;
        QTest::newRow("image tree under text tree") << image << 3 << text << 0 << 0 << false;
    }
    void parentEnd()
    {
        QFETCH(int, kindA);
        QFETCH(int, childrenA);
        QFETCH(int, kindB);
        QFETCH(int, childrenB);
        QFETCH(int, preferred);
        QFETCH(bool, parentIsA);

        IdeaNode* a = tree(QStringLiteral("A"), kindA, childrenA);
        IdeaNode* b = tree(QStringLiteral("B"), kindB, childrenB);
        IdeaNode* parent = parentIsA ? a : b;
        IdeaNode* child = parentIsA ? b : a;
        // Read after both trees are built, so that only the join itself is counted.
        const int before = stack()->count();

        QPointer<LinkNode> link = join(a, b, preferred == 1 ? a : preferred == 2 ? b : nullptr);
        QVERIFY(link);
        QCOMPARE(stack()->count(), before + 1);
        // The text names the ideas in argument order, even in rows where B ends up as the parent.
        QCOMPARE(stack()->undoText(), QStringLiteral("add a link between 'A' and 'B'"));
        QVERIFY(!link->isReference());
        QCOMPARE(link->state(), int(Node::Active));
        QCOMPARE(link->fromIdea(), parent);
        QCOMPARE(link->toIdea(), child);
        QVERIFY(parent->isCentral(0));
        QVERIFY(!child->isCentral(0));
        // The child's old root role is gone: its parent and its central idea are now the same
        // node, and a direct child of the root sits at level 2.
        QCOMPARE(child->parentIdea(0), parent);
        QCOMPARE(child->centralIdea(0), parent);
        QCOMPARE(child->level(0), 2);

        stack()->undo();
        // Before the join each root had links to its own children only, so sizes equal to the
        // child counts show that the new link has left both ends.
        QVERIFY(a->links(0).size() == childrenA && b->links(0).size() == childrenB);
        QVERIFY(a->isCentral(0));
        QVERIFY(b->isCentral(0));

        // From here the result is read through the ideas and not through the link pointer, because
        // undo and redo need not keep the same link object.
        stack()->redo();
        QVERIFY(!child->isCentral(0));
        QCOMPARE(child->parentIdea(0), parent);
    }

    // Links that must not join trees become reference links; the ends keep
    // their roots.
    void referenceLinks_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("same tree") << QStringLiteral("same tree");
        QTest::newRow("neither end in a rooted tree") << QStringLiteral("no roots");
        QTest::newRow("child end outranks parent end") << QStringLiteral("outranked");
    }
    // Each situation gives a different reason for refusing a tree link, but the join still
    // succeeds and costs one undo step. Only the kind of link differs from parentEnd().
    void referenceLinks()
    {
        QFETCH(QString, situation);
        IdeaNode* a = nullptr;
        IdeaNode* b = nullptr;
        IdeaNode* preferred = nullptr;
        if (situation == QLatin1String("same tree")) {
            IdeaNode* root = tree(QStringLiteral("R"), IdeaNodeTypes::Text, 2);
            // R1 and R2 are siblings under R, so a tree link between them would close a loop.
            a = root->firstDownLink(0)->toIdea();
            b = root->lastDownLink(0)->toIdea();
        } else if (situation == QLatin1String("no roots")) {
            a = idea(QStringLiteral("A"));
            b = idea(QStringLiteral("B"));
            // Ideas are central when made, so both flags must be cleared to get two ends without
            // any root.
            a->setCentral_p(0, false, false);
            b->setCentral_p(0, false, false);
        } else {
            // The preferred parent is an image idea and the other end a text idea. A preference
            // beats size in parentEnd(), but it does not beat kind, so no tree link is made.
            a = idea(QStringLiteral("A"), IdeaNodeTypes::Image);
            b = idea(QStringLiteral("B"), IdeaNodeTypes::Text);
            preferred = a;
        }
        // Saved because the expected flags differ by situation: false for siblings and for ideas
        // without roots, true for the two separate ideas of the last case.
        const bool centralA = a->isCentral(0);
        const bool centralB = b->isCentral(0);
        const int before = stack()->count();

        LinkNode* link = join(a, b, preferred);
        QVERIFY(link);
        QVERIFY(link->isReference());
        QCOMPARE(stack()->count(), before + 1);
        QCOMPARE(a->isCentral(0), centralA);
        QCOMPARE(b->isCentral(0), centralB);
        // Reference links never carry a tree.
        QVERIFY(a->upLink(0) != link);
        QVERIFY(b->upLink(0) != link);

        // A reference link between ends of one tree cannot become a tree link.
        if (situation != QLatin1String("outranked")) {
            // Runs for the siblings and for the pair without roots. The call is expected to be
            // refused silently, leaving the link a reference.
            link->setReference(false);
            QVERIFY(link->isReference());
        }
    }

    // What a join finds on its ends: whether the ideas are already one tree
    // and whether the new link closes a loop, where the far end is new, a
    // leaf of the tree, tied to it by a reference link only, or a tree's
    // root. Through tree links only; the link made and its ends as a walk of
    // the whole tree would leave them.
    void joinFindsWhatATreeWalkFinds_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("connected");
        QTest::newRow("a new idea") << QStringLiteral("new") << false;
        QTest::newRow("a leaf of the tree") << QStringLiteral("leaf") << true;
        QTest::newRow("tied by a reference link only") << QStringLiteral("reference") << false;
        QTest::newRow("the root of another tree") << QStringLiteral("root") << false;
        QTest::newRow("a leaf tied by a reference link too") << QStringLiteral("leaf and reference") << true;
    }
    // The connected column serves twice: as the expected answer before the join, and as whether
    // the new link must be a reference, since a second tree path between the same ideas would be a
    // loop.
    void joinFindsWhatATreeWalkFinds()
    {
        QFETCH(QString, situation);
        QFETCH(bool, connected);
        IdeaNode* a = tree(QStringLiteral("R"), IdeaNodeTypes::Text, 3);
        // R has children R1 to R3, so this is R3. The branches below hang B from it, which puts B
        // two links away from R and makes the answer depend on a real walk.
        IdeaNode* leaf = a->lastDownLink(0)->toIdea();
        IdeaNode* b = nullptr;
        if (situation == QLatin1String("new")) {
            b = idea(QStringLiteral("B"));
        } else if (situation.startsWith(QLatin1String("leaf"))) {
            b = idea(QStringLiteral("B"));
            addTreeLink(m_layers, leaf, b);
            if (situation.endsWith(QLatin1String("reference")))
                addTreeLink(m_layers, a->firstDownLink(0)->toIdea(), b, 0, true);
        } else if (situation == QLatin1String("reference")) {
            b = idea(QStringLiteral("B"));
            addTreeLink(m_layers, leaf, b, 0, true);
        } else {
            b = tree(QStringLiteral("B"), IdeaNodeTypes::Text, 2);
        }
        // Asked from both ends, since the answer must not depend on which idea starts the walk.
        QCOMPARE(a->isConnectedTo(0, b), connected);
        QCOMPARE(b->isConnectedTo(0, a), connected);
        const int before = stack()->count();

        // Preferring a fixes the direction in all rows, so the from and to checks below need no
        // case for size.
        LinkNode* link = join(a, b, a);
        QVERIFY(link);
        QCOMPARE(stack()->count(), before + 1);
        QCOMPARE(link->isReference(), connected);
        QCOMPARE(link->fromIdea(), a);
        QCOMPARE(link->toIdea(), b);
        QVERIFY(a->isCentral(0));
        QVERIFY(!b->isCentral(0));
        QVERIFY(a->isConnectedTo(0, b));
        // When B was already in the tree the new link is only a reference, so R3 remains its
        // parent. Otherwise the new tree link makes R the parent.
        QCOMPARE(b->parentIdea(0), connected ? leaf : a);
        // A reference link between ends of one tree stays one.
        if (connected) {
            link->setReference(false);
            QVERIFY(link->isReference());
        }
        stack()->undo();
        // A tree link made by the join is gone, so the ideas are separate again. A reference link
        // never counted, so in those rows the answer stays true.
        QCOMPARE(a->isConnectedTo(0, b), connected);
    }

    // The first join succeeds and leaves the link that blocks later ones in either order. The
    // other calls fail on a self link, an id that no node has, or a null layer node. A refusal
    // returns null and must leave no undo step behind.
    void refusals()
    {
        IdeaNode* a = idea(QStringLiteral("A"));
        IdeaNode* b = idea(QStringLiteral("B"));
        QVERIFY(join(a, b));
        const int before = stack()->count();

        QVERIFY(!join(a, a));
        QVERIFY(!join(a, b));
        QVERIFY(!join(b, a));
        QVERIFY(!addLinkBetween(m_layers, 0, a->id(), QUuid::createUuid(), Vec2DList(), QUuid()));
        QVERIFY(!addLinkBetween(nullptr, 0, a->id(), b->id(), Vec2DList(), QUuid()));
        QVERIFY(!LinkNode::connectLink(nullptr, 0, a, b, nullptr));
        QCOMPARE(stack()->count(), before);
    }

    // The link follows its ends: collapsing an end collapses the link.
    void endIdeaSignals()
    {
        IdeaNode* a = idea(QStringLiteral("A"));
        IdeaNode* b = idea(QStringLiteral("B"));
        LinkNode* link = join(a, b);
        QVERIFY(link);
        QVERIFY(!link->isCollapsed(0));
        b->setCollapsed(0, true);
        QVERIFY(link->isCollapsed(0));
        b->setCollapsed(0, false);
        QVERIFY(!link->isCollapsed(0));

        // Undoing and redoing the join brings the link back following its ends.
        const QUuid linkId = link->id();
        // Runs to the bottom and back to the top, so the test does not depend on how many steps
        // the join and the collapsing made.
        while (stack()->canUndo())
            stack()->undo();
        while (stack()->canRedo())
            stack()->redo();
        // Looked up by id, as the old pointer may not refer to the link that redo put back.
        LinkNode* restored = linkNodeCast(m_layers->childById(linkId));
        QVERIFY(restored);
        a->setCollapsed(0, true);
        QVERIFY(restored->isCollapsed(0));
    }

    void deleteLink_data()
    {
        QTest::addColumn<bool>("reference");
        QTest::newRow("tree link") << false;
        QTest::newRow("reference link") << true;
    }
    // In the tree row X hangs from R. In the reference row X is its own root with only a reference
    // link from Y. Y stays under R in both rows and must not be affected.
    void deleteLink()
    {
        QFETCH(bool, reference);
        IdeaNode* root = idea(QStringLiteral("R"));
        IdeaNode* x = idea(QStringLiteral("X"));
        IdeaNode* y = idea(QStringLiteral("Y"));
        addTreeLink(m_layers, root, y);
        LinkNode* link = reference ? addTreeLink(m_layers, y, x, 0, true) : addTreeLink(m_layers, root, x);
        const QUuid linkId = link->id();
        const bool xCentral = x->isCentral(0);
        const int before = stack()->count();

        LinkNode::deleteLink(link);
        QCOMPARE(stack()->count(), before + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("delete link"));
        QVERIFY(!m_layers->childById(linkId));
        QVERIFY(x->links(0).isEmpty());
        // Deleting a tree link always frees X to be central. Deleting a reference link must leave
        // its flag as it was.
        QCOMPARE(x->isCentral(0), !reference || xCentral);
        QVERIFY(root->isCentral(0));
        QVERIFY(!y->isCentral(0));

        stack()->undo();
        LinkNode* restored = linkNodeCast(m_layers->childById(linkId));
        QVERIFY(restored);
        QCOMPARE(x->isCentral(0), xCentral);
        QCOMPARE(restored->toIdea(), x);
    }

    // An old child whose subtree outweighs the rest of the map: the inserted
    // idea goes between the central idea and that child, and the central
    // idea stays the root.
    void insertIdeaIntoLinkToHeavyChild()
    {
        IdeaNode* root = idea(QStringLiteral("C"));
        IdeaNode* heavy = tree(QStringLiteral("S"), IdeaNodeTypes::Text, 4);
        LinkNode* old = addTreeLink(m_layers, root, heavy);
        addTreeLink(m_layers, root, idea(QStringLiteral("T")));
        old->setLineColor_p(QColor(Qt::red));
        IdeaNode* inserted = idea(QStringLiteral("N"));
        const int before = stack()->count();

        insertIdeaIntoLinks(0, { old }, inserted);
        QCOMPARE(stack()->count(), before + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("insert idea into links"));
        QVERIFY(root->isCentral(0));
        QVERIFY(!inserted->isCentral(0));
        QVERIFY(!heavy->isCentral(0));
        QCOMPARE(inserted->parentIdea(0), root);
        QCOMPARE(heavy->parentIdea(0), inserted);
        QCOMPARE(heavy->centralIdea(0), root);
        // The red set on the old link must reach both links that replace it, the one above the
        // inserted idea and the one below it.
        QCOMPARE(inserted->upLink(0)->lineColor(), QColor(Qt::red));
        QCOMPARE(heavy->upLink(0)->lineColor(), QColor(Qt::red));

        stack()->undo();
        QCOMPARE(heavy->parentIdea(0), root);
        // Back to a separate root without links, as it was before the insertion.
        QVERIFY(inserted->isCentral(0));
        QVERIFY(inserted->links(0).isEmpty());
    }

    // Three causes: links with different from-ideas, a hidden idea to insert, and an empty list of
    // links. linksShareFromIdea() answers false for these, and insertIdeaIntoLinks() is tried with
    // the first two.
    void insertIdeaRefusals()
    {
        IdeaNode* a = idea(QStringLiteral("A"));
        IdeaNode* b = idea(QStringLiteral("B"));
        LinkNode* first = addTreeLink(m_layers, a, idea(QStringLiteral("A1")));
        LinkNode* other = addTreeLink(m_layers, b, idea(QStringLiteral("B1")));
        IdeaNode* hidden = idea(QStringLiteral("H"));
        hidden->setVisible_p(0, false);
        QVERIFY(!linksShareFromIdea(0, { first, other }, nullptr));
        QVERIFY(!linksShareFromIdea(0, { first }, hidden));
        QVERIFY(!linksShareFromIdea(0, {}, nullptr));
        const int before = stack()->count();
        // The new idea is made after the count was read, so the comparison also relies on idea()
        // adding no undo step.
        insertIdeaIntoLinks(0, { first, other }, idea(QStringLiteral("N")));
        insertIdeaIntoLinks(0, { first }, hidden);
        QCOMPARE(stack()->count(), before);
    }

    // Swapping a link's ends mirrors its bend points into the reversed link,
    // unless the link follows its default route or a list layout routes it.
    // Made a step of its own, the swap is undone and redone with its points.
    void swappingEndsMirrorsBendPoints_data()
    {
        QTest::addColumn<bool>("defaultShape");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("own route") << false << int(Orbel::Global::Enums::Star) << true << false;
        QTest::newRow("default route") << true << int(Orbel::Global::Enums::Star) << false << false;
        QTest::newRow("list layout") << false << int(Orbel::Global::Enums::SimpleListLeft) << false << false;
        QTest::newRow("own route, a step") << false << int(Orbel::Global::Enums::Star) << true << true;
        QTest::newRow("list layout, a step") << false << int(Orbel::Global::Enums::SimpleListLeft) << false << true;
    }
    void swappingEndsMirrorsBendPoints()
    {
        QFETCH(bool, defaultShape);
        QFETCH(int, layout);
        QFETCH(bool, mirrored);
        QFETCH(bool, recorded);
        IdeaNode* a = idea(QStringLiteral("A"));
        IdeaNode* b = idea(QStringLiteral("B"));
        // The layout goes on b because b becomes the from-idea in the swap.
        b->setSubtreeLayout_p(0, layout);
        LinkNode* link = addTreeLink(m_layers, a, b);
        const Vec2DList points(QStringLiteral("0,0 0.2,0.5 0,1"));
        // Guards against a point string that fails to parse, which would let the later comparisons
        // pass on empty lists.
        QCOMPARE(points.count(), 3);
        link->setPoints_p(points);
        link->setUseDefaultShape_p(defaultShape);
        const int before = stack()->count();

        // Two ways to the same swap: setFromIdea() records it for undo, makeFromIdea() changes the
        // link directly.
        const auto makeFrom = [link, recorded](const IdeaNode* idea) {
            if (recorded)
                link->setFromIdea(idea);
            else
                link->makeFromIdea(idea);
        };
        // a is the from-idea already, so this must change nothing and add no step.
        makeFrom(a);
        QCOMPARE(link->fromIdea(), a);
        QCOMPARE(stack()->count(), before);
        // The macro gathers whatever the swap records, so a single undo() takes back ends and
        // points together.
        stack()->beginMacro(QStringLiteral("swap"));
        makeFrom(b);
        stack()->endMacro();
        QCOMPARE(link->fromIdea(), b);
        QCOMPARE(link->toIdea(), a);
        // Mirroring flips the sideways part: the bend 0.2,0.5 becomes -0.2,0.5, while 0,0 and 0,1
        // stay as they are.
        const Vec2DList swapped = mirrored ? Vec2DList(QStringLiteral("0,0 -0.2,0.5 0,1")) : points;
        QCOMPARE(link->storedPoints(), swapped);
        QCOMPARE(link->linkDir(), 0);
        if (!recorded)
            return;
        // A second round catches points that are mirrored once too often on replay, since two
        // mirrorings cancel out and give 0.2 again.
        for (int round = 0; round < 2; ++round) {
            stack()->undo();
            QCOMPARE(link->fromIdea(), a);
            QCOMPARE(link->toIdea(), b);
            QCOMPARE(link->storedPoints(), points);
            stack()->redo();
            QCOMPARE(link->fromIdea(), b);
            QCOMPARE(link->storedPoints(), swapped);
        }
    }

    void reverseDirection_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("expected");
        QTest::newRow("left to right") << 1 << false << 2;
        QTest::newRow("right to left") << 2 << false << 1;
        QTest::newRow("no direction") << 0 << false << 0;
        QTest::newRow("both ways") << 3 << false << 3;
        QTest::newRow("locked") << 1 << true << 1;
    }
    // Values 1 and 2 change places, while 0 and 3 are their own reverse. A step is expected only
    // when the value changes, so the locked link and those two leave the count alone.
    void reverseDirection()
    {
        QFETCH(int, direction);
        QFETCH(bool, locked);
        QFETCH(int, expected);
        LinkNode* link = addTreeLink(m_layers, idea(QStringLiteral("A")), idea(QStringLiteral("B")));
        link->setDirection_p(direction);
        link->setIsLocked_p(locked);
        const int before = stack()->count();
        link->reverseDirection();
        QCOMPARE(link->direction(), expected);
        QCOMPARE(stack()->count(), before + (expected != direction ? 1 : 0));
        // The ends stay where they are.
        QCOMPARE(link->fromIdea()->title(), QStringLiteral("A"));
    }

    void sideSign_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("sign");
        QTest::newRow("right") << 10.0 << -5.0 << 1;
        QTest::newRow("straight below") << 0.0 << 10.0 << 1;
        QTest::newRow("straight above") << 0.0 << -10.0 << -1;
        QTest::newRow("left") << -10.0 << 5.0 << -1;
        QTest::newRow("same place") << 0.0 << 0.0 << -1;
    }
    // The horizontal offset decides first, so 10,-5 gives 1 although the target is higher. With
    // equal x the target must be below, where y is larger, to give 1; identical positions give -1.
    void sideSign()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, sign);
        IdeaNode* from = idea(QStringLiteral("A"));
        IdeaNode* to = idea(QStringLiteral("B"));
        from->moveTo_p(0, Orbel::UIUtil::Vec2D(100, 100), false, false, false);
        to->moveTo_p(0, Orbel::UIUtil::Vec2D(100 + x, 100 + y), false, false, false);
        QCOMPARE(addTreeLink(m_layers, from, to)->sideSign(), sign);
        // A link without ends has no side, which is the only case here that yields 0.
        LinkNode* loose = linkNodeCast(Orbel::Test::addTypedChild(m_layers, Node::LinkNodeType));
        QCOMPARE(loose->sideSign(), 0);
    }

    void stepLineWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("expected");
        QTest::newRow("thicker") << 2 << 1.25 << 3;
        QTest::newRow("thinner") << 2 << 0.8 << 1;
        QTest::newRow("never below 1") << 1 << 0.8 << 1;
        QTest::newRow("factor 1") << 4 << 1.0 << 4;
    }
    // 2 × 1.25 = 2.5 gives 3, and 2 × 0.8 = 1.6 gives 1 where rounding to the nearest would stay
    // at 2. The result moves on in the direction of the factor, but 1 × 0.8 stops at 1.
    void stepLineWidth()
    {
        QFETCH(int, width);
        QFETCH(double, factor);
        QFETCH(int, expected);
        // An idea and a link go through the same base class pointer, so both node types must
        // follow the same rule.
        for (DrawableNode* node : QList<DrawableNode*>{
                 idea(QStringLiteral("A")), addTreeLink(m_layers, idea(QStringLiteral("B")), idea(QStringLiteral("C"))) }) {
            node->setLineWidth_p(width);
            const int before = stack()->count();
            node->stepLineWidth(factor);
            QCOMPARE(node->lineWidth(), expected);
            QCOMPARE(stack()->count(), before + (expected != width ? 1 : 0));
        }
    }

    // A new text idea halfway along the link takes the link's place: one
    // undo step.
    void insertNewIdeaIntoLinks()
    {
        IdeaNode* root = idea(QStringLiteral("R"));
        IdeaNode* child = idea(QStringLiteral("C"));
        child->moveTo_p(0, Orbel::UIUtil::Vec2D(100, 50), false, false, false);
        LinkNode* old = addTreeLink(m_layers, root, child);
        const int before = stack()->count();

        // The qualified name is needed because this test method has the same name and would hide
        // the free function.
        QPointer<IdeaNode> made = Orbel::Document::insertNewIdeaIntoLinks(0, { old });
        QVERIFY(made);
        QCOMPARE(stack()->count(), before + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("insert new idea into links"));
        QCOMPARE(made->ideaType(), int(IdeaNodeTypes::Text));
        // The root is never moved and the child is at 100,50, so the expected 50,25 relies on new
        // ideas starting at 0,0.
        QCOMPARE(made->position(0).x, 50.0);
        QCOMPARE(made->position(0).y, 25.0);
        QCOMPARE(made->parentIdea(0), root);
        QCOMPARE(child->parentIdea(0), made.data());
        QVERIFY(root->isCentral(0));

        // Taken before the undo, which removes the new idea from the document.
        const QUuid madeId = made->id();
        stack()->undo();
        QCOMPARE(child->parentIdea(0), root);
        QVERIFY(!m_layers->childById(madeId));

        // Links of two from-ideas: nothing, and no step.
        LinkNode* other = addTreeLink(m_layers, child, idea(QStringLiteral("D")));
        const int steps = stack()->count();
        // The link above the child is fetched anew, since the insertion and its undo may have
        // replaced the object behind old. It starts at R and the other link starts at C, so they
        // share no from-idea.
        QVERIFY(!Orbel::Document::insertNewIdeaIntoLinks(0, { child->upLink(0), other }));
        QCOMPARE(stack()->count(), steps);
    }

    // Deleting a link as a child of its parent runs the link's own deletion:
    // one step, and the to-idea of a tree link becomes central.
    void parentDeletesLinkAsALink()
    {
        IdeaNode* root = idea(QStringLiteral("R"));
        IdeaNode* child = idea(QStringLiteral("C"));
        LinkNode* link = addTreeLink(m_layers, root, child);
        const int before = stack()->count();
        // The layer node is the link's parent in the node tree. A plain removal of the child would
        // leave C without a parent and without being central.
        m_layers->deleteChild(link);
        QCOMPARE(stack()->count(), before + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("delete link"));
        QVERIFY(child->isCentral(0));
        QVERIFY(child->links(0).isEmpty());
        stack()->undo();
        QCOMPARE(child->parentIdea(0), root);
        QVERIFY(!child->isCentral(0));
    }
};

// Supplies main() and runs the slots above. The moc include after it is needed because the class
// with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestLinking)
#include "tst_linking.moc"
