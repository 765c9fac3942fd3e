// When the map commands' states are brought up to date: once per turn of the
// event loop however many notices the view sends (a select-all tells of
// every item), after an undo or a redo and after a map setting changes by
// any means; and a new window's map view has the focus, so its commands are
// open without a click.
#include "app/base/container.h"
#include "core/global/enums.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::DocWindowMan::DocWindow;
using Orbel::MMView::MindmapViewImpl;
using Orbel::MMView::MindmapViewManager;
using Orbel::MMView::MindmapViewManagerUI;
using Orbel::Test::MapWindowFixture;

namespace {

// A centre with a ring of linked ideas; the history cleared.
struct RingMap
{
    // Both structs hold plain pointers and delete nothing, so they can be copied or dropped
    // without touching the map.
    DocumentObj* document = nullptr;
    // The centre is kept apart from the list of ideas, so whatever must reach every idea has to
    // handle it separately; a map built with 60 has 61 ideas.
    IdeaNode* centre = nullptr;
    QList<IdeaNode*> ideas;
    // Filled in the same pass as the ideas: the link at an index joins the centre to the idea at
    // that index.
    QList<LinkNode*> links;

    explicit RingMap(int count)
    {
        document = MapWindowFixture::newDocument();
        centre = MapWindowFixture::addIdea(document, QStringLiteral("Centre"), 0, 0);
        LayeredNode* layers = document->documentNode();
        for (int i = 0; i < count; ++i) {
            // The ideas stand in rows of ten, 300 apart from x = -1500, the rows 200 apart from y
            // = 200. The division i / 10 is a whole-number one: i = 23 gives column 3 and row 2,
            // so x = -600 and y = 600.
            IdeaNode* idea = MapWindowFixture::addIdea(document, QStringLiteral("Idea %1").arg(i),
                                                       300.0 * (i % 10) - 1500, 200.0 * (i / 10) + 200);
            ideas.append(idea);
            links.append(addLinkBetween(layers, 0, centre->id(), idea->id(), Orbel::UIUtil::Vec2DList(),
                                        centre->id()));
        }
        // Emptied last, so that a stack count of 1 after a command stands for that command alone
        // and not for the building of the map.
        document->clearUndoStack();
    }

    // Replaces the selection: everything is cleared, then each node is added by a call of its own,
    // in the order given. An empty list leaves nothing selected. It is const because only the
    // pointers belong to the struct, not the nodes it changes.
    void select(const QList<Node*>& nodes) const
    {
        document->documentNode()->clearSelection();
        for (Node* node : nodes)
            node->setSelected(true, false);
    }
};

// A window over the map with the manager following its map view, every
// refresh the set-up asked for already run.
struct RefreshWindow
{
    // The map is built before the constructor's body runs, which opens the window on its document.
    RingMap map;
    DocWindow* window = nullptr;
    MindmapViewImpl* view = nullptr;
    MindmapViewManager* manager = nullptr;

    explicit RefreshWindow(int count = 3)
        : map(count)
    {
        window = MapWindowFixture::openWindow(map.document);
        view = MapWindowFixture::mapViewOf(window);
        manager = window->container()->mindmapViewManager();
        // Attached before the events are run, so that a refresh this asks for is done by the time
        // a test reads its first refresh count.
        manager->attachView(view);
        settle();
    }

    MindmapViewManagerUI* ui() const { return manager->ui(); }
    DocumentUndoStack* undoStack() const { return map.document->undoStack(); }

    // Lets every waiting refresh run.
    static void settle()
    {
        // Work posted while one turn runs may be left for the next, so a single turn could stop
        // short of a refresh. The number of turns is fixed and no condition is checked: a test
        // that needs a certain state waits for it with QTRY_VERIFY.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
};

using Select = std::function<QList<Node*>(const RingMap&)>;
using Command = std::function<QAction*(MindmapViewManagerUI*)>;
using Change = std::function<void(const RingMap&)>;
// A change made between two refreshes, with the view to change the layer.
using ViewChange = std::function<void(const RingMap&, MindmapViewImpl*)>;
using State = std::function<QVariant(MindmapViewManagerUI*)>;

} // namespace

// QVariant must know these types before addColumn and QFETCH can carry them. The macro specialises
// a Qt template, so it has to stand outside the unnamed namespace, and each alias must be a
// different type: two aliases with one signature would define the same specialisation twice.
Q_DECLARE_METATYPE(Select)
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(ViewChange)
Q_DECLARE_METATYPE(State)

class TestStateRefresh : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectAllRefreshesOnce();
    void noticesAfterARefreshAskForOneMore();
    void aCommandRefreshesOnce();
    void undoAndRedoRefresh_data();
    void undoAndRedoRefresh();
    void mapSettingChangedElsewhere_data();
    void mapSettingChangedElsewhere();
    void statesFollowEachChange_data();
    void statesFollowEachChange();
    void foldedIdeasBelowTheSelection_data();
    void foldedIdeasBelowTheSelection();
    void contextMenuReadsTheNewSelection();
    void mapViewHasTheFocusOnOpen();

private:
    // Held only for its lifetime: the tests call the fixture's static functions and never go
    // through this pointer.
    std::unique_ptr<MapWindowFixture> m_fixture;
};

// Qt Test runs this before every test function and again for every data row, so no row sees the
// fixture of the one before.
void TestStateRefresh::init()
{
    m_fixture = std::make_unique<MapWindowFixture>();
}

void TestStateRefresh::cleanup()
{
    // Dropped here and not left to the next init(), where make_unique would build the new fixture
    // while the old one still existed.
    m_fixture.reset();
}

// Select all tells of each idea it selects; the commands follow once, with
// the whole selection.
void TestStateRefresh::selectAllRefreshesOnce()
{
    RefreshWindow w(60);
    // One idea first, so that the same-colour command is enabled and its going off later can only
    // come from a new refresh.
    w.map.select({ w.map.ideas.first() });
    QTRY_VERIFY(w.ui()->selectSameColorIdeasAction->isEnabled());
    RefreshWindow::settle();
    // The link command must start disabled, or the wait for it after selecting all links would end
    // at once and prove nothing.
    QVERIFY(!w.ui()->lockLinksAction->isEnabled());
    // Read after settling, so a refresh still owed to the first selection is not counted against
    // the select-all.
    const int before = w.manager->refreshCount();

    w.view->selectAllIdeas();
    // The 60 ideas around the centre and the centre itself.
    QCOMPARE(w.view->selectedIdeaCount(), 61);
    // Same-kind selection needs exactly one idea; the lock command any.
    QTRY_VERIFY(!w.ui()->selectSameColorIdeasAction->isEnabled());
    QVERIFY(w.ui()->lockIdeasAction->isEnabled());
    // The wait above ends with the first refresh that shows the new state; these further turns
    // give a surplus one time to run and be counted.
    RefreshWindow::settle();
    QCOMPARE(w.manager->refreshCount(), before + 1);

    w.view->selectAllLinks();
    QTRY_VERIFY(w.ui()->lockLinksAction->isEnabled());
    RefreshWindow::settle();
    QCOMPARE(w.manager->refreshCount(), before + 2);
}

// A notice that comes after a refresh ran is not lost in the one before.
void TestStateRefresh::noticesAfterARefreshAskForOneMore()
{
    RefreshWindow w;
    w.map.select({ w.map.ideas.at(0) });
    // Refreshes by a direct call while the notice of the first selection may still be waiting. The
    // selection that follows must get a refresh of its own, even though one has just run.
    w.manager->updateButtons();
    w.map.select({ w.map.links.at(0) });
    QTRY_VERIFY(w.ui()->lockLinksAction->isEnabled());
    // Read without waiting: the refresh that enabled the link command must have dealt with the
    // idea command as well.
    QVERIFY(!w.ui()->lockIdeasAction->isEnabled());
}

// A style command on many links: its own refresh, none for the notices of
// the links it changed.
void TestStateRefresh::aCommandRefreshesOnce()
{
    RefreshWindow w(20);
    w.view->selectAllLinks();
    RefreshWindow::settle();
    const int before = w.manager->refreshCount();
    w.ui()->linkWidth4Action->trigger();
    // Checked before the event loop turns, so the command has to refresh within trigger() itself.
    QVERIFY(w.ui()->linkWidth4Action->isChecked());
    for (const LinkNode* link : std::as_const(w.map.links))
        QCOMPARE(link->lineWidth(), 4);
    RefreshWindow::settle();
    // The turns just run would have let a refresh asked for by the 20 changed links come through,
    // making the count two higher instead of one.
    QCOMPARE(w.manager->refreshCount(), before + 1);
}

void TestStateRefresh::undoAndRedoRefresh_data()
{
    QTest::addColumn<Select>("select");
    QTest::addColumn<Command>("command");
    // No window exists while the rows are made, so a row cannot hold an action. It keeps the
    // member's address, and the stored function looks the action up once the test has a manager.
    const auto row = [](const char* name, Select select, QPointer<QAction> MindmapViewManagerUI::* member) {
        QTest::newRow(name) << select << Command([member](MindmapViewManagerUI* ui) { return (ui->*member).data(); });
    };
    const Select nothing = [](const RingMap&) { return QList<Node*>(); };
    // Two links, and below two ideas, so that a command changing several nodes is also held to a
    // single undo step.
    const Select links = [](const RingMap& map) { return QList<Node*>{ map.links.at(0), map.links.at(1) }; };
    const Select ideas = [](const RingMap& map) { return QList<Node*>{ map.ideas.at(0), map.ideas.at(1) }; };
    row("grid always visible", nothing, &MindmapViewManagerUI::gridAlwaysVisibleAction);
    row("grid hidden", nothing, &MindmapViewManagerUI::gridHiddenAction);
    row("link width 6", links, &MindmapViewManagerUI::linkWidth6Action);
    row("dashed links", links, &MindmapViewManagerUI::linkLineStyleDashAction);
    row("filled arrow", links, &MindmapViewManagerUI::linkStyleFilledUpAction);
    row("title above", ideas, &MindmapViewManagerUI::ideaAlignTitleAboveAction);
    // The same action as in the row with two links, now with an empty selection: its check mark
    // has to follow undo and redo with no link to read it from.
    row("default link width 6", nothing, &MindmapViewManagerUI::linkWidth6Action);
}

// Ctrl+Z takes the change back, and the command's check mark with it.
void TestStateRefresh::undoAndRedoRefresh()
{
    QFETCH(Select, select);
    QFETCH(Command, command);
    RefreshWindow w;
    w.map.select(select(w.map));
    // Refreshed directly, so the starting state below can be read without waiting.
    w.manager->updateButtons();
    QAction* action = command(w.ui());
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    // Must start unchecked: an action already checked would make the check after trigger() pass
    // without any change.
    QVERIFY(!action->isChecked());

    action->trigger();
    QVERIFY(action->isChecked());
    // One step, also in the rows where two nodes are selected.
    QCOMPARE(w.undoStack()->count(), 1);

    // Undo goes straight to the stack, past the manager, so the check mark can only follow through
    // a notice and a later refresh; hence the wait, which trigger() did not need.
    w.undoStack()->undo();
    QTRY_VERIFY(!action->isChecked());
    w.undoStack()->redo();
    QTRY_VERIFY(action->isChecked());
}

void TestStateRefresh::mapSettingChangedElsewhere_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Command>("command");
    const auto row = [](const char* name, Change change, QPointer<QAction> MindmapViewManagerUI::* member) {
        QTest::newRow(name) << change << Command([member](MindmapViewManagerUI* ui) { return (ui->*member).data(); });
    };
    row("grid visibility",
        [](const RingMap& map) { map.document->canvasNode()->setGridVisibility(0, Orbel::Global::Enums::GridVisibleAlways); },
        &MindmapViewManagerUI::gridAlwaysVisibleAction);
    row("snap to grid", [](const RingMap& map) { map.document->canvasNode()->setSnapToGrid(0, true); },
        &MindmapViewManagerUI::snapToGridAction);
    // Changes the very link that the test selects; a change to another link would not have to show
    // on the command.
    row("a selected link's width", [](const RingMap& map) { map.links.at(0)->setLineWidth(6); },
        &MindmapViewManagerUI::linkWidth6Action);
}

// A change made past the manager (another view, a dialog, the model) shows
// on the commands too.
void TestStateRefresh::mapSettingChangedElsewhere()
{
    QFETCH(Change, change);
    QFETCH(Command, command);
    RefreshWindow w;
    w.map.select({ w.map.links.at(0) });
    w.manager->updateButtons();
    QAction* action = command(w.ui());
    QVERIFY(action);
    // With the mark off at the start, the wait at the end can only succeed through the change made
    // in between.
    QVERIFY(!action->isChecked());
    change(w.map);
    QTRY_VERIFY(action->isChecked());
}

void TestStateRefresh::statesFollowEachChange_data()
{
    QTest::addColumn<Select>("select");
    QTest::addColumn<ViewChange>("change");
    // A state is read as a QVariant, so that one comparison serves both the rows that look at a
    // command's text and those that look at a flag.
    QTest::addColumn<State>("state");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("after");
    const Select firstIdea = [](const RingMap& map) { return QList<Node*>{ map.ideas.at(0) }; };
    const Select nothing = [](const RingMap&) { return QList<Node*>{}; };
    const auto enabled = [](QPointer<QAction> MindmapViewManagerUI::* member) {
        return State([member](MindmapViewManagerUI* ui) { return QVariant((ui->*member)->isEnabled()); });
    };
    const auto checked = [](QPointer<QAction> MindmapViewManagerUI::* member) {
        return State([member](MindmapViewManagerUI* ui) { return QVariant((ui->*member)->isChecked()); });
    };
    const auto hideAll = [](const RingMap& map, bool ideas) {
        if (ideas) {
            // The centre is not in the list. Left visible, it would keep select-all enabled, just
            // as the single idea shown again does in a row below.
            map.centre->setVisible(0, false);
            for (IdeaNode* idea : map.ideas)
                idea->setVisible(0, false);
        } else {
            for (LinkNode* link : map.links)
                link->setVisible(0, false);
        }
    };

    QTest::newRow("lock")
        << firstIdea << ViewChange([](const RingMap& map, MindmapViewImpl*) { map.ideas.at(0)->setLocked(true); })
        << State([](MindmapViewManagerUI* ui) { return QVariant(ui->lockIdeasAction->text()); })
        << QVariant(QStringLiteral("Lock")) << QVariant(QStringLiteral("Unlock"));
    QTest::newRow("the selected idea hidden")
        << firstIdea
        << ViewChange([](const RingMap& map, MindmapViewImpl*) { map.ideas.at(0)->setVisible(0, false); })
        << enabled(&MindmapViewManagerUI::setCentralAction) << QVariant(true) << QVariant(false);
    QTest::newRow("every idea hidden")
        << nothing << ViewChange([hideAll](const RingMap& map, MindmapViewImpl*) { hideAll(map, true); })
        << enabled(&MindmapViewManagerUI::selectAllIdeasAction) << QVariant(true) << QVariant(false);
    QTest::newRow("every link hidden")
        << nothing << ViewChange([hideAll](const RingMap& map, MindmapViewImpl*) { hideAll(map, false); })
        << enabled(&MindmapViewManagerUI::selectAllLinksAction) << QVariant(true) << QVariant(false);
    // The state is the same before and after on purpose: one visible idea is enough, so a refresh
    // must not take select-all away because most ideas are hidden.
    QTest::newRow("every idea hidden, one shown again")
        << nothing
        << ViewChange([hideAll](const RingMap& map, MindmapViewImpl*) {
               hideAll(map, true);
               map.ideas.last()->setVisible(0, true);
           })
        << enabled(&MindmapViewManagerUI::selectAllIdeasAction) << QVariant(true) << QVariant(true);
    QTest::newRow("every idea deleted")
        << nothing
        << ViewChange([](const RingMap& map, MindmapViewImpl*) {
               LayeredNode* layers = map.document->documentNode();
               layers->deleteChild(map.centre);
               for (IdeaNode* idea : map.ideas)
                   layers->deleteChild(idea);
           })
        << enabled(&MindmapViewManagerUI::selectAllIdeasAction) << QVariant(true) << QVariant(false);
    // The selected idea is hidden on the new layer.
    QTest::newRow("layer")
        << firstIdea
        << ViewChange([](const RingMap& map, MindmapViewImpl* view) {
               LayeredNode* layers = map.document->documentNode();
               layers->addLayer(0, false, true);
               // The index of the last layer. The idea is hidden on that layer alone and stays
               // visible on layer 0, so the command goes off only if the refresh asks about the
               // view's current layer.
               const int layer = layers->layerCount() - 1;
               map.ideas.at(0)->setVisible(layer, false);
               view->setCurrentLayer(layer);
           })
        << enabled(&MindmapViewManagerUI::setCentralAction) << QVariant(true) << QVariant(false);
    // With no link selected the link commands show the style's default.
    QTest::newRow("style")
        << firstIdea
        << ViewChange([](const RingMap& map, MindmapViewImpl*) {
               // The first idea is selected and no link is, so the check mark has to come from the
               // style.
               map.document->documentSettings()->ideaMapStyle()->setDefaultLinkLineStyle(
                   Orbel::Global::Enums::LinePolygon);
           })
        << checked(&MindmapViewManagerUI::linkNormalStyleAction) << QVariant(false) << QVariant(true);
    QTest::newRow("selection")
        << firstIdea
        << ViewChange([](const RingMap& map, MindmapViewImpl*) { map.select({ map.links.at(0) }); })
        << enabled(&MindmapViewManagerUI::lockLinksAction) << QVariant(false) << QVariant(true);
    QTest::newRow("selection of a locked idea")
        << firstIdea
        << ViewChange([](const RingMap& map, MindmapViewImpl*) {
               // Locked before it is selected, so the text has to change because of the new
               // selection; the idea selected until then stays unlocked.
               map.ideas.at(1)->setLocked(true);
               map.select({ map.ideas.at(1) });
           })
        << State([](MindmapViewManagerUI* ui) { return QVariant(ui->lockIdeasAction->text()); })
        << QVariant(QStringLiteral("Lock")) << QVariant(QStringLiteral("Unlock"));
}

// The refresh looks up what its queries share once per refresh: after a
// lock, visibility, layer, style or selection change the next refresh shows
// the change.
void TestStateRefresh::statesFollowEachChange()
{
    QFETCH(Select, select);
    QFETCH(ViewChange, change);
    QFETCH(State, state);
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);
    RefreshWindow w;
    w.map.select(select(w.map));
    w.manager->updateButtons();
    QCOMPARE(state(w.ui()), before);
    change(w.map, w.view);
    // Called directly, with no turn of the event loop asked for since the change: a value kept
    // over from the first refresh would show here as the old state.
    w.manager->updateButtons();
    QCOMPARE(state(w.ui()), after);
}

void TestStateRefresh::foldedIdeasBelowTheSelection_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("folded");
    QTest::addColumn<bool>("expected");
    // A chain Centre - A - A1 - A11 and a leaf B on the centre; selected in
    // the order given, so that a child's walk may come before its parent's.
    QTest::newRow("nothing folded, all") << QStringList{ "A11", "A1", "A", "Centre", "B" } << QString() << false;
    // The folded idea lies two levels below the selected one, so looking at the children alone
    // would miss it.
    QTest::newRow("grandchild folded, parent") << QStringList{ "A" } << "A11" << true;
    // A1 has nothing folded below it, but is itself folded and lies below A. Having walked A1
    // first must not make the walk from A pass over it.
    QTest::newRow("child folded, child first") << QStringList{ "A1", "A" } << "A1" << true;
    QTest::newRow("child folded, all") << QStringList{ "A11", "A1", "A", "Centre", "B" } << "A1" << true;
    // An idea's own fold does not count for itself, only folds further down.
    QTest::newRow("folded idea selected, none below") << QStringList{ "A11" } << "A11" << false;
    // The fold is above A1 and on another branch than B, so it is below neither.
    QTest::newRow("folded elsewhere") << QStringList{ "B", "A1" } << "A" << false;
    QTest::newRow("leaves only") << QStringList{ "B", "A11" } << "A1" << false;
}

// Whether something folded lies below the selected ideas: the expand
// command's state and the branch level commands' flag agree, however many
// ideas are selected and in whatever order.
void TestStateRefresh::foldedIdeasBelowTheSelection()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, folded);
    QFETCH(bool, expected);
    DocumentObj* document = MapWindowFixture::newDocument();
    QHash<QString, IdeaNode*> ideas;
    double x = 0;
    for (const char* title : { "Centre", "A", "A1", "A11", "B" }) {
        ideas.insert(QString::fromLatin1(title), MapWindowFixture::addIdea(document, QString::fromLatin1(title), x, 0));
        x += 300;
    }
    LayeredNode* layers = document->documentNode();
    // Titles must be among the five inserted above: for an unknown one the hash gives a null
    // pointer, which is used at once.
    const auto link = [&](const char* from, const char* to) {
        IdeaNode* parent = ideas.value(QString::fromLatin1(from));
        addLinkBetween(layers, 0, parent->id(), ideas.value(QString::fromLatin1(to))->id(), Orbel::UIUtil::Vec2DList(),
                       parent->id());
    };
    link("Centre", "A");
    link("A", "A1");
    link("A1", "A11");
    link("Centre", "B");
    // Folded before the window opens, so the view meets the fold as part of the map. The row with
    // an empty title folds nothing.
    if (!folded.isEmpty())
        ideas.value(folded)->setCollapsed(0, true);
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    QVERIFY(view);
    layers->clearSelection();
    for (const QString& title : selected)
        ideas.value(title)->setSelected(true, false);
    // The state is compared as the number 1 or 0, the flag below as a bool; both are asked of the
    // view itself, so no manager or refresh is involved.
    QCOMPARE(view->canExpandSubtreeIdeas(), expected ? 1 : 0);
    QCOMPARE(view->isSubtreeCollapsed(), expected);
}

// The press that opens the context menu selects first: the menu offers
// what the new selection allows, not what the old one did.
void TestStateRefresh::contextMenuReadsTheNewSelection()
{
    RefreshWindow w;
    w.map.select({ w.map.ideas.at(0) });
    w.manager->updateButtons();
    QVERIFY(w.ui()->selectSameColorIdeasAction->isEnabled());
    // No refresh is run after this, so the commands may still show the state for one idea; adding
    // the menu items has to bring them up to date.
    w.map.select({ w.map.ideas.at(0), w.map.ideas.at(1) });
    QMenu menu;
    w.manager->addContextMenuItems(w.view, &menu, false);
    QVERIFY(!w.ui()->selectSameColorIdeasAction->isEnabled());
    QMenu* selectMenu = nullptr;
    // The loop does not stop at a match, so the last entry with a submenu is taken. A submenu
    // added after the select menu would be picked instead.
    for (QAction* entry : menu.actions())
        if (entry->menu())
            selectMenu = entry->menu();
    QVERIFY(selectMenu);
    QVERIFY(!selectMenu->actions().contains(w.ui()->selectSameColorIdeasAction.data()));
    // Shows that the submenu found is the right one; without this the absence checked above would
    // hold for any other submenu too.
    QVERIFY(selectMenu->actions().contains(w.ui()->selectAllIdeasAction.data()));
}

// A window that opens shows its map with the focus: the Home page's map
// commands work at once.
void TestStateRefresh::mapViewHasTheFocusOnOpen()
{
    // RefreshWindow is not used here because it attaches the view by hand, and the manager has to
    // find the view on its own.
    RingMap map(3);
    DocWindow* window = MapWindowFixture::openWindow(map.document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    MindmapViewManager* manager = window->container()->mindmapViewManager();
    QVERIFY(view && manager);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_COMPARE(manager->currentMindmapViewObject(), view);
    QWidget* focused = QApplication::focusWidget();
    // The focus may rest on a widget inside the view, which counts as well. The null check comes
    // first, since no widget may have the focus.
    QVERIFY2(focused && (focused == view || view->isAncestorOf(focused)),
             qPrintable(QStringLiteral("the focus is on %1").arg(focused ? focused->metaObject()->className()
                                                                          : "nothing")));
    QTRY_VERIFY(manager->ui()->newTextIdeaAction->isEnabled());
    QVERIFY(manager->ui()->createLinksAction->isEnabled());
}

ORBEL_TEST_MAIN(TestStateRefresh)
#include "tst_staterefresh.moc"
