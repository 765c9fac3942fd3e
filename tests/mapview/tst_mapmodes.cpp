// Interaction modes and inserting by kind through the map view's command
// interface: the mode setters from every starting mode (the presentation's
// no-edit mode among them), the edit manager's permission answers per mode,
// inserting below the selected idea or at the canvas's centre, and the
// document reset that commits an open title editor.
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/ribboncontainer.h"
#include "tests/support/ribbonservices.h"
#include "tests/support/testenvironment.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonmanager.h"

#include <QSignalSpy>
#include <QTest>

#include <cctype>
#include <functional>

using namespace Orbel::Document;
using Orbel::MMView::CanvasStateRoot;
using Orbel::MMView::MindmapView;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;
namespace Kind = Orbel::Document::IdeaNodeTypes;

namespace {

using Command = std::function<void(MindmapView*)>;

// Returns the direct children of the parent that are ideas, in the order of its child list. The
// cast gives null for other nodes, such as links, and they are passed over.
QList<IdeaNode*> allIdeas(const Node* parent)
{
    QList<IdeaNode*> ideas;
    for (NodeVectorIterator it = parent->childIterator(); !it.atEnd(); it.next(1)) {
        if (IdeaNode* idea = ideaNodeCast(it.currentNode()))
            ideas.append(idea);
    }
    return ideas;
}

} // namespace

// Most tests set the canvas's mode directly and then ask or command the view. The modes appear as
// plain numbers: 0 is the one without a special mode, 1 creates links, 3 is brainstorm, 4 linked
// ideas, 5 rotate, 6 no edit and 7 sticky.
class TestMapModes : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so a mode or selection left by one row
    // cannot reach the next.
    void init() { Orbel::Test::makeCanvasServices(); }
    // Runs after the test function has returned and its local fixture is destroyed, so the
    // singletons go last.
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void modeSetters_data();
    void modeSetters();
    void readOnlyView();
    void permissionsPerMode_data();
    void permissionsPerMode();
    void insertByKind_data();
    void insertByKind();
    void insertAnswersPerLayerType_data();
    void insertAnswersPerLayerType();
    void createLinkedIdeasAnswer();
    void resetCommitsOpenEditor();
    void leavingStickyModeArrangesInOneStep();
    void stickyToAnotherModeArrangesNothing();
    void leavingBrainstormClosesTheEditor_data();
    void leavingBrainstormClosesTheEditor();
    void ribbonPages_data();
    void ribbonPages();
    void clickSlotsEmitTheirSignals();
};

// Each row gives the mode to start in, one setter call and the mode expected after it.
void TestMapModes::modeSetters_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("mode");
    // The parameter type turns a bare lambda into a Command before it is streamed. Qt Test checks
    // the type of a value against its column, and a lambda's own type would not match.
    const auto row = [](const char* name, int start, Command command, int mode) {
        QTest::newRow(name) << start << command << mode;
    };
    // From mode 0 each setter switches to its own mode.
    row("create links on", 0, [](MindmapView* v) { v->setCreateLinks(true); }, 1);
    row("brainstorm on", 0, [](MindmapView* v) { v->setBrainstormMode(true); }, 3);
    row("linked ideas on", 0, [](MindmapView* v) { v->setCreateLinkedIdeas(true); }, 4);
    row("rotate on", 0, [](MindmapView* v) { v->setRotateAndTilt(true); }, 5);
    row("no edit on", 0, [](MindmapView* v) { v->setNoEditMode(true); }, 6);
    row("sticky on", 0, [](MindmapView* v) { v->setStickyIdeas(true); }, 7);
    // Switching off leads to mode 0 even when the setter's own mode is not the current one:
    // brainstorm off ends sticky here, and rotate off ends linking below.
    row("brainstorm off ends sticky", 7, [](MindmapView* v) { v->setBrainstormMode(false); }, 0);
    // A mode can be entered straight from another one, without passing through a call that ends
    // the first.
    row("sticky over brainstorm", 3, [](MindmapView* v) { v->setStickyIdeas(true); }, 7);
    row("rotate off from linking", 1, [](MindmapView* v) { v->setRotateAndTilt(false); }, 0);
    row("no edit from brainstorm", 3, [](MindmapView* v) { v->setNoEditMode(true); }, 6);
    // The presentation's mode: only its own setter ends it.
    row("no edit, brainstorm on", 6, [](MindmapView* v) { v->setBrainstormMode(true); }, 6);
    row("no edit, brainstorm off", 6, [](MindmapView* v) { v->setBrainstormMode(false); }, 6);
    row("no edit, sticky on", 6, [](MindmapView* v) { v->setStickyIdeas(true); }, 6);
    row("no edit, rotate off", 6, [](MindmapView* v) { v->setRotateAndTilt(false); }, 6);
    row("no edit, linked ideas off", 6, [](MindmapView* v) { v->setCreateLinkedIdeas(false); }, 6);
    row("no edit, create links off", 6, [](MindmapView* v) { v->setCreateLinks(false); }, 6);
    // The counterpart of the rows above: the same start, but the one setter that is allowed to
    // leave mode 6.
    row("no edit off", 6, [](MindmapView* v) { v->setNoEditMode(false); }, 0);
}

void TestMapModes::modeSetters()
{
    QFETCH(int, start);
    QFETCH(Command, command);
    QFETCH(int, mode);
    ViewFixture fixture;
    // The start is set on the canvas and not through the view's setters, which are what is being
    // tested and would refuse some of the changes.
    fixture.canvas()->setMode(start);
    command(fixture.view());
    QCOMPARE(fixture.canvas()->mode(), mode);
    // The six answers must all follow from the one mode. For mode 7 only stickyIdeas is true, and
    // for mode 0 none of them is.
    const MindmapView* view = fixture.view();
    QCOMPARE(view->createLinks(), mode == 1);
    QCOMPARE(view->brainstormMode(), mode == 3);
    QCOMPARE(view->createLinkedIdeas(), mode == 4);
    QCOMPARE(view->rotateAndTilt(), mode == 5);
    QCOMPARE(view->noEditMode(), mode == 6);
    QCOMPARE(view->stickyIdeas(), mode == 7);
}

// Read-only does not block the modes alike: creating links is refused and leaves mode 0, while the
// sticky mode can still be entered.
void TestMapModes::readOnlyView()
{
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    fixture.view()->setReadOnly(true);
    fixture.view()->setCreateLinks(true);
    QCOMPARE(fixture.canvas()->mode(), 0);
    fixture.view()->setStickyIdeas(true);
    QCOMPARE(fixture.canvas()->mode(), 7);
}

// Covers modes 0 to 7 without a gap. Removing is allowed in 0, 3 and 7, editing only in 0 and 3,
// so mode 7 is the one where the two answers differ.
void TestMapModes::permissionsPerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("edit");
    const QList<int> removing{ 0, 3, 7 };
    const QList<int> editing{ 0, 3 };
    for (int mode = 0; mode <= 7; ++mode)
        QTest::addRow("mode %d", mode) << mode << removing.contains(mode) << editing.contains(mode);
}

// Cut and delete have to agree with the permission to remove, paste and select all with the
// permission to edit. The test adds no ideas and selects nothing, so the rows differ by the mode
// alone.
void TestMapModes::permissionsPerMode()
{
    QFETCH(int, mode);
    QFETCH(bool, remove);
    QFETCH(bool, edit);
    ViewFixture fixture;
    fixture.canvas()->setMode(mode);
    MindmapViewImpl* view = fixture.view();
    QCOMPARE(view->removeAllowedInMode(), remove);
    QCOMPARE(view->canCut(), remove);
    QCOMPARE(view->canDelete(), remove);
    QCOMPARE(view->editAllowedInMode(), edit);
    QCOMPARE(view->canPaste(), edit);
    QCOMPARE(view->canPasteAtPos(), edit);
    QCOMPARE(view->canSelectAll(), edit);
}

// The column "child" tells whether the new idea must hang below the selected one or stand free
// without a parent. It hangs below only when exactly one idea is selected and that idea accepts
// the new kind.
void TestMapModes::insertByKind_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("withLink");
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("child");
    const Command table = [](MindmapView* v) { v->insertTableIdea(); };
    // The five table rows share one command and differ only in the selection: one text idea takes
    // the table as a child; a reference, two ideas, a link or nothing leaves it free.
    QTest::newRow("table below a text idea") << QList<int>{ Kind::Text } << false << table << int(Kind::Table) << true;
    QTest::newRow("table beside a reference")
        << QList<int>{ Kind::BibRef } << false << table << int(Kind::Table) << false;
    QTest::newRow("table, nothing selected") << QList<int>{} << false << table << int(Kind::Table) << false;
    QTest::newRow("table, two ideas") << QList<int>{ Kind::Text, Kind::Text } << false << table << int(Kind::Table)
                                      << false;
    QTest::newRow("table, a link") << QList<int>{} << true << table << int(Kind::Table) << false;
    // A link selected along with the idea does not count against it: there is still one idea, and
    // the text goes below it.
    QTest::newRow("text below a text idea, a link too")
        << QList<int>{ Kind::Text } << true << Command([](MindmapView* v) { v->insertTextIdea(); }) << int(Kind::Text)
        << true;
    // A bibliography takes references and a list of images takes images, but a table of contents
    // does not take a hyperlink, which therefore stands free.
    QTest::newRow("reference below a bibliography")
        << QList<int>{ Kind::Bib } << false << Command([](MindmapView* v) { v->insertBibRefIdea(); })
        << int(Kind::BibRef) << true;
    QTest::newRow("image below a list of images")
        << QList<int>{ Kind::LOI } << false << Command([](MindmapView* v) { v->insertImageIdea(); })
        << int(Kind::Image) << true;
    QTest::newRow("hyperlink beside a table of contents")
        << QList<int>{ Kind::TOC } << false << Command([](MindmapView* v) { v->insertHyperlinkIdea(); })
        << int(Kind::Hyperlink) << false;
}

void TestMapModes::insertByKind()
{
    QFETCH(QList<int>, selected);
    QFETCH(bool, withLink);
    QFETCH(Command, command);
    QFETCH(int, kind);
    QFETCH(bool, child);
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    QList<Node*> selection;
    double x = 0;
    // One idea for each kind in the row, 300 apart so that they do not share a place. They are
    // appended before the link, which keeps the idea at the front of the selection.
    for (int each : selected) {
        selection.append(fixture.addIdea(QStringLiteral("S"), Vec2D(x, 0), each));
        x += 300;
    }
    if (withLink) {
        // A link needs two ends. These two ideas are not selected, but they do belong to the list
        // of ideas taken before the command.
        IdeaNode* a = fixture.addIdea(QStringLiteral("LA"), Vec2D(0, 400));
        IdeaNode* b = fixture.addIdea(QStringLiteral("LB"), Vec2D(300, 400));
        selection.append(fixture.link(a, b));
    }
    fixture.select(selection);
    // Taken after the setup, so that the command's own idea is what remains when these are removed
    // from the later list. In the row "table, a link", LA and LB go out of three ideas and the
    // table is left.
    const QList<IdeaNode*> before = allIdeas(fixture.layers());
    fixture.clearHistory();

    command(fixture.view());
    QList<IdeaNode*> added = allIdeas(fixture.layers());
    for (IdeaNode* old : before)
        added.removeAll(old);
    QCOMPARE(added.size(), 1);
    IdeaNode* made = added.first();
    QCOMPARE(made->ideaType(), kind);
    // Making the idea and putting it below its parent have to be one step, so that a single undo
    // takes back both.
    QCOMPARE(fixture.stack()->count(), 1);
    // The parent is asked for in layer 0. Null means a free idea, which is what the rows without a
    // child expect.
    IdeaNode* parent = made->parentIdea(0);
    if (child) {
        QVERIFY(parent);
        QCOMPARE(static_cast<Node*>(parent), selection.first());
    } else {
        QVERIFY(!parent);
    }
}

// A normal layer accepts the three kinds asked about; a layer of references or of images accepts
// only its own kind.
void TestMapModes::insertAnswersPerLayerType_data()
{
    QTest::addColumn<int>("layerType");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("text");
    QTest::newRow("normal") << int(Orbel::Global::Enums::NormalLayer) << true << true << true;
    QTest::newRow("references") << int(Orbel::Global::Enums::AllReferencesLayer) << true << false << false;
    QTest::newRow("images") << int(Orbel::Global::Enums::AllImagesLayer) << false << true << false;
}

void TestMapModes::insertAnswersPerLayerType()
{
    QFETCH(int, layerType);
    QFETCH(bool, reference);
    QFETCH(bool, image);
    QFETCH(bool, text);
    ViewFixture fixture;
    // The map keeps one normal layer: the second one.
    fixture.layers()->addLayer(0);
    fixture.layers()->setLayerType(0, Orbel::Global::Enums::LayerType(layerType));
    // Makes sure the type was taken over. Had the change been refused, the answers below would be
    // those of a normal layer.
    QCOMPARE(fixture.layers()->layerType(0), layerType);
    // The answers are about the current layer, so it has to be the one whose type was just set.
    QCOMPARE(fixture.view()->currentLayer(), 0);
    QCOMPARE(fixture.view()->canInsertBibRefIdea(), reference);
    QCOMPARE(fixture.view()->canInsertImageIdea(), image);
    QCOMPARE(fixture.view()->canInsertTextIdea(), text);
}

// Goes through the selection first, with mode 0 unchanged, and then changes the mode with an
// accepted selection in place, so each refusal has a single cause.
void TestMapModes::createLinkedIdeasAnswer()
{
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    QVERIFY(fixture.view()->canCreateLinkedIdeas());
    IdeaNode* image = fixture.addIdea(QStringLiteral("Image"), Vec2D(0, 0), Kind::Image);
    IdeaNode* text = fixture.addIdea(QStringLiteral("Text"), Vec2D(300, 0));
    fixture.select({ image });
    QVERIFY(!fixture.view()->canCreateLinkedIdeas());
    fixture.select({ text });
    QVERIFY(fixture.view()->canCreateLinkedIdeas());
    // The text idea is accepted alone, but not together with the image.
    fixture.select({ text, image });
    QVERIFY(!fixture.view()->canCreateLinkedIdeas());
    fixture.select({ text });
    // The selection is the one accepted just before, so it is the brainstorm mode that turns the
    // answer to no.
    fixture.canvas()->setMode(3);
    QVERIFY(!fixture.view()->canCreateLinkedIdeas());
}

// A reset of the document's view commits what was typed into an open
// title editor, as one step.
void TestMapModes::resetCommitsOpenEditor()
{
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    IdeaNode* idea = fixture.addIdea(QStringLiteral("Old"), Vec2D(0, 0));
    IdeaNode* other = fixture.addIdea(QStringLiteral("Other"), Vec2D(300, 0));
    // Another idea is selected, so the reset has to find the open editor by itself and not through
    // the selection.
    fixture.select({ other });
    Orbel::MMView::CanvasIdeaNode* item = fixture.canvas()->findCanvasIdea(idea->id());
    QVERIFY(item);
    item->showTitleEdit();
    QTRY_VERIFY(item->isTitleEditOpen());
    item->titleEdit()->setText(QStringLiteral("Typed"));
    // Cleared after the typing, so the single step counted below can only come from the reset.
    fixture.clearHistory();

    fixture.view()->resetView();
    // Checked without waiting: the editor must be closed and its text committed by the time
    // resetView returns.
    QVERIFY(!item->isTitleEditOpen());
    QCOMPARE(idea->title(), QStringLiteral("Typed"));
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.canvas()->mode(), 0);
}

namespace {

// A tree "root" with "a" (and "a1" below it, folded away) and "b", and a
// free idea "c"; the ideas a, b and c stuck together in the sticky mode.
struct StuckMap
{
    // Builds the tree in mode 0 and enters the sticky mode afterwards. The stuck ideas are entered
    // by their ids, as if they had been stuck by hand; root and a1 are not among them.
    explicit StuckMap(ViewFixture& fixture)
    {
        fixture.canvas()->setMode(0);
        root = fixture.addIdea(QStringLiteral("root"), Vec2D(0, 0));
        a = fixture.addIdea(QStringLiteral("a"), Vec2D(300, 0));
        a1 = fixture.addIdea(QStringLiteral("a1"), Vec2D(300, 40));
        b = fixture.addIdea(QStringLiteral("b"), Vec2D(0, 300));
        c = fixture.addIdea(QStringLiteral("c"), Vec2D(-400, -400));
        fixture.link(root, a);
        fixture.link(a, a1);
        fixture.link(root, b);
        // Folding a hides a1 in layer 0. The tests use a1's collapsed state to tell whether the
        // stuck ideas were arranged.
        a->setSubtreeCollapsed(0, true);
        fixture.canvas()->setMode(CanvasStateRoot::StickyMode);
        for (const IdeaNode* idea : { a, b, c })
            fixture.canvas()->rememberStuckIdea(idea->id());
        // Linking, folding and sticking are setup, so the tests start with an empty stack.
        fixture.clearHistory();
    }
    // Plain pointers to ideas of the fixture's map, so the fixture must be declared first and
    // outlive this struct.
    IdeaNode* root;
    IdeaNode* a;
    IdeaNode* a1;
    IdeaNode* b;
    IdeaNode* c;
};

} // namespace

void TestMapModes::leavingStickyModeArrangesInOneStep()
{
    ViewFixture fixture;
    const StuckMap map(fixture);
    QVERIFY(map.a1->isCollapsed(0));
    // A copy, kept to show that undo brings back the place of a1 as well as its fold.
    const Vec2D before = map.a1->position(0);
    // Connected just before the command, so the setup's own changes of state are not counted.
    QSignalSpy changed(fixture.view(), &Orbel::DocWindowMan::DocViewFrame::stateChanged);

    // Ending the sticky mode unfolds a, forgets the stuck ideas and arranges them, all in one step
    // and with one report of a changed state.
    fixture.view()->setStickyIdeas(false);
    QCOMPARE(fixture.canvas()->mode(), 0);
    QVERIFY(!map.a1->isCollapsed(0));
    QVERIFY(fixture.canvas()->stickyIdeaIds().isEmpty());
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("end sticky mode"));
    QCOMPARE(changed.count(), 1);

    fixture.stack()->undo();
    QVERIFY(map.a1->isCollapsed(0));
    QCOMPARE(map.a1->position(0).x, before.x);
    QCOMPARE(map.a1->position(0).y, before.y);
}

// Arranging belongs to ending the sticky mode, not to leaving it for another one: a1 stays folded,
// no step is made and the three stuck ideas are still remembered.
void TestMapModes::stickyToAnotherModeArrangesNothing()
{
    ViewFixture fixture;
    const StuckMap map(fixture);
    fixture.view()->setRotateAndTilt(true);
    QCOMPARE(fixture.canvas()->mode(), 5);
    QVERIFY(map.a1->isCollapsed(0));
    QCOMPARE(fixture.stack()->count(), 0);
    QCOMPARE(fixture.canvas()->stickyIdeaIds().size(), 3);
}

// Both modes open an editor for a new idea, and both are left through the same brainstorm setter.
void TestMapModes::leavingBrainstormClosesTheEditor_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("brainstorm") << int(CanvasStateRoot::BrainstormMode);
    QTest::newRow("linked ideas") << int(CanvasStateRoot::LinkedBrainstormMode);
}

void TestMapModes::leavingBrainstormClosesTheEditor()
{
    QFETCH(int, mode);
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    IdeaNode* first = fixture.addIdea(QStringLiteral("first"), Vec2D(0, 0));
    fixture.select({ first });
    // The brainstorm adds an idea and opens its title editor; the user
    // types, then leaves the mode.
    fixture.canvas()->setMode(mode);
    // Set from inside the retried check below, which runs again until an item with an open editor
    // turns up or the time is over. The pointer is used only after that check has passed.
    Orbel::MMView::CanvasIdeaNode* item = nullptr;
    QTRY_VERIFY([&] {
        for (Orbel::MMView::CanvasIdeaNode* candidate : fixture.canvas()->ideaItems()) {
            if (candidate->isTitleEditOpen())
                item = candidate;
        }
        return item != nullptr;
    }());
    // The open editor has to belong to the idea the mode added, not to the one that was selected
    // before.
    QVERIFY(item->ideaNode() != first);
    item->titleEdit()->setText(QStringLiteral("typed"));
    fixture.view()->setBrainstormMode(false);
    QCOMPARE(fixture.canvas()->mode(), 0);
    QTRY_VERIFY(!item->isTitleEditOpen());
    // Leaving the mode keeps what was typed; closing the editor does not throw the text away.
    QCOMPARE(item->ideaNode()->title(), QStringLiteral("typed"));
    // The first idea and the added one. Committing the title on the way out must not start yet
    // another idea.
    QCOMPARE(fixture.ideas().size(), 2);
}

// The columns name the selection, the ribbon page in front, the canvas's mode and the page keys
// expected, in order.
void TestMapModes::ribbonPages_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("keys");
    // The usual order, led by an empty key. When a page is brought to the front the list starts
    // with that page instead, and the empty key is gone.
    const QStringList standard{ "", "map", "layout", "link", "idea" };
    // Links alone put "link" first and ideas alone "idea", provided the map or home page is in
    // front and the mode is 0. The later rows each break one of these conditions and get the usual
    // order.
    QTest::newRow("two links") << "links" << "map" << 0 << QStringList{ "link", "map", "layout", "idea" };
    QTest::newRow("two ideas") << "ideas" << "map" << 0 << QStringList{ "idea", "map", "layout", "link" };
    QTest::newRow("ideas on the home page") << "ideas" << "home" << 0
                                            << QStringList{ "idea", "map", "layout", "link" };
    QTest::newRow("on the layout page") << "links" << "layout" << 0 << standard;
    QTest::newRow("an idea and a link") << "both" << "map" << 0 << standard;
    QTest::newRow("nothing selected") << "none" << "map" << 0 << standard;
    QTest::newRow("rotating") << "links" << "map" << 5 << standard;
    // The empty page name makes the test skip the ribbon's setup, so the view has to answer
    // without one.
    QTest::newRow("without a ribbon") << "links" << "" << 0 << standard;
}

void TestMapModes::ribbonPages()
{
    QFETCH(QString, selection);
    QFETCH(QString, page);
    QFETCH(int, mode);
    QFETCH(QStringList, keys);
    // Services and window are declared before the fixture and so are destroyed after it, which
    // keeps them alive as long as the view and its container.
    Orbel::Test::RibbonServices services;
    Orbel::Test::PlainMainWindow window;
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    IdeaNode* a = fixture.addIdea(QStringLiteral("a"), Vec2D(0, 0));
    IdeaNode* b = fixture.addIdea(QStringLiteral("b"), Vec2D(300, 0));
    IdeaNode* c = fixture.addIdea(QStringLiteral("c"), Vec2D(0, 300));
    LinkNode* ab = fixture.link(a, b);
    LinkNode* ac = fixture.link(a, c);
    Orbel::Test::RibbonTestContainer* container = fixture.container();
    if (!page.isEmpty()) {
        window.resize(1200, 800);
        container->setMainWindow(&window);
        // Both managers are put into the container before createManagerUI runs, because that call
        // builds the widgets; the ribbon is fetched only after it.
        auto* docks = new Orbel::DockWidgetMan::DockWidgetManager(container);
        container->setDockWidgetManager(docks, docks);
        container->putManager(0, docks);
        auto* ribbon = new Orbel::RibbonMan::RibbonManager(container);
        container->setRibbonManager(ribbon, ribbon);
        container->putManager(Orbel::RibbonMan::RibbonManager::managerId, ribbon);
        container->createManagerUI(&window);
        Orbel::RibbonLib::Ribbon* tabs = ribbon->ribbonWidgets().ribbon;
        QVERIFY(tabs);
        // The page is shown first and then made current by its index. The check after it matters,
        // since the expected keys depend on which page is in front.
        tabs->showPage(page);
        tabs->setCurrentPage(tabs->indexOf(tabs->pageByName(page)));
        QCOMPARE(ribbon->currentPageName(), page);
    }
    if (selection == QLatin1String("links"))
        fixture.select({ ab, ac });
    else if (selection == QLatin1String("ideas"))
        fixture.select({ b, c });
    else if (selection == QLatin1String("both"))
        fixture.select({ b, ab });
    else
        fixture.layers()->clearSelection();
    // Set after the selection is made, so the row for rotating differs from the row of two links
    // only in the mode at the time of asking.
    fixture.canvas()->setMode(mode);
    QCOMPARE(fixture.view()->ribbonPages(), keys);
    fixture.canvas()->setMode(0);
    // Takes the widgets down while the main window and the container still exist. The row without
    // a ribbon comes through here too.
    container->destroyManagerUI();
}

void TestMapModes::clickSlotsEmitTheirSignals()
{
    ViewFixture fixture;
    MindmapViewImpl* view = fixture.view();
    for (const char* name : { "rightClicked", "leftClicked", "doubleClicked", "escapeHit" }) {
        // QSignalSpy expects the form that Qt's SIGNAL macro produces, with a leading 2 and the
        // parentheses: "2rightClicked()".
        const QByteArray signal = QByteArray("2") + name + "()";
        QSignalSpy spy(view, signal.constData());
        // Builds the slot's name from the signal's, with the first letter in upper case:
        // "rightClicked" becomes "emitRightClicked". invokeMethod takes the bare name, without
        // parentheses.
        const QByteArray slot = QByteArray("emit") + char(std::toupper(name[0])) + (name + 1);
        // The call by name returns false when there is no such slot, and the message then shows
        // the name that was tried. The spy is new in each round, so its count of 1 belongs to this
        // signal.
        QVERIFY2(QMetaObject::invokeMethod(view, slot.constData()), slot.constData());
        QCOMPARE(spy.count(), 1);
    }
}

ORBEL_TEST_MAIN(TestMapModes)
#include "tst_mapmodes.moc"
