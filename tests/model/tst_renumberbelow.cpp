// Renumbering only below the idea a change reaches (a move, a deleted link)
// leaves every idea and link as renumbering the whole tree would: random
// series of moves, deletions, links made and taken away, undo and redo on
// generated maps, each step compared with the whole tree renumbered. The
// heading numbers a read's repair stores stay what a climb from each idea
// gives through such series and through changes of the numbering settings.
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/idea/treewalkcache.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

using namespace Orbel::Document;
using Orbel::Test::GeneratedMap;
using Orbel::UIUtil::Vec2D;

namespace {

// Every idea's numbers and neighbour list as Ideas::snapshot() takes them,
// one idea after another in a row of numbers: compared as they are, written
// out as lines (as QCOMPARE shows them) only when two differ. Building the
// lines for every comparison took a third of the test's time.
struct Snapshot
{
    enum Mark { Gone, Living, NoLink, Away, Towards };
    std::vector<int> values;

    bool operator==(const Snapshot& other) const { return values == other.values; }
    bool operator!=(const Snapshot& other) const { return values != other.values; }

    // A line per idea: its index, its numbers, then "|" and its neighbours,
    // each as the index of the idea at the link's other end, ">" for a link
    // away, "<" for one towards it, "r" for a reference ("?" for no link).
    QStringList lines() const
    {
        QStringList lines;
        std::size_t at = 0;
        const auto next = [this, &at] { return values.at(at++); };
        for (int i = 0; at < values.size(); ++i) {
            if (next() == Gone) {
                lines << QStringLiteral("%1 gone").arg(i);
                continue;
            }
            QString line = QString::number(i);
            line += QLatin1String(" central ") + QString::number(next());
            line += QLatin1String(" level ") + QString::number(next());
            line += QLatin1String(" priority ") + QString::number(next());
            line += QLatin1String(" image ") + QString::number(next());
            line += QLatin1String(" table ") + QString::number(next());
            QStringList heading;
            for (int levels = next(); levels > 0; --levels)
                heading << QString::number(next());
            line += QLatin1String(" heading ") + heading.join(QLatin1Char('.')) + QLatin1String(" |");
            for (int neighbours = next(); neighbours > 0; --neighbours) {
                const int mark = next();
                if (mark == NoLink) {
                    line += QLatin1String(" ?");
                    continue;
                }
                line += QLatin1Char(' ') + QString::number(next());
                line += mark == Away ? QLatin1Char('>') : QLatin1Char('<');
                if (next() != 0)
                    line += QLatin1Char('r');
            }
            lines << line;
        }
        return lines;
    }
};

// Two snapshots compared; when they differ, QCOMPARE shows the first line
// that does.
#define COMPARE_SNAPSHOTS(actual, expected)                                                                           \
    do {                                                                                                               \
        const Snapshot& actualSnapshot = (actual);                                                                     \
        const Snapshot& expectedSnapshot = (expected);                                                                 \
        if (actualSnapshot != expectedSnapshot) {                                                                      \
            QCOMPARE(actualSnapshot.lines(), expectedSnapshot.lines());                                                \
            QFAIL("the snapshots differ");                                                                             \
        }                                                                                                              \
    } while (false)

// The map's ideas by the index they were made at, found again by id: an
// undo may bring an idea back as a new node under its old id.
struct Ideas
{
    LayeredNode* layers = nullptr;
    QList<QUuid> ids;
    QHash<QUuid, int> indexOf;

    explicit Ideas(const GeneratedMap& map)
        : layers(map.document()->documentNode())
    {
        for (const IdeaNode* idea : map.ideas()) {
            indexOf.insert(idea->id(), int(ids.size()));
            ids << idea->id();
        }
    }
    Ideas(LayeredNode* owner, const QList<QUuid>& made)
        : layers(owner)
        , ids(made)
    {
        for (qsizetype i = 0; i < ids.size(); ++i)
            indexOf.insert(ids.at(i), int(i));
    }
    IdeaNode* at(qsizetype index) const
    {
        IdeaNode* idea = ideaNodeCast(layers->childById(ids.at(index)));
        return idea && idea->state() != Node::Zombie ? idea : nullptr;
    }
    int index(const DrawableNode* node) const { return node ? indexOf.value(node->id(), -1) : -1; }
    QList<IdeaNode*> living() const
    {
        QList<IdeaNode*> ideas;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (IdeaNode* idea = at(i))
                ideas << idea;
        }
        return ideas;
    }

    // Every idea's numbers and its neighbour list: each link by the idea at
    // its other end, whether it leads away and whether it only refers.
    Snapshot snapshot() const
    {
        // Every idea asks for its heading number: each chain is climbed once.
        const HeadingNumberMemo climbedOnce;
        Snapshot taken;
        std::vector<int>& values = taken.values;
        values.reserve(std::size_t(ids.size()) * 16);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const IdeaNode* idea = at(i);
            if (!idea) {
                values.push_back(Snapshot::Gone);
                continue;
            }
            values.push_back(Snapshot::Living);
            values.push_back(int(idea->isCentral(0)));
            values.push_back(idea->level(0));
            values.push_back(idea->priority(0));
            values.push_back(idea->imageNo(0));
            values.push_back(idea->tableNo(0));
            const Orbel::Util::HeadingId heading = idea->headingId(0);
            values.push_back(heading.levelCount());
            for (int level = 0; level < heading.levelCount(); ++level)
                values.push_back(heading.level(level));
            const int count = idea->neighbourCount(0);
            values.push_back(count);
            for (int n = 0; n < count; ++n) {
                const LinkNode* link = linkNodeCast(idea->neighbourAt(0, n));
                if (!link) {
                    values.push_back(Snapshot::NoLink);
                    continue;
                }
                const IdeaNode* from = link->constFromIdea();
                const IdeaNode* to = link->constToIdea();
                values.push_back(from == idea ? Snapshot::Away : Snapshot::Towards);
                values.push_back(index(from == idea ? to : from));
                values.push_back(int(link->isReference()));
            }
        }
        return taken;
    }
};

// The whole tree of every central idea renumbered.
void renumberEveryTree(const Ideas& ideas)
{
    for (IdeaNode* idea : ideas.living()) {
        if (idea->isCentral(0))
            idea->updateNeighbourSequence(0, false, false);
    }
}

IdeaNode* pick(QRandomGenerator& random, const QList<IdeaNode*>& ideas)
{
    return ideas.isEmpty() ? nullptr : ideas.at(int(random.bounded(int(ideas.size()))));
}

QList<LinkNode*> linksOf(const QList<IdeaNode*>& ideas)
{
    QList<LinkNode*> links;
    for (const IdeaNode* idea : ideas) {
        for (int n = 0; n < idea->neighbourCount(0); ++n) {
            LinkNode* link = linkNodeCast(idea->neighbourAt(0, n));
            if (link && link->constFromIdea() == idea)
                links << link;
        }
    }
    return links;
}

// One random edit, as the map view makes it; false when none applied.
// With joins, a tree of its own is also linked below an idea of another
// tree, and where there is none a subtree is cut off to make one.
QString randomStep(QRandomGenerator& random, const Ideas& ideas, DocumentUndoStack* stack, bool withJoins)
{
    const QList<IdeaNode*> living = ideas.living();
    IdeaNode* idea = pick(random, living);
    if (!idea)
        return {};
    const Vec2D at = idea->position(0);
    const Vec2D offset(random.bounded(600) - 300.0, random.bounded(600) - 300.0);
    switch (random.bounded(withJoins ? 11 : 9)) {
    case 0:
    case 1:
        idea->moveTo(0, Vec2D(at.x + offset.x, at.y + offset.y), true, false, false);
        return QStringLiteral("move %1 with its subtree").arg(ideas.index(idea));
    case 2: {
        // A drag's release: the positions of an idea and a sibling written
        // one by one, each with its subtree, then the renumbering once.
        QList<IdeaNode*> moved{ idea };
        if (IdeaNode* parent = idea->parentIdea(0)) {
            for (IdeaNode* sibling : parent->subtreeIdeas(0, false)) {
                if (sibling != parent && sibling != idea && sibling->parentIdea(0) == parent) {
                    moved << sibling;
                    break;
                }
            }
        }
        const auto operation = ideas.layers->startOperation(QStringLiteral("Move Ideas"));
        for (IdeaNode* one : std::as_const(moved)) {
            for (IdeaNode* below : one->subtreeIdeas(0, true)) {
                const Vec2D p = below->position(0);
                below->moveTo(0, Vec2D(p.x + offset.x, p.y - offset.y), false, false, false);
            }
        }
        IdeaNode::updateNeighbourSequenceAfterMoves(moved, 0);
        return QStringLiteral("drag %1 and %2 more").arg(ideas.index(idea)).arg(moved.size() - 1);
    }
    case 3:
        ideas.layers->deleteChild(idea);
        return QStringLiteral("delete %1").arg(ideas.index(idea));
    case 4: {
        const QList<LinkNode*> links = linksOf(living);
        if (links.isEmpty())
            return {};
        LinkNode* link = links.at(int(random.bounded(int(links.size()))));
        const QString text = QStringLiteral("unlink %1 %2").arg(ideas.index(link->constFromIdea()))
                                 .arg(ideas.index(link->constToIdea()));
        LinkNode::deleteLink(link);
        return text;
    }
    case 5: {
        IdeaNode* other = pick(random, living);
        if (!other || other == idea)
            return {};
        if (!addLinkBetween(ideas.layers, 0, idea->id(), other->id(), Orbel::UIUtil::Vec2DList(), QUuid()))
            return {};
        return QStringLiteral("link %1 %2").arg(ideas.index(idea)).arg(ideas.index(other));
    }
    case 9:
    case 10: {
        IdeaNode* central = idea->centralIdea(0);
        QList<IdeaNode*> others;
        for (IdeaNode* one : living) {
            if (central && one->centralIdea(0) != central)
                others << one;
        }
        IdeaNode* other = pick(random, others);
        if (!other) {
            LinkNode* up = idea->upLink(0);
            if (!up)
                return {};
            LinkNode::deleteLink(up);
            return QStringLiteral("cut above %1").arg(ideas.index(idea));
        }
        if (!addLinkBetween(ideas.layers, 0, idea->id(), other->id(), Orbel::UIUtil::Vec2DList(), idea->id()))
            return {};
        return QStringLiteral("join %1 below %2").arg(ideas.index(other)).arg(ideas.index(idea));
    }
    case 6:
    case 7:
        if (!stack->canUndo())
            return {};
        // As the operation manager does: the document repairs its tree.
        stack->undo();
        stack->afterUndoRedo();
        return QStringLiteral("undo");
    default:
        if (!stack->canRedo())
            return {};
        stack->redo();
        stack->afterUndoRedo();
        return QStringLiteral("redo");
    }
}

// Every idea's place, as the undo of a drag must give it back.
QStringList places(const Ideas& ideas)
{
    QStringList lines;
    for (qsizetype i = 0; i < ideas.ids.size(); ++i) {
        const IdeaNode* idea = ideas.at(i);
        const Vec2D at = idea ? idea->position(0) : Vec2D();
        lines << QStringLiteral("%1 %2 %3").arg(i).arg(at.x).arg(at.y);
    }
    return lines;
}

// A drag's release as the canvas writes it: one to three ideas, each with
// its subtree, every idea below moved by its own amount (a turned or
// mirrored subtree changes the order inside it), sometimes a sibling that
// followed alone; then the renumbering around the written ideas.
QString randomDrag(QRandomGenerator& random, const Ideas& ideas, bool aroundWritten)
{
    QList<IdeaNode*> candidates;
    for (IdeaNode* idea : ideas.living()) {
        if (!idea->isCentral(0) && idea->parentIdea(0))
            candidates << idea;
    }
    if (candidates.isEmpty())
        return {};
    QList<IdeaNode*> moved;
    QList<IdeaNode*> written;
    QStringList names;
    const int count = 1 + int(random.bounded(3));
    for (int n = 0; n < count; ++n) {
        IdeaNode* idea = pick(random, candidates);
        if (moved.contains(idea))
            continue;
        moved << idea;
        names << QString::number(ideas.index(idea));
        const Vec2D shift(random.bounded(800) - 400.0, random.bounded(800) - 400.0);
        for (IdeaNode* below : idea->subtreeIdeas(0, false)) {
            if (written.contains(below))
                continue;
            const Vec2D at = below->position(0);
            const double jitter = below == idea ? 0.0 : random.bounded(300) - 150.0;
            below->moveTo(0, Vec2D(at.x + shift.x + jitter, at.y + shift.y - jitter), false, false, false);
            written << below;
        }
        if (random.bounded(3) == 0) {
            const QList<IdeaNode*> siblings = idea->parentIdea(0)->subtreeIdeas(0, true);
            IdeaNode* sibling = pick(random, siblings);
            if (sibling && !written.contains(sibling)) {
                const Vec2D at = sibling->position(0);
                sibling->moveTo(0, Vec2D(at.x - shift.y, at.y + shift.x), false, false, false);
                written << sibling;
                names << QStringLiteral("sibling %1").arg(ideas.index(sibling));
            }
        }
    }
    if (aroundWritten)
        IdeaNode::updateNeighbourSequenceAfterMoves(moved, written, 0);
    else
        IdeaNode::updateNeighbourSequenceAfterMoves(moved, 0);
    return QStringLiteral("drag %1").arg(names.join(QLatin1Char(' ')));
}

// The source map's ideas copied into target as a merge of nodes copies
// them, then its links made anew in the order given (indexes into
// linksOf(the source's ideas)), each connected as a merge connects it; with
// hold, all of them inside one HoldNeighbourSequence. Gives the copies' ids
// in the order of the source's ideas.
QList<QUuid> copyAsMerged(const GeneratedMap& source, LayeredNode* target, const QList<qsizetype>& order, bool hold)
{
    QHash<const IdeaNode*, IdeaNode*> copies;
    QList<QUuid> ids;
    QList<IdeaNode*> sourceIdeas;
    for (IdeaNode* original : source.ideas()) {
        IdeaNode* idea = createIdeaOnLayer(target, 0, original->ideaType());
        IdeaNode::copyIdeaFrom(idea, original);
        idea->showOnlyOnLayer(0);
        copies.insert(original, idea);
        ids << idea->id();
        sourceIdeas << original;
    }
    const QList<LinkNode*> links = linksOf(sourceIdeas);
    {
        std::optional<HoldNeighbourSequence> held;
        if (hold)
            held.emplace(target->document());
        for (const qsizetype index : order) {
            const LinkNode* original = links.at(index);
            IdeaNode* from = copies.value(original->constFromIdea());
            IdeaNode* to = copies.value(original->constToIdea());
            LinkNode* link = LinkNode::createLink(target);
            if (LinkNode::connectLink(link, 0, from, to, from)) {
                LinkNode::copyProperties(link, original);
                link->showOnlyOnLayer(0);
            }
        }
    }
    target->document()->repairNodeTree(false);
    target->setStateRecursive(Node::Active);
    return ids;
}

// The order of the map's links: as made, reversed (every subtree linked
// before the link above it) or shuffled with the seed.
QList<qsizetype> linkOrder(const GeneratedMap& map, const QString& kind, quint32 seed)
{
    QList<IdeaNode*> ideas(map.ideas().cbegin(), map.ideas().cend());
    QList<qsizetype> order(linksOf(ideas).size());
    std::iota(order.begin(), order.end(), 0);
    if (kind == QLatin1String("reversed")) {
        std::reverse(order.begin(), order.end());
    } else if (kind == QLatin1String("shuffled")) {
        QRandomGenerator random(seed);
        for (qsizetype i = order.size() - 1; i > 0; --i)
            std::swap(order[i], order[qsizetype(random.bounded(quint32(i + 1)))]);
    }
    return order;
}

// A map to copy: its layout set and renumbered, as a copy finds it.
void prepareSource(GeneratedMap& map, int layout, bool numbered)
{
    map.setLayout(layout);
    if (numbered) {
        for (std::size_t i = 3; i < map.ideas().size(); i += 7)
            map.ideas().at(i)->setIdeaType_p(i % 2 ? IdeaNodeTypes::Image : IdeaNodeTypes::Table);
    }
    map.root()->updateNeighbourSequence(0, true, false);
}

// Every living idea's heading number as readers take it (the stored one
// unless it is stale) and as the climb from the idea gives it, a line per
// idea, and how many ideas below a central one have a stale number. The
// stale marks are left as they were.
struct HeadingNumbers
{
    QStringList taken;
    QStringList climbed;
    int stale = 0;
};
HeadingNumbers headingNumbers(const Ideas& ideas)
{
    HeadingNumbers numbers;
    for (qsizetype i = 0; i < ideas.ids.size(); ++i) {
        IdeaNode* idea = ideas.at(i);
        if (!idea)
            continue;
        const bool stale = idea->isHeadingIdStale(0);
        if (stale && !idea->isCentral(0) && idea->upLink(0))
            ++numbers.stale;
        numbers.taken << QString::number(i) + QLatin1Char(' ') + idea->headingId(0).toString();
        idea->setHeadingIdStale(0, true);
        numbers.climbed << QString::number(i) + QLatin1Char(' ') + idea->headingId(0).toString();
        idea->setHeadingIdStale(0, stale);
    }
    return numbers;
}

// A generated map as a read leaves it: its tree repaired, no undo step.
void repairAsRead(GeneratedMap& map, bool numbered)
{
    if (numbered) {
        for (std::size_t i = 3; i < map.ideas().size(); i += 7)
            map.ideas().at(i)->setIdeaType_p(i % 2 ? IdeaNodeTypes::Image : IdeaNodeTypes::Table);
    }
    map.document()->repairNodeTree(false);
    map.document()->clearUndoStack();
}

} // namespace

class TestRenumberBelow : public QObject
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

    void randomEditsMatchTheWholeRenumbering_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("numbered");
        QTest::addColumn<quint32>("firstSeed");
        QTest::addColumn<bool>("withJoins");
        using namespace Orbel::Global::Enums;
        QTest::newRow("bushy, star") << QStringLiteral("bushy") << 120 << int(Star) << 0 << 1u << false;
        QTest::newRow("bushy, top-down") << QStringLiteral("bushy") << 120 << int(TopDown) << 0 << 101u << false;
        QTest::newRow("comb, left to right") << QStringLiteral("comb") << 60 << int(LeftToRight) << 0 << 201u << false;
        QTest::newRow("bushy, sideways") << QStringLiteral("bushy") << 120 << int(Sideways) << 0 << 301u << false;
        QTest::newRow("bushy with images and tables")
            << QStringLiteral("bushy") << 120 << int(Star) << 1 << 401u << false;
        // Trees joined below an idea of another tree, as a link made by hand does.
        QTest::newRow("joins, bushy, top-down") << QStringLiteral("bushy") << 120 << int(TopDown) << 0 << 501u << true;
        QTest::newRow("joins, comb, star") << QStringLiteral("comb") << 60 << int(Star) << 0 << 601u << true;
        QTest::newRow("joins, bushy, sideways") << QStringLiteral("bushy") << 120 << int(Sideways) << 0 << 701u << true;
        QTest::newRow("joins, bushy with images and tables")
            << QStringLiteral("bushy") << 120 << int(TopDown) << 1 << 901u << true;
    }
    void randomEditsMatchTheWholeRenumbering()
    {
        QFETCH(QString, shape);
        QFETCH(int, count);
        QFETCH(int, layout);
        QFETCH(int, numbered);
        QFETCH(quint32, firstSeed);
        QFETCH(bool, withJoins);
        for (quint32 seed = firstSeed; seed < firstSeed + 4; ++seed) {
            // The renumbering is of layer 0: the maps of titles alone, on one
            // layer, keep the rows within their time.
            GeneratedMap map(shape, count, GeneratedMap::Content::TitlesOnly);
            QVERIFY(map.isComplete());
            map.setLayout(layout);
            if (numbered != 0) {
                for (std::size_t i = 3; i < map.ideas().size(); i += 7)
                    map.ideas().at(i)->setIdeaType_p(i % 2 ? IdeaNodeTypes::Image : IdeaNodeTypes::Table);
            }
            const Ideas ideas(map);
            // Start from a map in order: what is read from a file is.
            map.root()->updateNeighbourSequence(0, true, false);
            map.document()->clearUndoStack();
            const Snapshot start = ideas.snapshot();
            renumberEveryTree(ideas);
            COMPARE_SNAPSHOTS(ideas.snapshot(), start);

            QRandomGenerator random(seed);
            QStringList steps;
            for (int step = 0; step < 60; ++step) {
                const QString done = randomStep(random, ideas, map.stack(), withJoins);
                if (done.isEmpty())
                    continue;
                steps << done;
                const Snapshot made = ideas.snapshot();
                renumberEveryTree(ideas);
                const Snapshot whole = ideas.snapshot();
                if (whole != made)
                    qWarning("seed %u, after: %s", seed, qPrintable(steps.join(QStringLiteral(", "))));
                COMPARE_SNAPSHOTS(made, whole);
            }
        }
    }

    // The read's repair stores every heading number below a central idea,
    // and through random edits, undo and redo readers take what the climb
    // from each idea gives.
    void storedHeadingNumbersFollowEdits_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<quint32>("firstSeed");
        QTest::addColumn<bool>("withJoins");
        QTest::newRow("bushy") << QStringLiteral("bushy") << false << 11u << false;
        QTest::newRow("comb") << QStringLiteral("comb") << false << 21u << false;
        QTest::newRow("bushy with images and tables") << QStringLiteral("bushy") << true << 31u << false;
        QTest::newRow("joins, bushy") << QStringLiteral("bushy") << false << 41u << true;
    }
    void storedHeadingNumbersFollowEdits()
    {
        QFETCH(QString, shape);
        QFETCH(bool, numbered);
        QFETCH(quint32, firstSeed);
        QFETCH(bool, withJoins);
        for (quint32 seed = firstSeed; seed < firstSeed + 2; ++seed) {
            GeneratedMap map(shape, 80, GeneratedMap::Content::TitlesOnly);
            QVERIFY(map.isComplete());
            repairAsRead(map, numbered);
            const Ideas ideas(map);
            const HeadingNumbers read = headingNumbers(ideas);
            QCOMPARE(read.stale, 0);
            QCOMPARE(read.taken, read.climbed);

            QRandomGenerator random(seed);
            QStringList steps;
            for (int step = 0; step < 40; ++step) {
                const QString done = randomStep(random, ideas, map.stack(), withJoins);
                if (done.isEmpty())
                    continue;
                steps << done;
                const HeadingNumbers now = headingNumbers(ideas);
                if (now.taken != now.climbed)
                    qWarning("seed %u, after: %s", seed, qPrintable(steps.join(QStringLiteral(", "))));
                QCOMPARE(now.taken, now.climbed);
            }
        }
    }

    // What decides which ideas carry a label number, changed after a read:
    // the stored numbers give way to the climbs.
    void numberingChangesReachStoredNumbers_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("label numbers to level 2") << QStringLiteral("label level");
        QTest::newRow("titles to level 2") << QStringLiteral("title level");
        QTest::newRow("no label numbers") << QStringLiteral("no labels");
        QTest::newRow("no titles") << QStringLiteral("no titles");
        QTest::newRow("text ideas without labels") << QStringLiteral("text kind");
        QTest::newRow("an idea made a picture") << QStringLiteral("picture");
    }
    void numberingChangesReachStoredNumbers()
    {
        QFETCH(QString, change);
        GeneratedMap map(QStringLiteral("bushy"), 80, GeneratedMap::Content::TitlesOnly);
        QVERIFY(map.isComplete());
        repairAsRead(map, false);
        const Ideas ideas(map);
        const HeadingNumbers read = headingNumbers(ideas);
        QCOMPARE(read.stale, 0);

        DocumentSettings* settings = map.document()->documentSettings();
        TextViewStyle* textView = settings->textViewStyle();
        if (change == QLatin1String("label level")) {
            textView->setLabelNumbersMaxLevel(2);
        } else if (change == QLatin1String("title level")) {
            textView->setIdeaTitlesMaxLevel(2);
        } else if (change == QLatin1String("no labels")) {
            textView->setIncludeLabelNumbersInText(false);
        } else if (change == QLatin1String("no titles")) {
            textView->setIncludeIdeaTitlesInText(false);
        } else if (change == QLatin1String("text kind")) {
            settings->tocStyle()->setIdeaTypeUsesLabel(IdeaNodeTypes::Text, false);
        } else {
            // The first child of the root with a sibling after it, and a
            // subtree of that sibling's, number after it.
            const QList<IdeaNode*> children = childIdeasOf(map.root(), 0);
            QVERIFY(children.size() > 2);
            children.first()->setIdeaType_p(IdeaNodeTypes::Image);
        }
        const HeadingNumbers changed = headingNumbers(ideas);
        QVERIFY(changed.climbed != read.climbed);
        QCOMPARE(changed.taken, changed.climbed);
    }

    // Links made while the renumbering is held, each tree renumbered once at
    // the end, leave every idea and link as renumbering after each link
    // does, in any order of the links, below ideas whose children sort by
    // place; undo takes all of it back in one step, and redo gives what it
    // gives after links made one by one.
    void heldLinksMatchLinkByLink_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("order");
        using namespace Orbel::Global::Enums;
        QTest::newRow("bushy, star, as made") << QStringLiteral("bushy") << int(Star) << false << QStringLiteral("made");
        QTest::newRow("bushy, top-down, reversed")
            << QStringLiteral("bushy") << int(TopDown) << false << QStringLiteral("reversed");
        QTest::newRow("bushy, sideways, shuffled")
            << QStringLiteral("bushy") << int(Sideways) << false << QStringLiteral("shuffled");
        QTest::newRow("bushy with images and tables, shuffled")
            << QStringLiteral("bushy") << int(Star) << true << QStringLiteral("shuffled");
        QTest::newRow("comb, left to right, shuffled")
            << QStringLiteral("comb") << int(LeftToRight) << true << QStringLiteral("shuffled");
    }
    void heldLinksMatchLinkByLink()
    {
        QFETCH(QString, shape);
        QFETCH(int, layout);
        QFETCH(bool, numbered);
        QFETCH(QString, order);
        GeneratedMap source(shape, 90, GeneratedMap::Content::TitlesOnly);
        QVERIFY(source.isComplete());
        prepareSource(source, layout, numbered);
        const QList<qsizetype> links = linkOrder(source, order, 7);

        Orbel::Test::DocumentFixture byLink;
        Orbel::Test::DocumentFixture held;
        LayeredNode* byLinkLayers = byLink.document()->documentNode();
        LayeredNode* heldLayers = held.document()->documentNode();
        QList<QUuid> byLinkIds;
        QList<QUuid> heldIds;
        {
            const auto operation = byLinkLayers->startOperation(QStringLiteral("paste"));
            byLinkIds = copyAsMerged(source, byLinkLayers, links, false);
        }
        {
            const auto operation = heldLayers->startOperation(QStringLiteral("paste"));
            heldIds = copyAsMerged(source, heldLayers, links, true);
        }
        const Ideas byLinkIdeas(byLinkLayers, byLinkIds);
        const Ideas heldIdeas(heldLayers, heldIds);
        const Snapshot made = heldIdeas.snapshot();
        COMPARE_SNAPSHOTS(made, byLinkIdeas.snapshot());

        QCOMPARE(held.stack()->count(), 1);
        for (const Orbel::Test::DocumentFixture* fixture : { &held, &byLink }) {
            fixture->stack()->undo();
            fixture->stack()->afterUndoRedo();
        }
        QVERIFY(heldIdeas.living().isEmpty());
        for (const Orbel::Test::DocumentFixture* fixture : { &held, &byLink }) {
            fixture->stack()->redo();
            fixture->stack()->afterUndoRedo();
        }
        COMPARE_SNAPSHOTS(heldIdeas.snapshot(), byLinkIdeas.snapshot());
    }

    // A merge of nodes holds the renumbering while it links: its trees end
    // as linking the same ideas link by link leaves them.
    void mergeMatchesLinkByLink_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("numbered");
        using namespace Orbel::Global::Enums;
        QTest::newRow("top-down") << int(TopDown) << false;
        QTest::newRow("star with images and tables") << int(Star) << true;
        // Not held: the keys read the first child each link's renumbering sets.
        QTest::newRow("circular chain") << int(CircularChainAntiClockwise) << false;
    }
    void mergeMatchesLinkByLink()
    {
        QFETCH(int, layout);
        QFETCH(bool, numbered);
        GeneratedMap source(QStringLiteral("bushy"), 90, GeneratedMap::Content::TitlesOnly);
        QVERIFY(source.isComplete());
        prepareSource(source, layout, numbered);

        Orbel::Test::DocumentFixture byLink;
        LayeredNode* byLinkLayers = byLink.document()->documentNode();
        const QList<QUuid> byLinkIds = copyAsMerged(source, byLinkLayers, linkOrder(source, QString(), 0), false);

        Orbel::Test::DocumentFixture merged;
        LayeredNode* mergedLayers = merged.document()->documentNode();
        const QList<IdeaNode*> sourceIdeas(source.ideas().cbegin(), source.ideas().cend());
        const Vec2D centre = averageIdeaPosition(0, sourceIdeas);
        QList<QUuid> mergedIds;
        {
            const auto operation = mergedLayers->startOperation(QStringLiteral("paste"));
            mergedIds = merged.document()->mergeNodes(source.document()->documentNode(), 0, centre.x, centre.y);
        }
        QVERIFY(mergedIds.size() > sourceIdeas.size());
        mergedIds.resize(sourceIdeas.size());
        COMPARE_SNAPSHOTS(Ideas(mergedLayers, mergedIds).snapshot(), Ideas(byLinkLayers, byLinkIds).snapshot());
    }

    // Renumbering only around the ideas a drag wrote leaves every idea and
    // link as renumbering the parents' whole subtrees does: the same drags on
    // two copies of a map, one renumbered each way. The drag is one step
    // whose undo and redo give every place back.
    void dragsAroundWrittenIdeasMatchTheWholeSubtrees_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("layout");
        QTest::addColumn<quint32>("firstSeed");
        using namespace Orbel::Global::Enums;
        QTest::newRow("bushy, star") << QStringLiteral("bushy") << 150 << int(Star) << 1001u;
        QTest::newRow("bushy, top-down") << QStringLiteral("bushy") << 150 << int(TopDown) << 1101u;
        QTest::newRow("bushy, sideways") << QStringLiteral("bushy") << 150 << int(Sideways) << 1201u;
        QTest::newRow("bushy, sandwich") << QStringLiteral("bushy") << 150 << int(Sandwich) << 1301u;
        QTest::newRow("bushy, simple list") << QStringLiteral("bushy") << 150 << int(SimpleListLeft) << 1401u;
        QTest::newRow("bushy, chain") << QStringLiteral("bushy") << 150 << int(ChainAlternating) << 1501u;
        QTest::newRow("bushy, circular chain")
            << QStringLiteral("bushy") << 150 << int(CircularChainClockwise) << 1601u;
        QTest::newRow("comb, left to right") << QStringLiteral("comb") << 80 << int(LeftToRight) << 1701u;
        QTest::newRow("wide, star") << QStringLiteral("wide") << 60 << int(Star) << 1801u;
    }
    void dragsAroundWrittenIdeasMatchTheWholeSubtrees()
    {
        QFETCH(QString, shape);
        QFETCH(int, count);
        QFETCH(int, layout);
        QFETCH(quint32, firstSeed);
        for (quint32 seed = firstSeed; seed < firstSeed + 4; ++seed) {
            GeneratedMap around(shape, count, GeneratedMap::Content::TitlesOnly);
            GeneratedMap whole(shape, count, GeneratedMap::Content::TitlesOnly);
            QVERIFY(around.isComplete() && whole.isComplete());
            const Ideas aroundIdeas(around);
            const Ideas wholeIdeas(whole);
            for (GeneratedMap* map : { &around, &whole }) {
                map->setLayout(layout);
                map->root()->updateNeighbourSequence(0, true, false);
                map->document()->clearUndoStack();
            }
            COMPARE_SNAPSHOTS(aroundIdeas.snapshot(), wholeIdeas.snapshot());
            QRandomGenerator aroundRandom(seed);
            QRandomGenerator wholeRandom(seed);
            for (int step = 0; step < 25; ++step) {
                const QStringList placesBefore = places(aroundIdeas);
                QString done;
                {
                    const auto operation = aroundIdeas.layers->startOperation(QStringLiteral("Move Ideas"));
                    done = randomDrag(aroundRandom, aroundIdeas, true);
                }
                {
                    const auto operation = wholeIdeas.layers->startOperation(QStringLiteral("Move Ideas"));
                    QCOMPARE(randomDrag(wholeRandom, wholeIdeas, false), done);
                }
                if (done.isEmpty())
                    continue;
                const Snapshot made = aroundIdeas.snapshot();
                const QStringList placesMade = places(aroundIdeas);
                QCOMPARE(placesMade, places(wholeIdeas));
                // A snapshot asks every idea for its heading number, most of
                // this test's time: taken once.
                const Snapshot wholeMade = wholeIdeas.snapshot();
                if (made != wholeMade)
                    qWarning("seed %u, step %d: %s", seed, step, qPrintable(done));
                COMPARE_SNAPSHOTS(made, wholeMade);

                // Undone and redone alike, the copies stay alike.
                for (GeneratedMap* map : { &around, &whole }) {
                    map->stack()->undo();
                    map->stack()->afterUndoRedo();
                }
                QCOMPARE(places(aroundIdeas), placesBefore);
                QCOMPARE(places(wholeIdeas), placesBefore);
                for (GeneratedMap* map : { &around, &whole }) {
                    map->stack()->redo();
                    map->stack()->afterUndoRedo();
                }
                QCOMPARE(places(aroundIdeas), placesMade);
                COMPARE_SNAPSHOTS(aroundIdeas.snapshot(), wholeIdeas.snapshot());
            }
        }
    }
};

ORBEL_TEST_MAIN(TestRenumberBelow)

#include "tst_renumberbelow.moc"
