/*
 * Tests how ideas count their own words and how those counts add up along tree links to the
 * central idea, separately on each layer. Most tests build a small tree in the document that init
 * provides, store titles with setTitle_p, which recounts nothing, and then trigger a recount to
 * compare the sums. Others check undo, required counts, a damaged tree and a very long chain. The
 * last test drives a seeded random series of edits on a generated map and compares the counts kept
 * so far with a recount of the trees.
 */
#include "core/global/ideanodetypes.h"
#include "core/util/exception.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;

namespace {

// Every living idea's own count and its subtree count on each layer, by the
// index it was made at (found again by id: an undone deletion brings an
// idea back under its old id).
QStringList countsOf(const LayeredNode* layers, const QList<QUuid>& ids)
{
    QStringList lines;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const IdeaNode* idea = ideaNodeCast(layers->childById(ids.at(i)));
        if (!idea || idea->state() != Node::Active)
            continue;
        // An idea at index 4 with 3 words of its own and subtree counts of 7 and 5 on two layers
        // gives "4 words 3 7 5". The index keeps lines of ideas with equal counts apart.
        QString line = QString::number(i) + QLatin1String(" words ") + QString::number(idea->wordCount());
        for (int layer = 0; layer < layers->layerCount(); ++layer)
            line += QLatin1Char(' ') + QString::number(idea->subtreeWordCount(layer));
        lines << line;
    }
    return lines;
}

// Every tree on every layer recounted from its central idea.
void recountEveryTree(const LayeredNode* layers, const QList<QUuid>& ids)
{
    for (const QUuid& id : ids) {
        IdeaNode* idea = ideaNodeCast(layers->childById(id));
        // The recount overwrites the stored counts, so a caller that wants to compare must take
        // countsOf first. Ids whose idea is gone or not active are passed over, and the condition
        // tests the pointer before it is used.
        for (int layer = 0; idea && idea->state() == Node::Active && layer < layers->layerCount(); ++layer) {
            if (idea->isCentral(layer))
                idea->recalculateTreeWordCount(layer);
        }
    }
}

} // namespace

class TestWordCounts : public QObject
{
    Q_OBJECT

private:
    // Owns the document that m_layers points into. Both are set in init for each run, and m_layers
    // must not be used after cleanup has reset the fixture.
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;

    // Makes an idea whose title is stored but not yet counted: its word count stays 0 until
    // something recounts it. Tests rely on this to see the first count arrive as a change.
    IdeaNode* idea(const QString& title, int kind = IdeaNodeTypes::Text)
    {
        IdeaNode* made = addTreeIdea(m_layers, kind);
        made->setTitle_p(title);
        return made;
    }
    // Links on layer 0, so the tests that use this helper read their subtree counts there.
    LinkNode* link(IdeaNode* from, IdeaNode* to) { return addTreeLink(m_layers, from, to, 0, false); }

private slots:
    // Qt Test calls this before each test function and again for each data row, so rows never
    // share a document. The registry is created before the fixture that builds the document.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
    }
    void cleanup()
    {
        // The reverse of init: the fixture goes while the singletons still exist, and only then
        // are they destroyed.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void ownCount_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("words");

        // The rows fix where a word ends. A comma with a space separates once, so the Cyrillic
        // title has 3 words; "ï" is a letter inside "naïve", which stays one word; the hyphen
        // separates, so "e-mail" counts as 2.
        QTest::newRow("two words") << int(IdeaNodeTypes::Text) << QStringLiteral("Two words") << 2;
        QTest::newRow("cyrillic") << int(IdeaNodeTypes::Text) << QStringLiteral("Привет, мир всем") << 3;
        QTest::newRow("accented letter") << int(IdeaNodeTypes::Text) << QStringLiteral("naïve idea") << 2;
        QTest::newRow("hyphenated pair") << int(IdeaNodeTypes::Text) << QStringLiteral("e-mail") << 2;
        QTest::newRow("table title") << int(IdeaNodeTypes::Table) << QStringLiteral("Sales by region") << 3;
        // Only text and table ideas count their titles.
        QTest::newRow("image title") << int(IdeaNodeTypes::Image) << QStringLiteral("Holiday photo") << 0;
        QTest::newRow("empty") << int(IdeaNodeTypes::Text) << QString() << 0;
    }
    void ownCount()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, words);

        IdeaNode* node = idea(title, kind);
        QSignalSpy changed(node, &IdeaNode::wordCountChanged);
        // With false only the idea's own count is brought up to date; changeClimbsToCentral passes
        // true to carry the change upwards.
        node->updateWordCount(false);
        QCOMPARE(node->titleWordCount(), words);
        QCOMPARE(node->wordCount(), words);
        // The count starts at 0, so a title that counts as 0, like the empty one or that of an
        // image, is no change and emits nothing. Otherwise the second signal argument carries the
        // new count.
        QCOMPARE(changed.size(), words == 0 ? 0 : 1);
        if (words != 0)
            QCOMPARE(changed.first().at(1).toInt(), words);

        // Nothing changed, nothing announced.
        node->updateWordCount(false);
        QCOMPARE(changed.size(), words == 0 ? 0 : 1);
    }

    void changeClimbsToCentral()
    {
        IdeaNode* c = idea("Central idea");
        IdeaNode* a = idea("one two three");
        IdeaNode* a1 = idea("four");
        IdeaNode* b = idea("five six");
        link(c, a);
        link(a, a1);
        link(c, b);

        // Run on a non-central idea, the whole tree of its central idea is
        // recounted.
        a1->recalculateTreeWordCount(0);
        // The central idea has 2 words of its own, a and a1 bring 3 + 1 = 4, and b brings 2, so 2
        // + 4 + 2 = 8.
        QCOMPARE(c->subtreeWordCount(0), 8);
        QCOMPARE(a->subtreeWordCount(0), 4);
        QCOMPARE(a1->subtreeWordCount(0), 1);
        QCOMPARE(b->subtreeWordCount(0), 2);

        QSignalSpy centralChanged(c, &IdeaNode::subtreeWordCountChanged);
        QSignalSpy siblingChanged(b, &IdeaNode::subtreeWordCountChanged);
        a1->setTitle_p(QStringLiteral("four and more"));
        // a1 grows from 1 word to 3. The difference of 2 is added on the way up: a goes from 4 to
        // 6 and the central idea from 8 to 10, with a single signal there.
        a1->updateWordCount(true);
        QCOMPARE(a1->wordCount(), 3);
        QCOMPARE(a1->subtreeWordCount(0), 3);
        QCOMPARE(a->subtreeWordCount(0), 6);
        QCOMPARE(c->subtreeWordCount(0), 10);
        QCOMPARE(centralChanged.size(), 1);
        QCOMPARE(centralChanged.first().at(2).toInt(), 10);
        // b hangs beside the path from a1 to the central idea, so its count is not touched and it
        // stays silent.
        QCOMPARE(siblingChanged.size(), 0);

        // Out-of-range layers read 0.
        QCOMPARE(c->subtreeWordCount(-1), 0);
        QCOMPARE(c->subtreeWordCount(5), 0);
    }

    void normalizeRequiredCounts_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");

        // The counts are scaled to add up to 100 and rounding must not lose any of it. From
        // 30/30/30 each share is 30 * 100 / 90 = 33.3, so three times 33 leaves 1, which goes to
        // the first of the equal branches.
        QTest::newRow("30/30/30") << QList<int>{ 30, 30, 30 } << QList<int>{ 34, 33, 33 };
        // With a sum of 0 there is no ratio to scale by, so the first branch takes the whole 100.
        QTest::newRow("0/0/0") << QList<int>{ 0, 0, 0 } << QList<int>{ 100, 0, 0 };
        // The sum is 4, so the shares are exactly 25, 25 and 50 and nothing is left to hand out.
        QTest::newRow("greatest gets the rest") << QList<int>{ 1, 1, 2 } << QList<int>{ 25, 25, 50 };
        QTest::newRow("sums to 100") << QList<int>{ 50, 20, 30 } << QList<int>{ 50, 20, 30 };
    }
    void normalizeRequiredCounts()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);

        IdeaNode* central = idea("C");
        QList<IdeaNode*> branches;
        for (int count : std::as_const(before)) {
            IdeaNode* branch = idea("B");
            link(central, branch);
            branch->setRequiredWordCount_p(0, count);
            branches << branch;
        }
        // A child whose stored level is not 2 takes no part.
        IdeaNode* odd = idea("odd");
        link(central, odd);
        // The idea hangs directly below the central one, but its stored level decides. Were its 7
        // counted in, the sum of the first row would be 97 and 30 would scale to 30.9 instead of
        // 33.3.
        odd->setLevel_p(0, 3);
        odd->setRequiredWordCount_p(0, 7);

        // Only a central idea normalises its branches.
        branches.first()->normalizeRequiredWordCounts(0);
        QCOMPARE(branches.first()->requiredWordCount(0), before.first());

        DocumentUndoStack* stack = m_fixture->stack();
        // Taken after the tree is built, so that only steps added by the normalising itself are
        // measured.
        const int steps = stack->count();
        central->normalizeRequiredWordCounts(0);
        for (int i = 0; i < branches.size(); ++i)
            QCOMPARE(branches.at(i)->requiredWordCount(0), after.at(i));
        QCOMPARE(odd->requiredWordCount(0), 7);

        if (before == after) {
            // Counts that already add up to 100 are left alone and must not put an empty step on
            // the undo stack.
            QCOMPARE(stack->count(), steps);
            return;
        }
        // All branches change in one undo step, so a single undo has to bring back all the old
        // counts together.
        QCOMPARE(stack->count(), steps + 1);
        stack->undo();
        for (int i = 0; i < branches.size(); ++i)
            QCOMPARE(branches.at(i)->requiredWordCount(0), before.at(i));
    }

    void ideaReachedTwice()
    {
        // X hangs below both A and B by tree links.
        IdeaNode* c = idea("C");
        IdeaNode* a = idea("A");
        IdeaNode* b = idea("B");
        IdeaNode* x = idea("x y");
        link(c, a);
        link(c, b);
        link(a, x);
        link(b, x);

        // Must be announced before the call that logs it. Qt Test also fails the test if the
        // warning never comes, so this line checks that the recount reports the damage.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^recalculateTreeWordCount aborted"));
        // The whole recount handles the failure itself: it logs and returns. The climbing update
        // and the plain sum further down throw instead, so their callers have to be ready for
        // that.
        c->recalculateTreeWordCount(0);
        // The own counts set before the failure stay; no subtree count is
        // stored from a tree that is not one.
        QCOMPARE(x->wordCount(), 2);
        QCOMPARE(c->subtreeWordCount(0), 0);

        // A change climbing through the damaged tree reaches the caller.
        x->setTitle_p(QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(Orbel::Util::Exception, x->updateWordCount(true));
        // The set starts empty, so it is x, reached through both a and b, that makes the sum
        // throw, and not an id left from an earlier run.
        Orbel::Util::UuidSet visited;
        QVERIFY_THROWS_EXCEPTION(Orbel::Util::Exception, c->sumSubtreeWordCount(0, visited));
    }

    void deepChain()
    {
        // A crafted file can hold a chain far deeper than the call stack.
        constexpr int Depth = 100000;
        // The ideas and links sit in groups under plain nodes: a node keeps
        // its children's connections in a list, and a hundred thousand
        // siblings would make building the fixture the slow part.
        constexpr int GroupSize = 25;
        Orbel::Document::Node* group = Orbel::Test::addChild(m_layers, QStringLiteral("group"));
        const auto chainIdea = [&group](int index) {
            // Index 0 is a multiple of 25 too, so a second group is made at once and the first
            // only serves to lead to the common parent. Asking the current group for its parent
            // makes the new group a sibling; adding it below the current one would nest the groups
            // 4000 deep.
            if (index % GroupSize == 0)
                group = Orbel::Test::addChild(group->parentNode(), QStringLiteral("group"));
            IdeaNode* made = addTreeIdea(group);
            made->setTitle_p(QStringLiteral("w"));
            return made;
        };
        IdeaNode* central = chainIdea(0);
        IdeaNode* last = central;
        for (int i = 1; i < Depth; ++i) {
            IdeaNode* next = chainIdea(i);
            // The link goes into the group that chainIdea has just used for next, so a group holds
            // at most 25 ideas and 25 links.
            addTreeLink(group, last, next, 0, false);
            last = next;
        }
        central->recalculateTreeWordCount(0);
        // Each idea holds the single word "w", so the sum at the top equals the number of ideas. A
        // recount that needed a call frame per idea would not get this far down.
        QCOMPARE(central->subtreeWordCount(0), Depth);
        QCOMPARE(last->subtreeWordCount(0), 1);

        last->setTitle_p(QStringLiteral("two words"));
        // The last idea goes from 1 word to 2, and this one extra word has to climb 99,999 links,
        // again without recursion.
        last->updateWordCount(true);
        QCOMPARE(central->subtreeWordCount(0), Depth + 1);
    }

    // What recounts without being asked: a title edit with its undo and
    // redo, a new required count, and an idea becoming active. Each change
    // climbs to the central idea.
    void changesRecount()
    {
        IdeaNode* c = idea("Central idea");
        IdeaNode* a = idea("one");
        link(c, a);
        c->recalculateTreeWordCount(0);
        QCOMPARE(c->subtreeWordCount(0), 3);
        DocumentUndoStack* stack = m_fixture->stack();

        // Unlike setTitle_p, this setter recounts and makes an undo step. a goes from 1 word to 3,
        // so the central idea goes from 2 + 1 = 3 to 2 + 3 = 5.
        a->setTitle(QStringLiteral("one two three"));
        QCOMPARE(a->wordCount(), 3);
        QCOMPARE(c->subtreeWordCount(0), 5);
        stack->undo();
        QCOMPARE(a->wordCount(), 1);
        QCOMPARE(c->subtreeWordCount(0), 3);
        stack->redo();
        QCOMPARE(c->subtreeWordCount(0), 5);

        // A raw store alone waits for the next recount.
        a->setTitle_p(QStringLiteral("один два"));
        QCOMPARE(a->wordCount(), 3);
        // The required count has nothing to do with the title, but setting it recounts the idea.
        // That picks up the 2 words stored before, and the central idea comes to 2 + 2 = 4.
        a->setRequiredWordCount(0, 40);
        QCOMPARE(a->wordCount(), 2);
        QCOMPARE(c->subtreeWordCount(0), 4);

        // An idea made inactive, titled and linked, counts once it is active.
        auto* late = ideaNodeCast(Orbel::Test::addTypedChild(m_layers, Node::TextIdeaType, Node::Created));
        QVERIFY(late);
        late->setTitle_p(QStringLiteral("late arrival here"));
        // Linking an idea that is still in the Created state does not count it, so its words are
        // missing from the tree until the state changes.
        link(a, late);
        QCOMPARE(late->wordCount(), 0);
        QSignalSpy climbed(c, &IdeaNode::subtreeWordCountChanged);
        late->setState(Node::Active);
        QCOMPARE(late->wordCount(), 3);
        // The three words of the new idea are added to the 4 from before. They arrive as one
        // change, so the central idea signals once.
        QCOMPARE(c->subtreeWordCount(0), 7);
        QCOMPARE(climbed.size(), 1);
    }

    // Trees joined at random below ideas of a growing tree, as the user
    // links them: after each link every idea's subtree count equals what a
    // whole recount of every tree gives, also with links hidden on the
    // layer above and below the joins.
    void joiningTreesCountsAsAWholeRecount_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("hideLinks");
        // Fixed seeds make a failing row repeatable: the same seed draws the same titles and the
        // same joins.
        for (quint32 seed = 1; seed <= 4; ++seed) {
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << false;
            QTest::newRow(qPrintable(QStringLiteral("hidden links, seed %1").arg(seed))) << seed << true;
        }
    }
    void joiningTreesCountsAsAWholeRecount()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, hideLinks);
        Orbel::ShapeLib::ShapesFactory::create();
        QRandomGenerator random(seed);
        QList<IdeaNode*> ideas;
        for (int i = 0; i < 40; ++i) {
            QStringList words;
            // bounded(5) draws 0 to 4, so some ideas have an empty title and add nothing to their
            // tree.
            for (quint32 w = random.bounded(5); w > 0; --w)
                words << QStringLiteral("w%1").arg(i);
            ideas << idea(words.join(QLatin1Char(' ')));
        }
        for (IdeaNode* each : std::as_const(ideas)) {
            // Each idea starts as the central idea of a tree of its own. Its own count is set
            // before the tree is recounted, so all counts are in place before the first join.
            each->setCentral_p(0, true, false);
            each->updateWordCount(false);
            each->recalculateTreeWordCount(0);
        }
        m_fixture->stack()->clear();
        const auto counts = [&ideas] {
            QStringList lines;
            for (const IdeaNode* each : std::as_const(ideas)) {
                lines << QStringLiteral("%1 central %2 words %3 subtree %4")
                             .arg(each->title())
                             .arg(each->isCentral(0))
                             .arg(each->wordCount())
                             .arg(each->subtreeWordCount(0));
            }
            return lines;
        };
        const auto recounted = [&ideas, &counts] {
            // The lines returned are those from before the recount, while the ideas themselves
            // hold the recounted values afterwards. Only central ideas are recounted, as each
            // covers its whole tree.
            const QStringList before = counts();
            for (IdeaNode* each : std::as_const(ideas)) {
                if (each->isCentral(0))
                    each->recalculateTreeWordCount(0);
            }
            return before;
        };
        const auto join = [this](IdeaNode* from, IdeaNode* to) {
            LinkNode* made =
                addLinkBetween(m_layers, 0, from->id(), to->id(), Orbel::UIUtil::Vec2DList(), QUuid());
            // A link that comes back as a reference is treated like a failed one, because only
            // tree links carry words upwards.
            return made && !made->isReference() ? made : nullptr;
        };
        // Eight trees of five ideas, grown at random; then each but the
        // first joined below a random idea of the first.
        QList<QList<IdeaNode*>> trees;
        for (int t = 0; t < 8; ++t) {
            // The 40 ideas are dealt out in fives: tree 2, for example, takes ideas 10 to 14, with
            // idea 10 at its top.
            QList<IdeaNode*> tree{ ideas.at(5 * t) };
            for (int i = 1; i < 5; ++i) {
                IdeaNode* child = ideas.at(5 * t + i);
                LinkNode* made = join(tree.at(int(random.bounded(int(tree.size())))), child);
                QVERIFY(made);
                QCOMPARE(recounted(), counts());
                // Hides the link to the third idea of each tree once it has been joined, so the
                // later joins run with a hidden link above or below them.
                if (hideLinks && i == 2)
                    made->setVisible(0, false);
                tree << child;
            }
            trees << tree;
        }
        for (int t = 1; t < trees.size(); ++t) {
            IdeaNode* parentEnd = trees.first().at(int(random.bounded(int(trees.first().size()))));
            QVERIFY(join(parentEnd, trees.at(t).first()));
            QCOMPARE(recounted(), counts());
            // The joined ideas become possible parents themselves, so later trees can hang below
            // earlier ones and the first tree grows deep as well as wide.
            trees.first() << trees.at(t);
        }
        QVERIFY(ideas.first()->subtreeWordCount(0) > 0);
    }

    // A text edit recounts only the edited idea and the ideas above it. A
    // random series of edits of titles and bodies between moves below
    // another parent, deletions, links taken away and made, links hidden on
    // a layer, layers made and deleted, undo and redo, on a generated map
    // with two layers: after every step each idea's counts equal those of
    // every tree recounted from scratch.
    void editsAmongTreeChangesCountAsAWholeRecount_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 3; ++seed) {
            QTest::newRow(qPrintable(QStringLiteral("bushy, seed %1").arg(seed))) << QStringLiteral("bushy") << seed;
            QTest::newRow(qPrintable(QStringLiteral("comb, seed %1").arg(seed))) << QStringLiteral("comb") << seed;
        }
    }
    void editsAmongTreeChangesCountAsAWholeRecount()
    {
        QFETCH(QString, shape);
        QFETCH(quint32, seed);
        Orbel::ShapeLib::ShapesFactory::create();
        // Brings its own document and undo stack, so the fixture made in init is not used here.
        // Being local, the map is gone before cleanup destroys the singletons.
        Orbel::Test::GeneratedMap map(shape, 60);
        LayeredNode* layers = map.document()->documentNode();
        DocumentUndoStack* stack = map.stack();
        QList<QUuid> ids;
        for (const IdeaNode* each : map.ideas())
            ids << each->id();
        recountEveryTree(layers, ids);
        // A layer that does not exist reads 0, so this also proves that the map has a second layer
        // with words on it.
        QVERIFY(map.root()->subtreeWordCount(1) > 0);
        // Undo steps from building the map are dropped, so the undo steps below cannot go back
        // beyond the starting state.
        stack->clear();

        QRandomGenerator random(seed);
        const auto living = [&] {
            QList<IdeaNode*> found;
            // Looked up by id at each step instead of keeping pointers, since deletions, undo and
            // redo change which ideas are there.
            for (const QUuid& id : std::as_const(ids)) {
                IdeaNode* each = ideaNodeCast(layers->childById(id));
                if (each && each->state() == Node::Active)
                    found << each;
            }
            return found;
        };
        const auto index = [&ids](const DrawableNode* node) { return node ? ids.indexOf(node->id()) : -1; };
        // Gives 0 to most words, both included, because bounded leaves out its upper limit.
        // words(4) can therefore also empty a title.
        const auto words = [&random](int most) {
            QStringList made;
            for (quint32 w = random.bounded(most + 1); w > 0; --w)
                made << QStringLiteral("w%1").arg(random.bounded(100));
            return made.join(QLatin1Char(' '));
        };
        const auto treeLinks = [](const QList<IdeaNode*>& ideas, int layer) {
            QList<LinkNode*> found;
            for (const IdeaNode* each : ideas) {
                for (const QPointer<DrawableNode>& entry : each->neighbourEntries(layer)) {
                    LinkNode* link = linkNodeCast(entry.data());
                    // A link is a neighbour of the ideas at both its ends. Taking it only from the
                    // idea it starts at lists it once, and reference links are left out because
                    // they form no tree.
                    if (link && link->state() == Node::Active && link->constFromIdea() == each && !link->isReference())
                        found << link;
                }
            }
            return found;
        };
        QStringList history;
        for (int step = 0; step < 120; ++step) {
            const QList<IdeaNode*> ideas = living();
            if (ideas.size() < 3)
                break;
            IdeaNode* idea = ideas.at(int(random.bounded(int(ideas.size()))));
            IdeaNode* other = ideas.at(int(random.bounded(int(ideas.size()))));
            const int layer = int(random.bounded(layers->layerCount()));
            QString done;
            // The 14 draws weight the steps: 3 change a title, 2 a body, 5 go to one tree or layer
            // change each, 2 undo and 2 redo. The default branch takes the last two numbers, 12
            // and 13.
            switch (random.bounded(14)) {
            case 0:
            case 1:
            case 2:
                idea->setTitle(words(4));
                done = QStringLiteral("title of %1").arg(index(idea));
                break;
            case 3:
            case 4:
                idea->setText(QStringLiteral("<html><body><p>%1</p><p>%2</p></body></html>").arg(words(6), words(3)));
                done = QStringLiteral("body of %1").arg(index(idea));
                break;
            case 5: {
                // Cut off above and linked below another idea, as a drop on it does.
                LinkNode* up = idea->upLink(0);
                // An idea without an up link on layer 0 has nothing to be cut from, and one cannot
                // be hung below itself. Both draws leave the step undone.
                if (!up || other == idea)
                    break;
                LinkNode::deleteLink(up);
                if (!addLinkBetween(layers, 0, other->id(), idea->id(), Orbel::UIUtil::Vec2DList(), other->id()))
                    break;
                done = QStringLiteral("%1 moved below %2").arg(index(idea)).arg(index(other));
                break;
            }
            case 6:
                // The root is kept, so the map does not lose its top for the rest of the series.
                if (idea == map.root())
                    break;
                layers->deleteChild(idea);
                done = QStringLiteral("%1 deleted").arg(index(idea));
                break;
            case 7: {
                const QList<LinkNode*> links = treeLinks(ideas, layer);
                if (links.isEmpty())
                    break;
                LinkNode* link = links.at(int(random.bounded(int(links.size()))));
                // The text is put together before deleteLink, while both ends of the link can
                // still be asked for.
                done = QStringLiteral("link %1 %2 taken away")
                           .arg(index(link->constFromIdea()))
                           .arg(index(link->constToIdea()));
                LinkNode::deleteLink(link);
                break;
            }
            case 8: {
                const QList<LinkNode*> links = treeLinks(ideas, layer);
                if (links.isEmpty())
                    break;
                LinkNode* link = links.at(int(random.bounded(int(links.size()))));
                // Flips the state, so a later step can bring a hidden link back and both
                // directions are tried.
                link->setVisible(layer, !link->isVisible(layer));
                done = QStringLiteral("link %1 %2 shown or hidden on layer %3")
                           .arg(index(link->constFromIdea()))
                           .arg(index(link->constToIdea()))
                           .arg(layer);
                break;
            }
            case 9:
                // The map starts with two layers and grows to at most four; at four a layer is
                // deleted instead. The number therefore stays between 2 and 4, and random.bounded
                // always has a layer to choose.
                if (layers->layerCount() < 4) {
                    layers->insertLayer(random.bounded(2) ? -1 : int(random.bounded(layers->layerCount())), layer);
                    done = QStringLiteral("layer made from %1").arg(layer);
                } else {
                    layers->deleteLayer(layer);
                    done = QStringLiteral("layer %1 deleted").arg(layer);
                }
                break;
            case 10:
            case 11:
                if (!stack->canUndo())
                    break;
                stack->undo();
                // Called after each undo and redo in this series, before the counts are compared.
                stack->afterUndoRedo();
                done = QStringLiteral("undo");
                break;
            default:
                if (!stack->canRedo())
                    break;
                stack->redo();
                stack->afterUndoRedo();
                done = QStringLiteral("redo");
                break;
            }
            // A draw that found nothing to do leaves the text empty; it is neither recorded nor
            // compared.
            if (done.isEmpty())
                continue;
            history << done;
            // Has to be taken before the recount, which overwrites the counts under test.
            const QStringList kept = countsOf(layers, ids);
            recountEveryTree(layers, ids);
            const QStringList recounted = countsOf(layers, ids);
            QStringList differing;
            // Runs to the longer of the two lists. value(i) gives an empty string past the end, so
            // a line that only one list has shows up as a difference too.
            for (qsizetype i = 0; i < std::max(kept.size(), recounted.size()); ++i) {
                if (kept.value(i) != recounted.value(i))
                    differing << kept.value(i) + QLatin1String(" recounted ") + recounted.value(i);
            }
            QVERIFY2(differing.isEmpty(), qPrintable(history.join(QLatin1String(", ")) + QLatin1String(": ")
                                                     + differing.join(QLatin1String("; "))));
        }
        // More than half of the 120 draws must have changed something; a series that mostly drew
        // steps it could not take would prove little.
        QVERIFY(history.size() > 60);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestWordCounts)
#include "tst_wordcounts.moc"
