// Selecting commands and locks through the map view's command interface:
// what each command adds to the selection, how often the view tells of it,
// and the lock commands as named undo steps.
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QGraphicsScene>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Orbel::Document;
using Orbel::MMView::MindmapView;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;
namespace Kind = Orbel::Document::IdeaNodeTypes;

namespace {

using Command = std::function<void(MindmapView*)>;

// Two trees and a free idea: A (central) with children A1 and A2, A1 with
// A11; B (central) with child B1 and a reference link A2 - B1; F alone.
// Titles name the ideas and links ("A-A1").
struct Map
{
    QHash<QString, DrawableNode*> items;

    explicit Map(ViewFixture& fixture)
    {
        const QStringList titles{ "A", "A1", "A2", "A11", "B", "B1", "F" };
        double x = 0;
        for (const QString& title : titles) {
            items.insert(title, fixture.addIdea(title, Vec2D(x, 0)));
            x += 200;
        }
        treeLink(fixture, "A", "A1");
        treeLink(fixture, "A", "A2");
        treeLink(fixture, "A1", "A11");
        treeLink(fixture, "B", "B1");
        LinkNode* reference = treeLink(fixture, "A2", "B1");
        reference->setReference(true);
        idea("A")->setCentral(0, true);
        idea("B")->setCentral(0, true);
        fixture.clearHistory();
    }

    LinkNode* treeLink(ViewFixture& fixture, const QString& from, const QString& to)
    {
        LinkNode* link = fixture.link(idea(from), idea(to));
        link->setTitle(from + QLatin1Char('-') + to);
        items.insert(from + QLatin1Char('-') + to, link);
        return link;
    }

    IdeaNode* idea(const QString& title) const { return ideaNodeCast(items.value(title)); }

    QList<Node*> nodes(const QStringList& titles) const
    {
        QList<Node*> list;
        for (const QString& title : titles)
            list.append(items.value(title));
        return list;
    }

    QStringList selected() const
    {
        QStringList titles;
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            if (it.value()->isSelected())
                titles.append(it.key());
        }
        titles.sort();
        return titles;
    }
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A central idea with 40 child ideas, more than a command selects one by
// one; the children's ideas first, in the order made.
struct Star
{
    QList<IdeaNode*> ideas;
    QList<LinkNode*> links;

    explicit Star(ViewFixture& fixture)
    {
        IdeaNode* centre = fixture.addIdea(QStringLiteral("C"), Vec2D(0, 0));
        centre->setCentral(0, true);
        for (int i = 0; i < 40; ++i) {
            IdeaNode* child = fixture.addIdea(QStringLiteral("N%1").arg(i), Vec2D(-800 + 40 * i, 300));
            links.append(fixture.link(centre, child));
            ideas.append(child);
        }
        ideas.append(centre);
        fixture.clearHistory();
    }
};

// The selected ideas in the order the map lists its selection, as places
// in the star.
QList<int> selectionOrder(const ViewFixture& fixture, const Star& star)
{
    QList<int> order;
    for (const QPointer<Node>& entry : fixture.layers()->selectionEntries()) {
        if (entry)
            order.append(int(star.ideas.indexOf(ideaNodeCast(entry.data()))));
    }
    return order;
}

// A forest made by a fixed sequence of choices: trees of ideas, each idea
// linked under an earlier idea of its tree; then what a row asks for.
struct Forest
{
    QList<IdeaNode*> ideas;
    QList<QList<IdeaNode*>> trees;
    quint32 seed = 12345;

    int next(int below)
    {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(below));
    }

    Forest(ViewFixture& fixture, const QList<int>& sizes)
    {
        double x = 0;
        for (const int size : sizes) {
            QList<IdeaNode*> tree;
            for (int i = 0; i < size; ++i) {
                IdeaNode* idea = fixture.addIdea(QStringLiteral("I%1").arg(ideas.size()), Vec2D(x, 0));
                x += 100;
                // Bushy near the top, a long branch now and then.
                if (!tree.isEmpty())
                    fixture.link(tree.at(next(int(tree.size()))), idea);
                tree.append(idea);
                ideas.append(idea);
            }
            trees.append(tree);
        }
    }
};

// The whole walk of a tree on the layer from start: over the tree links of
// each idea, each link's from-idea before its to-idea, each idea once.
QList<IdeaNode*> wholeWalk(IdeaNode* start, int layer)
{
    QList<IdeaNode*> met{ start };
    QSet<IdeaNode*> seen{ start };
    for (qsizetype at = 0; at < met.size(); ++at) {
        for (const QPointer<DrawableNode>& entry : met.at(at)->neighbourEntries(layer)) {
            LinkNode* link = linkNodeCast(entry.data());
            if (!link || !DrawableNode::isLivingNeighbour(link) || link->isReference())
                continue;
            for (IdeaNode* end : { link->fromIdea(), link->toIdea() }) {
                if (end && !seen.contains(end)) {
                    seen.insert(end);
                    met.append(end);
                }
            }
        }
    }
    return met;
}

// What selecting the same level adds, by whole walks: for each source's
// tree, in the order of the first sources, the tree's ideas at its
// sources' levels in the order of a walk from its first source.
QList<IdeaNode*> sameLevelByWholeWalks(const QList<IdeaNode*>& sources, int layer)
{
    QList<QList<IdeaNode*>> walks;
    QList<QSet<int>> levels;
    for (IdeaNode* source : sources) {
        if (!source->isVisible(layer))
            continue;
        qsizetype tree = 0;
        while (tree < walks.size() && !walks.at(tree).contains(source))
            ++tree;
        if (tree == walks.size()) {
            walks.append(wholeWalk(source, layer));
            levels.append(QSet<int>());
        }
        levels[tree].insert(source->level(layer));
    }
    QList<IdeaNode*> chosen;
    for (qsizetype tree = 0; tree < walks.size(); ++tree) {
        for (IdeaNode* idea : walks.at(tree)) {
            if (levels.at(tree).contains(idea->level(layer)) && !chosen.contains(idea))
                chosen.append(idea);
        }
    }
    return chosen;
}

QList<IdeaNode*> selectedIdeas(const ViewFixture& fixture)
{
    QList<IdeaNode*> selected;
    for (const QPointer<Node>& entry : fixture.layers()->selectionEntries()) {
        if (IdeaNode* idea = ideaNodeCast(entry.data()))
            selected.append(idea);
    }
    return selected;
}

} // namespace

class TestMapSelect : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void growing_data();
    void growing();
    void growingTellsOnce();
    void growingWalkOrder_data();
    void growingWalkOrder();
    void sameLevelAsWholeWalk_data();
    void sameLevelAsWholeWalk();
    void growingManyAsOneByOne_data();
    void growingManyAsOneByOne();
    void selectAllTellsPerItem();
    void lockCommands_data();
    void lockCommands();
    void lockItemsIsTwoSteps();
    void readOnlyView();
};

void TestMapSelect::growing_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    const auto add = [](const char* name, Command command, const QStringList& before, const QStringList& after) {
        QTest::newRow(name) << command << before << after;
    };
    // Same level stays in the selected idea's own tree.
    add("same level, one tree", &MindmapView::selectSameLevelIdeas, { "A1" }, { "A1", "A2" });
    add("same level, two trees", &MindmapView::selectSameLevelIdeas, { "A11", "B" }, { "A11", "B" });
    add("same type, one idea", &MindmapView::selectSameTypeIdeas, { "A1" },
        { "A", "A1", "A11", "A2", "B", "B1", "F" });
    add("same type, idea and link", &MindmapView::selectSameTypeIdeas, { "A1", "A-A1" }, { "A-A1", "A1" });
    add("same colour, idea and link", &MindmapView::selectSameColorIdeas, { "A1", "A-A1" }, { "A-A1", "A1" });
    add("subtree ideas", &MindmapView::selectSubtreeIdeas, { "A1" }, { "A1", "A11" });
    // The link from the parent and the reference link stay out, and so do
    // the links deeper down.
    add("subtree links, not central", &MindmapView::selectSubtreeLinks, { "A2" }, { "A2" });
    add("subtree links, central", &MindmapView::selectSubtreeLinks, { "A" }, { "A", "A-A1", "A-A2" });
    add("subtree links, inner idea", &MindmapView::selectSubtreeLinks, { "A1" }, { "A1", "A1-A11" });
    add("connected", &MindmapView::selectConnectedIdeas, { "A11" }, { "A", "A1", "A11", "A2" });
    add("connected, two sources", &MindmapView::selectConnectedIdeas, { "A11", "B1" },
        { "A", "A1", "A11", "A2", "B", "B1" });
    add("select all links", &MindmapView::selectAllLinks, { "F" },
        { "A-A1", "A-A2", "A1-A11", "A2-B1", "B-B1", "F" });
}

void TestMapSelect::growing()
{
    QFETCH(Command, command);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    ViewFixture fixture;
    Map map(fixture);
    fixture.select(map.nodes(before));
    command(fixture.view());
    QCOMPARE(map.selected(), sorted(after));
    // Selecting is no editing step.
    QCOMPARE(fixture.stack()->count(), 0);
}

void TestMapSelect::growingWalkOrder_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("order");
    const Command connected = &MindmapView::selectConnectedIdeas;
    const Command sameLevel = &MindmapView::selectSameLevelIdeas;
    QTest::newRow("connected, in the loop") << connected << QStringList{ "L1" }
                                            << QStringList{ "L1", "A11", "L2", "A1", "A", "A2" };
    QTest::newRow("connected, two trees") << connected << QStringList{ "B1", "A2", "A1" }
                                          << QStringList{ "B1", "A2", "A1", "B", "A", "A11", "L1", "L2" };
    QTest::newRow("same level, one tree") << sameLevel << QStringList{ "L2", "A2" }
                                          << QStringList{ "L2", "A2", "A1" };
    QTest::newRow("same level, two trees") << sameLevel << QStringList{ "B1", "A11", "B" }
                                           << QStringList{ "B1", "A11", "B" };
}

// The grown selection lists the sources first, then each tree's ideas in
// the order of a walk from its first source, over tree links only, also
// where tree links go round in a loop.
void TestMapSelect::growingWalkOrder()
{
    QFETCH(Command, command);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, order);
    ViewFixture fixture;
    Map map(fixture);
    // A11 -> L1 -> L2 -> A11 as a damaged file holds it: the view would make
    // the link that closes the loop a reference.
    for (const char* title : { "L1", "L2" })
        map.items.insert(title, fixture.addIdea(title, Vec2D(0, 300)));
    map.treeLink(fixture, "A11", "L1");
    map.treeLink(fixture, "L1", "L2");
    LinkNode* closing = map.treeLink(fixture, "L2", "A11");
    closing->setReference_p(false);
    QVERIFY(!closing->isReference());
    fixture.select(map.nodes(sources));
    command(fixture.view());
    QStringList selected;
    for (const QPointer<Node>& entry : fixture.layers()->selectionEntries()) {
        if (entry)
            selected.append(map.items.key(static_cast<DrawableNode*>(entry.data())));
    }
    QCOMPARE(selected, order);
}

void TestMapSelect::sameLevelAsWholeWalk_data()
{
    QTest::addColumn<QList<int>>("trees");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<int>>("sources");
    // Sources are places in the forest's ideas; the trees are made one
    // after the other.
    QTest::newRow("a leaf") << QList<int>{ 40 } << QString() << QList<int>{ 39 };
    QTest::newRow("a child of the central idea") << QList<int>{ 40 } << QString() << QList<int>{ 1 };
    QTest::newRow("levels in one tree") << QList<int>{ 40 } << QString() << QList<int>{ 30, 3, 17 };
    QTest::newRow("several trees") << QList<int>{ 25, 1, 30 } << QString() << QList<int>{ 40, 12, 25, 5, 55 };
    QTest::newRow("cross links") << QList<int>{ 40, 20 } << QStringLiteral("cross") << QList<int>{ 33, 45 };
    QTest::newRow("a tree linked under another") << QList<int>{ 30, 20 } << QStringLiteral("join")
                                                  << QList<int>{ 29, 45 };
    QTest::newRow("collapsed branches") << QList<int>{ 40 } << QStringLiteral("collapse") << QList<int>{ 1, 38 };
    QTest::newRow("hidden ideas") << QList<int>{ 40 } << QStringLiteral("hide") << QList<int>{ 2, 7, 36 };
    QTest::newRow("second layer") << QList<int>{ 30, 10 } << QStringLiteral("layer") << QList<int>{ 31, 20 };
    // A level out of step with the tree around it: the walk cannot stop
    // early, and finds what the whole walk finds.
    QTest::newRow("a level out of step") << QList<int>{ 40 } << QStringLiteral("misnumbered") << QList<int>{ 39 };
    // A tree without a central idea keeps the levels it had: one deep down
    // may be the source's.
    QTest::newRow("no central idea") << QList<int>{ 40 } << QStringLiteral("uncentred") << QList<int>{ 1 };
}

// The walk that stops below the sources' levels selects what whole walks
// of their trees select, in the same order, telling once.
void TestMapSelect::sameLevelAsWholeWalk()
{
    QFETCH(QList<int>, trees);
    QFETCH(QString, change);
    QFETCH(QList<int>, sources);
    ViewFixture fixture;
    Forest forest(fixture, trees);
    LayeredNode* layers = fixture.layers();
    int layer = 0;
    if (change == QLatin1String("cross")) {
        // Links within a tree close loops: references, which no walk follows.
        int references = 0;
        for (int i = 0; i < 12; ++i) {
            const QList<IdeaNode*>& tree = forest.trees.at(i % 2);
            IdeaNode* from = tree.at(forest.next(int(tree.size())));
            IdeaNode* to = tree.at(forest.next(int(tree.size())));
            const LinkNode* link = from != to ? fixture.link(from, to) : nullptr;
            if (link && link->isReference())
                ++references;
        }
        QVERIFY(references >= 4);
    } else if (change == QLatin1String("join")) {
        fixture.link(forest.trees.at(0).at(7), forest.trees.at(1).at(0));
    } else if (change == QLatin1String("collapse")) {
        for (const int at : { 1, 4, 9 })
            forest.ideas.at(at)->setSubtreeCollapsed(0, true);
    } else if (change == QLatin1String("hide")) {
        for (const int at : { 3, 7, 12, 20 })
            forest.ideas.at(at)->setVisible(0, false);
    } else if (change == QLatin1String("layer")) {
        // Another forest on the second layer, over the same ideas.
        layers->addLayer(0, false, false);
        layer = 1;
        for (qsizetype at = 1; at < forest.ideas.size(); ++at) {
            IdeaNode* parent = forest.ideas.at(forest.next(int(at)));
            addLinkBetween(layers, layer, parent->id(), forest.ideas.at(at)->id(), Orbel::UIUtil::Vec2DList(),
                           parent->id());
        }
        fixture.view()->setCurrentLayer(layer);
        QCOMPARE(fixture.view()->currentLayer(), layer);
    } else if (change == QLatin1String("misnumbered")) {
        // An idea above the source's level, off the source's branch, stores
        // a level below it: its children of the source's level are the
        // source's level all the same.
        const IdeaNode* source = forest.ideas.at(sources.first());
        const int level = source->level(0);
        QSet<const IdeaNode*> branch;
        for (const IdeaNode* up = source; up; up = up->constParentIdea(0))
            branch.insert(up);
        IdeaNode* misnumbered = nullptr;
        for (IdeaNode* idea : forest.ideas) {
            if (!misnumbered && idea->level(0) == level - 1 && !branch.contains(idea)
                && !idea->subtreeIdeas(0, true).isEmpty())
                misnumbered = idea;
        }
        QVERIFY(misnumbered);
        misnumbered->setLevel(0, level + 2);
        QCOMPARE(misnumbered->level(0), level + 2);
    } else if (change == QLatin1String("uncentred")) {
        IdeaNode* top = forest.ideas.first();
        top->setCentral(0, false);
        QVERIFY(!top->isCentral(0));
        IdeaNode* deep = forest.ideas.last();
        QVERIFY(deep->level(0) > 3);
        deep->setLevel(0, forest.ideas.at(sources.first())->level(0));
    }
    QList<IdeaNode*> chosen;
    for (const int at : sources)
        chosen.append(forest.ideas.at(at));
    QList<Node*> nodes(chosen.cbegin(), chosen.cend());
    fixture.select(nodes);
    const QList<IdeaNode*> before = selectedIdeas(fixture);
    QList<IdeaNode*> expected = before;
    for (IdeaNode* idea : sameLevelByWholeWalks(chosen, layer)) {
        if (!expected.contains(idea))
            expected.append(idea);
    }
    // More than the sources, or the row shows nothing.
    QVERIFY(expected.size() > before.size());

    QSignalSpy viewNotices(fixture.view(), &MindmapViewImpl::selectionChanged);
    QSignalSpy mapNotices(layers, &Node::selectionChanged);
    QSignalSpy sceneNotices(fixture.canvas(), &QGraphicsScene::selectionChanged);
    fixture.view()->selectSameLevelIdeas();
    QCOMPARE(selectedIdeas(fixture), expected);
    QCOMPARE(viewNotices.count(), 1);
    QCOMPARE(mapNotices.count(), 1);
    QCOMPARE(sceneNotices.count(), 1);
}

void TestMapSelect::growingTellsOnce()
{
    ViewFixture fixture;
    Map map(fixture);

    // Same status and kind: the text ideas of status 2, not the image idea.
    IdeaNode* image = fixture.addIdea(QStringLiteral("Image"), Vec2D(0, 400), Kind::Image);
    for (const char* title : { "A1", "B1" })
        map.idea(title)->setStatus(2);
    image->setStatus(2);
    fixture.select(map.nodes({ "A1" }));
    QSignalSpy notices(fixture.view(), &MindmapViewImpl::selectionChanged);
    fixture.view()->selectSameStatusIdeas();
    QCOMPARE(map.selected(), sorted({ "A1", "B1" }));
    QVERIFY(!image->isSelected());
    QCOMPARE(notices.count(), 1);

    // Same shape: every idea of the default text shape, once.
    notices.clear();
    fixture.select(map.nodes({ "F" }));
    notices.clear();
    fixture.view()->selectSameShapeIdeas();
    QCOMPARE(map.selected(), sorted({ "A", "A1", "A11", "A2", "B", "B1", "F" }));
    QCOMPARE(notices.count(), 1);
}

void TestMapSelect::growingManyAsOneByOne_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("grown");
    QTest::newRow("same level") << Command(&MindmapView::selectSameLevelIdeas) << 40;
    QTest::newRow("same status") << Command(&MindmapView::selectSameStatusIdeas) << 41;
    QTest::newRow("connected") << Command(&MindmapView::selectConnectedIdeas) << 41;
    const Command findAll = [](MindmapView* view) {
        static_cast<MindmapViewImpl*>(view)->find(QStringLiteral("n*[0-9]"), 0x08);
    };
    QTest::newRow("find all") << findAll << 40;
}

// Many ideas selected at once: the map, the scene and the view each tell
// once, and the items end as when the same ideas are selected one by one
// in the same order on a twin map (selected, raised, titles selected, the
// links' stacking).
void TestMapSelect::growingManyAsOneByOne()
{
    QFETCH(Command, command);
    QFETCH(int, grown);
    ViewFixture fixture;
    const Star star(fixture);
    ViewFixture twin;
    const Star twinStar(twin);
    fixture.select({ star.ideas.at(5) });
    twin.select({ twinStar.ideas.at(5) });

    QSignalSpy viewNotices(fixture.view(), &MindmapViewImpl::selectionChanged);
    QSignalSpy mapNotices(fixture.layers(), &Node::selectionChanged);
    QSignalSpy sceneNotices(fixture.canvas(), &QGraphicsScene::selectionChanged);
    command(fixture.view());
    QCOMPARE(fixture.layers()->selectionCount(), grown);
    QCOMPARE(viewNotices.count(), 1);
    QCOMPARE(mapNotices.count(), 1);
    QCOMPARE(sceneNotices.count(), 1);

    const QList<int> order = selectionOrder(fixture, star);
    QCOMPARE(order.first(), 5);
    for (const int place : order)
        twinStar.ideas.at(place)->setSelected(true, false);
    QCOMPARE(selectionOrder(twin, twinStar), order);
    for (qsizetype i = 0; i < star.ideas.size(); ++i) {
        const Orbel::MMView::CanvasIdeaNode* item = fixture.canvas()->canvasItemForId(star.ideas.at(i));
        const Orbel::MMView::CanvasIdeaNode* twinItem = twin.canvas()->canvasItemForId(twinStar.ideas.at(i));
        QVERIFY(item && twinItem);
        QCOMPARE(item->isSelected(), star.ideas.at(i)->isSelected());
        QCOMPARE(item->isSelected(), twinItem->isSelected());
        QCOMPARE(item->zValue(), twinItem->zValue());
        QCOMPARE(item->titleItem()->isSelected(), twinItem->titleItem()->isSelected());
    }
    for (qsizetype i = 0; i < star.links.size(); ++i) {
        const auto* link = fixture.canvas()->canvasLinkForNode(star.links.at(i));
        const auto* twinLink = twin.canvas()->canvasLinkForNode(twinStar.links.at(i));
        QVERIFY(link && twinLink);
        QCOMPARE(link->zValue(), twinLink->zValue());
    }
}

void TestMapSelect::selectAllTellsPerItem()
{
    ViewFixture fixture;
    Map map(fixture);
    map.idea("B")->setLocked(true);
    map.idea("F")->setLocked(true);
    fixture.select({});
    QSignalSpy notices(fixture.view(), &MindmapViewImpl::selectionChanged);
    fixture.view()->selectAllLockedIdeas();
    QCOMPARE(map.selected(), sorted({ "B", "F" }));
    QCOMPARE(notices.count(), 2);
    notices.clear();
    fixture.view()->selectAllIdeas();
    QCOMPARE(map.selected(), sorted({ "A", "A1", "A11", "A2", "B", "B1", "F" }));
    QCOMPARE(notices.count(), 5);
}

void TestMapSelect::lockCommands_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ideasLocked");
    QTest::addColumn<bool>("linksLocked");
    QTest::newRow("lock ideas") << Command([](MindmapView* view) { view->lockIdeas(true); }) << "lock ideas" << true
                                << false;
    QTest::newRow("lock links") << Command([](MindmapView* view) { view->lockLinks(true); }) << "lock links" << false
                                << true;
}

void TestMapSelect::lockCommands()
{
    QFETCH(Command, command);
    QFETCH(QString, name);
    QFETCH(bool, ideasLocked);
    QFETCH(bool, linksLocked);
    ViewFixture fixture;
    Map map(fixture);
    fixture.select(map.nodes({ "A", "A1", "A-A1" }));
    command(fixture.view());
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), name);
    QCOMPARE(map.idea("A")->isLocked(), ideasLocked);
    QCOMPARE(map.idea("A1")->isLocked(), ideasLocked);
    QCOMPARE(map.items.value("A-A1")->isLocked(), linksLocked);
    QVERIFY(!map.idea("A2")->isLocked());
    // Locked items stay selectable.
    QCOMPARE(map.selected(), sorted({ "A", "A-A1", "A1" }));
    fixture.stack()->undo();
    QVERIFY(!map.idea("A")->isLocked());
    QVERIFY(!map.items.value("A-A1")->isLocked());
}

void TestMapSelect::lockItemsIsTwoSteps()
{
    ViewFixture fixture;
    Map map(fixture);
    fixture.select(map.nodes({ "A", "A-A1" }));
    fixture.view()->lockItems();
    QCOMPARE(fixture.stack()->count(), 2);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("lock links"));
    QVERIFY(map.idea("A")->isLocked());
    QVERIFY(map.items.value("A-A1")->isLocked());
    fixture.stack()->undo();
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("lock ideas"));
    QVERIFY(map.idea("A")->isLocked());
    QVERIFY(!map.items.value("A-A1")->isLocked());
    fixture.stack()->redo();
    fixture.view()->unlockItems();
    QCOMPARE(fixture.stack()->count(), 4);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("unlock links"));
    QVERIFY(!map.idea("A")->isLocked());
    QVERIFY(!map.items.value("A-A1")->isLocked());
}

void TestMapSelect::readOnlyView()
{
    ViewFixture fixture;
    Map map(fixture);
    fixture.select(map.nodes({ "A1" }));
    fixture.view()->setReadOnly(true);
    fixture.view()->lockItems();
    QVERIFY(!map.idea("A1")->isLocked());
    QCOMPARE(fixture.stack()->count(), 0);
    fixture.view()->selectSubtreeIdeas();
    QCOMPARE(map.selected(), sorted({ "A1", "A11" }));
}

ORBEL_TEST_MAIN(TestMapSelect)
#include "tst_mapselect.moc"
