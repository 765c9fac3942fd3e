// The map view manager of a window: the view frames it makes, the focused
// map view it follows, the refreshes it asks for and its menu entries.
#include "app/base/container.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/docguard.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <memory>

using Orbel::Document::DocumentObj;
using Orbel::Document::IdeaNode;
using Orbel::DocWindowMan::DocWindow;
using Orbel::MMView::MindmapViewImpl;
using Orbel::MMView::MindmapViewManager;
using Orbel::MMView::MindmapViewManagerUI;
using Orbel::Test::MapWindowFixture;

namespace {

// Counts the refreshes of the command states.
class CountingManager : public MindmapViewManager
{
public:
    using MindmapViewManager::MindmapViewManager;
    // Counts first and then does the normal work, so a call is counted whether or not a view is
    // attached at that moment.
    void doUpdateButtons() override
    {
        ++refreshes;
        MindmapViewManager::doUpdateButtons();
    }
    int refreshes = 0;
};

// The window's own manager, taken from its container. Tests that count refreshes make a separate
// CountingManager on the same container instead.
MindmapViewManager* managerOf(DocWindow* window)
{
    return window->container()->mindmapViewManager();
}

} // namespace

class TestMindmapViewManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createFrameMakesMapView();
    void focusWidgetReportsTheView();
    void attachAndDetach();
    void locksOfOthersRefresh();
    void contextMenuEntries();
    void layoutTabSelectsMainCentralIdea();

private:
    std::unique_ptr<MapWindowFixture> m_fixture;
};

void TestMindmapViewManager::init()
{
    m_fixture = std::make_unique<MapWindowFixture>();
}

void TestMindmapViewManager::cleanup()
{
    m_fixture.reset();
}

void TestMindmapViewManager::createFrameMakesMapView()
{
    DocWindow* window = MapWindowFixture::openWindow();
    MindmapViewManager* manager = managerOf(window);
    QVERIFY(manager);
    QCOMPARE(manager->name(), QStringLiteral("IdeamapViewManager"));
    QCOMPARE(manager->key(), QStringLiteral("IdeamapViewManager"));
    DocumentObj* document = MapWindowFixture::newDocument();
    Orbel::DocLib::Doc* doc = document;
    // The frame is made without a parent, so the unique_ptr is its owner. The name "anything" must
    // not matter: the frame is expected to be a MindmapViewImpl and to carry that as its object
    // name.
    std::unique_ptr<Orbel::DocWindowMan::DocViewFrame> frame(
        manager->createFrame(nullptr, "anything", Qt::WindowFlags(), window->container(), doc, 0));
    auto* view = qobject_cast<MindmapViewImpl*>(frame.get());
    QVERIFY(view);
    QCOMPARE(view->objectName(), QStringLiteral("MindmapViewImpl"));
    QCOMPARE(view->documentNode(), document->documentNode());
}

void TestMindmapViewManager::focusWidgetReportsTheView()
{
    DocWindow* window = MapWindowFixture::openWindow();
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    MindmapViewManager* manager = managerOf(window);
    // A widget of its own, registered in the order (view, widget): focusing
    // it makes the view, not the widget, the manager's current view.
    auto* edit = new QLineEdit(window);
    // The qualified call picks MindmapView's own registerFocusWidget(), whatever a derived class
    // declares under that name.
    view->Orbel::MMView::MindmapView::registerFocusWidget(view, edit, true);
    // A widget receives keyboard focus only in a shown, active window, so both come before
    // setFocus().
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    edit->setFocus(Qt::OtherFocusReason);
    // Focus may arrive through the event loop, so this polls; the next line can then compare
    // directly.
    QTRY_COMPARE(manager->currentMindmapViewObject(), static_cast<QObject*>(view));
    QCOMPARE(manager->currentView(), static_cast<QObject*>(view));
}

void TestMindmapViewManager::attachAndDetach()
{
    DocWindow* window = MapWindowFixture::openWindow();
    auto* container = window->container();
    MindmapViewImpl* first = MapWindowFixture::mapViewOf(window);
    // Made before the manager and therefore destroyed after it, so the manager never outlives this
    // attached view.
    MindmapViewImpl second(nullptr, "mmview", Qt::WindowFlags(), container, MapWindowFixture::newDocument());
    CountingManager manager(container);

    manager.attachView(first);
    QCOMPARE(manager.currentMindmapViewObject(), static_cast<QObject*>(first));
    QCOMPARE(manager.refreshes, 1);
    // Attaching the view that is already current is no change and must not refresh again.
    manager.attachView(first);
    QCOMPARE(manager.refreshes, 1);

    // The first view is let go (one refresh without a view) before the
    // second is taken up (one more).
    manager.attachView(&second);
    QCOMPARE(manager.refreshes, 3);
    QCOMPARE(manager.currentMindmapViewObject(), static_cast<QObject*>(&second));
    // The first view is no longer attached, so its notice must lead nowhere. Events are processed
    // before the check because a refresh would be queued and could otherwise be missed.
    emit first->selectionChanged();
    QCoreApplication::processEvents();
    QCOMPARE(manager.refreshes, 3);
    // The notices of one turn of the event loop share one refresh.
    emit second.selectionChanged();
    emit second.selectionChanged();
    // Still 3 straight after two notices: the refresh waits for the event loop instead of running
    // inside the signal.
    QCOMPARE(manager.refreshes, 3);
    QTRY_COMPARE(manager.refreshes, 4);
    // Another turn of the loop would bring out a second queued refresh; the count staying at 4
    // shows that the two notices were merged.
    QCoreApplication::processEvents();
    QCOMPARE(manager.refreshes, 4);

    // An object that is no map view is ignored.
    QObject stranger;
    manager.attachView(&stranger);
    QCOMPARE(manager.currentMindmapViewObject(), static_cast<QObject*>(&second));
    manager.detachView(&second);
    QVERIFY(!manager.currentMindmapView());
    // Letting go of the view refreshes once more, at once, so that the commands reflect having no
    // view.
    QCOMPARE(manager.refreshes, 5);
}

void TestMindmapViewManager::locksOfOthersRefresh()
{
    DocWindow* window = MapWindowFixture::openWindow();
    CountingManager manager(window->container());
    // The name tells who took the lock. Another manager's lock and unlock each refresh, giving 1
    // and then 2.
    manager.onDocLocked(0, QStringLiteral("OtherManager"));
    QCOMPARE(manager.refreshes, 1);
    manager.onDocUnlocked(0, QStringLiteral("OtherManager"));
    QCOMPARE(manager.refreshes, 2);
    // Under the manager's own name neither call refreshes, so the count stays at 2.
    manager.onDocLocked(0, manager.name());
    manager.onDocUnlocked(0, manager.name());
    QCOMPARE(manager.refreshes, 2);

    // A style default changed on the window's document asks for a refresh.
    manager.attachWindow(window);
    auto* document = DocumentObj::toDocumentObj(window->doc());
    document->documentSettings()->ideaMapStyle()->setDefaultIdeaFillColor(QColor(1, 2, 3));
    // Attaching the window and changing the colour add one refresh between them, from 2 to 3, and
    // it has happened by the time the setter returns.
    QCOMPARE(manager.refreshes, 3);
}

void TestMindmapViewManager::contextMenuEntries()
{
    DocWindow* window = MapWindowFixture::openWindow();
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    MindmapViewManager* manager = managerOf(window);

    // The command set's own commands set aside: the entries come from the
    // record alone.
    const MindmapViewManagerUI made = *manager->ui();
    *manager->ui() = MindmapViewManagerUI();
    QMenu menu;
    // An entry is already there, so the manager's part has to be set off from it by a separator;
    // the second menu below starts empty and gets none.
    menu.addAction(QStringLiteral("First"));
    view->addManagerContextMenuEntries(&menu, false);
    // A separator, and no "&Select" while none of its commands exists.
    QCOMPARE(menu.actions().size(), 2);
    QVERIFY(menu.actions().at(1)->isSeparator());

    QAction selectAll(QStringLiteral("Select all ideas"));
    QAction disabled(QStringLiteral("Select all links"));
    disabled.setEnabled(false);
    // The record holds plain pointers to these local actions, which is why the saved record is put
    // back before the slot ends.
    manager->ui()->selectAllIdeasAction = &selectAll;
    manager->ui()->selectAllLinksAction = &disabled;
    QMenu second;
    view->addManagerContextMenuEntries(&second, false);
    // The one entry is the submenu itself, without a separator in front of it.
    QCOMPARE(second.actions().size(), 1);
    QMenu* select = second.actions().first()->menu();
    QVERIFY(select);
    QCOMPARE(select->title(), QStringLiteral("&Select"));
    // A disabled command is left out of the submenu rather than shown greyed.
    QCOMPARE(select->actions(), QList<QAction*>{ &selectAll });

    // Nothing for a read-only map.
    QMenu third;
    // The second argument marks the map as read-only: the commands are still in the record, yet
    // nothing is added, not even a separator.
    view->addManagerContextMenuEntries(&third, true);
    QVERIFY(third.actions().isEmpty());
    *manager->ui() = made;
}

void TestMindmapViewManager::layoutTabSelectsMainCentralIdea()
{
    DocumentObj* document = MapWindowFixture::newDocument();
    IdeaNode* central = MapWindowFixture::addIdea(document, QStringLiteral("Central"), 0.0, 0.0);
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    CountingManager manager(window->container());
    // Without an attached view there is no map to act on, so the press must leave the selection
    // alone.
    manager.handleRibbonLayoutTabPressed();
    QVERIFY(!central->isSelected());
    manager.attachView(view);
    // The same press with the view attached selects the map's only idea, which is therefore its
    // main central idea.
    manager.handleRibbonLayoutTabPressed();
    QVERIFY(central->isSelected());
}

ORBEL_TEST_MAIN(TestMindmapViewManager)
#include "tst_mindmapviewmanager.moc"
