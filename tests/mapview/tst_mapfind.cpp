// The map view as the find manager's target: what a search matches (plain
// text, whole words, case, patterns with "*"), find all across layers, the
// step through the map in both directions, the answers the manager asks for,
// a pattern that backtracks without end, and the pattern mode checked
// against Python's re over generated titles.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>


using namespace Orbel::Document;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

constexpr int wholeWords = 0x01;
constexpr int matchCase = 0x02;
constexpr int forward = 0x04;
constexpr int findAll = 0x08;
constexpr int fromEnd = 0x10;

// Titles of the selected ideas, in child order.
QStringList selectedTitles(const ViewFixture& fixture)
{
    QStringList titles;
    for (const IdeaNode* idea : fixture.ideas()) {
        if (idea->isSelected())
            titles.append(idea->title());
    }
    return titles;
}

// Free ideas in a row, one per title.
QList<IdeaNode*> addIdeas(ViewFixture& fixture, const QStringList& titles)
{
    QList<IdeaNode*> made;
    double x = 0;
    for (const QString& title : titles) {
        made.append(fixture.addIdea(title, Vec2D(x, 0)));
        x += 200;
    }
    return made;
}

} // namespace

class TestMapFind : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void matchRules_data();
    void matchRules();
    void findAllAcrossLayersKeepsSelection();
    void findAllKeepsTheStacking_data();
    void findAllKeepsTheStacking();
    void findAllTellsTheSceneOnce_data();
    void findAllTellsTheSceneOnce();
    void findAllSelectsAsEachMatchSelected_data();
    void findAllSelectsAsEachMatchSelected();
    void stepsThroughTheMapInOrder();
    void stepsFollowTheWalkOfEachTree_data();
    void stepsFollowTheWalkOfEachTree();
    void lastMatchSelectedFindsNothing();
    void answersToTheManager();
    void backtrackingPatternEnds();
    void patternsAgreeWithPython();
};

void TestMapFind::matchRules_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("how");
    QTest::addColumn<QStringList>("found");
    const QStringList cats{ "the cat sat", "category" };
    QTest::newRow("whole word") << cats << "cat" << (findAll | wholeWords) << QStringList{ "the cat sat" };
    QTest::newRow("part of a word") << cats << "cat" << findAll << cats;
    QTest::newRow("two words, whole words") << cats << "cat sat" << (findAll | wholeWords) << QStringList();
    QTest::newRow("two words") << cats << "cat sat" << findAll << QStringList{ "the cat sat" };
    const QStringList mixed{ "Cat", "cat", "CAT nap" };
    QTest::newRow("any case") << mixed << "cat" << findAll << mixed;
    QTest::newRow("match case") << mixed << "Cat" << (findAll | matchCase) << QStringList{ "Cat" };
    QTest::newRow("whole word, any case") << mixed << "cat" << (findAll | wholeWords) << mixed;
    // "*" makes a regular expression, not a wildcard: any number of c, then t.
    const QStringList pattern{ "cart", "tree", "cab", "CAST" };
    QTest::newRow("pattern") << pattern << "c*t" << findAll << QStringList{ "cart", "tree", "CAST" };
    QTest::newRow("pattern, match case") << pattern << "c*t" << (findAll | matchCase)
                                         << QStringList{ "cart", "tree" };
    QTest::newRow("pattern ignores whole words") << pattern << "c*t" << (findAll | wholeWords)
                                                 << QStringList{ "cart", "tree", "CAST" };
    QTest::newRow("invalid pattern") << QStringList{ "a(b", "ab" } << "a(*" << findAll << QStringList();
    QTest::newRow("nothing to find") << cats << "" << findAll << QStringList();
}

void TestMapFind::matchRules()
{
    QFETCH(QStringList, titles);
    QFETCH(QString, what);
    QFETCH(int, how);
    QFETCH(QStringList, found);
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    addIdeas(fixture, titles);
    fixture.layers()->clearSelection();
    QCOMPARE(fixture.view()->find(what, how), found.size());
    QCOMPARE(selectedTitles(fixture), found);
}

void TestMapFind::findAllAcrossLayersKeepsSelection()
{
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    const QList<IdeaNode*> ideas = addIdeas(fixture, { "apple", "banana", "apple pie" });
    LinkNode* link = fixture.link(ideas[0], ideas[2]);
    QVERIFY(link);
    link->setTitle(QStringLiteral("apple link"));
    MindmapViewImpl* view = fixture.view();
    // On a new layer the ideas are hidden; find all still reaches them.
    view->addEmptyLayer();
    view->setCurrentLayer(1);
    QVERIFY(!ideas[0]->isVisible(1));
    fixture.select({ ideas[1] });
    QSignalSpy told(view, &MindmapViewImpl::selectionChanged);
    QSignalSpy mapTold(fixture.layers(), &Node::selectionChanged);
    QCOMPARE(view->find(QStringLiteral("apple"), findAll), 3);
    QCOMPARE(selectedTitles(fixture), (QStringList{ "apple", "banana", "apple pie" }));
    QVERIFY(link->isSelected());
    // The managers, and whoever follows the map, hear of the whole new
    // selection once.
    QCOMPARE(told.count(), 1);
    QCOMPARE(mapTold.count(), 1);
}

void TestMapFind::findAllKeepsTheStacking_data()
{
    QTest::addColumn<int>("moreMatches");
    QTest::addColumn<bool>("onTop");
    QTest::newRow("few matches") << 0 << false;
    QTest::newRow("few matches, a link on top") << 0 << true;
    QTest::newRow("many matches") << 40 << false;
    QTest::newRow("many matches, a link on top") << 40 << true;
}

// The matches come to the top and go back to their depths; every link keeps
// its place below its ends, and one standing on top itself goes back below
// them as they rise.
void TestMapFind::findAllKeepsTheStacking()
{
    QFETCH(int, moreMatches);
    QFETCH(bool, onTop);
    using Orbel::MMView::CanvasIdeaNode;
    using Orbel::MMView::CanvasLinkNode;
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    QStringList titles{ "apple root", "banana", "apple pie", "cherry", "apple tart" };
    for (int i = 0; i < moreMatches; ++i)
        titles.append(QStringLiteral("apple %1").arg(i));
    const QList<IdeaNode*> ideas = addIdeas(fixture, titles);
    const QList<LinkNode*> links{ fixture.link(ideas[0], ideas[1]), fixture.link(ideas[0], ideas[2]),
                                  fixture.link(ideas[1], ideas[3]), fixture.link(ideas[3], ideas[4]) };
    Orbel::MMView::Canvas* canvas = fixture.canvas();
    QList<CanvasIdeaNode*> ideaItems;
    for (const IdeaNode* idea : ideas)
        ideaItems.append(canvas->findCanvasIdea(idea->id()));
    QList<CanvasLinkNode*> linkItems;
    for (const LinkNode* link : links)
        linkItems.append(canvas->canvasLinkForNode(link));
    QVERIFY(!ideaItems.contains(nullptr) && !linkItems.contains(nullptr));
    const auto zValues = [](const auto& items) {
        QList<double> z;
        for (const QGraphicsItem* item : items)
            z.append(item->zValue());
        return z;
    };
    const auto linksBelowTheirEnds = [&] {
        for (qsizetype i = 0; i < links.size(); ++i) {
            const double z = linkItems[i]->zValue();
            if (z >= canvas->findCanvasIdea(links[i]->constFromIdea()->id())->zValue()
                || z >= canvas->findCanvasIdea(links[i]->constToIdea()->id())->zValue())
                return false;
        }
        return true;
    };
    const QList<double> ideasBefore = zValues(ideaItems);
    const QList<double> linksBefore = zValues(linkItems);
    QVERIFY(linksBelowTheirEnds());

    // The link between two matches in front of everything (find all closes
    // the title editors that put a link there).
    if (onTop)
        linkItems[1]->setZValue(CanvasIdeaNode::MaxZ);
    QCOMPARE(fixture.view()->find(QStringLiteral("apple"), findAll), 3 + moreMatches);
    QList<double> ideasExpected = ideasBefore;
    for (qsizetype i = 0; i < ideas.size(); ++i) {
        if (i != 1 && i != 3)
            ideasExpected[i] = CanvasIdeaNode::MaxZ;
    }
    QCOMPARE(zValues(ideaItems), ideasExpected);
    QCOMPARE(zValues(linkItems), linksBefore);

    // A click on another idea: it alone stands on top.
    ideas[3]->setSelected(true, true);
    ideasExpected = ideasBefore;
    ideasExpected[3] = CanvasIdeaNode::MaxZ;
    QCOMPARE(zValues(ideaItems), ideasExpected);
    QCOMPARE(zValues(linkItems), linksBefore);

    // Nothing selected: every item where it stood at the start.
    fixture.layers()->clearSelection();
    QCOMPARE(zValues(ideaItems), ideasBefore);
    QCOMPARE(zValues(linkItems), linksBefore);
}

void TestMapFind::findAllTellsTheSceneOnce_data()
{
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<bool>("wholeRepaint");
    QTest::newRow("few matches") << 3 << 0 << false;
    QTest::newRow("many matches") << 60 << 0 << true;
    QTest::newRow("many matches, most selected before") << 60 << 55 << false;
    QTest::newRow("many matches, all selected before") << 60 << 60 << false;
}

// The scene's selection notices of many matches come as one, and the view
// still takes them for the many changes they are: one whole repaint once
// more than a few dozen items changed, none for a few.
void TestMapFind::findAllTellsTheSceneOnce()
{
    QFETCH(int, matches);
    QFETCH(int, selectedBefore);
    QFETCH(bool, wholeRepaint);
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    QStringList titles{ "banana" };
    for (int i = 0; i < matches; ++i)
        titles.append(QStringLiteral("apple %1").arg(i));
    const QList<IdeaNode*> ideas = addIdeas(fixture, titles);
    fixture.layers()->clearSelection();
    for (int i = 1; i <= selectedBefore; ++i)
        ideas[i]->setSelected(true, false);
    // A new turn: the changes above count for their own.
    QCoreApplication::processEvents();
    Orbel::MMView::CanvasView* view = fixture.view()->canvasView();
    QVERIFY(view);
    QVERIFY(view->viewportUpdateMode() != QGraphicsView::FullViewportUpdate);
    QSignalSpy notices(fixture.canvas(), &QGraphicsScene::selectionChanged);

    QCOMPARE(fixture.view()->find(QStringLiteral("apple"), findAll), matches);
    QStringList expected = titles.mid(1);
    QCOMPARE(selectedTitles(fixture), expected);
    for (int i = 1; i <= matches; ++i)
        QVERIFY(fixture.canvas()->findCanvasIdea(ideas[i]->id())->isSelected());
    QCOMPARE(view->viewportUpdateMode() == QGraphicsView::FullViewportUpdate, wholeRepaint);
    if (matches > 32)
        QCOMPARE(notices.count(), selectedBefore < matches ? 1 : 0);
    else
        QVERIFY(notices.count() > 1);
}

void TestMapFind::findAllSelectsAsEachMatchSelected_data()
{
    QTest::addColumn<int>("moreMatches");
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<bool>("collapsed");
    QTest::newRow("few matches") << 0 << 0 << false;
    QTest::newRow("few matches, one collapsed") << 0 << 0 << true;
    QTest::newRow("many matches") << 40 << 0 << false;
    QTest::newRow("many matches, some selected before") << 40 << 12 << false;
    QTest::newRow("many matches, one collapsed") << 40 << 0 << true;
}

// Find all leaves the map as the matches selected one by one do: the
// model's selection in its order, every item's and title's flag, the
// scene's selected items, the stacking and each pulse.
void TestMapFind::findAllSelectsAsEachMatchSelected()
{
    QFETCH(int, moreMatches);
    QFETCH(int, selectedBefore);
    QFETCH(bool, collapsed);
    using Orbel::MMView::CanvasIdeaNode;
    using Orbel::MMView::CanvasLinkNode;
    QStringList titles{ "apple root", "banana", "apple pie", "cherry", "apple tart" };
    for (int i = 0; i < moreMatches; ++i)
        titles.append(QStringLiteral("apple %1").arg(i));
    struct Map
    {
        ViewFixture fixture;
        QList<IdeaNode*> ideas;
        QList<LinkNode*> links;
    };
    const auto makeMap = [&](Map& map) {
        map.fixture.canvas()->setMode(0);
        map.ideas = addIdeas(map.fixture, titles);
        for (qsizetype i = 1; i < map.ideas.size(); ++i)
            map.links.append(map.fixture.link(map.ideas[(i - 1) / 2], map.ideas[i]));
        map.links[1]->setTitle(QStringLiteral("apple link"));
        if (collapsed)
            map.ideas[2]->setCollapsed(0, true);
        map.fixture.layers()->clearSelection();
        for (int i = 0; i < selectedBefore; ++i)
            map.ideas[5 + i]->setSelected(true, false);
        QCoreApplication::processEvents();
    };
    // What a map shows of its selection, item by item.
    const auto state = [](Map& map) {
        Orbel::MMView::Canvas* canvas = map.fixture.canvas();
        QStringList lines;
        for (const QPointer<Node>& entry : map.fixture.layers()->selectionEntries())
            lines.append(QStringLiteral("model: %1").arg(entry ? entry->title() : QStringLiteral("(gone)")));
        for (const IdeaNode* idea : std::as_const(map.ideas)) {
            const CanvasIdeaNode* item = canvas->findCanvasIdea(idea->id());
            if (!item || !item->titleItem())
                return QStringList{ QStringLiteral("no item for %1").arg(idea->title()) };
            lines.append(QStringLiteral("%1: item %2, title %3, z %4, pulse %5 %6")
                             .arg(idea->title())
                             .arg(item->isSelected())
                             .arg(item->titleItem()->isSelected())
                             .arg(item->zValue())
                             .arg(item->isSelectionAnimationRunning())
                             .arg(item->selectionPulseStarted()));
        }
        for (const LinkNode* link : std::as_const(map.links)) {
            const CanvasLinkNode* item = canvas->canvasLinkForNode(link);
            if (!item)
                return QStringList{ QStringLiteral("no item for a link") };
            lines.append(QStringLiteral("link to %1: item %2, z %3")
                             .arg(link->constToIdea()->title())
                             .arg(item->isSelected())
                             .arg(item->zValue()));
        }
        QStringList scene;
        for (const QGraphicsItem* selected : canvas->selectedItems()) {
            if (const auto* idea = dynamic_cast<const CanvasIdeaNode*>(selected))
                scene.append(QStringLiteral("scene: idea %1").arg(idea->ideaNode()->title()));
            else if (const auto* title = dynamic_cast<const Orbel::MMView::CanvasIdeaTitle*>(selected))
                scene.append(QStringLiteral("scene: title %1").arg(title->toPlainText()));
            else if (const auto* link = dynamic_cast<const CanvasLinkNode*>(selected))
                scene.append(QStringLiteral("scene: link to %1").arg(link->linkNode()->constToIdea()->title()));
            else
                scene.append(QStringLiteral("scene: another item"));
        }
        scene.sort();
        return lines + scene;
    };

    Map found;
    Map chosen;
    makeMap(found);
    makeMap(chosen);
    const int count = found.fixture.view()->find(QStringLiteral("apple"), findAll);
    // The same nodes selected one at a time, in the document's order.
    int matched = 0;
    for (NodeVectorIterator it = chosen.fixture.layers()->childIterator(); !it.atEnd(); it.next(1)) {
        Node* node = it.currentNode();
        if ((constIdeaNodeCast(node) || constLinkNodeCast(node)) && node->title().contains(QLatin1String("apple"))) {
            node->setSelected(true, false);
            ++matched;
        }
    }
    QCOMPARE(count, matched);
    QCOMPARE(count, 4 + moreMatches);
    // (Painted, the pulses start with the items each view shows, and one
    // selection at a time may scroll the view to each idea: not compared.)
    QCOMPARE(state(found), state(chosen));
}

void TestMapFind::stepsThroughTheMapInOrder()
{
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    // Two trees: "x" with "cat a" and "cat b" below it, then "cat c" alone.
    IdeaNode* x = fixture.addIdea(QStringLiteral("x"), Vec2D(0, 0));
    IdeaNode* a = fixture.addIdea(QStringLiteral("cat a"), Vec2D(200, 0));
    IdeaNode* b = fixture.addIdea(QStringLiteral("cat b"), Vec2D(200, 200));
    fixture.link(x, a)->setTitle(QStringLiteral("cat link"));
    fixture.link(x, b);
    fixture.addIdea(QStringLiteral("cat c"), Vec2D(0, 600));
    MindmapViewImpl* view = fixture.view();
    fixture.layers()->clearSelection();

    const auto step = [&](int how) {
        const int answer = view->find(QStringLiteral("cat"), how);
        QStringList selected;
        for (const QPointer<Node>& entry : fixture.layers()->selectionEntries()) {
            if (entry)
                selected.append(entry->title());
        }
        return std::make_pair(answer, selected);
    };
    using Step = std::pair<int, QStringList>;
    // The link before "cat a" is the first match of the first tree.
    QCOMPARE(step(forward), (Step{ 1, { "cat link" } }));
    // A selected link is no start: the search begins again.
    fixture.select({ a });
    QCOMPARE(step(forward), (Step{ 1, { "cat b" } }));
    QCOMPARE(step(forward), (Step{ 1, { "cat c" } }));
    QCOMPARE(step(0), (Step{ 1, { "cat b" } }));
    QCOMPARE(step(0), (Step{ 1, { "cat a" } }));
    QCOMPARE(step(0), (Step{ 1, { "cat link" } }));
    // From the map's start (or end) whatever is selected.
    fixture.select({ b });
    QCOMPARE(step(forward | fromEnd), (Step{ 1, { "cat b", "cat link" } }));
    fixture.layers()->clearSelection();
    QCOMPARE(step(fromEnd), (Step{ 1, { "cat c" } }));
}

void TestMapFind::stepsFollowTheWalkOfEachTree_data()
{
    // One title in oneIn matches, of ideas and of links alike.
    QTest::addColumn<int>("oneIn");
    QTest::newRow("few matches") << 8;
    QTest::newRow("many matches") << 2;
}

void TestMapFind::stepsFollowTheWalkOfEachTree()
{
    QFETCH(int, oneIn);
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    // Three trees grown at random, children linked in no particular order,
    // some idea and link titles matching; a reference link and a hidden
    // central idea (hiding takes its links away, its children start trees of
    // their own) that match too, which the walks never list.
    QRandomGenerator random(83);
    QList<IdeaNode*> ideas;
    QList<LinkNode*> links;
    for (int tree = 0; tree < 3; ++tree) {
        QList<IdeaNode*> grown;
        for (int i = 0; i < 25; ++i) {
            const bool matching = random.bounded(oneIn) == 0;
            const QString title = QStringLiteral("%1 %2.%3").arg(matching ? "cat" : "dog").arg(tree).arg(i);
            IdeaNode* idea = fixture.addIdea(title, Vec2D(600.0 * tree + 20 * i, 40.0 * i));
            if (!grown.isEmpty()) {
                LinkNode* link = fixture.link(grown.at(random.bounded(int(grown.size()))), idea);
                QVERIFY(link);
                if (random.bounded(oneIn) == 0)
                    link->setTitle(QStringLiteral("cat link %1.%2").arg(tree).arg(i));
                links.append(link);
            }
            grown.append(idea);
        }
        ideas += grown;
    }
    LinkNode* reference = fixture.link(ideas.at(3), ideas.at(30));
    QVERIFY(reference);
    reference->setReference(true);
    reference->setTitle(QStringLiteral("cat reference"));
    IdeaNode* hidden = ideas.at(50);
    QVERIFY(hidden->isCentral(0));
    hidden->setTitle(QStringLiteral("cat hidden"));
    hidden->setVisible(0, false);

    // The order find steps in: each shown tree's walk, one after another.
    QList<Node*> walk;
    for (NodeVectorIterator it = IdeaNode::centralIdeaIterator(0, fixture.layers()); !it.atEnd(); it.next(0)) {
        for (DrawableNode* node : ideaNodeCast(it.currentNode())->subtreeNodes(0, false)) {
            if (node && node->title().startsWith(QStringLiteral("cat")))
                walk.append(node);
        }
    }
    QVERIFY(walk.size() > 5);
    QVERIFY(!walk.contains(reference));
    QVERIFY(!walk.contains(hidden));
    const auto selected = [&fixture]() -> Node* {
        const QList<QPointer<Node>> entries = fixture.layers()->selectionEntries();
        return entries.size() == 1 ? entries.first().data() : nullptr;
    };
    // From every idea, both ways, and from either end.
    for (IdeaNode* start : std::as_const(ideas)) {
        // Where the start stands among the matches of the walk, matching or not.
        QList<Node*> all;
        for (NodeVectorIterator it = IdeaNode::centralIdeaIterator(0, fixture.layers()); !it.atEnd(); it.next(0)) {
            for (DrawableNode* node : ideaNodeCast(it.currentNode())->subtreeNodes(0, false)) {
                if (node && (node == start || node->title().startsWith(QStringLiteral("cat"))))
                    all.append(node);
            }
        }
        const qsizetype at = all.indexOf(start);
        for (const bool ahead : { true, false }) {
            Node* expected = nullptr;
            if (at >= 0) {
                for (qsizetype i = ahead ? at + 1 : at - 1; i >= 0 && i < all.size(); i += ahead ? 1 : -1) {
                    if (all.at(i) != start) {
                        expected = all.at(i);
                        break;
                    }
                }
            }
            fixture.select({ start });
            const int answer = fixture.view()->find(QStringLiteral("cat"), ahead ? forward : 0);
            QVERIFY2(selected() == expected,
                     qPrintable(QStringLiteral("%1 from %2: %3 instead of %4")
                                    .arg(ahead ? "forward" : "back", start->title(),
                                         selected() ? selected()->title() : QStringLiteral("nothing"),
                                         expected ? expected->title() : QStringLiteral("nothing"))));
            QCOMPARE(answer, expected ? 1 : 0);
        }
    }
    for (const bool ahead : { true, false }) {
        fixture.layers()->clearSelection();
        QCOMPARE(fixture.view()->find(QStringLiteral("cat"), (ahead ? forward : 0) | fromEnd), 1);
        QCOMPARE(selected(), ahead ? walk.first() : walk.last());
    }
}

void TestMapFind::lastMatchSelectedFindsNothing()
{
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    IdeaNode* first = fixture.addIdea(QStringLiteral("cat one"), Vec2D(0, 0));
    IdeaNode* last = fixture.addIdea(QStringLiteral("cat two"), Vec2D(200, 0));
    fixture.link(first, last);
    fixture.select({ last });
    QCOMPARE(fixture.view()->find(QStringLiteral("cat"), forward), 0);
    QVERIFY(!last->isSelected());
    QCOMPARE(fixture.layers()->selectionCount(), 0);
}

void TestMapFind::answersToTheManager()
{
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    MindmapViewImpl* view = fixture.view();
    QVERIFY(!view->canFind());
    QCOMPARE(view->selectedText(), QString());
    IdeaNode* a = fixture.addIdea(QStringLiteral("alpha"), Vec2D(0, 0));
    IdeaNode* b = fixture.addIdea(QStringLiteral("beta"), Vec2D(200, 0));
    LinkNode* link = fixture.link(a, b);
    link->setTitle(QStringLiteral("joins"));
    QVERIFY(view->canFind());
    fixture.select({ b, a });
    QCOMPARE(view->selectedText(), QStringLiteral("beta"));
    fixture.select({ link, a });
    QCOMPARE(view->selectedText(), QStringLiteral("joins"));
    QVERIFY(!view->extraQueryA());
    QVERIFY(view->extraQueryB());
    QVERIFY(view->extraQueryC());
    // Leaving the finder commits an open title editor.
    Orbel::MMView::CanvasIdeaNode* item = view->canvas()->findCanvasIdea(a->id());
    QVERIFY(item);
    item->showTitleEdit();
    QTRY_VERIFY(item->isTitleEditOpen());
    item->titleEdit()->setText(QStringLiteral("typed"));
    view->clearFind();
    QVERIFY(!item->isTitleEditOpen());
    QCOMPARE(a->title(), QStringLiteral("typed"));
}

void TestMapFind::backtrackingPatternEnds()
{
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    QStringList titles;
    for (int i = 0; i < 20; ++i)
        titles.append(QString(3000, QLatin1Char('a')) + QLatin1Char('!'));
    addIdeas(fixture, titles);
    fixture.layers()->clearSelection();
    QElapsedTimer timer;
    timer.start();
    // Nested repeats over a long run of a that cannot end the title: the
    // matcher gives up at its limit instead of trying every split of the run.
    QCOMPARE(fixture.view()->find(QStringLiteral("(a*a)*$"), findAll), 0);
    // Without "*" the same nesting is plain text.
    QCOMPARE(fixture.view()->find(QStringLiteral("(a+)+$"), findAll), 0);
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

void TestMapFind::patternsAgreeWithPython()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is missing");
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    QRandomGenerator random(83);
    const QString letters = QStringLiteral("abcxyztTAB .");
    QStringList titles;
    for (int i = 0; i < 500; ++i) {
        QString title;
        const int length = 1 + random.bounded(12);
        for (int c = 0; c < length; ++c)
            title.append(letters.at(random.bounded(letters.size())));
        titles.append(title);
    }
    const QList<IdeaNode*> ideas = addIdeas(fixture, titles);
    const QStringList patterns{ "a*b", "c*t", "x*y*z", "[ab]*c", "^t*a", "b*$", "(ab)*c", "T*x", "\\.*z",
                                "a.*b", "^[^a]*$" };

    QJsonArray input;
    input.append(QJsonArray::fromStringList(patterns));
    input.append(QJsonArray::fromStringList(titles));
    QProcess process;
    process.start(python, { QStringLiteral("-c"),
                            QStringLiteral("import json, re, sys\n"
                                           "patterns, titles = json.load(sys.stdin)\n"
                                           "print(json.dumps([[i for i, t in enumerate(titles)"
                                           " if re.search(p, t, re.IGNORECASE)] for p in patterns]))\n") });
    QVERIFY(process.waitForStarted());
    process.write(QJsonDocument(input).toJson(QJsonDocument::Compact));
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QJsonArray expected = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    QCOMPARE(expected.size(), patterns.size());

    for (qsizetype p = 0; p < patterns.size(); ++p) {
        fixture.layers()->clearSelection();
        const int count = fixture.view()->find(patterns.at(p), findAll);
        QList<int> found;
        for (qsizetype i = 0; i < ideas.size(); ++i) {
            if (ideas.at(i)->isSelected())
                found.append(int(i));
        }
        QList<int> wanted;
        for (const QJsonValue& index : expected.at(p).toArray())
            wanted.append(index.toInt());
        QVERIFY2(found == wanted, qPrintable(patterns.at(p)));
        QCOMPARE(count, wanted.size());
    }
}

ORBEL_TEST_MAIN(TestMapFind)
#include "tst_mapfind.moc"
