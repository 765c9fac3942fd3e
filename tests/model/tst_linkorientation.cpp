// Turning a tree's links to lead away from its central idea: the walk that
// asks each link for a loop only where the tree links may form one gives
// exactly what asking every link gives, on random trees, damaged graphs and
// maps made by adding and deleting links, and undoes to the same states.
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
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// The walk as first written: every tree link met is asked whether it
// closes a loop, each time by a walk of the tree.
bool slowOrientRecursive(IdeaNode* start, int layer, QSet<QUuid>& visited)
{
    struct Frame
    {
        IdeaNode* idea;
        int next;
    };
    bool unchanged = true;
    QList<Frame> frames;
    const auto enter = [&](IdeaNode* idea) {
        if (idea->neighbourCount(layer) <= (idea->isCentral(layer) ? 0 : 1))
            return;
        if (visited.contains(idea->id())) {
            unchanged = false;
            return;
        }
        visited.insert(idea->id());
        frames.append({ idea, 0 });
    };
    enter(start);
    while (!frames.isEmpty()) {
        IdeaNode* idea = frames.last().idea;
        const int index = frames.last().next++;
        if (index >= idea->neighbourCount(layer)) {
            frames.removeLast();
            continue;
        }
        LinkNode* link = linkNodeCast(idea->neighbourAt(layer, index));
        if (!link || link->isReference() || link->becomeReferenceIfLoop())
            continue;
        if (index == 0 && !idea->isCentral(layer))
            continue;
        if (link->fromIdea() != idea) {
            link->makeFromIdea(idea);
            unchanged = false;
        }
        IdeaNode* child = link->toIdea();
        if (!child || child == idea)
            continue;
        const DrawableNode* first = child->neighbourAt(layer, 0);
        if (first && first != link && first->isLinkNode())
            child->moveNeighbour(layer, first->id(), link->id());
        enter(child);
    }
    return unchanged;
}

void slowOrient(IdeaNode* central, int layer)
{
    if (!central->isCentral(layer))
        return;
    QSet<QUuid> visited;
    if (!slowOrientRecursive(central, layer, visited))
        central->updateNeighbourSequence(layer, true, false);
}

// One map, its ideas and links in the order they were made, so that two
// maps built alike can be compared entry for entry. Kept by id: an undo
// brings a deleted link back as a new node under the same id.
struct Map
{
    std::unique_ptr<DocumentFixture> fixture = std::make_unique<DocumentFixture>();
    LayeredNode* layers = fixture->document()->documentNode();
    QList<IdeaNode*> ideas;
    QList<QUuid> linkIds;

    LinkNode* link(qsizetype index) const
    {
        LinkNode* found = linkNodeCast(layers->childById(linkIds.at(index)));
        return found && found->state() != Node::Zombie ? found : nullptr;
    }
    void addLink(const LinkNode* made) { linkIds << (made ? made->id() : QUuid()); }
    int ideaIndex(const DrawableNode* node) const
    {
        for (qsizetype i = 0; i < ideas.size(); ++i) {
            if (node && ideas.at(i)->id() == node->id())
                return int(i);
        }
        return -1;
    }
    int linkIndex(const DrawableNode* node) const { return node ? int(linkIds.indexOf(node->id())) : -1; }

    // Every idea's flags, numbers and neighbour list, every link's ends and
    // kind, by index.
    QStringList snapshot() const
    {
        QStringList lines;
        for (const IdeaNode* idea : ideas) {
            QString line = QStringLiteral("idea %1 central %2 level %3 priority %4 heading %5 |")
                               .arg(ideaIndex(idea))
                               .arg(idea->isCentral(0))
                               .arg(idea->level(0))
                               .arg(idea->priority(0))
                               .arg(idea->headingId(0).toString());
            for (int i = 0; i < idea->neighbourCount(0); ++i)
                line += QStringLiteral(" %1").arg(linkIndex(idea->neighbourAt(0, i)));
            lines << line;
        }
        for (qsizetype i = 0; i < linkIds.size(); ++i) {
            const LinkNode* made = link(i);
            if (!made) {
                lines << QStringLiteral("link %1 gone").arg(i);
                continue;
            }
            lines << QStringLiteral("link %1 from %2 to %3 reference %4")
                         .arg(i)
                         .arg(ideaIndex(made->constFromIdea()))
                         .arg(ideaIndex(made->constToIdea()))
                         .arg(made->isReference());
        }
        return lines;
    }

    QList<IdeaNode*> centralIdeas() const
    {
        QList<IdeaNode*> centrals;
        for (IdeaNode* idea : ideas) {
            if (idea->isCentral(0))
                centrals << idea;
        }
        return centrals;
    }
};

// Made alike in two maps from one seed: ideas at random places, a random
// forest whose links point either way, extra tree links that close loops
// (also a link from an idea to itself) or reference links, shuffled
// neighbour lists, and central ideas on most trees.
void buildRandomGraph(Map& map, quint32 seed, bool withLoops)
{
    QRandomGenerator random(seed);
    const int count = 8 + int(random.bounded(30));
    for (int i = 0; i < count; ++i) {
        IdeaNode* idea = addTreeIdea(map.layers, IdeaNodeTypes::Text);
        idea->moveTo_p(0, Vec2D(random.bounded(1000), random.bounded(1000)), false, false, false);
        idea->setSubtreeLayout_p(0, random.bounded(2) ? Orbel::Global::Enums::TopDown
                                                      : Orbel::Global::Enums::LeftToRight);
        idea->setCentral_p(0, true, false);
        map.ideas << idea;
    }
    for (int i = 1; i < count; ++i) {
        if (random.bounded(8) == 0)
            continue; // the root of a tree of its own
        IdeaNode* parent = map.ideas.at(int(random.bounded(i)));
        IdeaNode* child = map.ideas.at(i);
        const bool turned = random.bounded(3) == 0;
        LinkNode* link = addTreeLink(map.layers, turned ? child : parent, turned ? parent : child);
        link->setReference_p(false);
        child->setCentral_p(0, false, false);
        map.addLink(link);
    }
    const int extra = withLoops ? 1 + int(random.bounded(4)) : int(random.bounded(3));
    for (int i = 0; i < extra; ++i) {
        IdeaNode* a = map.ideas.at(int(random.bounded(count)));
        IdeaNode* b = map.ideas.at(int(random.bounded(count)));
        const bool reference = !withLoops || random.bounded(3) == 0;
        if (a == b && reference)
            continue;
        LinkNode* link = addTreeLink(map.layers, a, b, 0, reference);
        link->setReference_p(reference);
        map.addLink(link);
    }
    for (IdeaNode* idea : std::as_const(map.ideas)) {
        const int entries = idea->neighbourCount(0);
        if (entries > 1 && random.bounded(3) == 0) {
            const int a = int(random.bounded(entries));
            const int b = int(random.bounded(entries));
            if (a != b)
                idea->moveNeighbour(0, idea->neighbourAt(0, a)->id(), idea->neighbourAt(0, b)->id());
        }
        if (random.bounded(10) == 0)
            idea->setCentral_p(0, false, false);
    }
}

// Twenty loose ideas, each a central idea of its own, and no undo step.
void addLooseIdeas(Map& map)
{
    for (int i = 0; i < 20; ++i) {
        IdeaNode* idea = addTreeIdea(map.layers, IdeaNodeTypes::Text);
        idea->moveTo_p(0, Vec2D(i * 37 % 500, i * 91 % 700), false, false, false);
        idea->setCentral_p(0, true, false);
        map.ideas << idea;
    }
    map.fixture->stack()->clear();
}

// One edit as a user makes it, alike in every map: one of the links deleted
// (one time in four, when deletions are wanted) or a link added between two
// of the twenty ideas. The number of maps it changed.
int randomLinkStep(QRandomGenerator& random, const QList<Map*>& maps, bool withDeletions = true)
{
    const Map& first = *maps.first();
    const bool remove = withDeletions && !first.linkIds.isEmpty() && random.bounded(4) == 0;
    const int a = int(random.bounded(20));
    const int b = int(random.bounded(20));
    const int which = first.linkIds.isEmpty() ? 0 : int(random.bounded(int(first.linkIds.size())));
    int changed = 0;
    for (Map* map : maps) {
        if (remove) {
            if (LinkNode* link = map->link(which)) {
                LinkNode::deleteLink(link);
                ++changed;
            }
        } else if (LinkNode* link = addLinkBetween(map->layers, 0, map->ideas.at(a)->id(), map->ideas.at(b)->id(),
                                                   Orbel::UIUtil::Vec2DList(), QUuid())) {
            map->addLink(link);
            ++changed;
        } else {
            map->addLink(nullptr);
        }
    }
    return changed;
}

void undoAll(DocumentUndoStack* stack)
{
    while (stack->canUndo())
        stack->undo();
}

void redoAll(DocumentUndoStack* stack)
{
    while (stack->canRedo())
        stack->redo();
}

} // namespace

class TestLinkOrientation : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }
    void cleanup()
    {
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // Two maps built alike; one is turned by the walk, the other by the
    // walk as first written. They must agree link for link, and undo and
    // redo to the same states.
    void sameAsAskingEveryLink_data()
    {
        QTest::addColumn<bool>("withLoops");
        QTest::addColumn<quint32>("firstSeed");
        QTest::newRow("forests") << false << 1u;
        QTest::newRow("graphs with loops") << true << 1001u;
    }
    void sameAsAskingEveryLink()
    {
        QFETCH(bool, withLoops);
        QFETCH(quint32, firstSeed);
        for (quint32 seed = firstSeed; seed < firstSeed + 25; ++seed) {
            Map fast;
            Map slow;
            buildRandomGraph(fast, seed, withLoops);
            buildRandomGraph(slow, seed, withLoops);
            const QStringList before = fast.snapshot();
            QCOMPARE(slow.snapshot(), before);
            fast.fixture->stack()->clear();
            slow.fixture->stack()->clear();

            {
                const auto operation = fast.layers->startOperation(QStringLiteral("orient"));
                for (IdeaNode* central : fast.centralIdeas())
                    central->orientTreeLinks(0);
            }
            {
                const auto operation = slow.layers->startOperation(QStringLiteral("orient"));
                for (IdeaNode* central : slow.centralIdeas())
                    slowOrient(central, 0);
            }
            const QStringList after = fast.snapshot();
            if (slow.snapshot() != after)
                qWarning("seed %u differs", seed);
            QCOMPARE(slow.snapshot(), after);

            undoAll(fast.fixture->stack());
            undoAll(slow.fixture->stack());
            QCOMPARE(fast.snapshot(), slow.snapshot());
            redoAll(fast.fixture->stack());
            redoAll(slow.fixture->stack());
            QCOMPARE(fast.snapshot(), after);
            QCOMPARE(slow.snapshot(), after);
        }
    }

    // Maps made the way a user makes them: links added (within a tree, so
    // some become reference links, or joining trees) and deleted at random.
    // After every step the map is already turned the way the first walk
    // would turn it, undoing every step comes back to the loose ideas, and
    // the two maps redo alike.
    void linkingLeavesNothingToTurn()
    {
        for (quint32 seed = 7; seed < 15; ++seed) {
            QRandomGenerator random(seed);
            Map fast;
            Map slow;
            for (Map* map : { &fast, &slow })
                addLooseIdeas(*map);
            const QStringList loose = fast.snapshot();
            int steps = 0;
            for (int step = 0; step < 40; ++step) {
                steps += randomLinkStep(random, { &fast, &slow });
                const QStringList made = fast.snapshot();
                QCOMPARE(slow.snapshot(), made);
                for (IdeaNode* central : slow.centralIdeas())
                    slowOrient(central, 0);
                QCOMPARE(slow.snapshot(), made);
            }
            QVERIFY(steps > 0);
            for (Map* map : { &fast, &slow })
                undoAll(map->fixture->stack());
            const QStringList undone = fast.snapshot();
            QCOMPARE(slow.snapshot(), undone);
            QCOMPARE(undone.mid(0, loose.size()), loose);
            for (const QString& line : undone.mid(loose.size()))
                QVERIFY2(line.endsWith(QLatin1String(" gone")), qPrintable(line));
            for (Map* map : { &fast, &slow })
                redoAll(map->fixture->stack());
            QCOMPARE(fast.snapshot(), slow.snapshot());
        }
    }

    // A link made from an idea below a root turns only what hangs below
    // that idea: on random forests, and on graphs whose trees without a
    // root hold loops, their trees with a root turned first, links are made
    // from ideas inside the trees to new ideas, to ideas of other trees, to
    // roots and within one tree. After every link, turning every tree by
    // the walk that asks each link finds nothing left to do.
    void linkBelowAsTheWholeWalk_data()
    {
        QTest::addColumn<bool>("withLoops");
        QTest::addColumn<quint32>("firstSeed");
        QTest::newRow("forests") << false << 2001u;
        QTest::newRow("graphs with loops") << true << 3001u;
    }
    void linkBelowAsTheWholeWalk()
    {
        QFETCH(bool, withLoops);
        QFETCH(quint32, firstSeed);
        int below = 0;
        for (quint32 seed = firstSeed; seed < firstSeed + 25; ++seed) {
            Map fast;
            Map slow;
            for (Map* map : { &fast, &slow }) {
                buildRandomGraph(*map, seed, withLoops);
                for (IdeaNode* central : map->centralIdeas())
                    slowOrient(central, 0);
                for (int i = 0; i < 4; ++i) {
                    IdeaNode* idea = addTreeIdea(map->layers, IdeaNodeTypes::Text);
                    idea->setCentral_p(0, true, false);
                    map->ideas << idea;
                }
                // Three ideas without a root whose tree links go round.
                if (withLoops) {
                    QList<IdeaNode*> ring;
                    for (int i = 0; i < 3; ++i) {
                        ring << addTreeIdea(map->layers, IdeaNodeTypes::Text);
                        map->ideas << ring.last();
                    }
                    for (int i = 0; i < 3; ++i) {
                        LinkNode* link = addTreeLink(map->layers, ring.at(i), ring.at((i + 1) % 3));
                        link->setReference_p(false);
                        map->addLink(link);
                    }
                }
            }
            QCOMPARE(slow.snapshot(), fast.snapshot());
            QRandomGenerator random(seed);
            for (int step = 0; step < 12; ++step) {
                const int count = int(fast.ideas.size());
                const int a = int(random.bounded(count));
                // The first link of a graph joins the ring.
                const int b = withLoops && step == 0 ? count - 1 - int(random.bounded(3)) : int(random.bounded(count));
                IdeaNode* from = fast.ideas.at(a);
                if (a == b || from->isCentral(0) || !from->centralIdea(0))
                    continue;
                below += from->upLink(0) && from->neighbourAt(0, 0) == from->upLink(0) ? 1 : 0;
                for (Map* map : { &fast, &slow }) {
                    map->addLink(addLinkBetween(map->layers, 0, map->ideas.at(a)->id(), map->ideas.at(b)->id(),
                                                Orbel::UIUtil::Vec2DList(), map->ideas.at(a)->id()));
                }
                for (IdeaNode* central : slow.centralIdeas())
                    slowOrient(central, 0);
                const QStringList made = fast.snapshot();
                if (slow.snapshot() != made)
                    qWarning("seed %u, step %d differs", seed, step);
                QCOMPARE(slow.snapshot(), made);
            }
        }
        QVERIFY(below > 50);
    }

    // Links added at random (joining trees, or only referring within one),
    // and in the deletion rows also deleted, which leaves the cut-off end
    // central in a tree of its own: undone one step at a time and redone,
    // every undo gives back each idea's central flag, level and priority as
    // they were before the step, and every redo as the step made them.
    void undoAndRedoGiveBackTheNumbers_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("withDeletions");
        for (quint32 seed = 7; seed < 15; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << false;
        for (quint32 seed = 7; seed < 15; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("deletions, seed %1").arg(seed))) << seed << true;
    }
    void undoAndRedoGiveBackTheNumbers()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, withDeletions);
        QRandomGenerator random(seed);
        Map map;
        addLooseIdeas(map);
        DocumentUndoStack* stack = map.fixture->stack();
        const auto numbers = [&map] {
            QStringList lines;
            for (const IdeaNode* idea : std::as_const(map.ideas)) {
                lines << QStringLiteral("idea %1 central %2 level %3 priority %4")
                             .arg(map.ideaIndex(idea))
                             .arg(idea->isCentral(0))
                             .arg(idea->level(0))
                             .arg(idea->priority(0));
            }
            return lines;
        };
        QList<QStringList> states{ numbers() };
        for (int step = 0; step < 40; ++step) {
            if (randomLinkStep(random, { &map }, withDeletions) == 0)
                continue;
            states << numbers();
            QCOMPARE(stack->index(), int(states.size()) - 1);
        }
        for (qsizetype at = states.size() - 2; at >= 0; --at) {
            stack->undo();
            QCOMPARE(numbers(), states.at(at));
        }
        for (qsizetype at = 1; at < states.size(); ++at) {
            stack->redo();
            QCOMPARE(numbers(), states.at(at));
        }
    }
};

ORBEL_TEST_MAIN(TestLinkOrientation)

#include "tst_linkorientation.moc"
