// The map command set of a document window: every key the ribbon names is a
// command row, the rows that can run are made and registered with their
// menus, features switched off leave their rows out, each command reaches
// the focused map view as one undo step, and closing a window leaves none
// of its command objects behind.
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/manager/mindmapviewmanager_rows.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "widgets/actions/coloraction.h"
#include "widgets/controls/combobox.h"
#include "widgets/dialogs/filltextoutlinecolorpalettedialogimpl.h"
#include "windows/docwindow.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbondefinitions.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonsection.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPolygonF>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::DocWindowMan::DocWindow;
using Orbel::FeatureMan::FeatureManager;
using Orbel::FeatureMan::Features;
using Orbel::MMView::MindmapViewImpl;
using Orbel::MMView::MindmapViewManager;
using Orbel::OrbelBase::UIWidgetRegistry;
using Orbel::Test::MapWindowFixture;

namespace {

// Registry keys are the row key with this suffix: "hidegrid" is registered as
// "hidegridmindmapview". The tests work with the short key and append the group when they ask the
// registry.
const QString mapGroup = QStringLiteral("mindmapview");

MindmapViewManager* managerOf(DocWindow* window)
{
    return window->container()->mindmapViewManager();
}

UIWidgetRegistry* registryOf(DocWindow* window)
{
    return window->container()->uiWidgetRegistry();
}

// Gives null both when nothing is registered under the key and when the object there is not a T,
// so callers verify the result before use. Spin boxes and combo boxes need T named, as the default
// finds actions only.
template<typename T = QAction>
T* command(DocWindow* window, const QString& key)
{
    return qobject_cast<T*>(registryOf(window)->widgetByKey(key + mapGroup));
}

// Every key of the group the ribbon's tables name, without the group.
QSet<QString> ribbonMapKeys()
{
    using namespace Orbel::RibbonMan;
    // Collects the tokens and the head of the ribbon's specs along with the section launchers.
    // They still carry their group suffix here; the filter at the end sorts out the map's own.
    QStringList tokens;
    auto addSpec = [&tokens](const char* spec) {
        const RibbonSpec parsed = parseRibbonSpec(QString::fromLatin1(spec));
        tokens << parsed.tokens << parsed.head;
    };
    // The definition tables have no stored length; a row with a null spec ends them, so a row
    // added after that one would not be read.
    for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item)
        addSpec(item->spec);
    for (const RibbonQuickToolDef* tool = ribbonQuickToolDefs; tool->spec; ++tool)
        addSpec(tool->spec);
    for (const RibbonSectionDef* section = ribbonSectionDefs; section->section; ++section) {
        // A launcher is optional, and a null one must not reach the list.
        if (section->launcher)
            tokens << QString::fromLatin1(section->launcher);
    }
    QSet<QString> keys;
    for (const QString& token : std::as_const(tokens)) {
        // Chops the 11 characters of the group, so "hidegridmindmapview" gives "hidegrid". A token
        // that is just the group name would leave an empty key and is passed over.
        if (token.endsWith(mapGroup) && token != mapGroup)
            keys.insert(token.chopped(mapGroup.size()));
    }
    return keys;
}

// Every row of the command tables, by key of the group "mindmapview".
QHash<QString, const Orbel::MMView::CommandTable::Row*> tableRows()
{
    using namespace Orbel::MMView::CommandTable;
    // The map keeps row addresses beyond the loop, while the list of tables ends with it. The rows
    // therefore have to live in storage that a Table merely refers to.
    QHash<QString, const Row*> rows;
    for (const Table& table :
         { displayTable(), selectionTable(), linkStyleTable(), coloursTable(), modesTable(), layoutsTable() }) {
        for (const Row& row : table.rows) {
            // A row that names its own group is registered under another suffix, so a lookup with
            // mapGroup would not find it.
            if (!row.group)
                rows.insert(QString::fromLatin1(row.key), &row);
        }
    }
    return rows;
}

// A filled row whose service is there (the AI rows need a backend).
bool madeNow(const Orbel::MMView::CommandTable::Row& row)
{
    // A row without an availability function counts as available; one that has it is asked at the
    // time of the call, so the answer can change between calls.
    return row.connection.filled() && (!row.available || row.available());
}

// Finds the row key behind each menu entry by looking for the key whose registered object is that
// very action. The result keeps the menu's order, and an entry that belongs to no row, such as a
// separator, gives an empty string. Asking for all the row keys also makes widgets that were still
// waiting for their first use.
QStringList menuKeys(DocWindow* window, QMenu* menu)
{
    QStringList keys;
    UIWidgetRegistry* registry = registryOf(window);
    for (QAction* action : menu->actions()) {
        QString found;
        for (const QString& key : tableRows().keys()) {
            if (registry->widgetByKey(key + mapGroup) == action)
                found = key;
        }
        keys << found;
    }
    return keys;
}

// Every feature and idea type on, but the ones named.
void switchOff(const QList<int>& off)
{
    // readjust gets the complete list of what is on, so the features to switch off are given by
    // their absence. Ids whose name begins with "unknown_" are left out. An empty argument
    // switches on all named features in the range.
    QList<int> on;
    for (int id = 0; id <= 253; ++id) {
        if (!off.contains(id) && !FeatureManager::featureName(id).startsWith(QLatin1String("unknown_")))
            on << id;
    }
    // Idea types are single bits, tried from 1 to 1 << 20. The ones enabled now are passed on
    // again, so this call changes features without changing types.
    QList<int> types;
    for (int type = 1; type <= (1 << 20); type <<= 1) {
        if (FeatureManager::isIdeaTypeEnabled(type))
            types << type;
    }
    FeatureManager::readjust(on, types);
}

// Counts the direct children of the node that are links; it does not descend into the children.
int linkCount(LayeredNode* layers)
{
    int count = 0;
    for (NodeVectorIterator it = layers->childIterator(); !it.atEnd(); it.next(1)) {
        if (linkNodeCast(it.currentNode()))
            ++count;
    }
    return count;
}

// Lists the direct children that are ideas, in the order of the iterator. The pointers are
// borrowed from the layers and go stale when a node is deleted.
QList<IdeaNode*> ideasOf(LayeredNode* layers)
{
    QList<IdeaNode*> ideas;
    for (NodeVectorIterator it = layers->childIterator(); !it.atEnd(); it.next(1)) {
        if (IdeaNode* idea = ideaNodeCast(it.currentNode()))
            ideas << idea;
    }
    return ideas;
}

// A centre with two branches, each one idea deep; the history cleared.
struct Tree
{
    // The struct has no destructor and does not free these nodes; it must not be used after its
    // document is gone.
    IdeaNode* centre = nullptr;
    IdeaNode* a = nullptr;
    IdeaNode* b = nullptr;
    IdeaNode* a1 = nullptr;
    IdeaNode* b1 = nullptr;
    LinkNode* centreToA = nullptr;

    // Leaves five ideas and four links in the document. The expected counts in
    // commandReachesView_data build on these numbers, so a change here changes them too.
    explicit Tree(DocumentObj* document)
    {
        centre = MapWindowFixture::addIdea(document, QStringLiteral("Centre"), 0, 0);
        a = MapWindowFixture::addIdea(document, QStringLiteral("A"), -300, 200);
        b = MapWindowFixture::addIdea(document, QStringLiteral("B"), 300, 200);
        a1 = MapWindowFixture::addIdea(document, QStringLiteral("A1"), -300, 400);
        b1 = MapWindowFixture::addIdea(document, QStringLiteral("B1"), 300, 400);
        LayeredNode* layers = document->documentNode();
        // Straight, its two ends stored: a point goes between them.
        centreToA = addLinkBetween(layers, 0, centre->id(), a->id(),
                                   Orbel::UIUtil::Vec2DList(QPolygonF({ QPointF(0, 0), QPointF(0, 1) })),
                                   centre->id());
        // The other three links get an empty point list, so centreToA is the one link here with
        // stored points to count.
        link(layers, centre, b);
        link(layers, a, a1);
        link(layers, b, b1);
        // With the making of the tree off the stack, a test that runs one command can expect a
        // count of exactly 1, and one undo cannot take away part of the tree.
        document->clearUndoStack();
    }

    static LinkNode* link(LayeredNode* layers, IdeaNode* from, IdeaNode* to)
    {
        return addLinkBetween(layers, 0, from->id(), to->id(), Orbel::UIUtil::Vec2DList(), from->id());
    }

    // Titles come out in the fixed order centre, A, B, A1, B1, whatever order the ideas were
    // collapsed in, so tests can compare with a literal list.
    QStringList collapsed() const
    {
        QStringList titles;
        for (const IdeaNode* idea : { centre, a, b, a1, b1 }) {
            if (idea->isCollapsed(0))
                titles << idea->title();
        }
        return titles;
    }
};

// Clears the old selection first, so an empty list leaves nothing selected.
void selectOnly(DocumentObj* document, const QList<Node*>& nodes)
{
    document->documentNode()->clearSelection();
    for (Node* node : nodes)
        node->setSelected(true, false);
}

// Tells new ideas from those of the Tree by their type: a command that makes an image idea raises
// the count for that kind from 0 to 1.
int ideasOfKind(DocumentObj* document, int kind)
{
    int count = 0;
    for (IdeaNode* idea : ideasOf(document->documentNode()))
        count += idea->ideaType() == kind ? 1 : 0;
    return count;
}

// The connections of an object's signal, which QObject keeps to itself.
struct Receivers : QObject
{
    // QObject::receivers is protected. Naming it through the derived struct is allowed, and the
    // result is a pointer to a member of QObject, which can then be called on any QObject without
    // a cast.
    static int of(const QObject* object, const char* signal) { return (object->*(&Receivers::receivers))(signal); }
};

// What a ribbon button would do when pressed: the slots its command
// reaches (beside the menus and the ribbon's own buttons that show it and
// follow it), or the entries of its menu.
int actsOn(const QAction* action, int buttonsShowing)
{
    // A menu that holds an action connects to its triggered signal, so one receiver is taken off
    // for each menu. With one menu and one real slot the count is 2 - 1 = 1; without the slot it
    // is 0.
    int reached = Receivers::of(action, SIGNAL(triggered(bool)));
    for (const QObject* holder : action->associatedObjects())
        reached -= qobject_cast<const QMenu*>(holder) ? 1 : 0;
    // An action group listens to its actions as well, hence the 1 taken off. What counts instead
    // are the receivers of the group's own signal: an action with no slot in a group with no slot
    // gives 1 + 0 - 1 = 0.
    if (QActionGroup* group = action->actionGroup())
        reached += Receivers::of(group, SIGNAL(triggered(QAction*))) - 1;
    // Commands may listen to toggled instead of triggered. Each button counted in buttonsShowing
    // is taken to hold one such connection, so a wrong count from the caller shifts the result and
    // can hide or invent an idle command.
    reached += Receivers::of(action, SIGNAL(toggled(bool))) - buttonsShowing;
    if (action->menu())
        reached += int(action->menu()->actions().size());
    return reached;
}

using Setup = std::function<void(DocumentObj*, const Tree&)>;
using Probe = std::function<QVariant(DocumentObj*, MindmapViewImpl*, const Tree&)>;
using Trigger = std::function<void(QObject*)>;

} // namespace

// QTest columns and QFETCH carry their values through the meta type system, which has to know
// these function types. The macro belongs at global scope, so it stands after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Probe)
Q_DECLARE_METATYPE(Trigger)

class TestMapCommandSet : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after each test function, and for data driven tests
    // around each data row, so no row sees the windows of another.
    void init();
    void cleanup();

    void ribbonKeysAreRows();
    void builtRowsAreRegistered();
    // QtTest pairs a slot with the one of the same name ending in _data by name alone. Renaming
    // one without the other parts them.
    void menusHoldTheirCommands_data();
    void menusHoldTheirCommands();
    void featuresOffLeaveRowsOut_data();
    void featuresOffLeaveRowsOut();
    void gridSpinBoxes_data();
    void gridSpinBoxes();
    void widgetsWaitForTheirFirstUse();
    void gridDistanceBoxFollowsUndo();
    void commandReachesView_data();
    void commandReachesView();
    void branchCommandReachesEveryView();
    void noOutlineTakesTheFillColour();
    void paletteDialogEditsTheViewsPalettes();
    void threeDOffEndsRotateAndTilt();
    void ageUnitsFillTheComboBox();
    void closedWindowsLeaveNoCommands();
    void ribbonButtonsAllAct();

private:
    // Held just for its lifetime: the tests go through the static functions of MapWindowFixture
    // and never touch this pointer.
    std::unique_ptr<MapWindowFixture> m_fixture;
};

void TestMapCommandSet::init()
{
    m_fixture = std::make_unique<MapWindowFixture>();
}

void TestMapCommandSet::cleanup()
{
    m_fixture.reset();
}

// A key the ribbon names in the group is a row of the tables, made or still
// waiting for its slot; a typo in either fails here.
void TestMapCommandSet::ribbonKeysAreRows()
{
    DocWindow* window = MapWindowFixture::openWindow();
    const auto rows = tableRows();
    // Keys the ribbon names although no object is registered for them. The test demands that they
    // are absent, so registering one of these commands means taking its key out of this set.
    const QSet<QString> unplaced
        = { QStringLiteral("addsubidea"), QStringLiteral("forcefieldlayout"), QStringLiteral("aicolorizeideas"),
            QStringLiteral("unselectall") };
    const QSet<QString> keys = ribbonMapKeys();
    // Guards against an empty pass: if the spec parsing broke and gave few keys, the loop below
    // would have little or nothing to check.
    QVERIFY(keys.size() > 30);
    for (const QString& key : keys) {
        if (unplaced.contains(key)) {
            QVERIFY2(!registryOf(window)->widgetByKey(key + mapGroup), qPrintable(key));
            continue;
        }
        QVERIFY2(rows.contains(key), qPrintable(key));
        const bool registered = registryOf(window)->widgetByKey(key + mapGroup);
        // A missing object is accepted only when its row cannot run at the moment, because its
        // connection is not filled or its service is not there.
        QVERIFY2(registered || !madeNow(*rows.value(key)), qPrintable(key));
    }
}

// A row is made exactly when it can run: filled rows of enabled features
// are registered under their keys, with their object names; rows still
// waiting for a slot are not.
void TestMapCommandSet::builtRowsAreRegistered()
{
    DocWindow* window = MapWindowFixture::openWindow();
    const auto rows = tableRows();
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        QObject* object = registryOf(window)->widgetByKey(it.key() + mapGroup);
        // Rows that can run are checked here one by one. For rows that cannot, the list of three
        // keys below stands as a sample.
        if (madeNow(*it.value())) {
            QVERIFY2(object, qPrintable(it.key()));
            // The object name is optional in a row; building a string from the null pointer would
            // compare with an empty name.
            if (it.value()->objectName)
                QCOMPARE(object->objectName(), QString::fromLatin1(it.value()->objectName));
        }
    }
    for (const char* waiting : { "aifreebrainstorm", "aihomemenu", "mindmapsettings" })
        QVERIFY2(!registryOf(window)->widgetByKey(QString::fromLatin1(waiting) + mapGroup), waiting);
    // The labels menu of its own group comes with the labels it holds.
    QVERIFY(registryOf(window)->widgetByKey(QStringLiteral("labelsmenulabels")));
    // One action is checked in full, as an example of how a row's texts arrive. Its menu text
    // "Text Idea" and its title "Text idea" are separate strings that differ in case, so one
    // cannot be taken from the other.
    QAction* text = command(window, QStringLiteral("newtextidea"));
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("Text Idea"));
    auto* described = qobject_cast<Orbel::OrbelWidgets::Action*>(text);
    QVERIFY(described);
    QCOMPARE(described->title(), QStringLiteral("Text idea"));
    QCOMPARE(described->description(), QStringLiteral("Make a new text idea and puts it on the map."));
    QVERIFY(!text->icon().isNull());
    // The corrected texts.
    auto* table = qobject_cast<Orbel::OrbelWidgets::Action*>(command(window, QStringLiteral("newtableidea")));
    QCOMPARE(table->description(), QStringLiteral("Creates a new empty table idea on the map"));
    QCOMPARE(command(window, QStringLiteral("expandnextbranchlevel"))->toolTip(),
             QStringLiteral("Show next branch level of the selected ideas"));
    // Checkable but not checked at the start: a new window's map does not have its grid hidden.
    // The "grid hidden" row of commandReachesView_data relies on the same starting state.
    QVERIFY(command(window, QStringLiteral("hidegrid"))->isCheckable());
    QVERIFY(!command(window, QStringLiteral("hidegrid"))->isChecked());
}

void TestMapCommandSet::menusHoldTheirCommands_data()
{
    // The entries are compared as an ordered list, so moving a command within its menu needs the
    // same move here.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("new idea") << "newidea"
                              << QStringList{ "newtextidea",          "newimageidea",
                                              "newtableidea",         "newhyperlinkidea",
                                              "newlistofimagesidea",  "newtableofcontentsidea",
                                              "newlistoftablesidea",  "newlistofreferencesidea",
                                              "newbibrefidea" };
    // The key must match the registered one letter by letter, "gridvisiblity" included; the usual
    // spelling would find no action.
    QTest::newRow("grid visibility") << "gridvisiblity"
                                     << QStringList{ "hidegrid", "gridvisible3donly", "gridalwaysvisible" };
    QTest::newRow("branch") << "branchmenu"
                            << QStringList{ "showsubtree",    "hidesubtree",           "showthisbranch",
                                            "shownextbranch", "showpreviousbranch",    "expandnextbranchlevel",
                                            "expandallbranchlevel" };
    QTest::newRow("automatic colour") << "autofillcolormenu"
                                      << QStringList{ "autofillcolorlevel", "autofillcolorchapter",
                                                      "editideacolorpalette" };
}

void TestMapCommandSet::menusHoldTheirCommands()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    DocWindow* window = MapWindowFixture::openWindow();
    QAction* head = command(window, menu);
    QVERIFY(head);
    QVERIFY(head->menu());
    // The menu takes its title from the command that opens it, so both have to change together.
    QCOMPARE(head->menu()->title(), head->text());
    // A missing, added or moved entry makes the lists differ, and so does a separator, which
    // menuKeys reports as an empty string.
    QCOMPARE(menuKeys(window, head->menu()), entries);
}

void TestMapCommandSet::featuresOffLeaveRowsOut_data()
{
    // Each row names the features to switch off, keys that must then be missing and keys that must
    // remain. An empty menu key means that no menu is compared.
    QTest::addColumn<QList<int>>("off");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");

    const QStringList grid = { "hidegrid", "gridvisible3donly", "gridalwaysvisible", "gridvisiblity",
                               "gridlinewidth", "gridlinedistance" };
    const QStringList branch = { "showsubtree",        "hidesubtree",           "expandcollapsesubtree",
                                 "showthisbranch",     "shownextbranch",        "showpreviousbranch",
                                 "expandnextbranchlevel", "expandallbranchlevel", "branchmenu" };
    QTest::newRow("grid") << QList<int>{ Features::Grid } << grid << QStringList{ "explodeideas" } << QString()
                          << QStringList();
    // Only the middle one of the three visibility entries depends on the 3D view. The menu itself
    // stays, with the other two in their old order.
    QTest::newRow("3D view") << QList<int>{ Features::ThreeDView } << QStringList{ "gridvisible3donly" }
                             << QStringList{ "hidegrid", "gridalwaysvisible" } << "gridvisiblity"
                             << QStringList{ "hidegrid", "gridalwaysvisible" };
    QTest::newRow("collapse and expand") << QList<int>{ Features::CollapseExpandSubtree } << branch
                                         << QStringList{ "ideanooutlinecoloraction" } << QString() << QStringList();
    // This feature covers more than one group of rows: the branch commands go although their own
    // feature is still on, and the no outline command goes with them.
    QTest::newRow("idea style tool bar") << QList<int>{ Features::IdeaStyleToolBar }
                                         << (branch + QStringList{ "ideanooutlinecoloraction" })
                                         << QStringList{ "hidegrid", "linkaddpoint" } << QString() << QStringList();
    QTest::newRow("explode") << QList<int>{ Features::IdeaMapExplode } << QStringList{ "explodeideas" }
                             << QStringList{ "hidesubtree" } << QString() << QStringList();
    // The menu head "newidea" is gone here although two of the commands it would hold are still
    // registered, so the head does not simply follow its entries.
    QTest::newRow("new idea kinds but the table of contents")
        << QList<int>{ Features::NewTextIdea,  Features::NewImageIdea, Features::NewTableIdea,
                       Features::NewHyperlinkIdea, Features::NewLOIIdea, Features::NewBibIdea,
                       Features::NewBibRefIdea }
        << QStringList{ "newidea", "newtextidea", "newimageidea", "newlistofreferencesidea" }
        << QStringList{ "newtableofcontentsidea", "newlistoftablesidea" } << QString() << QStringList();
}

void TestMapCommandSet::featuresOffLeaveRowsOut()
{
    QFETCH(QList<int>, off);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, present);
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    // Must come before the window is opened, since the rows are chosen when the window's command
    // set is made.
    switchOff(off);
    DocWindow* window = MapWindowFixture::openWindow();
    for (const QString& key : absent)
        QVERIFY2(!registryOf(window)->widgetByKey(key + mapGroup), qPrintable(key));
    for (const QString& key : present)
        QVERIFY2(registryOf(window)->widgetByKey(key + mapGroup), qPrintable(key));
    if (!menu.isEmpty())
        QCOMPARE(menuKeys(window, command(window, menu)->menu()), entries);
    // The features are set through static functions and do not belong to the window, so they are
    // switched on again for the tests that follow.
    switchOff({});
}

void TestMapCommandSet::gridSpinBoxes_data()
{
    // The limits are part of the behaviour: QSpinBox clamps a value outside its range, so a
    // distance of 5 would become 10 in the box.
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("width") << "gridlinewidth" << 1 << 999 << 1 << "Grid Line Thickness";
    QTest::newRow("distance") << "gridlinedistance" << 10 << 1000 << 10 << "Grid Line Distance";
}

void TestMapCommandSet::gridSpinBoxes()
{
    QFETCH(QString, key);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(QString, accessibleName);
    DocWindow* window = MapWindowFixture::openWindow();
    auto* spinBox = command<QSpinBox>(window, key);
    QVERIFY(spinBox);
    QCOMPARE(spinBox->minimum(), minimum);
    QCOMPARE(spinBox->maximum(), maximum);
    QCOMPARE(spinBox->singleStep(), step);
    // With Qt::NoFocus the box does not take the keyboard focus for itself. This matters because
    // the commands act on the map view that has the focus.
    QCOMPARE(spinBox->focusPolicy(), Qt::NoFocus);
    QCOMPARE(spinBox->accessibleName(), accessibleName);
    // The registry also records what kind of widget a key stands for, and that has to agree with
    // the class of the object.
    QCOMPARE(registryOf(window)->kindByKey(key + mapGroup), int(UIWidgetRegistry::SpinBox));
}

// The spin boxes and the combo box are made when first asked for, all at
// once, and show the focused map's values then; a command set destroyed
// before that leaves its keys free.
void TestMapCommandSet::widgetsWaitForTheirFirstUse()
{
    DocWindow* window = MapWindowFixture::openWindow();
    MindmapViewManager* manager = managerOf(window);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    QVERIFY(view);
    // Makes this view the one the commands act on; the boxes read their first values from it.
    manager->attachView(view);
    auto* mainWindow = qobject_cast<QMainWindow*>(window->container()->mainWindow());
    QVERIFY(mainWindow);
    const QStringList widgetKeys{"gridlinewidth", "gridlinedistance", "datemodifiedspinbox", "datemodifiedcombobox"};
    // The first round replaces the set that came with the window. The second destroys a set whose
    // widgets nobody has asked for, and creating the next one shows that the deferred keys were
    // given up and can be taken again.
    for (int round = 0; round < 2; ++round) {
        manager->destroyActions();
        // Objects waiting for deletion have to be gone before the new set claims the same keys.
        Orbel::Test::flushDeletes();
        manager->createActions(0, mainWindow);
        // isDeferred asks about the key without making the widget. Using command() here would
        // create the boxes and spoil the checks that follow.
        for (const QString& key : widgetKeys)
            QVERIFY2(registryOf(window)->isDeferred(key + mapGroup), qPrintable(key));
        QVERIFY(!manager->ui()->gridLineDistanceSB && !manager->ui()->dateModifiedComboBox);
    }
    // Set while the box does not exist yet, so the 70 found in it below must have been read from
    // the map when the box was made.
    view->setGridLineDistance(70);
    // This lookup is the first use, and it makes the waiting widgets.
    auto* distance = command<QSpinBox>(window, QStringLiteral("gridlinedistance"));
    QVERIFY(distance);
    QCOMPARE(distance, manager->ui()->gridLineDistanceSB.data());
    QCOMPARE(distance->value(), 70);
    // The others came with it; the unit box has its units.
    QVERIFY(manager->ui()->gridLineWidthSB && manager->ui()->dateModifiedSpinBox);
    QCOMPARE(command<QSpinBox>(window, QStringLiteral("gridlinewidth")), manager->ui()->gridLineWidthSB.data());
    QVERIFY(manager->ui()->dateModifiedComboBox);
    QCOMPARE(manager->ui()->dateModifiedComboBox->comboBox()->count(), 3);
    // The registry hands out the inner QComboBox, while ui() holds the wrapper around it.
    // Comparing the wrapper itself with the registered object would fail.
    QCOMPARE(command<QComboBox>(window, QStringLiteral("datemodifiedcombobox")),
             manager->ui()->dateModifiedComboBox->comboBox());
    // Made late, it still drives the map.
    distance->setValue(120);
    QCOMPARE(view->gridLineDistance(), 120);
}

// The distance box's arrow after an undo steps from the distance the map
// has again, not from the one the undo took away.
void TestMapCommandSet::gridDistanceBoxFollowsUndo()
{
    DocumentObj* document = MapWindowFixture::newDocument();
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    QVERIFY(view);
    managerOf(window)->attachView(view);
    auto* distance = command<QSpinBox>(window, QStringLiteral("gridlinedistance"));
    QVERIFY(distance);
    const int start = view->gridLineDistance();
    QCOMPARE(distance->value(), start);
    // Takes anything recorded while the window was set up off the stack, so the count of 1 below
    // belongs to the step alone.
    document->clearUndoStack();

    // stepUp adds the single step of 10 and emits the value change, which is what sets the
    // distance on the map.
    distance->stepUp();
    QCOMPARE(view->gridLineDistance(), start + 10);
    QCOMPARE(document->undoStack()->count(), 1);
    document->undoStack()->undo();
    QCOMPARE(view->gridLineDistance(), start);
    // The map has its old distance at once, but the box may catch up through the event loop.
    // QTRY_COMPARE keeps the loop running until the values agree or its time is up.
    QTRY_COMPARE(distance->value(), start);

    // This is the real proof: a box still holding start + 10 would step to start + 20, while one
    // that followed the undo gives start + 10.
    distance->stepUp();
    QCOMPARE(view->gridLineDistance(), start + 10);
    // Undo and redo run back to back, so the box has to end on the last state, start + 10, and not
    // on the one between.
    document->undoStack()->undo();
    document->undoStack()->redo();
    QTRY_COMPARE(distance->value(), start + 10);
}

void TestMapCommandSet::commandReachesView_data()
{
    // Setup chooses the selection, the trigger works the command object, and the probe reads one
    // value before the command, after it and after the undo. "after" is the value expected once
    // the command has run.
    QTest::addColumn<QString>("key");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QVariant>("after");

    const Setup nothing = [](DocumentObj* document, const Tree&) { selectOnly(document, {}); };
    const Setup centre = [](DocumentObj* document, const Tree& tree) { selectOnly(document, { tree.centre }); };
    const Trigger trigger = [](QObject* object) { qobject_cast<QAction*>(object)->trigger(); };
    // setValue emits nothing when the box already shows 50, so this works only while the map
    // starts with another distance.
    const Trigger toFifty = [](QObject* object) { qobject_cast<QSpinBox*>(object)->setValue(50); };
    // Builds a probe for one kind of idea. The kind is captured by value, as the probe is stored
    // in the data table and runs after this function has returned.
    auto ideasOfKindProbe = [](int kind) {
        return Probe([kind](DocumentObj* document, MindmapViewImpl*, const Tree&) {
            return QVariant(ideasOfKind(document, kind));
        });
    };
    const Probe collapsed = [](DocumentObj*, MindmapViewImpl*, const Tree& tree) {
        return QVariant(tree.collapsed());
    };

    // The five ideas of the Tree are text ideas themselves, so one more makes 6. The image and
    // table kinds start from 0 and end at 1.
    QTest::newRow("text idea") << "newtextidea" << nothing << trigger << ideasOfKindProbe(IdeaNodeTypes::Text)
                               << QVariant(6);
    QTest::newRow("image idea") << "newimageidea" << nothing << trigger << ideasOfKindProbe(IdeaNodeTypes::Image)
                                << QVariant(1);
    QTest::newRow("table idea") << "newtableidea" << nothing << trigger << ideasOfKindProbe(IdeaNodeTypes::Table)
                                << QVariant(1);
    // The probe reads the raw visibility number: 1 after "hidegrid" and, in the next row, 3 after
    // "gridalwaysvisible".
    QTest::newRow("grid hidden") << "hidegrid" << nothing << trigger
                                 << Probe([](DocumentObj*, MindmapViewImpl* view, const Tree&) {
                                        return QVariant(view->gridVisibility());
                                    })
                                 << QVariant(1);
    QTest::newRow("grid always") << "gridalwaysvisible" << nothing << trigger
                                 << Probe([](DocumentObj*, MindmapViewImpl* view, const Tree&) {
                                        return QVariant(view->gridVisibility());
                                    })
                                 << QVariant(3);
    QTest::newRow("grid distance") << "gridlinedistance" << nothing << toFifty
                                   << Probe([](DocumentObj*, MindmapViewImpl* view, const Tree&) {
                                          return QVariant(view->gridLineDistance());
                                      })
                                   << QVariant(50);
    // With the centre selected, everything below it collapses while the centre itself stays open,
    // so four of the five titles are listed.
    QTest::newRow("collapse branch") << "hidesubtree" << centre << trigger << collapsed
                                     << QVariant(QStringList{ "A", "B", "A1", "B1" });
    const Setup everything = [](DocumentObj* document, const Tree& tree) {
        selectOnly(document, { tree.centre, tree.a, tree.b, tree.a1, tree.b1 });
    };
    // The links go from 4 to 0 while the ideas stay at 5. Probing both in one list shows that the
    // command removes links without losing an idea. QVariant compares numbers across integer
    // types, so the size and the plain 5 match.
    QTest::newRow("explode") << "explodeideas" << everything << trigger
                             << Probe([](DocumentObj* document, MindmapViewImpl*, const Tree&) {
                                    return QVariant(QList<QVariant>{ linkCount(document->documentNode()),
                                                                     ideasOf(document->documentNode()).size() });
                                })
                             << QVariant(QList<QVariant>{ 0, 5 });
    // centreToA starts with its two stored ends, and the new point between them makes 3.
    QTest::newRow("link point")
        << "linkaddpoint"
        << Setup([](DocumentObj* document, const Tree& tree) { selectOnly(document, { tree.centreToA }); })
        << trigger
        << Probe([](DocumentObj*, MindmapViewImpl*, const Tree& tree) {
               return QVariant(int(tree.centreToA->points().count()));
           })
        << QVariant(3);
}

void TestMapCommandSet::commandReachesView()
{
    QFETCH(QString, key);
    QFETCH(Setup, setup);
    QFETCH(Trigger, trigger);
    QFETCH(Probe, probe);
    QFETCH(QVariant, after);
    DocumentObj* document = MapWindowFixture::newDocument();
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    MindmapViewManager* manager = managerOf(window);
    const Tree tree(document);
    // The selection is in place before the view is attached, so the view is attached to a map that
    // already has it.
    setup(document, tree);
    manager->attachView(view);
    const QVariant before = probe(document, view, tree);
    // If the value were already the expected one, a command that does nothing would pass; this
    // check rules that out.
    QVERIFY(before != after);
    QObject* object = registryOf(window)->widgetByKey(key + mapGroup);
    QVERIFY(object);

    trigger(object);
    QCOMPARE(probe(document, view, tree), after);
    // The Tree cleared the stack, so this count is the command's alone. Changing several nodes, as
    // collapsing four ideas does, must still be recorded as one step.
    QCOMPARE(document->undoStack()->count(), 1);
    document->undoStack()->undo();
    // One undo has to bring back the whole starting value, not just part of the change.
    QCOMPARE(probe(document, view, tree), before);

    // Without a focused view the command does nothing.
    manager->detachView(view);
    trigger(object);
    // The comparison is with the value from before, since the undo above has already taken the
    // first run back.
    QCOMPARE(probe(document, view, tree), before);
}

// The branch commands go out through the manager's signal to every map view
// of the window, whichever has the focus.
void TestMapCommandSet::branchCommandReachesEveryView()
{
    DocumentObj* document = MapWindowFixture::newDocument();
    DocWindow* window = MapWindowFixture::openWindow(document);
    const Tree tree(document);
    // The second view takes its document with it.
    DocumentObj* secondDocument = MapWindowFixture::newDocument();
    const Tree secondTree(secondDocument);
    // The view is built with the same container as the window, which ties it to the same manager
    // and its signal. It lives on the stack and ends with the test.
    MindmapViewImpl second(nullptr, "mmview", Qt::WindowFlags(), window->container(), secondDocument);
    // The two maps get different branches selected, so the results show that each view worked from
    // its own selection and not from a shared one.
    selectOnly(document, { tree.a1 });
    selectOnly(secondDocument, { secondTree.b1 });

    // No attachView is called in this test, unlike in those for commands meant for the focused
    // view.
    command(window, QStringLiteral("showthisbranch"))->trigger();
    // The way from the centre to the selected A1 stays open and the other branch collapses, giving
    // B and B1. In the second map B1 is selected, so it is A and A1 there.
    QCOMPARE(tree.collapsed(), (QStringList{ "B", "B1" }));
    QCOMPARE(secondTree.collapsed(), (QStringList{ "A", "A1" }));
    // Each document has its own undo stack, so this takes back the change in the first map and
    // does not speak for the second.
    document->undoStack()->undo();
    QVERIFY(tree.collapsed().isEmpty());
}

void TestMapCommandSet::noOutlineTakesTheFillColour()
{
    DocumentObj* document = MapWindowFixture::newDocument();
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    MindmapViewManager* manager = managerOf(window);
    const Tree tree(document);
    selectOnly(document, { tree.a });
    manager->attachView(view);
    view->setIdeaLineColor(Qt::red);
    // The commands show the new outline, as after the colour command.
    manager->updateButtons();
    // The red outline was part of the preparation; with it off the stack, the undo at the end can
    // only reach the two uses of the command.
    document->clearUndoStack();
    // B is not selected. Its colour is kept to show later that the command left it alone.
    const QColor otherOutline = tree.b->lineColor();
    QAction* noOutline = command(window, QStringLiteral("ideanooutlinecoloraction"));
    QVERIFY(noOutline);
    QVERIFY(noOutline->isCheckable());

    QCOMPARE(tree.a->lineColor(), QColor(Qt::red));
    noOutline->trigger();
    QVERIFY(noOutline->isChecked());
    // No outline is stored as a transparent line colour. The automatic colour must be off as well,
    // or the idea would not be using the colour set for it.
    QCOMPARE(tree.a->lineColor(), QColor(Qt::transparent));
    QVERIFY(!tree.a->useAutomaticLineColor());

    // The fill command shows the colour that the outline comes back in.
    auto* fill = qobject_cast<Orbel::OrbelWidgets::ColorAction*>(manager->ui()->ideaFillColorAction.data());
    QVERIFY(fill);
    // Sets the colour the command shows, picked to differ from the earlier red. The outline that
    // comes back below can then be traced to the fill command and not to a remembered outline.
    fill->setColor(QColor(10, 120, 200));
    noOutline->trigger();
    QVERIFY(!noOutline->isChecked());
    // Switching the command off takes the fill command's current colour; the red from before is
    // not restored.
    QCOMPARE(tree.a->lineColor(), QColor(10, 120, 200));
    QCOMPARE(tree.b->lineColor(), otherOutline);
    // Takes back only the second use of the command, so the outline is transparent again and not
    // red: on and off are separate undo steps.
    document->undoStack()->undo();
    QCOMPARE(tree.a->lineColor(), QColor(Qt::transparent));
}

void TestMapCommandSet::paletteDialogEditsTheViewsPalettes()
{
    DocWindow* window = MapWindowFixture::openWindow();
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    managerOf(window)->attachView(view);
    // A copy from before the edit, for comparing both what the dialog shows and what it must leave
    // unchanged.
    const QList<QColor> palette = view->ideaFillColorPalette();
    QVERIFY(!palette.isEmpty());

    // The dialog must not block: trigger has to return while it is open, or the test would never
    // get to the lines below.
    command(window, QStringLiteral("editideacolorpalette"))->trigger();
    QPointer<Orbel::UIUtil::FillTextOutlineColorPaletteDialogImpl> dialog;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Orbel::UIUtil::FillTextOutlineColorPaletteDialogImpl*>(widget))
            dialog = found;
    }
    // The command does not hand the dialog back, so it is looked for among the top level widgets.
    // The QPointer also lets the test see it being deleted at the end.
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Idea Color palette"));
    QCOMPARE(dialog->fillPalette(), palette);
    QCOMPARE(dialog->outlinePalette(), view->ideaLineColorPalette());

    // The dialog edits its current entry, so an entry has to be chosen before the colour is set.
    dialog->colorListView->setCurrentItem(dialog->colorListView->topLevelItem(0));
    dialog->setFillColor(QColor(1, 2, 3));
    // Apply writes to the view and leaves the dialog open. The entries after the first must be the
    // same as before.
    dialog->applyClicked();
    QCOMPARE(view->ideaFillColorPalette().value(0), QColor(1, 2, 3));
    QCOMPARE(view->ideaFillColorPalette().mid(1), palette.mid(1));
    dialog->cancelClicked();
    // Cancel has to delete the dialog, not merely hide it: the QPointer turns null on deletion.
    // That may need the event loop, hence the waiting form.
    QTRY_VERIFY(!dialog);
}

void TestMapCommandSet::threeDOffEndsRotateAndTilt()
{
    DocWindow* window = MapWindowFixture::openWindow();
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    MindmapViewManager* manager = managerOf(window);
    manager->attachView(view);
    // Without its command nothing happens.
    QPointer<QAction> rotate = manager->ui()->rotateAndTiltAction;
    QVERIFY(rotate);
    // Clears only the pointer the manager looks at; the action lives on, and the local pointer
    // keeps it so that it can be put back.
    manager->ui()->rotateAndTiltAction = nullptr;
    view->setRotateAndTilt(true);
    QVERIFY(view->rotateAndTilt());
    manager->handleThreeDEnabledChanged(false);
    // With no command to work with, the handler returns early and the mode stays on.
    QVERIFY(view->rotateAndTilt());

    manager->ui()->rotateAndTiltAction = rotate;
    manager->handleThreeDEnabledChanged(false);
    // With the command back in place, switching 3D off ends the mode in the view and disables the
    // command too.
    QVERIFY(!view->rotateAndTilt());
    QVERIFY(!rotate->isEnabled());
    // Switching 3D on again makes the command available but does not bring the mode back; it has
    // to be turned on anew.
    manager->handleThreeDEnabledChanged(true);
    QVERIFY(rotate->isEnabled());
    QVERIFY(!view->rotateAndTilt());
}

void TestMapCommandSet::ageUnitsFillTheComboBox()
{
    DocWindow* window = MapWindowFixture::openWindow();
    MindmapViewManager* manager = managerOf(window);
    // The command set's box has its units once.
    QPointer<Orbel::OrbelWidgets::ComboBox> box = manager->ui()->dateModifiedComboBox;
    // In a window just opened the box is already made, which is why widgetsWaitForTheirFirstUse
    // first destroys the set and creates it again.
    QVERIFY(box);
    QCOMPARE(box->comboBox()->count(), 3);
    // Without the box nothing happens.
    manager->ui()->dateModifiedComboBox = nullptr;
    // Filling without a box has to be harmless, and the count of 3 below shows that it did not add
    // the units a second time to the box put aside.
    manager->fillAgeUnitComboBox();
    manager->ui()->dateModifiedComboBox = box;
    QCOMPARE(box->comboBox()->count(), 3);
    // The order of the units is fixed as Days, Hours, Mins, so inserting one changes the index of
    // those after it.
    QCOMPARE(box->comboBox()->itemText(0), QStringLiteral("Days"));
    QCOMPARE(box->comboBox()->itemText(1), QStringLiteral("Hours"));
    QCOMPARE(box->comboBox()->itemText(2), QStringLiteral("Mins"));
}

// Every command object goes with the window: ten windows opened and closed
// leave none of theirs behind.
void TestMapCommandSet::closedWindowsLeaveNoCommands()
{
    // A QPointer turns null when its object is destroyed, so the list can be checked after the
    // windows are gone without touching freed memory.
    QList<QPointer<QObject>> made;
    const auto rows = tableRows();
    for (int round = 0; round < 10; ++round) {
        DocWindow* window = MapWindowFixture::openWindow();
        int count = 0;
        for (const QString& key : rows.keys()) {
            if (QObject* object = registryOf(window)->widgetByKey(key + mapGroup)) {
                made << object;
                ++count;
                // QAction does not own the menu set on it, so the menu could outlive its action
                // and is followed separately.
                if (auto* action = qobject_cast<QAction*>(object); action && action->menu())
                    made << action->menu();
            }
        }
        // Makes sure that each round really collected commands; an empty list would pass the final
        // check.
        QVERIFY(count >= 30);
        delete window;
        // Deletions still waiting are carried out here, so that an object due to go is not counted
        // as left behind.
        Orbel::Test::flushDeletes();
    }
    for (const QPointer<QObject>& object : std::as_const(made))
        QVERIFY(!object);
}

// Every button the window's ribbon shows, on every page, and every entry of
// its menus reaches a slot or opens a menu with entries: none is a command
// connected to nothing.
void TestMapCommandSet::ribbonButtonsAllAct()
{
    DocWindow* window = MapWindowFixture::openWindow();
    auto* ribbon = window->findChild<Orbel::RibbonLib::Ribbon*>();
    QVERIFY(ribbon);
    // The pages have to be filled before the search below, or the buttons of pages not yet shown
    // would be missing from it.
    for (const Orbel::RibbonLib::RibbonPage* page : ribbon->pages())
        ribbon->fillPage(page->name());
    const QList<Orbel::RibbonLib::RibbonButton*> buttons = ribbon->findChildren<Orbel::RibbonLib::RibbonButton*>();
    QHash<const QAction*, int> showing;
    // Counts the ribbon buttons showing an action. actsOn takes this number off the toggled
    // receivers, so the ribbon's own followers do not pass for real slots.
    for (const Orbel::RibbonLib::RibbonButton* button : buttons)
        ++showing[button->action()];
    // The ribbon's own: a section's options and collapsed buttons. The
    // collapsed button follows the checkable commands of its menu.
    QSet<const QWidget*> ribbonsOwn;
    // A section may lack a collapsed button, and that button may lack a menu; both cases are
    // treated as a menu without entries.
    for (const Orbel::RibbonLib::RibbonSection* section : ribbon->findChildren<Orbel::RibbonLib::RibbonSection*>()) {
        ribbonsOwn << section->optionsButton() << section->collapsedButton();
        const QMenu* collapsed = section->collapsedButton() ? section->collapsedButton()->menu() : nullptr;
        for (const QAction* action : collapsed ? collapsed->actions() : QList<QAction*>()) {
            if (action->isCheckable())
                ++showing[action];
        }
    }
    int commands = 0;
    QStringList idle;
    QSet<const QMenu*> seen;
    // Held in a std::function so that it can call itself for submenus. Captured by reference, it
    // shares seen, idle and commands with the loop further down.
    const std::function<void(const QMenu*, const QString&)> checkMenu = [&](const QMenu* menu, const QString& path) {
        // A menu can hang on several buttons; it is checked once, under the first path that leads
        // to it. This also ends the recursion should a menu contain itself.
        if (seen.contains(menu))
            return;
        seen << menu;
        if (menu->actions().isEmpty())
            idle << path;
        for (const QAction* entry : menu->actions()) {
            if (entry->isSeparator())
                continue;
            const QString name = path + QLatin1String(" > ") + entry->text();
            // An entry that opens a submenu is judged by the entries in there, so it is not
            // counted as a command itself.
            if (entry->menu()) {
                checkMenu(entry->menu(), name);
                continue;
            }
            ++commands;
            if (actsOn(entry, showing.value(entry)) <= 0)
                idle << name;
        }
    };
    for (const Orbel::RibbonLib::RibbonButton* button : buttons) {
        // These buttons are parts of the ribbon and carry no command of the window, so they would
        // be reported as idle without reason.
        if (ribbonsOwn.contains(button))
            continue;
        const QString name = button->objectName() + QLatin1Char(' ') + button->text();
        if (button->menu())
            checkMenu(button->menu(), name);
        // The quick tool bar's buttons carry their command as Qt's default
        // action.
        if (QAction* action = button->action() ? button->action() : button->defaultAction()) {
            ++commands;
            // A split button's face runs its command; a plain menu button
            // only opens its menu.
            const bool runsCommand = !button->menu() || button->popupMode() == QToolButton::MenuButtonPopup;
            if (runsCommand && actsOn(action, showing.value(action)) <= 0)
                idle << name;
        } else if (!button->menu() && Receivers::of(button, SIGNAL(clicked(bool))) <= 1) {
            // Pressed, the button reaches nothing beside its own command.
            idle << name;
        }
    }
    // The idle ones are collected and reported together, so one run names every button and menu
    // path that leads nowhere.
    QVERIFY2(idle.isEmpty(), qPrintable(idle.join(QLatin1String(", "))));
    // Shows that the walk went through a well filled ribbon; with no buttons found, the idle list
    // would be empty as well.
    QVERIFY(commands > 100);
}

// The moc file is included after this because the class with Q_OBJECT is defined in a source file,
// and its generated code needs the full definition.
ORBEL_TEST_MAIN(TestMapCommandSet)
#include "tst_mapcommandset.moc"
