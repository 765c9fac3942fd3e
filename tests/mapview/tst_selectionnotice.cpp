// What the map view does when its selection changes: the selection queries
// answered while the view tells of the change (one shared reading of the
// selection) against the same queries walking the selection afterwards, the
// subtree collapse answers against the model's own walk of the subtree, and
// the scroll that brings the selected idea into view.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "widgets/anim/smoothscrollareaanimation.h"

#include <QScopeGuard>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

using Orbel::Document::DocumentObj;
using Orbel::Document::DrawableNode;
using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::MapWindowFixture;

namespace {

// Every query the manager's refresh reads, as one comparable list.
QVariantList answers(const MindmapViewImpl* view)
{
    // The list is positional: QCOMPARE sets entry against entry, so two lists can be compared only
    // because both come from this one function. The pen style is cast to int to store it as a
    // plain number, and the first selected idea goes in as a QObject pointer, which compares by
    // identity and not by content.
    return { view->selectedIdeaCount(),
             view->selectedLinkCount(),
             view->selectedCentralIdeaCount(),
             view->fillColor(),
             view->ideaLineColor(),
             view->lineColor(),
             view->itemLineWidth(),
             view->linkArrowStyle(),
             view->linkDirection(),
             view->linkLineStyle(),
             int(view->penStyle()),
             view->titleLocation(),
             view->fitTitleOption(),
             view->subtreeLayout(),
             view->orientation(),
             view->ideasLocked(),
             view->linksLocked(),
             view->canCollapseSubtreeIdeas(),
             view->canExpandSubtreeIdeas(),
             view->canSelectSameIdeas(),
             view->canSelectSubtreeIdeas(),
             view->canSelectSubtreeLinks(),
             view->canSelectConnectedIdeas(),
             view->isAutomaticColor(),
             view->isLinkSelected(),
             view->useAutomaticFillColor(),
             view->useAutomaticLineColor(),
             view->useAutomaticTextColor(),
             QVariant::fromValue(static_cast<QObject*>(view->firstSelectedIdea())),
             view->canSetAsCentral(),
             view->canCollapseEverythingButSubtreeIdeas(),
             view->isSubtreeCollapsed(),
             view->canCreateLinkedIdeas(),
             view->linkTitleFillColor(),
             view->linkTextColor(),
             view->linkLineColorAlgorithm(),
             view->linkLineWidthStyle(),
             view->linkTitleLocation(),
             view->linkTitleFillColorAlgorithm(),
             view->linkTitleTextColorAlgorithm(),
             view->canAddLinkPoint(),
             view->canRemoveLinkPoint(),
             view->canInsertTextIdea(),
             view->canInsertTableIdea(),
             view->canInsertHyperlinkIdea(),
             view->canSelectAllIdeas(),
             view->canSelectAllLinks(),
             view->hasStyleIdeas(),
             view->hasStyleLinks(),
             view->visibleIdeaCount(),
             view->currentLayer() };
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so a row gets its own document and view
// and may delete, lock or hide nodes without touching the next. A slot ending in _data supplies
// the rows for the slot of the same name without that ending.
class TestSelectionNotice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answersDuringNotice_data();
    void answersDuringNotice();
    void answersWhileReading_data();
    void answersWhileReading();
    void refreshesInOneNotice();
    void commandStatesMatchEachQuery_data();
    void commandStatesMatchEachQuery();
    void collapseAnswers_data();
    void collapseAnswers();
    void scrollIntoView_data();
    void scrollIntoView();

private:
    // Adds an idea to m_document at the given x and at height 0, so ideas built through it differ
    // in position only along one line.
    IdeaNode* idea(const QString& title, double x) const;
    // Joins two ideas with a link that has no points of its own. The result is returned so that
    // callers can hide it, lock it or turn it into a reference link.
    LinkNode* link(IdeaNode* from, IdeaNode* to) const;

    // The fixture is the one owned member. The two raw pointers below are set in init() and are
    // valid only until cleanup().
    std::unique_ptr<MapWindowFixture> m_fixture;
    DocumentObj* m_document = nullptr;
    MindmapViewImpl* m_view = nullptr;
};

void TestSelectionNotice::init()
{
    // The steps depend on one another: the window is opened on the document, and the view is
    // looked up from that window.
    m_fixture = std::make_unique<MapWindowFixture>();
    m_document = MapWindowFixture::newDocument();
    m_view = MapWindowFixture::mapViewOf(MapWindowFixture::openWindow(m_document));
    // A failed check in init() makes Qt Test skip the test function for that row, so the tests can
    // use m_view without checking it again.
    QVERIFY(m_view);
    // The starting mode is fixed here. Only commandStatesMatchEachQuery() sets another, from its
    // mode column.
    m_view->canvas()->setMode(0);
}

void TestSelectionNotice::cleanup()
{
    // The borrowed pointers are cleared before the fixture is reset, so neither is left set while
    // the fixture is being torn down.
    m_view = nullptr;
    m_document = nullptr;
    m_fixture.reset();
}

IdeaNode* TestSelectionNotice::idea(const QString& title, double x) const
{
    return MapWindowFixture::addIdea(m_document, title, x, 0.0);
}

LinkNode* TestSelectionNotice::link(IdeaNode* from, IdeaNode* to) const
{
    // The empty list means a link without points, and the id of the starting idea is passed a
    // second time as the last argument. The bent link further down makes the same call with three
    // points instead.
    return Orbel::Document::addLinkBetween(m_document->documentNode(), 0, from->id(), to->id(),
                                           Orbel::UIUtil::Vec2DList(), from->id());
}

void TestSelectionNotice::answersDuringNotice_data()
{
    // When set, every drawable node is selected before the picks are made, so a small selection
    // follows a large one.
    QTest::addColumn<bool>("selectAllFirst");
    // Keys into the node table of the test. All but the last are selected before the listener is
    // connected; the last one sets off the notice that is examined.
    QTest::addColumn<QStringList>("picks");
    // What a listener of the notice does between its two readings: nothing,
    // select other entries (signals held, as the model's selection by ids
    // does), or delete a selected idea.
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("one idea") << false << QStringList{ "leaf" } << "";
    QTest::newRow("one idea after a select-all") << true << QStringList{ "root" } << "";
    QTest::newRow("link and ideas") << false << QStringList{ "link", "root", "leaf" } << "";
    QTest::newRow("hidden and locked") << false << QStringList{ "hidden", "locked", "leaf" } << "";
    // The notice comes with leaf and root selected, and the listener then asks for root and hidden
    // by id. One entry stays, one goes, and one that is hidden on layer 0 comes in.
    QTest::newRow("reselected meanwhile") << false << QStringList{ "leaf", "root" } << "reselect";
    QTest::newRow("deselected and selected again meanwhile") << false << QStringList{ "leaf", "root" } << "reorder";
    // The deleted idea is root, the middle one of the three picks, so the selection loses an entry
    // that is neither its first nor its last.
    QTest::newRow("deleted meanwhile") << false << QStringList{ "leaf", "root", "locked" } << "delete";
    // A single entry is answered without the walk.
    QTest::newRow("one link") << false << QStringList{ "link" } << "";
    QTest::newRow("one hidden idea") << false << QStringList{ "hidden" } << "";
    QTest::newRow("one locked idea") << false << QStringList{ "locked" } << "";
    // Here root is not selected at all. Its deletion leaves the selection as it was but takes away
    // the idea that leaf is linked to, on which answers about connected ideas can depend.
    QTest::newRow("one idea, its neighbour deleted meanwhile") << false << QStringList{ "leaf" } << "delete";
    QTest::newRow("one idea, reselected meanwhile") << false << QStringList{ "leaf" } << "reselect";
}

void TestSelectionNotice::answersDuringNotice()
{
    QFETCH(bool, selectAllFirst);
    QFETCH(QStringList, picks);
    QFETCH(QString, meanwhile);

    QHash<QString, DrawableNode*> nodes;
    IdeaNode* root = idea(QStringLiteral("root"), 0);
    IdeaNode* leaf = idea(QStringLiteral("leaf"), 300);
    IdeaNode* hidden = idea(QStringLiteral("hidden"), 600);
    IdeaNode* locked = idea(QStringLiteral("locked"), 900);
    nodes.insert(QStringLiteral("root"), root);
    nodes.insert(QStringLiteral("leaf"), leaf);
    nodes.insert(QStringLiteral("hidden"), hidden);
    nodes.insert(QStringLiteral("locked"), locked);
    LinkNode* rootLeaf = link(root, leaf);
    nodes.insert(QStringLiteral("link"), rootLeaf);
    link(root, locked);
    // Five further ideas, "Other 0" to "Other 4" at x 0 to 400, become neighbours of leaf, so the
    // subtree and connection queries have something to find beyond the named nodes.
    for (int i = 0; i < 5; ++i)
        link(leaf, idea(QStringLiteral("Other %1").arg(i), 100.0 * i));
    // Hidden on layer 0 only, and the next idea is locked. Both can still be put in the selection,
    // so the queries have to decide whether they count.
    hidden->setVisible(0, false);
    locked->setLocked(true);
    // The width of 3 and the red fill are set explicitly, which gives the line width and fill
    // queries values that belong to particular items.
    rootLeaf->setLineWidth(3);
    leaf->setFillColor(Qt::red);

    Orbel::Document::LayeredNode* documentNode = m_document->documentNode();
    if (selectAllFirst) {
        // The children of the document node need not all be drawable. The cast gives null for the
        // others, which are passed over.
        for (Orbel::Document::Node* node : documentNode->childNodes()) {
            if (auto* drawable = qobject_cast<DrawableNode*>(node))
                drawable->setSelected(true, false);
        }
        // An empty id list follows the select-all, so the picks are made after a selection that
        // had been large and was then replaced through the model's selection by ids.
        documentNode->selectNodesById({}, true);
    }
    // Stops one short of the end. For link, root, leaf it selects link and root here and leaves
    // leaf for after the connection; for a single pick it selects nothing.
    for (int i = 0; i + 1 < picks.size(); ++i)
        nodes.value(picks.at(i))->setSelected(true, false);

    QVariantList before;
    QVariantList after;
    // Guards against re-entry. The listener changes the selection itself, which can emit the same
    // signal again, and a nested run would overwrite the first readings and repeat the change.
    bool inside = false;
    // The lambda holds the local variables by reference, so it must not outlive this function. It
    // is disconnected as soon as the one selection it waits for has been made.
    const QMetaObject::Connection listener = connect(m_view, &MindmapViewImpl::selectionChanged, this, [&] {
        if (inside)
            return;
        inside = true;
        // Read before anything is changed, while the view is still telling of the selection.
        before = answers(m_view);
        if (meanwhile == QLatin1String("reselect")) {
            documentNode->selectNodesById({ root->id(), hidden->id() }, true);
        } else if (meanwhile == QLatin1String("reorder")) {
            // Same entries, other places in the selection list.
            const bool blocked = documentNode->blockSignals(true);
            // The picks went in as leaf, root and come back as root, leaf. The count is the same,
            // but an answer that depends on order, such as firstSelectedIdea(), may not be. With
            // the document node's signals held, it does not announce these four steps itself.
            leaf->setSelected(false, false);
            root->setSelected(false, false);
            root->setSelected(true, false);
            leaf->setSelected(true, false);
            documentNode->blockSignals(blocked);
        } else if (meanwhile == QLatin1String("delete")) {
            // The node table still has an entry for root after this, but the table is not read
            // again once the last pick has been looked up.
            documentNode->deleteChild(root);
        }
        // Still inside the same notice but after the change, so a shared reading taken for the
        // first list must not be reused if it no longer fits.
        after = answers(m_view);
        inside = false;
    });
    // This single call raises the notice, and the listener has run by the time it returns, as the
    // checks below rely on.
    nodes.value(picks.last())->setSelected(true, false);
    disconnect(listener);
    // A list built by answers() has a fixed number of entries and is not empty, so an empty one
    // here would mean that the listener did not run.
    QVERIFY(!before.isEmpty());
    // The first reading can be held against the final state only if the listener changed nothing.
    // The second must match it in every row, since nothing changes after it is taken.
    if (meanwhile.isEmpty())
        QCOMPARE(before, answers(m_view));
    QCOMPARE(after, answers(m_view));
}

void TestSelectionNotice::answersWhileReading_data()
{
    QTest::addColumn<QStringList>("picks");
    // What changes while the reading is held, between two sets of answers:
    // nothing, the selection, the layer shown, a selected idea's lock or
    // visibility, or a selected idea is deleted.
    QTest::addColumn<QString>("meanwhile");
    // The kind of reading travels through the table as an int and is cast back to the enum where
    // the reading is constructed.
    QTest::addColumn<int>("use");
    // The empty string stands for no change and is spelled out as "nothing meanwhile" in the row
    // names.
    const QStringList changes{ "", "reselect", "clear", "layer", "lock", "hide", "delete" };
    // A refresh of the command states changes no lock or visibility while
    // it reads: its reading follows the selection and the layer only.
    const QStringList refreshChanges{ "", "reselect", "clear", "layer", "delete" };
    // Six selections, each combined with seven changes for a Queries reading and five for a
    // CommandStates reading, make 72 rows.
    const QList<std::pair<const char*, QStringList>> selections{
        { "nothing", {} },
        { "one idea", { "leaf" } },
        { "one link", { "link" } },
        { "ideas and links", { "link", "root", "leaf" } },
        { "locked", { "locked" } },
        { "on another layer", { "other layer" } },
    };
    // The row name is built from both parts, for example "one idea, clear". The second inner loop
    // puts "command states" in front to keep the names distinct.
    for (const auto& [name, picks] : selections) {
        for (const QString& change : changes)
            QTest::addRow("%s, %s", name, change.isEmpty() ? "nothing meanwhile" : qPrintable(change))
                << picks << change << int(MindmapViewImpl::SelectionReading::Queries);
        for (const QString& change : refreshChanges)
            QTest::addRow("command states, %s, %s", name, change.isEmpty() ? "nothing meanwhile" : qPrintable(change))
                << picks << change << int(MindmapViewImpl::SelectionReading::CommandStates);
    }
}

// A reading held (as a command manager's refresh holds one) gives every
// query the answer it gives without one, also after a change made while
// it is held.
void TestSelectionNotice::answersWhileReading()
{
    QFETCH(QStringList, picks);
    QFETCH(QString, meanwhile);
    QFETCH(int, use);

    Orbel::Document::LayeredNode* documentNode = m_document->documentNode();
    QHash<QString, DrawableNode*> nodes;
    IdeaNode* root = idea(QStringLiteral("root"), 0);
    IdeaNode* leaf = idea(QStringLiteral("leaf"), 300);
    IdeaNode* locked = idea(QStringLiteral("locked"), 600);
    IdeaNode* elsewhere = idea(QStringLiteral("other layer"), 900);
    nodes.insert(QStringLiteral("root"), root);
    nodes.insert(QStringLiteral("leaf"), leaf);
    nodes.insert(QStringLiteral("locked"), locked);
    nodes.insert(QStringLiteral("other layer"), elsewhere);
    LinkNode* rootLeaf = link(root, leaf);
    nodes.insert(QStringLiteral("link"), rootLeaf);
    // Gives leaf a child of its own, so that the subtree queries have something below it as well
    // as root above it.
    link(leaf, idea(QStringLiteral("below"), 300));
    // A second layer showing every idea and link; one idea is shown there
    // only.
    documentNode->addLayer(0, false, true);
    // Layers are counted from 0 and the new one is taken to be the last. The check that follows
    // pins it to 1, meaning the document began with a single layer.
    const int secondLayer = documentNode->layerCount() - 1;
    QCOMPARE(secondLayer, 1);
    // Checked before the idea is hidden on layer 0, so the hiding below leaves it shown on the
    // second layer alone.
    QVERIFY(elsewhere->isVisible(secondLayer));
    locked->setLocked(true);
    elsewhere->setVisible(0, false);
    rootLeaf->setLineWidth(3);
    leaf->setFillColor(Qt::red);
    // Starts from an empty selection, so that the picks, and nothing left over from building the
    // map, are what is selected.
    documentNode->clearSelection();
    for (const QString& pick : picks)
        nodes.value(pick)->setSelected(true, false);

    // The baseline, taken before the test holds any reading.
    const QVariantList without = answers(m_view);
    QVariantList changed;
    {
        // The reading lasts exactly as long as this block. All that is to be answered through it
        // has to be asked before the closing brace.
        const MindmapViewImpl::SelectionReading reading(m_view, MindmapViewImpl::SelectionReading::Use(use));
        // Shows that a snapshot really is in place. Without this the comparisons below could pass
        // while every query simply walked the selection.
        QVERIFY(m_view->selectionSnapshot());
        QCOMPARE(answers(m_view), without);
        // Asked twice: the second reads what the first looked up.
        QCOMPARE(answers(m_view), without);
        // Each branch makes its change while the reading is held, so the reading has to notice it
        // or step aside for the answers taken at the end of the block.
        if (meanwhile == QLatin1String("reselect")) {
            documentNode->selectNodesById({ root->id(), locked->id() }, true);
        } else if (meanwhile == QLatin1String("clear")) {
            documentNode->clearSelection();
        } else if (meanwhile == QLatin1String("layer")) {
            // For the pick "other layer" this turns a selected idea that is hidden into one that
            // is shown, although the selection itself stays the same.
            m_view->setCurrentLayer(secondLayer);
        } else if (meanwhile == QLatin1String("lock")) {
            // The lock is flipped, not set: the pick "locked" becomes unlocked while the others
            // become locked, so both directions are covered.
            for (const QString& pick : picks)
                nodes.value(pick)->setLocked(!nodes.value(pick)->isLocked());
        } else if (meanwhile == QLatin1String("hide")) {
            // Hides on layer 0, the layer being shown. The pick "other layer" is hidden there
            // already, so its row leaves the visibility as it was.
            for (const QString& pick : picks)
                nodes.value(pick)->setVisible(0, false);
        } else if (meanwhile == QLatin1String("delete")) {
            // With nothing picked there is nothing to delete, and that row then runs like the one
            // without a change.
            if (!picks.isEmpty())
                documentNode->deleteChild(nodes.value(picks.last()));
        }
        changed = answers(m_view);
    }
    // The snapshot must be gone once the block has ended, or the next line would compare the held
    // reading with itself.
    QVERIFY(!m_view->selectionSnapshot());
    QCOMPARE(changed, answers(m_view));
    if (meanwhile.isEmpty())
        QCOMPARE(changed, without);
}

// Two refreshes inside one notice (its reading shared), the selected idea
// locked between them while locked ideas do not count: the second refresh
// reads the change.
void TestSelectionNotice::refreshesInOneNotice()
{
    // The ids 0 to 253 make up the feature list that is put back at the end, and the list used
    // during the test is the same one less a single entry.
    QList<int> features;
    for (int id = 0; id < 254; ++id)
        features.append(id);
    const QList<int> kinds{ 1, 2, 4, 8, 16, 32, 64, 128, 256 };
    // The features are set through a static call and so outlast this test. The guard puts them
    // back even when a failed QCOMPARE returns early. It refers to both lists, which are declared
    // before it and therefore destroyed after it.
    const auto restore = qScopeGuard([&] { Orbel::FeatureMan::FeatureManager::readjust(features, kinds); });
    QList<int> withoutLocks = features;
    // Without this feature a locked idea no longer counts as selected, which is what lets a lock
    // alone take the count from 1 to 0 below.
    withoutLocks.removeAll(Orbel::FeatureMan::Features::LockItems);
    Orbel::FeatureMan::FeatureManager::readjust(withoutLocks, kinds);

    IdeaNode* leaf = idea(QStringLiteral("leaf"), 300);
    link(idea(QStringLiteral("root"), 0), leaf);
    m_document->documentNode()->clearSelection();
    leaf->setSelected(true, false);

    // Held until the function returns, so both refreshes below are nested inside it and the lock
    // falls between them.
    const MindmapViewImpl::SelectionReading notice(m_view);
    {
        // The first refresh sees the unlocked idea and counts 1. That gives the outer reading an
        // answer which the lock then makes out of date.
        const MindmapViewImpl::SelectionReading refresh(m_view, MindmapViewImpl::SelectionReading::CommandStates);
        QCOMPARE(m_view->selectedIdeaCount(), 1);
    }
    // Changes neither the selection nor the layer, yet the count has to drop, so following those
    // two alone would not be enough between refreshes.
    leaf->setLocked(true);
    QVariantList second;
    {
        const MindmapViewImpl::SelectionReading refresh(m_view, MindmapViewImpl::SelectionReading::CommandStates);
        second = answers(m_view);
        QCOMPARE(m_view->selectedIdeaCount(), 0);
    }
    // The refresh has ended but the outer reading is still held, so this list is answered with
    // that one alone.
    QCOMPARE(second, answers(m_view));
}

void TestSelectionNotice::commandStatesMatchEachQuery_data()
{
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("readOnly");
    // The view's own switches: a bit each, in the order of the setters
    // below, and the canvas's mode.
    QTest::addColumn<int>("viewFlags");
    QTest::addColumn<int>("mode");
    // Whether "folded" is collapsed; else nothing on the map is.
    QTest::addColumn<bool>("folding");
    QTest::newRow("nothing") << QStringList{} << 0 << false << 0 << 0 << true;
    QTest::newRow("leaf") << QStringList{ "leaf" } << 0 << false << 0 << 0 << true;
    QTest::newRow("idea with children") << QStringList{ "parent" } << 0 << false << 0 << 0 << true;
    QTest::newRow("central idea") << QStringList{ "root" } << 0 << false << 0 << 0 << true;
    QTest::newRow("folded idea") << QStringList{ "folded" } << 0 << false << 0 << 0 << true;
    QTest::newRow("parent of a folded idea") << QStringList{ "folded parent" } << 0 << false << 0 << 0 << true;
    QTest::newRow("locked idea") << QStringList{ "locked" } << 0 << false << 0 << 0 << true;
    QTest::newRow("hidden idea") << QStringList{ "other layer" } << 0 << false << 0 << 0 << true;
    QTest::newRow("link") << QStringList{ "link" } << 0 << false << 0 << 0 << true;
    QTest::newRow("bent link") << QStringList{ "bent" } << 0 << false << 0 << 0 << true;
    QTest::newRow("locked link") << QStringList{ "locked link" } << 0 << false << 0 << 0 << true;
    QTest::newRow("ideas and links") << QStringList{ "link", "root", "leaf" } << 0 << false << 0 << 0 << true;
    QTest::newRow("two ideas") << QStringList{ "leaf", "folded" } << 0 << false << 0 << 0 << true;
    // The same pick as in the "hidden idea" row, now asked on layer 1, where the idea is shown.
    QTest::newRow("second layer, idea shown there only")
        << QStringList{ "other layer" } << 1 << false << 0 << 0 << true;
    // The fold is made on layer 0 only, so the row asks whether the states go by the layer shown
    // and not by the first one.
    QTest::newRow("second layer, folded on the first") << QStringList{ "folded" } << 1 << false << 0 << 0 << true;
    QTest::newRow("second layer, link") << QStringList{ "link" } << 1 << false << 0 << 0 << true;
    QTest::newRow("read-only, idea") << QStringList{ "leaf" } << 0 << true << 0 << 0 << true;
    QTest::newRow("read-only, link") << QStringList{ "link" } << 0 << true << 0 << 0 << true;
    QTest::newRow("read-only, nothing") << QStringList{} << 0 << true << 0 << 0 << true;
    // Patterns that tell any two switches apart, each in another mode.
    QTest::newRow("view switches, brainstorming") << QStringList{ "leaf" } << 0 << false << 0x55 << 3 << true;
    // The bits are the positions in the list of setters: 0x55 turns on 0, 2, 4 and 6, 0x33 turns
    // on 0, 1, 4 and 5, and 0x0f turns on 0 to 3. Switches 1 and 3, for example, are both off in
    // 0x55, but 0x33 has only 1 on, so mixing them up would show.
    QTest::newRow("view switches, sticky ideas") << QStringList{ "link" } << 0 << false << 0x33 << 7 << true;
    QTest::newRow("view switches, making links") << QStringList{} << 0 << false << 0x0f << 1 << true;
    QTest::newRow("view switches, rotating, second layer")
        << QStringList{ "parent" } << 1 << false << 0xf0 << 5 << true;
    // Nothing folded anywhere: the collapse answers need no look at any
    // idea's own state.
    QTest::newRow("nothing folded, idea with children") << QStringList{ "parent" } << 0 << false << 0 << 0 << false;
    QTest::newRow("nothing folded, two levels below")
        << QStringList{ "folded parent" } << 0 << false << 0 << 0 << false;
    QTest::newRow("nothing folded, central idea") << QStringList{ "root" } << 0 << false << 0 << 0 << false;
    QTest::newRow("nothing folded, leaf") << QStringList{ "leaf" } << 0 << false << 0 << 0 << false;
    QTest::newRow("nothing folded, hidden idea") << QStringList{ "other layer" } << 0 << false << 0 << 0 << false;
    QTest::newRow("nothing folded, link") << QStringList{ "link" } << 0 << false << 0 << 0 << false;
    QTest::newRow("nothing folded, read-only") << QStringList{ "parent" } << 0 << true << 0 << 0 << false;
    // Link shapes where the child walk and the model's first step down take
    // different links, or the same one past links they pass over.
    for (const bool folding : { false, true }) {
        // Each pair is the text for the row name and the idea to pick. Six shapes, with and
        // without a fold elsewhere on the map, give twelve rows.
        const char* const shapes[][2] = {
            { "child link hidden", "hides" },
            { "reference link before the child link", "refers" },
            { "reference link only below", "refers only" },
            { "central idea, reference link first", "lone central" },
            { "central idea, reference link only", "only refers" },
            { "up-link hidden", "hidden up" },
        };
        for (const auto& shape : shapes) {
            QTest::addRow("%s%s", shape[0], folding ? ", something folded" : "")
                << QStringList{ QLatin1String(shape[1]) } << 0 << false << 0 << 0 << folding;
        }
    }
    // The link is hidden for layer 0 only. The fixed expectations for the shapes are checked on
    // layer 0, so this row rests on the comparison of the two sets of states.
    QTest::newRow("second layer, child link hidden on the first")
        << QStringList{ "hides" } << 1 << false << 0 << 0 << false;
}

// The states a refresh reads at once are the answers of the queries asked
// one by one, for every kind of selection the one reading answers itself
// and for larger ones.
void TestSelectionNotice::commandStatesMatchEachQuery()
{
    QFETCH(QStringList, picks);
    QFETCH(int, layer);
    QFETCH(bool, readOnly);
    QFETCH(int, viewFlags);
    QFETCH(int, mode);
    QFETCH(bool, folding);

    Orbel::Document::LayeredNode* documentNode = m_document->documentNode();
    QHash<QString, DrawableNode*> nodes;
    // One map serves every row, and the row only chooses what to pick on it. The x position is
    // worked out from the table's size before the new entry goes in, so root stands at 0, leaf at
    // 300, parent at 600 and so on.
    for (const char* name : { "root", "leaf", "parent", "below", "folded", "inside", "folded parent", "locked",
                              "other layer", "hides", "hidden child", "refers", "referred", "refers child",
                              "refers only", "lone central", "lone referred", "lone child", "hidden up",
                              "hidden up child", "only refers", "only referred" })
        nodes.insert(QLatin1String(name), idea(QLatin1String(name), 300.0 * nodes.size()));
    // The cast is unchecked, so this is only for names entered as ideas. The table later also
    // holds "link", "bent" and "locked link", which are links and must not be looked up this way.
    const auto ideaOf = [&](const char* name) { return static_cast<IdeaNode*>(nodes.value(QLatin1String(name))); };
    LinkNode* rootLeaf = link(ideaOf("root"), ideaOf("leaf"));
    nodes.insert(QStringLiteral("link"), rootLeaf);
    link(ideaOf("root"), ideaOf("parent"));
    link(ideaOf("parent"), ideaOf("below"));
    link(ideaOf("root"), ideaOf("folded parent"));
    link(ideaOf("folded parent"), ideaOf("folded"));
    link(ideaOf("folded"), ideaOf("inside"));
    // Three points, (0, 0), (100, 50) and (200, 100), give the link a point that can be removed,
    // which the row "bent link" checks for.
    Orbel::UIUtil::Vec2DList points;
    for (int at = 0; at < 3; ++at)
        points.append(Orbel::UIUtil::Vec2D(100.0 * at, 50.0 * at));
    LinkNode* bent = Orbel::Document::addLinkBetween(documentNode, 0, ideaOf("root")->id(), ideaOf("locked")->id(),
                                                     points, ideaOf("root")->id());
    nodes.insert(QStringLiteral("bent"), bent);
    LinkNode* lockedLink = link(ideaOf("below"), ideaOf("locked"));
    nodes.insert(QStringLiteral("locked link"), lockedLink);
    link(ideaOf("root"), ideaOf("hides"));
    // What is hidden is the link, not the idea at its end: the child itself remains visible on
    // layer 0.
    link(ideaOf("hides"), ideaOf("hidden child"))->setVisible(0, false);
    link(ideaOf("root"), ideaOf("refers"));
    // The order in which these links are added matters. The reference link comes first, so a step
    // down from "refers" meets it before the child link and has to pass over it.
    link(ideaOf("refers"), ideaOf("referred"))->setReference(true);
    link(ideaOf("refers"), ideaOf("refers child"));
    link(ideaOf("root"), ideaOf("refers only"));
    link(ideaOf("refers only"), ideaOf("referred"))->setReference(true);
    // "lone central" has no link from root or any other idea, and again the reference link is
    // added ahead of the child link.
    link(ideaOf("lone central"), ideaOf("lone referred"))->setReference(true);
    link(ideaOf("lone central"), ideaOf("lone child"));
    link(ideaOf("only refers"), ideaOf("only referred"))->setReference(true);
    // Hides the link that leads up to root, while the one leading down from "hidden up" stays
    // visible.
    link(ideaOf("root"), ideaOf("hidden up"))->setVisible(0, false);
    link(ideaOf("hidden up"), ideaOf("hidden up child"));
    documentNode->addLayer(0, false, true);
    QCOMPARE(documentNode->layerCount(), 2);
    // With folding false nothing on the map is collapsed, which is the case the "nothing folded"
    // rows need.
    ideaOf("folded")->setCollapsed(0, folding);
    ideaOf("locked")->setLocked(true);
    lockedLink->setLocked(true);
    ideaOf("other layer")->setVisible(0, false);
    rootLeaf->setLineWidth(3);
    rootLeaf->setDirection(2);
    ideaOf("leaf")->setFillColor(Qt::red);
    m_view->setCurrentLayer(layer);
    m_view->setReadOnly(readOnly);
    // The position in this array is the bit number in viewFlags, and the list of values read back
    // at the end must keep the same order.
    const std::function<void(bool)> switches[] = {
        [this](bool on) { m_view->setShowNumberLabels(on); },
        [this](bool on) { m_view->setShowLocks(on); },
        [this](bool on) { m_view->setShowIdeaPoints(on); },
        [this](bool on) { m_view->setShowWordCount(on); },
        [this](bool on) { m_view->setShowModifiedAge(on); },
        [this](bool on) { m_view->setEnableShowTouchPoints(on); },
        [this](bool on) { m_view->setEnableShowUpdateRate(on); },
        [this](bool on) { m_view->setSnapToGrid(on); },
    };
    // Every switch is set in every row, so a row with 0 turns all eight off and does not depend on
    // what the view starts with.
    for (size_t bit = 0; bit < std::size(switches); ++bit)
        switches[bit]((viewFlags >> bit) & 1);
    m_view->canvas()->setMode(mode);
    documentNode->clearSelection();
    for (const QString& pick : picks)
        nodes.value(pick)->setSelected(true, false);

    // Filled in two ways from the same selection: first by the view's own reading at once, then by
    // the base class.
    Orbel::MMView::MindmapView::CommandStates atOnce;
    Orbel::MMView::MindmapView::CommandStates eachQuery;
    {
        // As the manager's refresh reads them.
        const MindmapViewImpl::SelectionReading reading(m_view, MindmapViewImpl::SelectionReading::CommandStates);
        m_view->readCommandStates(atOnce);
    }
    // Naming the base class bypasses the view's override, so these states come from asking the
    // queries one by one. It runs after the block above has ended and so does not draw on that
    // reading.
    m_view->Orbel::MMView::MindmapView::readCommandStates(eachQuery);
    // Spreads the states into a list so that a mismatch is reported by its position. The view
    // switches are left out here; they are covered by the comparison of the whole structures and
    // by the last loop.
    const auto listed = [](const Orbel::MMView::MindmapView::CommandStates& s) {
        return QVariantList{ s.selectedIdeas, s.selectedLinks, s.selectedCentrals, s.canExpandSubtree,
                             s.canCollapseSubtree, s.subtreeCollapsed, s.canSetAsCentral, s.canCollapseButSubtree,
                             s.canCollapseButNextSubtree, s.canCollapseButPreviousSubtree, s.canCreateLinkedIdeas,
                             s.canAddLinkPoint, s.canRemoveLinkPoint, s.canSelectAllIdeas, s.canSelectAllLinks,
                             s.canSelectConnected, s.canSelectSame, s.canSelectSubtreeIdeas, s.canSelectSubtreeLinks,
                             s.ideasLocked, s.linksLocked, s.fillColor, s.lineColor, s.ideaLineColor,
                             s.linkTitleFillColor, s.linkTextColor, s.useAutomaticFillColor, s.useAutomaticLineColor,
                             s.useAutomaticTextColor, s.itemLineWidth, s.linkDirection, s.linkArrowStyle,
                             int(s.penStyle), s.linkLineColorAlgorithm, s.linkLineStyle, s.linkLineWidthStyle,
                             s.linkTitleLocation, s.linkTitleFillColorAlgorithm, s.linkTitleTextColorAlgorithm,
                             s.titleLocation, s.fitTitleOption };
    };
    QCOMPARE(listed(atOnce), listed(eachQuery));
    QVERIFY(atOnce == eachQuery);
    // The rows reach what they are about.
    if (picks == QStringList{ "folded parent" })
        QCOMPARE(atOnce.canExpandSubtree, folding ? 1 : 0);
    // Guards against both sides agreeing on a wrong answer: each of these ideas has visible
    // children and nothing is folded, so there must be something to collapse.
    if (!folding && !readOnly && (picks == QStringList{ "parent" } || picks == QStringList{ "root" }))
        QCOMPARE(atOnce.canCollapseSubtree, 1);
    if (picks == QStringList{ "bent" })
        QVERIFY(eachQuery.canRemoveLinkPoint);
    // The shapes: whether the child walk meets an idea (collapse, with
    // nothing folded) and whether the first step down does (select subtree).
    const QHash<QString, QPair<int, bool>> shapes{
        { QStringLiteral("hides"), { 0, true } },        { QStringLiteral("refers"), { 1, true } },
        { QStringLiteral("refers only"), { 0, false } }, { QStringLiteral("lone central"), { 1, true } },
        { QStringLiteral("hidden up"), { 1, true } },    { QStringLiteral("only refers"), { 0, false } },
    };
    // In each pair the first value is the collapse answer and the second whether subtree ideas can
    // be selected. For "hides" they are 0 and true: the child walk passes over the hidden link,
    // while the first step down still takes it.
    if (picks.size() == 1 && shapes.contains(picks.first()) && layer == 0) {
        const QPair<int, bool> expected = shapes.value(picks.first());
        // The collapse value is worked out for a map without folds, so it is checked only then.
        // The select answer is checked in both cases.
        if (!folding)
            QCOMPARE(atOnce.canCollapseSubtree, expected.first);
        QCOMPARE(atOnce.canSelectSubtreeIdeas, expected.second);
    }
    if (viewFlags != 0) {
        // Same order as the setters above, so entry 4 here, the modified age, has to match bit 4
        // of viewFlags.
        const bool read[] = { atOnce.showNumberLabels, atOnce.showLocks,      atOnce.showIdeaPoints,
                              atOnce.showWordCount,    atOnce.showModifiedAge, atOnce.showTouchPoints,
                              atOnce.showUpdateRate,   atOnce.snapToGrid };
        for (size_t bit = 0; bit < std::size(read); ++bit)
            QCOMPARE(read[bit], bool((viewFlags >> bit) & 1));
    }
}

void TestSelectionNotice::collapseAnswers_data()
{
    QTest::addColumn<QString>("selected");
    QTest::newRow("leaf") << "below";
    QTest::newRow("leaf with a reference link to it") << "leaf";
    QTest::newRow("central with children") << "central";
    QTest::newRow("parent of a collapsed idea") << "parent";
    QTest::newRow("collapsed idea") << "collapsed";
    QTest::newRow("leaf with a reference link") << "referrer";
    QTest::newRow("central with a reference link only") << "lone";
    QTest::newRow("idea alone") << "alone";
}

// The answers with a reading of the selection shared and without one match
// the model's walk of the selected idea's subtree.
void TestSelectionNotice::collapseAnswers()
{
    QFETCH(QString, selected);

    // The map is a chain from central through parent and collapsed to below, with leaf and
    // referrer also under central. Reference links run from referrer to alone and from lone to
    // leaf.
    QHash<QString, IdeaNode*> ideas;
    for (const char* name : { "central", "parent", "collapsed", "below", "leaf", "referrer", "lone", "alone" })
        ideas.insert(QLatin1String(name), idea(QLatin1String(name), 200.0 * ideas.size()));
    link(ideas.value("central"), ideas.value("parent"));
    link(ideas.value("parent"), ideas.value("collapsed"));
    link(ideas.value("collapsed"), ideas.value("below"));
    link(ideas.value("central"), ideas.value("leaf"));
    link(ideas.value("central"), ideas.value("referrer"));
    // A reference link does not make a child, so referrer still has nothing below it to collapse,
    // and the same goes for lone in the next line.
    link(ideas.value("referrer"), ideas.value("alone"))->setReference(true);
    link(ideas.value("lone"), ideas.value("leaf"))->setReference(true);
    ideas.value("collapsed")->setCollapsed(0, true);

    IdeaNode* chosen = ideas.value(selected);
    // Taken from the model before anything is selected, so the expected values do not pass through
    // the view's queries.
    const IdeaNode::CollapseState state = chosen->linkedIdeasCollapseState(0);
    // The view answers -1, 0 or 1, so -2 can only mean that the listener was never called.
    int collapse = -2;
    int expand = -2;
    const QMetaObject::Connection listener = connect(m_view, &MindmapViewImpl::selectionChanged, this, [&] {
        collapse = m_view->canCollapseSubtreeIdeas();
        expand = m_view->canExpandSubtreeIdeas();
    });
    chosen->setSelected(true, true);
    disconnect(listener);
    QVERIFY(chosen->isSelected());
    // The left side was read inside the notice, where the view shares one reading, and the right
    // side is asked again after it.
    QCOMPARE(collapse, m_view->canCollapseSubtreeIdeas());
    QCOMPARE(expand, m_view->canExpandSubtreeIdeas());
    // No answer while the idea does not count as selected.
    const bool counted = m_view->selectedIdeaCount() > 0;
    // With a counted idea the model's flags turn into 1 or 0; with none counted both queries give
    // -1, which is kept apart from "nothing to collapse".
    QCOMPARE(m_view->canCollapseSubtreeIdeas(), counted ? (state.anyExpanded ? 1 : 0) : -1);
    QCOMPARE(m_view->canExpandSubtreeIdeas(), counted ? (state.anyCollapsed ? 1 : 0) : -1);
}

void TestSelectionNotice::scrollIntoView_data()
{
    // Where the idea's centre stands in the viewport, in parts of its size.
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("down");
    QTest::newRow("centre") << 0.5 << 0.5;
    QTest::newRow("inside, off the centre") << 0.3 << 0.6;
    // In a viewport 900 wide the centre would stand at 864, beyond the limit of 850 that a margin
    // of 50 leaves, so the idea is on screen but too near the edge.
    QTest::newRow("at the right margin") << 0.96 << 0.5;
    QTest::newRow("at the top margin") << 0.5 << 0.03;
    QTest::newRow("outside") << 2.0 << 0.5;
}

// The view scrolls exactly when the idea with the margins round it is not
// all inside the viewport, as the mapped rectangle decides.
void TestSelectionNotice::scrollIntoView()
{
    QFETCH(double, across);
    QFETCH(double, down);

    QWidget* window = m_view->window();
    window->resize(900, 700);
    window->show();
    // The viewport's size enters both the position of the idea and the margins, so the window has
    // to be laid out and shown before anything is measured.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* scroll = m_view->findChild<Orbel::UIUtil::SmoothScrollAreaAnimation*>();
    QVERIFY(scroll);
    // The animation's state is the sign of a scroll used here, so the test need not wait for the
    // view to move.
    auto* animation = scroll->findChild<QVariantAnimation*>();
    QVERIFY(animation);
    QGraphicsView* view = m_view->canvasView();
    const QWidget* viewport = view->viewport();
    // Turns the fractions into viewport pixels and then into scene coordinates, so the position
    // holds whatever the view's zoom or scroll offset. The fraction 2.0 gives a point a whole
    // viewport width past the right edge.
    const QPointF at = view->mapToScene(QPoint(int(viewport->width() * across), int(viewport->height() * down)));
    IdeaNode* chosen = MapWindowFixture::addIdea(m_document, QStringLiteral("chosen"), at.x(), at.y());
    const auto* item = m_view->canvas()->findCanvasIdea(chosen->id());
    QVERIFY(item);
    // Adding the idea may itself have set off a scroll. Stopping it first means that a running
    // animation later on comes from the selection, and that the rectangle below is measured with
    // the view at rest.
    animation->stop();

    // Mapping a scene rectangle gives a polygon in viewport pixels; its bounding rectangle is what
    // the margins are compared with.
    const QRect viewRect = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
    // The margin is 50 pixels but at most half the viewport: one only 80 pixels wide would get 40.
    const int xMargin = std::min(50, viewport->width() / 2);
    const int yMargin = std::min(50, viewport->height() / 2);
    // All four comparisons are strict. With a width of 900 and a margin of 50, the left edge must
    // be at 51 or more and the right edge at 849 or less.
    const bool inside = viewRect.left() > xMargin && viewRect.right() < viewport->width() - xMargin
                        && viewRect.top() > yMargin && viewRect.bottom() < viewport->height() - yMargin;
    chosen->setSelected(true, true);
    // Read straight after the selection, without returning to the event loop, so a scroll that was
    // started has had no time to finish.
    QCOMPARE(animation->state() == QAbstractAnimation::Running, !inside);
    // Holds the two clear-cut rows to a known result, so the comparison above is certain to have
    // met both a case that scrolls and one that does not.
    if (across == 0.5 && down == 0.5)
        QVERIFY(inside);
    if (across > 1.0)
        QVERIFY(!inside);
}

// The class is declared in a source file, so its generated moc code has to be included here, after
// the class, for the signals and slots machinery to link.
ORBEL_TEST_MAIN(TestSelectionNotice)
#include "tst_selectionnotice.moc"
