// Map commands on the selection, each through the map view against the
// model's own work on a twin map that no view shows, in the same run, the
// rounds taking turns: the generated "bushy" map of 10,000 ideas.
// - Growing the selection (same level, same status, same shape, connected)
//   from one idea and from every idea of a tree of 1,000: baseline
//   Node::selectNodesById of the resulting set, on the twin map and on the
//   shown map. Goal <= 3.
// - Style over every idea or link (fill colour, link type on straight links
//   and on links with bend points, font size):
//   baseline the model's setters over the same nodes in one operation. Goal
//   <= 1.5, the font size <= 2 (titles refit). The fill colour's baseline
//   makes both changes the command makes per idea.
// - A subtree layout on 1,000 nested selected ideas: baseline the same
//   layout on the one topmost idea. Goal <= 1.5.
// - Renumbering: the renumbering orientation of subtrees of 5,000 ideas and
//   100 tree links turned into references: baseline the same model calls
//   with the tree's renumbering held to the end. Goal <= 1.5.
// Every command tells of its selection change at most once. Printed: view,
// baseline, ratio and goal, in processor time. ORBEL_BENCH_IDEAS scales the
// map down.
#include "bench/mapview/mapbench.h"
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::GeneratedMap;
namespace Enums = Orbel::Global::Enums;

using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Bench::median;

namespace {

constexpr int rounds = 7;

using Work = std::function<void()>;

void report(const QByteArray& what, double view, double baseline, double goal)
{
    const double ratio = baseline > 0.0 ? view / baseline : 0.0;
    qInfo("%s: view %.2f ms, baseline %.2f ms, ratio %.2f (goal <= %.1f) %s", what.constData(), view, baseline,
          ratio, goal, ratio <= goal ? "met" : "MISSED");
}

// Processor time: on a loaded machine the wall clock also counts the waits
// for a core.
double timed(const Work& work, const char* mark)
{
    const double start = Orbel::Bench::processorMilliseconds();
    ORBEL_CALLGRIND_START();
    work();
    ORBEL_CALLGRIND_STOP(mark);
    return Orbel::Bench::processorMilliseconds() - start;
}

QList<QUuid> idsOf(const QList<IdeaNode*>& ideas)
{
    QList<QUuid> ids;
    ids.reserve(ideas.size());
    for (const IdeaNode* idea : ideas)
        ids.append(idea->id());
    return ids;
}

// The ideas of the same places in the twin map.
QList<IdeaNode*> twins(const GeneratedMap& from, const GeneratedMap& to, const QList<IdeaNode*>& ideas)
{
    QHash<const IdeaNode*, int> index;
    for (size_t i = 0; i < from.ideas().size(); ++i)
        index.insert(from.ideas()[i], int(i));
    QList<IdeaNode*> result;
    for (const IdeaNode* idea : ideas)
        result.append(to.ideas()[size_t(index.value(idea))]);
    return result;
}

QList<IdeaNode*> allIdeas(const GeneratedMap& map)
{
    return QList<IdeaNode*>(map.ideas().begin(), map.ideas().end());
}

// The first child tree of the root with at least `wanted` ideas, its top
// idea first; the whole map when none is that large.
QList<IdeaNode*> treeOf(const GeneratedMap& map, int wanted)
{
    for (IdeaNode* child : map.root()->subtreeIdeas(0, true)) {
        QList<IdeaNode*> tree{ child };
        tree += child->subtreeIdeas(0, false);
        if (tree.size() >= wanted)
            return tree.mid(0, wanted);
    }
    return allIdeas(map);
}

} // namespace

class BenchCommands : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<GeneratedMap> m_map;
    std::unique_ptr<GeneratedMap> m_alone;
    Orbel::Bench::ShownMap m_shown;
    MindmapViewImpl* m_view = nullptr;
    int m_notices = 0;

    LayeredNode* shownNode() const { return m_map->document()->documentNode(); }
    LayeredNode* aloneNode() const { return m_alone->document()->documentNode(); }

    // Runs the view's command and the baseline by turns and reports them;
    // prepare() sets both maps up before each round, undo takes both back.
    // A baseline on the shown map is set up again before the command.
    void compare(const QByteArray& what, double goal, const Work& prepare, const Work& command, const Work& baseline,
                 bool undo, bool baselineOnShownMap = false)
    {
        std::vector<double> view;
        std::vector<double> model;
        int mostNotices = 0;
        for (int round = 0; round < rounds; ++round) {
            prepare();
            const int shownSteps = m_map->stack()->index();
            const int aloneSteps = m_alone->stack()->index();
            model.push_back(timed(baseline, "baseline"));
            if (baselineOnShownMap)
                prepare();
            m_notices = 0;
            view.push_back(timed(command, "command"));
            mostNotices = std::max(mostNotices, m_notices);
            // A command that changed nothing left no step to take back.
            if (undo) {
                if (m_map->stack()->index() > shownSteps)
                    m_map->stack()->undo();
                if (m_alone->stack()->index() > aloneSteps)
                    m_alone->stack()->undo();
            }
        }
        report(what, median(view), median(model), goal);
        if (mostNotices > 1)
            qWarning("%s: %d selection notices for one command", what.constData(), mostNotices);
        QVERIFY(mostNotices <= 1);
    }

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
        const int count = ideaCount(10000);
        m_map = std::make_unique<GeneratedMap>(QStringLiteral("bushy"), count);
        m_alone = std::make_unique<GeneratedMap>(QStringLiteral("bushy"), count);
        QVERIFY(m_map->isComplete() && m_alone->isComplete());
        QVERIFY(m_shown.show(*m_map));
        m_view = m_shown.view();
        connect(m_view, &MindmapViewImpl::selectionChanged, this, [this] { ++m_notices; });
    }

    void cleanupTestCase()
    {
        m_shown.close();
        m_map.reset();
        m_alone.reset();
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void growSelection_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("sources");
        const char* names[] = { "same level", "same status", "same shape", "connected" };
        for (int command = 0; command < 4; ++command) {
            QTest::addRow("%s from one idea", names[command]) << command << 1;
            QTest::addRow("%s from a tree of 1,000", names[command]) << command << 1000;
        }
    }

    void growSelection()
    {
        QFETCH(int, command);
        QFETCH(int, sources);
        const QList<IdeaNode*> tree = treeOf(*m_map, sources);
        const QList<IdeaNode*> chosen = sources == 1 ? QList<IdeaNode*>{ tree.last() } : tree;
        const QList<QUuid> chosenIds = idsOf(chosen);
        QList<QUuid> grown;
        const Work prepare = [&] {
            shownNode()->selectNodesById(chosenIds, true);
            aloneNode()->selectNodesById({}, true);
        };
        const Work viewCommand = [&] {
            switch (command) {
            case 0:
                m_view->selectSameLevelIdeas();
                break;
            case 1:
                m_view->selectSameStatusIdeas();
                break;
            case 2:
                m_view->selectSameShapeIdeas();
                break;
            default:
                m_view->selectConnectedIdeas();
                break;
            }
        };
        // The grown set, read once from the view's result.
        prepare();
        viewCommand();
        QList<IdeaNode*> selected;
        for (IdeaNode* idea : m_map->ideas()) {
            if (idea->isSelected())
                selected.append(idea);
        }
        QVERIFY(selected.size() >= chosen.size());
        grown = idsOf(twins(*m_map, *m_alone, selected));
        compare(QByteArray("grow the selection, ") + QTest::currentDataTag() + " (" +
                    QByteArray::number(selected.size()) + " ideas)",
                3.0, prepare, viewCommand, [&] { aloneNode()->selectNodesById(grown, true); }, false);
        // The same selection by ids on the shown map, whose items answer
        // every selection as they answer the command's.
        const QList<QUuid> shownGrown = idsOf(selected);
        compare(QByteArray("grow the selection, ") + QTest::currentDataTag() + ", against the ids on the shown map",
                3.0, prepare, viewCommand, [&] { shownNode()->selectNodesById(shownGrown, true); }, false, true);
        shownNode()->selectNodesById({}, true);
    }

    void styleOverMany_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<double>("goal");
        // An explicit colour turns the idea's automatic fill off, a recorded
        // change of its own that the document keeps: the baseline makes both.
        QTest::newRow("fill colour of every idea") << 0 << 1.5;
        QTest::newRow("link type of every link") << 1 << 1.5;
        // Curved and straight draw these links differently: the new type
        // rebuilds each link's line.
        QTest::newRow("link type of every link, with bend points") << 4 << 1.5;
        QTest::newRow("font size of every idea") << 2 << 2.0;
    }

    void styleOverMany()
    {
        QFETCH(int, command);
        QFETCH(double, goal);
        const bool bent = command == 4;
        if (bent)
            command = 1;
        const bool links = command == 1;
        QList<QUuid> shownIds;
        QList<DrawableNode*> aloneItems;
        if (links) {
            for (IdeaNode* idea : m_map->ideas()) {
                if (LinkNode* up = idea->upLink(0))
                    shownIds.append(up->id());
            }
            for (IdeaNode* idea : m_alone->ideas()) {
                if (LinkNode* up = idea->upLink(0))
                    aloneItems.append(up);
            }
        } else {
            shownIds = idsOf(allIdeas(*m_map));
            for (IdeaNode* idea : m_alone->ideas())
                aloneItems.append(idea);
        }
        // Two bend points on every link of both maps, taken back after the
        // row.
        const auto bendEvery = [](GeneratedMap& map) {
            Orbel::UIUtil::Vec2DList bends;
            bends.append(Orbel::UIUtil::Vec2D(0.0, 0.0));
            bends.append(Orbel::UIUtil::Vec2D(0.3, 0.4));
            bends.append(Orbel::UIUtil::Vec2D(-0.2, 0.7));
            bends.append(Orbel::UIUtil::Vec2D(0.0, 1.0));
            map.stack()->beginMacro(QStringLiteral("bends"));
            for (IdeaNode* idea : map.ideas()) {
                if (LinkNode* up = idea->upLink(0)) {
                    up->setUseDefaultShape(false);
                    up->setPoints(bends);
                }
            }
            map.stack()->endMacro();
        };
        if (bent) {
            bendEvery(*m_map);
            bendEvery(*m_alone);
            flushDeferredDeletes();
        }
        int round = 0;
        const auto valueOf = [&round] { return round % 2; };
        const QColor colours[] = { QColor(200, 40, 40), QColor(40, 200, 40) };
        const int sizes[] = { 17, 19 };
        const Work prepare = [&] {
            ++round;
            shownNode()->selectNodesById(shownIds, true);
        };
        const Work viewCommand = [&] {
            if (command == 0)
                m_view->setFillColor(colours[valueOf()]);
            else if (command == 1)
                m_view->setLinkLineStyle(valueOf() ? Enums::LineSpline : Enums::LinePolygon);
            else
                m_view->setTextPointSize(sizes[valueOf()]);
        };
        const Work baseline = [&] {
            m_alone->stack()->beginMacro(QStringLiteral("style"));
            for (DrawableNode* item : std::as_const(aloneItems)) {
                if (command == 0) {
                    static_cast<IdeaNode*>(item)->setUseAutomaticFillColor(false);
                    item->setFillColor(colours[valueOf()]);
                } else if (command == 1) {
                    static_cast<LinkNode*>(item)->setLineStyle(valueOf() ? Enums::LineSpline : Enums::LinePolygon);
                } else {
                    QFont font = item->font();
                    font.setPointSize(sizes[valueOf()]);
                    item->setFont(font);
                }
            }
            m_alone->stack()->endMacro();
        };
        compare(QByteArray("style over many, ") + QTest::currentDataTag() + " (" +
                    QByteArray::number(shownIds.size()) + " items)",
                goal, prepare, viewCommand, baseline, true);
        shownNode()->selectNodesById({}, true);
        if (bent) {
            m_map->stack()->undo();
            m_alone->stack()->undo();
        }
    }

    void nestedSubtreeLayout()
    {
        const QList<IdeaNode*> tree = treeOf(*m_map, 1000);
        const QList<QUuid> ids = idsOf(tree);
        IdeaNode* top = twins(*m_map, *m_alone, { tree.first() }).first();
        compare("subtree layout on " + QByteArray::number(tree.size()) + " nested selected ideas", 1.5,
                [&] { shownNode()->selectNodesById(ids, true); },
                [&] { m_view->setSubtreeLayout(Enums::LeftToRight); },
                [&] { top->changeSubtreeLayout(0, Enums::LeftToRight, true); }, true);
        shownNode()->selectNodesById({}, true);
    }

    void renumberOrientation()
    {
        // Whole child trees of the root up to 5,000 ideas.
        QList<IdeaNode*> roots;
        QList<IdeaNode*> covered;
        for (IdeaNode* child : m_map->root()->subtreeIdeas(0, true)) {
            if (covered.size() >= ideaCount(5000))
                break;
            roots.append(child);
            covered.append(child);
            covered += child->subtreeIdeas(0, false);
        }
        const QList<QUuid> ids = idsOf(roots);
        const QList<IdeaNode*> aloneCovered = twins(*m_map, *m_alone, covered);
        DocumentObj* alone = m_alone->document();
        int round = 0;
        const auto orientation = [&round] { return round % 2 ? Enums::CounterClockwise : Enums::Clockwise; };
        compare("renumbering orientation of " + QByteArray::number(covered.size()) + " ideas", 1.5,
                [&] {
                    ++round;
                    shownNode()->selectNodesById(ids, true);
                },
                [&] { m_view->setRenumberOrientation(orientation()); },
                [&] {
                    m_alone->stack()->beginMacro(QStringLiteral("orientation"));
                    alone->setNeighbourSequenceUpdatesEnabled(false, 0);
                    for (IdeaNode* idea : aloneCovered)
                        idea->setOrientation(0, orientation());
                    alone->setNeighbourSequenceUpdatesEnabled(true, 0);
                    m_alone->stack()->endMacro();
                },
                true);
        shownNode()->selectNodesById({}, true);
    }

    void linksToReferences()
    {
        const QList<IdeaNode*> leaves = m_map->ideasFromTheEnd(100, false);
        QList<QUuid> ids;
        for (const IdeaNode* leaf : leaves)
            ids.append(leaf->upLink(0)->id());
        QList<LinkNode*> aloneLinks;
        for (const IdeaNode* leaf : twins(*m_map, *m_alone, leaves))
            aloneLinks.append(leaf->upLink(0));
        DocumentObj* alone = m_alone->document();
        compare("100 tree links into references", 1.5, [&] { shownNode()->selectNodesById(ids, true); },
                [&] { m_view->changeLinkToReference(); },
                [&] {
                    m_alone->stack()->beginMacro(QStringLiteral("references"));
                    alone->setNeighbourSequenceUpdatesEnabled(false, 0);
                    for (LinkNode* link : std::as_const(aloneLinks))
                        link->setReference(true);
                    alone->setNeighbourSequenceUpdatesEnabled(true, 0);
                    alone->repairNodeTree(false);
                    m_alone->stack()->endMacro();
                },
                true);
        shownNode()->selectNodesById({}, true);
    }
};

ORBEL_TEST_MAIN(BenchCommands)
#include "bench_commands.moc"
