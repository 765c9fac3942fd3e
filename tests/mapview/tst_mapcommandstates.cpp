// The map commands that follow the focused map view: each style command
// hands its value to the view as one named undo step (or changes the
// style's default with nothing fitting selected), and every command shows
// the focused view's state, closing the editing ones while another holder
// locks the document.
#include "app/base/container.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/manager/commandicons.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/docguard.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/docwindow.h"

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::DocWindowMan::DocWindow;
using Orbel::MMView::MindmapView;
using Orbel::MMView::MindmapViewImpl;
using Orbel::MMView::MindmapViewManager;
using Orbel::MMView::MindmapViewManagerUI;
using Orbel::Test::MapWindowFixture;
namespace CommandIcons = Orbel::MMView::CommandIcons;

namespace {

// Two ideas under a centre, each linked from it; the history cleared.
struct SmallMap
{
    // The struct deletes none of these pointers. They give the tests direct access to the nodes,
    // so a value can be set on or read from a node without going through the view.
    DocumentObj* document = nullptr;
    IdeaNode* centre = nullptr;
    IdeaNode* a = nullptr;
    IdeaNode* b = nullptr;
    LinkNode* toA = nullptr;
    LinkNode* toB = nullptr;

    // The ideas come first because a link is made from the ids of the two ideas it joins. The
    // history is cleared last, so a test's undo count starts at 0 and holds only the steps taken
    // after this point.
    SmallMap()
    {
        document = MapWindowFixture::newDocument();
        centre = MapWindowFixture::addIdea(document, QStringLiteral("Centre"), 0, 0);
        a = MapWindowFixture::addIdea(document, QStringLiteral("A"), -300, 200);
        b = MapWindowFixture::addIdea(document, QStringLiteral("B"), 300, 200);
        LayeredNode* layers = document->documentNode();
        toA = addLinkBetween(layers, 0, centre->id(), a->id(), Orbel::UIUtil::Vec2DList(), centre->id());
        toB = addLinkBetween(layers, 0, centre->id(), b->id(), Orbel::UIUtil::Vec2DList(), centre->id());
        document->clearUndoStack();
    }

    // Replaces the selection rather than adding to it; an empty list leaves nothing selected. A
    // test that wants to add to a selection calls setSelected on the node itself, as
    // mixedWidthsUncheckAll does.
    void select(const QList<Node*>& nodes) const
    {
        document->documentNode()->clearSelection();
        for (Node* node : nodes)
            node->setSelected(true, false);
    }
};

// A window over a small map with the manager following its map view.
struct MapWindow
{
    // Built before the constructor's body runs, so the document is complete and its history empty
    // when the window opens on it.
    SmallMap map;
    DocWindow* window = nullptr;
    MindmapViewImpl* view = nullptr;
    MindmapViewManager* manager = nullptr;

    // Attaching the view comes last and is what gives the commands a target. Tests of the state
    // without a focused map view undo this step with detachView and leave the window open.
    MapWindow()
    {
        window = MapWindowFixture::openWindow(map.document);
        view = MapWindowFixture::mapViewOf(window);
        manager = window->container()->mindmapViewManager();
        manager->attachView(view);
    }

    MindmapViewManagerUI* ui() const { return manager->ui(); }
    // An undone step still counts: styleCommandReachesView reads 1 here both before and after its
    // undo.
    int undoCount() const { return map.document->undoStack()->count(); }
    QString undoText() const { return map.document->undoStack()->undoText(); }
};

// Data rows are built before the map exists, so they name the kind of selection here and the test
// function picks the matching nodes of its own map.
enum class Selection { Nothing, Ideas, Links };

using Trigger = std::function<void(MindmapViewManager*, MindmapViewManagerUI*)>;
using Probe = std::function<QVariant(MindmapView*)>;
using Command = std::function<QAction*(MindmapViewManagerUI*)>;

// Tests for full transparency. An antialiased pixel with a little alpha counts as drawn, which
// matters where icons() counts the thickness of a line.
bool transparentAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).alpha() == 0;
}

} // namespace

// QTest hands column values over as QVariant, so these local types are registered with the
// meta-type system for addColumn and QFETCH.
Q_DECLARE_METATYPE(Selection)
Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(Probe)
Q_DECLARE_METATYPE(Command)

class TestMapCommandStates : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init and cleanup around each data row as well as around each plain test function,
    // so no row sees the fixture of the row before.
    void init();
    void cleanup();

    void styleCommandReachesView_data();
    void styleCommandReachesView();
    void uncheckedTitleColourChangesNothing();
    void uncheckedArrowClearsArrows();
    void arrowChecksItsOwnCommand_data();
    void arrowChecksItsOwnCommand();
    void algorithmSwitchIsOneStep();
    void refreshRunsNoCommand();
    void nestedRefreshDoesNothing();
    void refreshAgainWritesNothing_data();
    void refreshAgainWritesNothing();
    void withoutMapView();
    void foreignLockClosesEditing_data();
    void foreignLockClosesEditing();
    void ownLockChangesNothing();
    void lockText();
    void expandLevelsFollowFoldedBranches_data();
    void expandLevelsFollowFoldedBranches();
    void mixedWidthsUncheckAll();
    void linksDisableNoOutline();
    void oneModeAtATime();
    void modifiedAgeShown_data();
    void modifiedAgeShown();
    void amountInUnit();
    void hiddenToolBarUnchecksViewAction();
    void layoutNeedsCentralIdeas();
    void icons();

private:
    // Holds the fixture for the length of one test function or data row: init makes it, cleanup
    // drops it. The MapWindow of a test is a local, so it is gone before the fixture is.
    std::unique_ptr<MapWindowFixture> m_fixture;
};

void TestMapCommandStates::init()
{
    m_fixture = std::make_unique<MapWindowFixture>();
}

void TestMapCommandStates::cleanup()
{
    m_fixture.reset();
}

// Each row says what to select, how to run the command, which value of the view to read, what that
// value must become and the name the undo step must carry.
void TestMapCommandStates::styleCommandReachesView_data()
{
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("operation");

    const Probe width = [](MindmapView* view) { return QVariant(view->itemLineWidth()); };
    const Probe pen = [](MindmapView* view) { return QVariant(int(view->penStyle())); };
    // Direction and arrow style are compared as one pair, because one command sets both and must
    // do so in one step. For example, {2, 2} is a filled arrow upwards and {3, 3} triangles both
    // ways.
    const Probe arrows = [](MindmapView* view) {
        return QVariant(QList<QVariant>{ view->linkDirection(), view->linkArrowStyle() });
    };
    const Probe titlePlace = [](MindmapView* view) { return QVariant(view->titleLocation()); };
    const Probe fit = [](MindmapView* view) { return QVariant(view->fitTitleOption()); };
    const Probe colourScheme = [](MindmapView* view) { return QVariant(view->linkLineColorAlgorithm()); };
    const Probe titleFill = [](MindmapView* view) { return QVariant(view->linkTitleFillColorAlgorithm()); };
    const Probe lineStyle = [](MindmapView* view) { return QVariant(view->linkLineStyle()); };
    const Probe fill = [](MindmapView* view) { return QVariant(view->fillColor()); };

    QTest::newRow("width 6 on links") << Selection::Links
                                      << Trigger([](MindmapViewManager*, MindmapViewManagerUI* ui) {
                                             ui->linkWidth6Action->trigger();
                                         })
                                      << width << QVariant(6) << "change line width";
    // With nothing selected the width read from the view is the default for new lines, and
    // changing it has to be a single undoable step too, just like a change to selected links.
    QTest::newRow("width 7 as the default") << Selection::Nothing
                                            << Trigger([](MindmapViewManager*, MindmapViewManagerUI* ui) {
                                                   ui->linkWidth7Action->trigger();
                                               })
                                            << width << QVariant(7) << "change line width";
    QTest::newRow("dashed") << Selection::Links
                            << Trigger([](MindmapViewManager*, MindmapViewManagerUI* ui) {
                                   ui->linkLineStyleDashAction->trigger();
                               })
                            << pen << QVariant(int(Qt::DashLine)) << "set link style";
    QTest::newRow("filled arrow upwards") << Selection::Links
                                          << Trigger([](MindmapViewManager*, MindmapViewManagerUI* ui) {
                                                 ui->linkStyleFilledUpAction->trigger();
                                             })
                                          << arrows << QVariant(QList<QVariant>{ 2, 2 })
                                          << "set link direction and arrow style";
    QTest::newRow("triangles both ways") << Selection::Links
                                         << Trigger([](MindmapViewManager*, MindmapViewManagerUI* ui) {
                                                ui->linkStyleTriangleBothAction->trigger();
                                            })
                                         << arrows << QVariant(QList<QVariant>{ 3, 3 })
                                         << "set link direction and arrow style";
    QTest::newRow("normal line") << Selection::Links
                                 << Trigger([](MindmapViewManager*, MindmapViewManagerUI* ui) {
                                        ui->linkNormalStyleAction->trigger();
                                    })
                                 << lineStyle << QVariant(0) << "set link type";
    QTest::newRow("down idea colour") << Selection::Links
                                      << Trigger([](MindmapViewManager*, MindmapViewManagerUI* ui) {
                                             ui->linkFillColorDownIdeaAction->trigger();
                                         })
                                      << colourScheme << QVariant(3) << "toggle automatic link color";
    // setChecked sends toggled but not triggered, unlike trigger() in the rows above. This row
    // therefore passes only while the command acts on the change of its check mark.
    QTest::newRow("title matches the link") << Selection::Links
                                            << Trigger([](MindmapViewManager*, MindmapViewManagerUI* ui) {
                                                   ui->linkTitleMatchLinkColorAction->setChecked(true);
                                               })
                                            << titleFill << QVariant(1) << "toggle automatic title background color";
    QTest::newRow("title above") << Selection::Ideas
                                 << Trigger([](MindmapViewManager*, MindmapViewManagerUI* ui) {
                                        ui->ideaAlignTitleAboveAction->trigger();
                                    })
                                 << titlePlace << QVariant(2) << "set title location";
    // Unchecking any title place puts the title underneath.
    QTest::newRow("hidden title unchecked") << Selection::Ideas
                                            << Trigger([](MindmapViewManager* manager, MindmapViewManagerUI* ui) {
                                                   // setChecked sends no triggered signal, so the slot
                                                   // is called by hand once the command is unchecked.
                                                   // Calling it before that would run it with the old
                                                   // check state.
                                                   ui->ideaAlignTitleHiddenAction->setChecked(false);
                                                   manager->onIdeaAlignTitleHiddenTriggered();
                                               })
                                            << titlePlace << QVariant(1) << "set title location";
    QTest::newRow("font fits the shape") << Selection::Ideas
                                         << Trigger([](MindmapViewManager*, MindmapViewManagerUI* ui) {
                                                ui->ideaAdjustFontForShapeAction->trigger();
                                            })
                                         << fit << QVariant(2) << "set fit title";
    QTest::newRow("fill colour") << Selection::Ideas
                                 << Trigger([](MindmapViewManager* manager, MindmapViewManagerUI*) {
                                        // The colour goes straight to the manager, as this row has
                                        // no command with a fixed value to trigger; that is why
                                        // the trigger also receives the manager.
                                        manager->setFillColor(QColor(10, 200, 30));
                                    })
                                 << fill << QVariant(QColor(10, 200, 30)) << "set fill color";
}

// Runs the row's command twice, first with the view attached and then detached, so the same
// trigger proves both that it acts on the focused view and that it needs one.
void TestMapCommandStates::styleCommandReachesView()
{
    QFETCH(Selection, selection);
    QFETCH(Trigger, trigger);
    QFETCH(Probe, probe);
    QFETCH(QVariant, expected);
    QFETCH(QString, operation);
    MapWindow w;
    // Two nodes are selected where the row asks for ideas or links, so that the undo count can
    // show whether the change is one step for the whole selection.
    if (selection == Selection::Ideas)
        w.map.select({ w.map.a, w.map.b });
    else if (selection == Selection::Links)
        w.map.select({ w.map.toA, w.map.toB });
    else
        w.map.select({});
    const QVariant before = probe(w.view);
    // If the map already had the expected value, a command that did nothing would pass the
    // comparison below, and the undo check would prove nothing either.
    QVERIFY(before != expected);

    trigger(w.manager, w.ui());
    QCOMPARE(probe(w.view), expected);
    // Two nodes changed, one step: a command that pushed a step per node would give 2 here, and
    // the user would have to undo twice.
    QCOMPARE(w.undoCount(), 1);
    QCOMPARE(w.undoText(), operation);
    w.map.document->undoStack()->undo();
    // The single undo has to restore the whole selection. If one node kept the new value, the view
    // would not report the old common value again.
    QCOMPARE(probe(w.view), before);

    // Without a focused map view the command does nothing.
    w.manager->detachView(w.view);
    // The same trigger with no view to act on. The count stays at the 1 left by the undone step.
    trigger(w.manager, w.ui());
    QCOMPARE(w.undoCount(), 1);
    w.manager->attachView(w.view);
    // Read again after the view is back, because the count alone would not show a value changed
    // without a step, or one applied late on attaching.
    QCOMPARE(probe(w.view), before);
}

// Unchecking a title colour scheme chooses none: the links keep theirs.
void TestMapCommandStates::uncheckedTitleColourChangesNothing()
{
    // The link is checked directly at the end: it must still hold scheme 1, set by the first
    // click, although the command that set it is now unchecked.
    MapWindow w;
    w.map.select({ w.map.toA });
    QAction* match = w.ui()->linkTitleMatchLinkColorAction;
    match->setChecked(true);
    QCOMPARE(w.undoCount(), 1);
    match->setChecked(false);
    QCOMPARE(w.undoCount(), 1);
    QCOMPARE(w.map.toA->titleFillColorAlgorithm(), 1);
}

void TestMapCommandStates::uncheckedArrowClearsArrows()
{
    MapWindow w;
    w.map.select({ w.map.toA, w.map.toB });
    QAction* filled = w.ui()->linkStyleFilledUpAction;
    // Triggering a checkable command flips its check mark. The first trigger sets the arrows and
    // must leave the command checked; otherwise the second one would check it again instead of
    // unchecking it.
    filled->trigger();
    QVERIFY(filled->isChecked());
    filled->trigger();
    // One link is asked for its direction and the other for its arrow style, so the clearing has
    // to reach both links. It takes one step, which with the first makes 2.
    QCOMPARE(w.map.toA->direction(), 0);
    QCOMPARE(w.map.toB->arrowStyle(), 0);
    QCOMPARE(w.undoCount(), 2);
}

void TestMapCommandStates::arrowChecksItsOwnCommand_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("style");
    // The other link's, selected with it when valid.
    QTest::addColumn<int>("otherDirection");
    // Both "other" values are -1 in rows that select one link. The test looks only at the
    // direction to decide whether the second link takes part.
    QTest::addColumn<int>("otherStyle");
    // The arrow command's place in the list below; -1 for none.
    QTest::addColumn<int>("checked");
    // The places in these arrays give the numbers used on the links: down 1, up 2, both 3, and
    // outline 1, filled 2, triangle 3.
    const char* const directions[] = { "down", "up", "both" };
    const char* const styles[] = { "outline", "filled", "triangle" };
    for (int direction = 1; direction <= 3; ++direction) {
        // The commands are listed by direction, three styles in each. Up and filled, 2 and 2,
        // gives (2 - 1) * 3 + (2 - 1) = 4, the fifth command; both and triangle gives 2 * 3 + 2 =
        // 8, the last.
        for (int style = 1; style <= 3; ++style)
            QTest::addRow("%s, %s", directions[direction - 1], styles[style - 1])
                << direction << style << -1 << -1 << (direction - 1) * 3 + (style - 1);
    }
    // A direction without a style, or a style without a direction, matches none of the nine
    // commands, so half a match must not check anything.
    QTest::newRow("no arrow") << 2 << 0 << -1 << -1 << -1;
    QTest::newRow("no direction") << 0 << 2 << -1 << -1 << -1;
    // A style outside 1 to 3 must not fall through to some command's place in the list.
    QTest::newRow("unknown arrow") << 1 << 17 << -1 << -1 << -1;
    // The two links share the style and differ in direction; the next row is the reverse. Either
    // difference alone is enough to leave all nine unchecked.
    QTest::newRow("mixed directions") << 1 << 1 << 2 << 1 << -1;
    QTest::newRow("mixed arrows") << 3 << 2 << 3 << 3 << -1;
    // Two links with the same pair behave like one: direction 3 and style 3 check the command at
    // place 8.
    QTest::newRow("two links alike") << 3 << 3 << 3 << 3 << 8;
}

// Of the nine arrow commands exactly the one of the selection's direction
// and arrow style is checked; none for a mixed selection or another pair.
void TestMapCommandStates::arrowChecksItsOwnCommand()
{
    QFETCH(int, direction);
    QFETCH(int, style);
    QFETCH(int, otherDirection);
    QFETCH(int, otherStyle);
    QFETCH(int, checked);

    MapWindow w;
    w.map.toA->setDirection(direction);
    w.map.toA->setArrowStyle(style);
    // Makes sure the node really stores the value, also the unknown 17. If the setter changed it,
    // the row would test something other than its name says.
    QCOMPARE(w.map.toA->arrowStyle(), style);
    if (otherDirection >= 0) {
        w.map.toB->setDirection(otherDirection);
        w.map.toB->setArrowStyle(otherStyle);
        w.map.select({ w.map.toA, w.map.toB });
    } else {
        w.map.select({ w.map.toA });
    }
    MindmapViewManagerUI* ui = w.ui();
    // Each one checked first: the refresh must clear the others.
    const QList<QAction*> arrows{
        ui->linkStyleOutlineDownAction, ui->linkStyleFilledDownAction, ui->linkStyleTriangleDownAction,
        ui->linkStyleOutlineUpAction,   ui->linkStyleFilledUpAction,   ui->linkStyleTriangleUpAction,
        ui->linkStyleOutlineBothAction, ui->linkStyleFilledBothAction, ui->linkStyleTriangleBothAction,
    };
    for (QAction* arrow : arrows) {
        QVERIFY(arrow);
        // Without the blocker, checking a command here would run it and overwrite the arrows just
        // set on the links. It lasts for one turn of the loop, so the refresh below works with
        // signals on.
        const QSignalBlocker blocker(arrow);
        arrow->setChecked(true);
    }
    // Refreshes from the given view directly, which tests the reading of the selection apart from
    // updateButtons.
    w.manager->refreshCommandStates(w.view, ui);
    for (int at = 0; at < arrows.size(); ++at)
        QVERIFY2(arrows.at(at)->isChecked() == (at == checked), qPrintable(arrows.at(at)->text()));
}

// Switching from colouring by level to colouring by priority sends the
// new value alone, and switching off still chooses none.
void TestMapCommandStates::algorithmSwitchIsOneStep()
{
    MapWindow w;
    QAction* level = w.ui()->automaticFillTextColorByLevelAction;
    QAction* priority = w.ui()->automaticFillTextColorByPriorityAction;
    IdeaMapStyle* style = w.map.document->documentSettings()->ideaMapStyle();
    // The spy records each value the style announces. Reading the view after each click would miss
    // a value that was set and replaced within one click.
    QSignalSpy sent(style, &IdeaMapStyle::ideaColorAlgorithmChanged);
    priority->setChecked(true);
    QCOMPARE(w.view->automaticFillColorAlgorithm(), 2);
    // Checking one command unchecks the other. That unchecking must not send its own 0 on the way.
    level->setChecked(true);
    QVERIFY(!priority->isChecked());
    QCOMPARE(w.view->automaticFillColorAlgorithm(), 1);
    level->setChecked(false);
    QCOMPARE(w.view->automaticFillColorAlgorithm(), 0);
    QList<int> values;
    for (const QList<QVariant>& change : std::as_const(sent))
        values << change.at(0).toInt();
    // 2 for priority, 1 for level, 0 for switching off. Had the unchecked priority command sent
    // its own value during the switch, the list would read 2, 0, 1, 0.
    QCOMPARE(values, (QList<int>{ 2, 1, 0 }));
}

// The refresh checks what the selection holds; the commands on those check
// marks do not run, so the document stays as it was.
void TestMapCommandStates::refreshRunsNoCommand()
{
    MapWindow w;
    // The values are set on the node and the view, not through commands, so the check marks are
    // still to be brought in line when the refresh runs.
    w.map.toA->setTitleFillColorAlgorithm(2);
    w.map.toA->setLineWidth(5);
    w.view->setShowNumberLabels(true);
    // Drops whatever the set-up above put in the history, so a count of 0 after the refresh means
    // that no command ran during it.
    w.map.document->clearUndoStack();
    w.map.select({ w.map.toA });
    w.manager->updateButtons();
    QVERIFY(w.ui()->linkTitleFillBackgroundColorAction->isChecked());
    QVERIFY(w.ui()->linkWidth5Action->isChecked());
    QVERIFY(w.ui()->showNumberLabelsAction->isChecked());
    QCOMPARE(w.undoCount(), 0);
    QCOMPARE(w.map.toA->lineWidth(), 5);
}

void TestMapCommandStates::nestedRefreshDoesNothing()
{
    MapWindow w;
    w.map.select({ w.map.toA });
    bool stillUpdating = false;
    bool asked = false;
    // A state written during the refresh asks for another refresh (the
    // lock command's text is written only when it differs).
    w.ui()->lockIdeasAction->setText(QStringLiteral("stale"));
    // The handler stands for code that reacts to a command's change by asking for a refresh. It
    // acts only while a refresh is running, and the asked flag limits it to one request, so it
    // cannot call itself without end.
    connect(w.ui()->lockIdeasAction, &QAction::changed, w.manager, [&] {
        if (!w.manager->isUpdatingActions() || asked)
            return;
        asked = true;
        w.manager->updateButtons();
        // Still true after the inner call returns: the inner request must leave the flag to the
        // outer refresh, which has commands left to update.
        stillUpdating = w.manager->isUpdatingActions();
    });
    w.manager->updateButtons();
    // Proves that the handler did ask. If the stale text had not been rewritten, the checks on the
    // flag would say nothing about nesting.
    QVERIFY(asked);
    QVERIFY(stillUpdating);
    QVERIFY(!w.manager->isUpdatingActions());
}

// A refresh runs after every click: with nothing changed since the last
// one it changes no command (no text, icon, colour, check or enabled state
// written again, each of which repaints the buttons showing it).
void TestMapCommandStates::refreshAgainWritesNothing_data()
{
    QTest::addColumn<int>("rowNumber");
    QTest::newRow("nothing selected") << 0;
    QTest::newRow("one idea") << 1;
    QTest::newRow("one link") << 2;
    QTest::newRow("ideas and links") << 3;
    QTest::newRow("a locked idea") << 4;
}

void TestMapCommandStates::refreshAgainWritesNothing()
{
    QFETCH(int, rowNumber);
    MapWindow w;
    switch (rowNumber) {
    case 1:
        w.map.select({ w.map.a });
        break;
    case 2:
        w.map.select({ w.map.toA });
        break;
    case 3:
        w.map.select({ w.map.a, w.map.b, w.map.toA });
        break;
    case 4:
        w.map.select({ w.map.a });
        // Locking acts on the selection, so the idea has to be selected first.
        w.view->lockIdeas(true);
        break;
    default:
        w.map.select({});
        break;
    }
    // This first refresh may write freely; it brings the commands in line with the new selection.
    // The spies are made after it, so they see only what the second refresh does.
    w.manager->updateButtons();
    if (rowNumber == 4)
        QCOMPARE(w.ui()->lockIdeasAction->text(), QStringLiteral("Unlock"));
    // Every command the window shows: on its ribbon's buttons and menus.
    QSet<QAction*> shown;
    // A command can sit on several widgets, or on a button only as its default action. Both places
    // are searched, and the set keeps each command once.
    for (QWidget* widget : w.window->findChildren<QWidget*>()) {
        for (QAction* action : widget->actions())
            shown.insert(action);
        if (auto* button = qobject_cast<QToolButton*>(widget); button && button->defaultAction())
            shown.insert(button->defaultAction());
    }
    const QList<QAction*> actions(shown.cbegin(), shown.cend());
    // Guards the search itself: with few or no commands found, the check for written ones would
    // pass without having looked at much.
    QVERIFY2(actions.size() > 100, qPrintable(QString::number(actions.size())));
    // A QSignalSpy cannot be copied, so the vector holds pointers. The spies are in the order of
    // the actions list, so the index of a spy finds its command for the message.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAction* action : std::as_const(actions))
        spies.push_back(std::make_unique<QSignalSpy>(action, &QAction::changed));
    w.manager->updateButtons();
    QStringList written;
    for (size_t i = 0; i < spies.size(); ++i) {
        if (!spies[i]->isEmpty())
            written << actions.at(int(i))->objectName();
    }
    QVERIFY2(written.isEmpty(), qPrintable(written.join(QStringLiteral(", "))));
}

// With the text view focused: the commands whose slots would do nothing
// stay as they are or open, the ones reading the selection close.
void TestMapCommandStates::withoutMapView()
{
    MapWindow w;
    // Selected before the view is detached, so the commands expected closed are closed for want of
    // a focused view and not for want of a selected idea.
    w.map.select({ w.map.a });
    w.manager->detachView(w.view);
    MindmapViewManagerUI* ui = w.ui();
    QVERIFY(ui->mapSubtreeLayoutStarAction->isEnabled());
    QVERIFY(ui->ideaAlignTitleAboveAction->isEnabled());
    QVERIFY(ui->linkStyleFilledUpAction->isEnabled());
    QVERIFY(ui->linkGradientLineColorAction->isEnabled());
    QVERIFY(!ui->ideaFillColorAction->isEnabled());
    QVERIFY(!ui->ideaOutlineColorAction->isEnabled());
    QVERIFY(!ui->linkWidth3Action->isEnabled());
    QVERIFY(!ui->showNumberLabelsAction->isEnabled());
    QVERIFY(ui->selectAllIdeasAction->isEnabled());
    QVERIFY(ui->selectSameColorIdeasAction->isEnabled());
    QVERIFY(!ui->createLinksAction->isEnabled());
}

void TestMapCommandStates::foreignLockClosesEditing_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("enabledWhenLocked");
    // Takes a pointer to the member, as no window exists while the rows are built. The test
    // applies it to the ui of its own window and gets the command from there.
    auto row = [](const char* name, QPointer<QAction> MindmapViewManagerUI::* member, bool enabled) {
        QTest::newRow(name) << Command([member](MindmapViewManagerUI* ui) { return (ui->*member).data(); })
                            << enabled;
    };
    row("lock", &MindmapViewManagerUI::lockIdeasAction, false);
    row("new text idea", &MindmapViewManagerUI::newTextIdeaAction, false);
    row("width", &MindmapViewManagerUI::linkWidth4Action, false);
    row("lock symbols", &MindmapViewManagerUI::showLocksAction, false);
    row("fill colour", &MindmapViewManagerUI::ideaFillColorAction, false);
    row("outline colour", &MindmapViewManagerUI::ideaOutlineColorAction, false);
    row("automatic fill", &MindmapViewManagerUI::ideaAutomaticColorAction, false);
    row("set as central", &MindmapViewManagerUI::setCentralAction, false);
    row("link colour", &MindmapViewManagerUI::linkFillColorAction, false);
    row("layout", &MindmapViewManagerUI::mapSubtreeLayoutStarAction, false);
    // Selecting stays open under another holder's lock, while the rows above must close.
    row("select all", &MindmapViewManagerUI::selectAllIdeasAction, true);
    row("select connected", &MindmapViewManagerUI::selectConnectedIdeasAction, true);
}

void TestMapCommandStates::foreignLockClosesEditing()
{
    QFETCH(Command, command);
    QFETCH(bool, enabledWhenLocked);
    MapWindow w;
    w.map.select({ w.map.a });
    w.manager->updateButtons();
    QAction* action = command(w.ui());
    QVERIFY(action);
    // A command that was closed from the start would pass the locked check without the lock having
    // any effect on it.
    QVERIFY(action->isEnabled());

    // A second guard on the same container plays the other holder. The manager is told by a direct
    // call, made after the lock is taken, so its refresh finds the document locked.
    Orbel::DocLib::DocGuard other(w.window->container(), QStringLiteral("Another holder"));
    QVERIFY(other.lockDoc());
    w.manager->onDocLocked(0, QStringLiteral("Another holder"));
    QCOMPARE(action->isEnabled(), enabledWhenLocked);
    // The lock is given back before the manager hears of it, for the same reason: the refresh has
    // to find the document free to open the commands again.
    QVERIFY(other.unlockDoc());
    w.manager->onDocUnlocked(0, QStringLiteral("Another holder"));
    QVERIFY(action->isEnabled());
}

void TestMapCommandStates::ownLockChangesNothing()
{
    MapWindow w;
    w.map.select({ w.map.a });
    w.manager->updateButtons();
    // The lock is the manager's own here, so a refresh that asked merely whether the document is
    // locked would wrongly close these commands.
    QVERIFY(w.manager->lockDoc());
    w.manager->updateButtons();
    QVERIFY(w.ui()->lockIdeasAction->isEnabled());
    QVERIFY(w.ui()->ideaFillColorAction->isEnabled());
    QVERIFY(w.ui()->setCentralAction->isEnabled());
    QVERIFY(w.manager->unlockDoc());
}

// A mix locks all; only an all-locked selection offers to unlock, and the
// command says which it does.
void TestMapCommandStates::lockText()
{
    MapWindow w;
    // One locked idea and one unlocked: the mix must offer "Lock", and triggering it locks b and
    // leaves a locked. Both are then locked, so the text turns to "Unlock" and the next trigger
    // frees both.
    w.map.a->setLocked(true);
    w.map.select({ w.map.a, w.map.b });
    w.manager->updateButtons();
    QAction* lock = w.ui()->lockIdeasAction;
    QCOMPARE(lock->text(), QStringLiteral("Lock"));
    lock->trigger();
    QVERIFY(w.map.b->isLocked());
    QCOMPARE(lock->text(), QStringLiteral("Unlock"));
    lock->trigger();
    QVERIFY(!w.map.a->isLocked());
    QVERIFY(!w.map.b->isLocked());
    QCOMPARE(lock->text(), QStringLiteral("Lock"));
}

// The expand-by-levels commands open while a selected idea has a folded
// idea below it, also when the selection counts no idea for the expand
// command (a hidden idea): the refresh reads both from one walk when it can.
void TestMapCommandStates::expandLevelsFollowFoldedBranches_data()
{
    QTest::addColumn<bool>("foldCentre");
    QTest::addColumn<bool>("foldA");
    QTest::addColumn<bool>("uncounted");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("open");

    QTest::newRow("nothing folded") << false << false << false << "centre" << false;
    QTest::newRow("a branch folded below") << false << true << false << "centre" << true;
    // Folding counts below the selected idea, not on it: the centre is folded itself, but A and B
    // under it are not, so the commands stay closed.
    QTest::newRow("only the selected idea folded") << true << false << false << "centre" << false;
    // A is folded, but it is a sibling of B and not below it.
    QTest::newRow("a leaf selected") << false << true << false << "b" << false;
    // With the idea not counted, the expand command has no answer, yet the folded branch below
    // must still open the expand-by-levels commands.
    QTest::newRow("not counted, a branch folded below") << false << true << true << "centre" << true;
    QTest::newRow("not counted, nothing folded") << false << false << true << "centre" << false;
}

void TestMapCommandStates::expandLevelsFollowFoldedBranches()
{
    QFETCH(bool, foldCentre);
    QFETCH(bool, foldA);
    QFETCH(bool, uncounted);
    QFETCH(QString, selected);
    QFETCH(bool, open);

    MapWindow w;
    // Gives A an idea of its own, so that folding A folds a branch. The map as built has nothing
    // under A or B.
    IdeaNode* belowA = MapWindowFixture::addIdea(w.map.document, QStringLiteral("Below A"), -500, 400);
    addLinkBetween(w.map.document->documentNode(), 0, w.map.a->id(), belowA->id(), Orbel::UIUtil::Vec2DList(),
                   w.map.a->id());
    // Ideas are folded per layer, so the folds are made on the layer the view is showing.
    const int layer = w.view->currentLayer();
    if (foldA)
        w.map.a->setCollapsed(layer, true);
    if (foldCentre)
        w.map.centre->setCollapsed(layer, true);
    IdeaNode* idea = selected == QLatin1String("centre") ? w.map.centre : w.map.b;
    // A locked idea counts for no command while locking is no feature.
    QList<int> features;
    for (int id = 0; id < 254; ++id)
        features.append(id);
    const QList<int> kinds{ 1, 2, 4, 8, 16, 32, 64, 128, 256 };
    if (uncounted) {
        // Locked while locking is still a feature; the feature is then taken away and the idea
        // selected, so the view meets a locked idea it does not count.
        idea->setLocked(true);
        features.removeAll(Orbel::FeatureMan::Features::LockItems);
        Orbel::FeatureMan::FeatureManager::readjust(features, kinds);
    }
    w.map.select({ idea });
    // The answers are kept in locals and compared at the end, because they have to be read while
    // the feature is still off.
    const int expand = w.view->canExpandSubtreeIdeas();
    w.manager->updateButtons();
    const bool collapsed = w.view->isSubtreeCollapsed();
    const bool nextLevel = w.ui()->expandNextBranchLevelAction->isEnabled();
    const bool allLevels = w.ui()->expandAllBranchLevelAction->isEnabled();
    // The feature list is shared by the whole program, so it is restored before the first
    // QCOMPARE. A failing QCOMPARE returns from the function at once and would leave the feature
    // off for the tests that follow.
    if (uncounted) {
        features.append(Orbel::FeatureMan::Features::LockItems);
        Orbel::FeatureMan::FeatureManager::readjust(features, kinds);
    }
    // -1 means that no selected idea counts, which is different from 0, where ideas count but
    // nothing can be expanded. In the counted rows the value is simply 1 or 0 for open.
    QCOMPARE(expand, uncounted ? -1 : int(open));
    QCOMPARE(collapsed, open);
    QCOMPARE(nextLevel, open);
    QCOMPARE(allLevels, open);
}

void TestMapCommandStates::mixedWidthsUncheckAll()
{
    MapWindow w;
    // Width 4 is checked first so that the later refreshes have an old check mark to clear; 4 is
    // among the widths tested at the end.
    w.map.toA->setLineWidth(4);
    w.map.select({ w.map.toA });
    w.manager->updateButtons();
    QVERIFY(w.ui()->linkWidth4Action->isChecked());
    w.map.toA->setLineWidth(2);
    w.map.toB->setLineWidth(5);
    w.map.select({ w.map.toA });
    w.manager->updateButtons();
    QVERIFY(w.ui()->linkWidth2Action->isChecked());
    // The cache key identifies the icon's contents, so an equal key later means that the menu's
    // icon was not replaced.
    const qint64 icon = w.ui()->linkWidthMenuAction->icon().cacheKey();
    w.map.toB->setSelected(true, false);
    w.manager->updateButtons();
    // The links have widths 2 and 5, and the view reports the disagreement as -1. No width is
    // checked then, and the menu keeps the icon it had for width 2.
    QCOMPARE(w.view->itemLineWidth(), -1);
    for (QAction* width : { w.ui()->linkWidth1Action.data(), w.ui()->linkWidth2Action.data(),
                            w.ui()->linkWidth4Action.data(), w.ui()->linkWidth5Action.data(),
                            w.ui()->linkWidth9Action.data() })
        QVERIFY(!width->isChecked());
    QCOMPARE(w.ui()->linkWidthMenuAction->icon().cacheKey(), icon);
}

void TestMapCommandStates::linksDisableNoOutline()
{
    MapWindow w;
    w.map.select({ w.map.a });
    w.manager->updateButtons();
    QVERIFY(w.ui()->ideaNoOutlineColorAction->isEnabled());
    // One link beside the idea is enough to close the command, and it must not stay checked while
    // closed.
    w.map.select({ w.map.a, w.map.toA });
    w.manager->updateButtons();
    QVERIFY(!w.ui()->ideaNoOutlineColorAction->isEnabled());
    QVERIFY(!w.ui()->ideaNoOutlineColorAction->isChecked());
}

void TestMapCommandStates::oneModeAtATime()
{
    MapWindow w;
    w.map.select({});
    w.ui()->createLinksAction->setChecked(true);
    QVERIFY(w.view->createLinks());
    // Checking the second mode has to end the first in the view and also uncheck its command; a
    // command left checked would show a mode that is no longer on.
    w.ui()->brainstormAction->setChecked(true);
    QVERIFY(w.view->brainstormMode());
    QVERIFY(!w.view->createLinks());
    QVERIFY(w.ui()->brainstormAction->isChecked());
    QVERIFY(!w.ui()->createLinksAction->isChecked());
    w.ui()->brainstormAction->setChecked(false);
    QVERIFY(!w.view->brainstormMode());
}

// The unit is the index in the combo box: 0 for days of 1440 minutes, 1 for hours, 2 for minutes.
void TestMapCommandStates::modifiedAgeShown_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("amount");
    QTest::newRow("45 minutes") << 45 << 2 << 45;
    QTest::newRow("120 minutes") << 120 << 1 << 2;
    QTest::newRow("2880 minutes") << 2880 << 0 << 2;
    // 1800 minutes is 1.25 days, so days would not show it exactly; it is 30 whole hours and is
    // shown as such.
    QTest::newRow("30 hours") << 1800 << 1 << 30;
    // More than an hour but not a whole number of hours, so it stays in minutes and is not rounded
    // to 1 or 2 hours.
    QTest::newRow("99 minutes") << 99 << 2 << 99;
}

// The age shown is the age applied: a larger unit only for whole numbers
// of it.
void TestMapCommandStates::modifiedAgeShown()
{
    QFETCH(int, minutes);
    QFETCH(int, unit);
    QFETCH(int, amount);
    MapWindow w;
    w.manager->setModifiedDateAge(minutes);
    QCOMPARE(w.view->ageOfMins(), minutes);
    QCOMPARE(w.ui()->dateModifiedComboBox->comboBox()->currentIndex(), unit);
    QCOMPARE(w.ui()->dateModifiedSpinBox->value(), amount);
}

void TestMapCommandStates::amountInUnit()
{
    MapWindow w;
    w.ui()->dateModifiedComboBox->setCurrentIndexSilently(1);
    // The amount is read in the unit chosen above: 30 hours make 1800 minutes. The display then
    // has to stay at 30 hours and not jump to another unit.
    w.ui()->dateModifiedSpinBox->setValue(30);
    QCOMPARE(w.view->ageOfMins(), 1800);
    QCOMPARE(w.ui()->dateModifiedComboBox->comboBox()->currentIndex(), 1);
    QCOMPARE(w.ui()->dateModifiedSpinBox->value(), 30);
    QCOMPARE(w.manager->noOfUnitsAgeSB(), 30);
    w.ui()->dateModifiedComboBox->setCurrentIndexSilently(0);
    // The slot is called by hand after the silent switch. The amount stays 30 and only its unit
    // changes, so the age grows from 30 * 60 = 1800 to 30 * 1440 = 43200 minutes.
    w.manager->setUnitAgeCB(0);
    QCOMPARE(w.view->ageOfMins(), 30 * 1440);
    QCOMPARE(w.ui()->dateModifiedSpinBox->value(), 30);
}

void TestMapCommandStates::hiddenToolBarUnchecksViewAction()
{
    MapWindow w;
    auto* main = qobject_cast<QMainWindow*>(w.window->container()->mainWindow());
    QVERIFY(main);
    Orbel::DockWidgetMan::DockWidgetManager* docks = w.window->container()->dockWidgetManager();
    QList<QToolBar*> bars;
    // The tool bars are created here if the window has none yet, so the test does not depend on
    // what was opened before.
    for (int key : { 8, 4, 5 })
        bars << docks->findOrCreateToolBar(key, main);
    // A widget inside a hidden window is not visible in Qt, so the main window is shown before the
    // bars; otherwise the command could not be checked.
    main->show();
    for (QToolBar* bar : bars)
        bar->show();
    w.manager->updateButtons();
    QVERIFY(w.ui()->mapViewAction->isChecked());
    // One hidden bar of the three is enough to uncheck the command, but hiding it does not do so
    // by itself: the check mark stays until the next refresh.
    bars[1]->hide();
    QVERIFY(w.ui()->mapViewAction->isChecked());
    w.manager->updateButtons();
    QVERIFY(!w.ui()->mapViewAction->isChecked());
    // The command shows them again.
    w.ui()->mapViewAction->setChecked(true);
    QVERIFY(bars[1]->isVisible());
}

void TestMapCommandStates::layoutNeedsCentralIdeas()
{
    MapWindow w;
    // Takes away the central mark the layout works from, then clears the history, so a step
    // counted below could only come from the layout command.
    w.map.centre->setCentral(0, false);
    w.map.document->clearUndoStack();
    // If the map can still be laid out, the case this test is about does not exist, so it is
    // skipped and not reported as a failure.
    if (w.view->canSetMainIdeaLayout())
        QSKIP("the map keeps a central idea");
    w.ui()->mapSubtreeLayoutTopDownAction->trigger();
    QCOMPARE(w.undoCount(), 0);
}

void TestMapCommandStates::icons()
{
    constexpr int side = 32;
    const QImage width = CommandIcons::linkWidthIcon(4, side).toImage();
    QCOMPARE(width.size(), QSize(side, side));
    // A 4-pixel line from the left edge to three quarters of the side.
    int thickness = 0;
    // Counts the drawn pixels in one column near the left edge, where the line has already begun,
    // to measure its thickness.
    for (int y = 0; y < side; ++y)
        thickness += transparentAt(width, 2, y) ? 0 : 1;
    QCOMPARE(thickness, 4);
    // With a side of 32 the line ends at 24: pixel 23 on the middle row is drawn and pixel 27 is
    // clear. The few pixels between are not tested, so the exact end may vary a little.
    QVERIFY(!transparentAt(width, side * 3 / 4 - 1, side / 2));
    QVERIFY(transparentAt(width, side * 3 / 4 + 3, side / 2));
    QVERIFY(transparentAt(width, 2, 2));

    // Heads widen the line at the end the direction names: two pixels off
    // the line, an eighth of the side from the tip.
    auto headAt = [](const QImage& image, int x) { return !transparentAt(image, x, side / 2 - 2); };
    // For a side of 32 this is 32 - 4 - 1 = 27 and the left one is 4, both looked at on row 16 - 2
    // = 14. A plain line is too thin to reach that row; an arrow head does.
    const int nearRight = side - side / 8 - 1;
    const int nearLeft = side / 8;
    // Direction 1 puts the head at the right end, 2 at the left and 3 at both. The opposite end is
    // checked too, so an icon with two heads cannot pass for one.
    const QImage right = CommandIcons::arrowStyleIcon(1, 2, side).toImage();
    QVERIFY(headAt(right, nearRight));
    QVERIFY(!headAt(right, nearLeft));
    const QImage left = CommandIcons::arrowStyleIcon(2, 2, side).toImage();
    QVERIFY(headAt(left, nearLeft));
    QVERIFY(!headAt(left, nearRight));
    const QImage both = CommandIcons::arrowStyleIcon(3, 3, side).toImage();
    QVERIFY(headAt(both, nearLeft));
    QVERIFY(headAt(both, nearRight));

    // -1 is what the view reports for a mixed selection, as with the widths. It has to give an
    // icon with no drawn pixel at all, not a default line or arrow.
    for (const QImage& empty : { CommandIcons::arrowStyleIcon(-1, 2, side).toImage(),
                                 CommandIcons::arrowStyleIcon(1, -1, side).toImage(),
                                 CommandIcons::linkWidthIcon(-1, side).toImage() }) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                QVERIFY(transparentAt(empty, x, y));
        }
    }
    const QImage dashed = CommandIcons::penStyleIcon(Qt::DashLine, side).toImage();
    int drawn = 0;
    for (int x = 0; x < side; ++x)
        drawn += transparentAt(dashed, x, side / 2) ? 0 : 1;
    // More than 10 of the 32 pixels on the middle row are drawn, but not all of them, so the line
    // is there and has gaps. The exact dash pattern is left open.
    QVERIFY(drawn > side / 3 && drawn < side);
}

// Provides the program's main for this class. The moc file is included below because the class
// with Q_OBJECT is declared in this source file and not in a header.
ORBEL_TEST_MAIN(TestMapCommandStates)
#include "tst_mapcommandstates.moc"
