// The document window as the layer and presentation managers see it, with
// test views that own layers, follow them and present; and the side panels'
// main widget and the dock view.
#include "app/base/container.h"
#include "app/containerimpl.h"
#include "core/global/enums.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"
#include "model/style/presentationstyle.h"
#include "tests/support/testenvironment.h"
#include "tests/windows/helper_windowfixture.h"
#include "windows/dock/dockview.h"
#include "windows/dock/dockwidgetmainwidget.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"
#include "windows/layers/layerviewmaster.h"
#include "windows/layers/layerviewslave.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <memory>

using Orbel::DocWindowMan::DocWindow;
using Orbel::Global::Enums::LayerType;

namespace {

// Points to the running test's log, and is null between tests so that late calls are dropped. The
// frames are created deep inside the window and have no other way to reach the test object.
QStringList* callLog = nullptr;

void logCall(const QString& call)
{
    if (callLog)
        callLog->append(call);
}

// A map view stand-in: owns layers, presents, records what it is asked.
class MasterFrame : public Orbel::Test::TestViewFrame, public Orbel::LayerMan::LayerViewMaster
{
public:
    // The container arrives as a plain QObject, and the layer base needs its real type; the cast
    // gives null if it is something else.
    MasterFrame(QWidget* parent, const char* name, QObject* container, Orbel::DocLib::Doc* document)
        : TestViewFrame(parent, name, container, document, true, true)
        , LayerViewMaster(qobject_cast<Orbel::OrbelBase::Container*>(container))
    {
    }
    int layerCount() const override { return int(names.size()); }
    QStringList layerNames() const override { return names; }
    bool canRenameLayers() const override { return true; }
    void setLayerNames(const QStringList& list) override { names = list; }
    // The index is not checked, so the caller must pass one below layerCount.
    void setLayerName(int index, const QString& name) override { names[index] = name; }
    bool canAddLayers() const override { return true; }
    void addEmptyLayer() override { names.append(QStringLiteral("empty")); }
    // The name of the new layer records which flag arrived, so a test can read it from the list of
    // names.
    void addDuplicateLayer(bool ideasOnly) override
    {
        names.append(ideasOnly ? QStringLiteral("ideas") : QStringLiteral("copy"));
    }
    bool canDeleteCurrentLayer() const override { return true; }
    // Steps back to the layer before the deleted one: deleting 1 leaves 0 current. Deleting 0
    // would leave -1, so the tests delete a later layer.
    void deleteLayer(int index) override
    {
        names.removeAt(index);
        current = index - 1;
    }
    int currentLayer() const override { return current; }
    // The object name in the entry shows which frame was reached; for the map it is mmview, as
    // given by its manager.
    void setCurrentLayer(int index) override
    {
        current = index;
        logCall(objectName() + QStringLiteral(":master %1").arg(index));
    }
    QObject* layeredNode() const override { return node; }

    bool isReadyToPresent() const override { return true; }
    bool preparePresentation(Orbel::Document::PresentationStyle*) override
    {
        logCall(QStringLiteral("map:prepare"));
        return prepareAnswer;
    }
    bool beginPresentation() override
    {
        logCall(QStringLiteral("map:begin"));
        return true;
    }
    bool endPresentation() override
    {
        logCall(QStringLiteral("map:end"));
        return true;
    }
    // Logs before it answers, so a refused step still shows up in the log.
    bool nextStep() override
    {
        logCall(QStringLiteral("map:next"));
        return stepAnswer;
    }

    QStringList names{ QStringLiteral("first"), QStringLiteral("second") };
    int current = 0;
    // Borrowed from the test, which has to set it back to null before the node goes out of scope.
    QObject* node = nullptr;
    bool prepareAnswer = true;
    // Set to false by stepsFollowTheMap to act as a map that has no further step.
    bool stepAnswer = true;
};

// A text view stand-in: follows the layer, presents.
class SlaveFrame : public Orbel::Test::TestViewFrame, public Orbel::LayerMan::LayerViewSlave
{
public:
    SlaveFrame(QWidget* parent, const char* name, QObject* container, Orbel::DocLib::Doc* document)
        : TestViewFrame(parent, name, container, document, true, true)
    {
    }
    // Only logs the index. A slave is told which layer to show and is not asked for it.
    void setCurrentLayer(int index) override { logCall(QStringLiteral("tview:slave %1").arg(index)); }
    bool preparePresentation(Orbel::Document::PresentationStyle*) override
    {
        logCall(QStringLiteral("text:prepare"));
        return true;
    }
    bool beginPresentation() override
    {
        logCall(QStringLiteral("text:begin"));
        return true;
    }
    bool endPresentation() override
    {
        logCall(QStringLiteral("text:end"));
        return true;
    }
    bool nextStep() override
    {
        logCall(QStringLiteral("text:next"));
        return true;
    }
};

class FrameManager : public Orbel::Test::TestViewManager
{
public:
    FrameManager(int slot, const QString& key, Orbel::OrbelBase::Container* container, bool master)
        : TestViewManager(slot, key, container)
        , m_master(master)
    {
    }
    // Called while the window builds its views. The flag decides between a frame that owns the
    // layers and one that follows them.
    Orbel::DocWindowMan::DocViewFrame* createFrame(QWidget* parent, const char* name, Qt::WindowFlags,
                                                   QObject* container, Orbel::DocLib::Doc* const& document,
                                                   int) override
    {
        if (m_master)
            return new MasterFrame(parent, name, container, document);
        return new SlaveFrame(parent, name, container, document);
    }

private:
    bool m_master;
};

} // namespace

// Each layer or presentation test builds its window through window(), while the panel tests mostly
// make a DockWidgetMainWidget directly. The calls that reach the views are compared as a list,
// which checks their order as well as their number.
class TestDocWindowLayers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Layers
    void withoutMasterEveryRefusal();
    void forwardsToTheFirstMaster();
    void setCurrentLayerReachesAllAndAlwaysSignals();
    void canDeleteLayer_data();
    void canDeleteLayer();

    // Presentation
    void prepareTakesTheStyle_data();
    void prepareTakesTheStyle();
    void presentationRestoresTheWindow();
    void secondBeginOrEndChangesNothing();
    void stepsFollowTheMap();

    // Dock
    void panelToolBarFollowsTheArea_data();
    void panelToolBarFollowsTheArea();
    void panelWithSearchWithoutFactoryHasNone();
    void finderComesBackAfterHide();
    void contextMenuListsFinderOnly();
    void focusedViewBecomesDockCurrentView();

private:
    // Also creates the fixture, so it must be called before a test makes a document or window of
    // its own.
    DocWindow* window(bool layered);

    std::unique_ptr<Orbel::Test::WindowFixture> m_fixture;
    // Declared after the fixture and therefore destroyed before it, so cleanup has to drop the
    // fixture while the list still exists.
    QStringList m_log;
};

// No fixture is made here, because the tests that build a panel by hand do without a document
// window.
void TestDocWindowLayers::init()
{
    m_log.clear();
    callLog = &m_log;
}

// The fixture goes first, as calls its views make while closing still write through callLog. The
// finder factory is shared by the whole process and is emptied so that the next test starts
// without one.
void TestDocWindowLayers::cleanup()
{
    m_fixture.reset();
    callLog = nullptr;
    Orbel::DockWidgetMan::setFinderToolBarFactory({});
}

DocWindow* TestDocWindowLayers::window(bool layered)
{
    m_fixture = std::make_unique<Orbel::Test::WindowFixture>();
    // The creators are registered after the fixture is built and before the window is created, so
    // that these two are in force when the window asks for its managers. Slot 15 makes the map and
    // 16 the text view.
    if (layered) {
        Orbel::OrbelApp::ContainerImpl::registerManagerCreator(15, [](Orbel::OrbelApp::ContainerImpl* container) {
            // The cast settles the lambda's return type as the base class pointer.
            return static_cast<Orbel::OrbelBase::Manager*>(
                new FrameManager(15, QStringLiteral("mmview"), container, true));
        });
        Orbel::OrbelApp::ContainerImpl::registerManagerCreator(16, [](Orbel::OrbelApp::ContainerImpl* container) {
            return static_cast<Orbel::OrbelBase::Manager*>(
                new FrameManager(16, QStringLiteral("tview"), container, false));
        });
    }
    DocWindow* created = Orbel::DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(
        Orbel::Test::WindowFixture::newDocument(), QStringLiteral("test"), QRect(), false);
    // Null is passed on to the test, which checks it. Style 0 puts both views side by side, since
    // a new window otherwise reports the map alone.
    if (created) {
        created->resize(1000, 700);
        created->applySplitStyle(0);
    }
    return created;
}

// --- Layers ---

void TestDocWindowLayers::withoutMasterEveryRefusal()
{
    // Without a view that owns layers, the window acts as if it had a single layer named default.
    // It refuses changes without an error, and there is no next or previous layer.
    DocWindow* w = window(false);
    QVERIFY(w);
    QCOMPARE(w->layerCount(), 1);
    QCOMPARE(w->layerNames(), QStringList{ QStringLiteral("default") });
    QCOMPARE(w->currentLayer(), 0);
    QVERIFY(!w->canRenameLayers());
    QVERIFY(!w->canAddLayers());
    QVERIFY(!w->canDeleteLayer());
    QVERIFY(!w->layeredNode());
    QVERIFY(!w->canGoToNextLayer());
    QVERIFY(!w->canGoToPreviousLayer());
    // Both calls must leave the answer as it was, which the list of names confirms below.
    w->addEmptyLayer();
    w->setLayerName(0, QStringLiteral("x"));
    QCOMPARE(w->layerNames(), QStringList{ QStringLiteral("default") });
}

void TestDocWindowLayers::forwardsToTheFirstMaster()
{
    DocWindow* w = window(true);
    QVERIFY(w);
    auto* master = dynamic_cast<MasterFrame*>(w->mindmapViewFrame());
    QVERIFY(master);
    QVERIFY(w->canRenameLayers() && w->canAddLayers());
    QCOMPARE(w->layerCount(), 2);
    w->setLayerName(1, QStringLiteral("renamed"));
    w->addEmptyLayer();
    w->addDuplicateLayer(true);
    // Two layers at the start, one renamed and two appended, make four; the true passed to
    // addDuplicateLayer shows as ideas.
    QCOMPARE(w->layerNames(), (QStringList{ "first", "renamed", "empty", "ideas" }));
    QVERIFY(w->canGoToNextLayer());
    QVERIFY(!w->canGoToPreviousLayer());
    w->goToNextLayer();
    QCOMPARE(w->currentLayer(), 1);

    // Deleting settles every view on the layer the master shows now.
    QSignalSpy changed(w, qOverload<int>(&DocWindow::layerChanged));
    // Moving to the next layer was logged as well, and only the calls made by the deletion matter
    // here.
    m_log.clear();
    // The master removes layer 1 and settles on 0. The window then sets that index on both views,
    // so the slave follows, and signals it once.
    w->deleteLayer(1);
    QCOMPARE(w->layerCount(), 3);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 0);
    QCOMPARE(m_log, (QStringList{ "mmview:master 0", "tview:slave 0" }));
}

// Setting the layer that is already current is not skipped: both views get the call again and the
// signal is sent again, so a repeated call can bring views back in step.
void TestDocWindowLayers::setCurrentLayerReachesAllAndAlwaysSignals()
{
    DocWindow* w = window(true);
    QVERIFY(w);
    QSignalSpy changed(w, qOverload<int>(&DocWindow::layerChanged));
    w->setCurrentLayer(1);
    w->setCurrentLayer(1);
    QCOMPARE(m_log, (QStringList{ "mmview:master 1", "tview:slave 1", "mmview:master 1", "tview:slave 1" }));
    QCOMPARE(changed.count(), 2);
}

// Type 0 is a normal layer. The last normal layer may not be deleted, so with types 0 and 1
// deletion is refused on layer 0 and allowed on layer 1. With two normal layers either one could
// go, as the other remains.
void TestDocWindowLayers::canDeleteLayer_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("one normal, normal current") << QList<int>{ 0, 1 } << 0 << false;
    QTest::newRow("one normal, other current") << QList<int>{ 0, 1 } << 1 << true;
    QTest::newRow("two normal") << QList<int>{ 0, 0 } << 1 << true;
    QTest::newRow("single normal layer") << QList<int>{ 0 } << 0 << false;
}

void TestDocWindowLayers::canDeleteLayer()
{
    QFETCH(QList<int>, types);
    QFETCH(int, current);
    QFETCH(bool, allowed);
    DocWindow* w = window(true);
    QVERIFY(w);
    auto* master = dynamic_cast<MasterFrame*>(w->mindmapViewFrame());
    Orbel::Document::LayeredNode node;
    // The layers must exist before their types can be set.
    node.ensureLayerCount(int(types.size()));
    for (qsizetype i = 0; i < types.size(); ++i)
        node.setLayerType_p(int(i), types.at(i));
    master->node = &node;
    // Set directly on the frame, so that the window has to ask the master for the current layer
    // instead of relying on one it was told.
    master->current = current;
    QCOMPARE(w->canDeleteLayer(), allowed);
    // The node is a local of this function and dies before cleanup closes the window, so the frame
    // must not keep its address.
    master->node = nullptr;
}

// --- Presentation ---

void TestDocWindowLayers::prepareTakesTheStyle_data()
{
    QTest::addColumn<bool>("showText");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("presentedStyle");
    QTest::newRow("text shown keeps the layout") << true << 2 << 2;
    QTest::newRow("no text view gives the map alone") << false << 2 << 5;
}

// Preparing asks the map first and then the text view; the chosen split is checked once the
// presentation has begun. When the style shows no text view, its layout 2 gives way to 5, the map
// alone.
void TestDocWindowLayers::prepareTakesTheStyle()
{
    QFETCH(bool, showText);
    QFETCH(int, layout);
    QFETCH(int, presentedStyle);
    DocWindow* w = window(true);
    QVERIFY(w);
    w->show();
    // Without a style there is nothing to prepare. The log compared below holds a single pair of
    // calls, which shows that this one did not reach the views.
    QVERIFY(!w->preparePresentation(nullptr));
    Orbel::Document::PresentationStyle style;
    style.setPresentationShowTextView(showText);
    style.setPresentationSplitterLayout(Orbel::Global::Enums::SplitterLayout(layout));
    // Switched off here so that the window is seen to stay out of full screen on request;
    // presentationRestoresTheWindow covers the other case.
    style.setPresentationUseFullScreen(false);
    QVERIFY(w->preparePresentation(&style));
    QCOMPARE(m_log, (QStringList{ "map:prepare", "text:prepare" }));
    QVERIFY(w->isReadyToPresent());
    QVERIFY(w->beginPresentation());
    QCOMPARE(w->storedSplitStyle(), presentedStyle);
    QVERIFY(!w->fullScreen());
    QVERIFY(w->endPresentation());
}

// A presentation changes the window state, the split and the shares. Ending it must bring back all
// three, so the test starts from values that differ from those of the presentation.
void TestDocWindowLayers::presentationRestoresTheWindow()
{
    DocWindow* w = window(true);
    QVERIFY(w);
    w->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->applySplitStyle(2);
    w->setViewShares(3000, 7000);
    int text = 0;
    int map = 0;
    QVERIFY(w->splitShares(text, map));
    // The measured shares are kept, not the 3000 and 7000 asked for, because whole pixels round
    // them and the way back is judged against what was really shown.
    const int textBefore = text;
    const int mapBefore = map;
    QVERIFY(qAbs(textBefore - 3000) <= 10);

    Orbel::Document::PresentationStyle style;
    // This layout has the value 0, so the change from the vertical split 2 is visible. Full screen
    // is left at the style's default, which turns it on.
    style.setPresentationSplitterLayout(Orbel::Global::Enums::SplitterMapText);
    QVERIFY(w->preparePresentation(&style));
    QVERIFY(w->beginPresentation());
    QVERIFY(w->isPresenting());
    QVERIFY(w->fullScreen());
    QCOMPARE(w->storedSplitStyle(), 0);

    QVERIFY(w->endPresentation());
    QVERIFY(!w->isPresenting());
    QVERIFY(!w->fullScreen());
    // The window system may report the maximised state only after a while, whereas presenting and
    // full screen must be over at once.
    QTRY_VERIFY(w->isMaximized());
    QCOMPARE(w->currentSplitStyle(), 2);
    QVERIFY(w->splitShares(text, map));
    QVERIFY2(qAbs(text - textBefore) <= 10 && qAbs(map - mapBefore) <= 10,
             qPrintable(QStringLiteral("%1/%2").arg(text).arg(map)));
}

// Beginning while presenting and ending while not both return true but do not reach the views, so
// callers need not check the state first. Beginning also works without a style prepared before.
void TestDocWindowLayers::secondBeginOrEndChangesNothing()
{
    DocWindow* w = window(true);
    QVERIFY(w);
    w->show();
    QVERIFY(w->endPresentation());
    QVERIFY(m_log.isEmpty());
    QVERIFY(w->beginPresentation());
    // Drops the calls of the first begin, so that an empty log after the second proves the views
    // were left alone.
    m_log.clear();
    QVERIFY(w->beginPresentation());
    QVERIFY(m_log.isEmpty());
    QVERIFY(w->endPresentation());
    QCOMPARE(m_log, (QStringList{ "map:end", "text:end" }));
    m_log.clear();
    QVERIFY(w->endPresentation());
    QVERIFY(m_log.isEmpty());
}

// The map decides whether there is a step. If it agrees the text view is asked next; if it refuses
// the step ends there with false.
void TestDocWindowLayers::stepsFollowTheMap()
{
    DocWindow* w = window(true);
    QVERIFY(w);
    auto* master = dynamic_cast<MasterFrame*>(w->mindmapViewFrame());
    QVERIFY(w->nextStep());
    QCOMPARE(m_log, (QStringList{ "map:next", "text:next" }));
    m_log.clear();
    master->stepAnswer = false;
    QVERIFY(!w->nextStep());
    QCOMPARE(m_log, QStringList{ "map:next" });
    // The default views offer nothing to present.
    DocWindow* plain = Orbel::DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(
        Orbel::Test::WindowFixture::newDocument(), QStringLiteral("plain"), QRect(), false);
    QVERIFY(plain);
    QVERIFY(plain->canPresent());
}

// --- Dock ---

void TestDocWindowLayers::panelToolBarFollowsTheArea_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("toolBarArea");
    QTest::newRow("left") << int(Qt::LeftDockWidgetArea) << int(Qt::LeftToolBarArea);
    QTest::newRow("right") << int(Qt::RightDockWidgetArea) << int(Qt::RightToolBarArea);
    QTest::newRow("top") << int(Qt::TopDockWidgetArea) << int(Qt::TopToolBarArea);
    QTest::newRow("bottom") << int(Qt::BottomDockWidgetArea) << int(Qt::BottomToolBarArea);
}

void TestDocWindowLayers::panelToolBarFollowsTheArea()
{
    QFETCH(int, area);
    QFETCH(int, toolBarArea);
    // Has to be set before the panel is made, since the panel gets its search bar from the
    // factory. The title is passed through, so the check below sees the one chosen by the panel.
    Orbel::DockWidgetMan::setFinderToolBarFactory([](QWidget* parent, const QString& title, bool, int) {
        auto* bar = new QToolBar(title, parent);
        bar->setObjectName(QStringLiteral("finder"));
        return bar;
    });
    QMainWindow host;
    auto* dock = new QDockWidget(&host);
    // The first area comes in through the constructor. The last argument asks for the search bar.
    auto* panel = new Orbel::DockWidgetMan::DockWidgetMainWidget(dock, Qt::DockWidgetArea(area), true);
    dock->setWidget(panel);
    host.addDockWidget(Qt::DockWidgetArea(area), dock);
    // Later moves of the dock reach the panel only through this connection, which calls init again
    // with the new area.
    QObject::connect(dock, &QDockWidget::dockLocationChanged, panel,
                     &Orbel::DockWidgetMan::DockWidgetMainWidget::init);
    host.show();
    QVERIFY(panel->finderToolBar());
    QCOMPARE(panel->finderToolBar()->windowTitle(), QStringLiteral("Search"));
    QCOMPARE(int(panel->toolBarArea(panel->toolBar())), toolBarArea);
    // The search bar stays at the top whichever side the dock is on.
    QCOMPARE(panel->toolBarArea(panel->finderToolBar()), Qt::TopToolBarArea);
    // The finder waits hidden until its panel's search opens it.
    QVERIFY(!panel->finderToolBar()->isVisible());

    // The dock moves to the bottom: the panel's bar goes along.
    host.addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Read right after the move, so the panel must rearrange its bar during the call.
    QCOMPARE(panel->toolBarArea(panel->toolBar()), Qt::BottomToolBarArea);
}

void TestDocWindowLayers::panelWithSearchWithoutFactoryHasNone()
{
    // A search bar is asked for, but with no factory set the panel has to do without one and still
    // offer its own bar, which the user cannot drag away.
    Orbel::DockWidgetMan::DockWidgetMainWidget panel(nullptr, Qt::RightDockWidgetArea, true);
    QVERIFY(!panel.finderToolBar());
    QVERIFY(panel.toolBar());
    QVERIFY(!panel.toolBar()->isMovable());
}

// Hiding the panel also makes its bars invisible. When it is shown again an open finder must
// return, while one the user closed must stay closed.
void TestDocWindowLayers::finderComesBackAfterHide()
{
    Orbel::DockWidgetMan::setFinderToolBarFactory(
        [](QWidget* parent, const QString& title, bool, int) { return new QToolBar(title, parent); });
    Orbel::DockWidgetMan::DockWidgetMainWidget panel(nullptr, Qt::LeftDockWidgetArea, true);
    QSignalSpy visibility(&panel, &Orbel::DockWidgetMan::DockWidgetMainWidget::visibilityChanged);
    panel.show();
    QCOMPARE(visibility.count(), 1);
    // The finder starts hidden, so it is opened first to have a state worth restoring.
    panel.finderToolBar()->show();
    panel.hide();
    panel.show();
    QVERIFY(panel.finderToolBar()->isVisible());
    // Closed while the panel is visible, which marks it as hidden by choice and not along with its
    // parent.
    panel.finderToolBar()->hide();
    panel.hide();
    panel.show();
    QVERIFY(!panel.finderToolBar()->isVisible());
    QVERIFY(panel.toolBar()->isVisible());
}

// The panel's own bar is left out of the menu, so the user has no entry there for hiding it; the
// finder can be switched on and off.
void TestDocWindowLayers::contextMenuListsFinderOnly()
{
    Orbel::DockWidgetMan::setFinderToolBarFactory(
        [](QWidget* parent, const QString& title, bool, int) { return new QToolBar(title, parent); });
    Orbel::DockWidgetMan::DockWidgetMainWidget panel(nullptr, Qt::LeftDockWidgetArea, true);
    panel.show();
    // As with QMainWindow, the returned menu belongs to the caller, who deletes it here.
    std::unique_ptr<QMenu> menu(panel.createPopupMenu());
    QVERIFY(menu);
    QVERIFY(menu->actions().contains(panel.finderToolBar()->toggleViewAction()));
    QVERIFY(!menu->actions().contains(panel.toolBar()->toggleViewAction()));
}

// Once a view is registered with the dock view, giving it the keyboard focus is enough to make it
// the dock manager's current view.
void TestDocWindowLayers::focusedViewBecomesDockCurrentView()
{
    DocWindow* w = window(false);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* frame = w->mindmapViewFrame();
    QVERIFY(frame);
    // Declared after the window is made and gone at the end of the function, so it does not
    // outlive the container it was given.
    Orbel::DockWidgetMan::DockView view(w->container());
    view.registerFocusWidget(frame, frame, true);
    // A widget gets the real focus only inside the active window, so the window is activated
    // first. Both changes may take effect later, hence the waiting comparison at the end.
    QApplication::setActiveWindow(w);
    frame->setFocus();
    auto* docks = w->container()->dockWidgetManager();
    QVERIFY(docks);
    QTRY_COMPARE(docks->currentView(), frame);
}

ORBEL_TEST_MAIN(TestDocWindowLayers)

#include "tst_docwindowlayers.moc"
