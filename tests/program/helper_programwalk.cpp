/*
 * Runs the whole program inside the test process and drives it through its own window. start()
 * launches it and keeps the document window it finds; the document, the map, the ribbon and the
 * commands are looked up through that window on each call. Clicks on ideas wait until the map's
 * animations are over. tearDown(), which the destructor calls too, closes the windows and then
 * ends the services in a fixed order.
 */
#include "tests/program/helper_programwalk.h"

#include "app/appenv.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/commandline.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "program/mainstartup.h"
#include "program/runprogram.h"
#include "tests/support/mapviewof.h"
#include "tests/program/helper_mapinput.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanager.h"
#include "windows/docwindowmanagersingleton.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbonpage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace Orbel::Test {

namespace {

// Each of the two waits in start() gets this much, so a failing start can take two minutes.
constexpr int startTimeoutMs = 60000;

} // namespace

// The mouse asks for the viewport at each event, so it can be made before there is a window.
ProgramWalk::ProgramWalk(const QString& name)
    : m_name(name)
    , m_mouse(std::make_unique<ViewportMouse>([this] { return mapViewport(); }))
{
}

ProgramWalk::~ProgramWalk()
{
    tearDown();
}

DocWindowMan::DocWindow* ProgramWalk::start(const QStringList& arguments)
{
    {
        // The block ends the QSettings object, and with it writes the values out, before the
        // program's services are made.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                           QCoreApplication::applicationName());
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Type"), QStringLiteral("String"));
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Value"),
                          QCoreApplication::applicationVersion());
    }
    OrbelApp::makeFirstServices();
    m_startup = new OrbelApp::MainStartup();
    OrbelApp::prepareStartupWindow(
        m_startup, OrbelApp::readCommandLine(QStringList{QStringLiteral("orbel")} + arguments, QDir::currentPath()));
    // Only queued here: startup() runs once the wait below turns the event loop.
    QTimer::singleShot(0, m_startup, &OrbelApp::MainStartup::startup);
    using OrbelBase::AppEnv;
    // hasInstance() comes first so that polling does not call Instance() too early.
    if (!QTest::qWaitFor([] { return AppEnv::hasInstance() && AppEnv::Instance()->appIsReady(); }, startTimeoutMs))
        return nullptr;
    DocWindowMan::DocWindow* shown = nullptr;
    using DocWindowMan::DocWindowManagerSingleton;
    const bool found = QTest::qWaitFor(
        [&shown] {
            if (!DocWindowManagerSingleton::hasInstance())
                return false;
            // With several visible windows the last in the list is taken.
            for (DocWindowMan::DocWindow* window : DocWindowManagerSingleton::Instance()->windows()) {
                if (window->isVisible())
                    shown = window;
            }
            return shown != nullptr;
        },
        startTimeoutMs);
    // m_startup stays set here, so tearDown() still ends what was started.
    if (!found)
        return nullptr;
    m_window = shown;
    shown->activateWindow();
    if (!QTest::qWaitForWindowActive(shown))
        qWarning("the window did not become active");
    return shown;
}

void ProgramWalk::tearDown()
{
    using DocWindowMan::DocWindowManagerSingleton;
    if (DocWindowManagerSingleton::hasInstance()) {
        for (DocWindowMan::DocWindow* window : DocWindowManagerSingleton::Instance()->windows()) {
            // Marked clean before close(), so that no question about unsaved changes holds up the
            // closing.
            if (auto* doc = Document::DocumentObj::toDocumentObj(window->doc()))
                doc->setClean();
            window->close();
        }
    }
    QCoreApplication::processEvents();
    // processEvents() does not carry out deleteLater() by itself, so pending deletions are sent by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without a start, or on a second call, there are no services left to end and the settings are
    // not touched.
    if (!m_startup)
        return;
    delete m_startup;
    m_startup = nullptr;
    Util::Singleton::destroyAll();
    // Takes care of objects that the destruction above handed to deleteLater().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Clears every key of this application, not just the two that start() set, so the next start
    // finds none.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

void ProgramWalk::snapshot(const QString& step)
{
    // Counted even when no picture is taken, so a step has the same number on every platform.
    ++m_step;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !m_window)
        return;
    QCoreApplication::processEvents();
    // The name "ribbon" with step 3 and "menu" gives ribbon-03-menu.png.
    const QString name = QStringLiteral("%1/%2-%3-%4.png")
                             .arg(QCoreApplication::applicationDirPath(), m_name)
                             .arg(m_step, 2, 10, QLatin1Char('0'))
                             .arg(step);
    // What shows on the screen, popups and windows of their own included.
    QPixmap picture = m_window->screen()->grabWindow(0);
    if (picture.isNull())
        picture = m_window->grab();
    if (!picture.save(name))
        qWarning("could not save %s", qPrintable(name));
}

Document::DocumentObj* ProgramWalk::document() const
{
    return m_window ? Document::DocumentObj::toDocumentObj(m_window->doc()) : nullptr;
}

MMView::MindmapViewImpl* ProgramWalk::mapView() const
{
    return mapViewOf(m_window);
}

QWidget* ProgramWalk::mapViewport() const
{
    MMView::MindmapViewImpl* view = mapView();
    return view ? view->canvasView()->viewport() : nullptr;
}

QObject* ProgramWalk::registered(const QString& key) const
{
    OrbelBase::Container* container = m_window ? m_window->container() : nullptr;
    return container ? container->uiWidgetRegistry()->widgetByKey(key) : nullptr;
}

QAction* ProgramWalk::windowCommand(const QString& name) const
{
    OrbelBase::Container* container = m_window ? m_window->container() : nullptr;
    return container && container->docWindowManager() ? container->docWindowManager()->command(name) : nullptr;
}

bool ProgramWalk::settled() const
{
    // No map counts as not settled, so a wait on this runs out instead of ending early. The canvas
    // and the single ideas animate separately, and both are asked.
    MMView::MindmapViewImpl* view = mapView();
    if (!view || view->canvas()->isAnimating())
        return false;
    for (const MMView::CanvasIdeaNode* item : view->canvas()->ideaItems()) {
        if (item->isMoveAnimationRunning())
            return false;
    }
    return true;
}

bool ProgramWalk::pointAt(const Document::IdeaNode* idea, QPoint* at)
{
    MMView::MindmapViewImpl* view = mapView();
    MMView::CanvasIdeaNode* item = view && idea ? view->canvas()->findCanvasIdea(idea->id()) : nullptr;
    if (!item || !QTest::qWaitFor([this] { return settled(); }))
        return false;
    // Bringing the idea into sight can move the map, hence the second wait: a point worked out
    // earlier could miss the idea.
    view->canvasView()->ensureVisible(item);
    if (!QTest::qWaitFor([this] { return settled(); }))
        return false;
    *at = view->canvasView()->mapFromScene(item->sceneBoundingRect().center());
    // The centre can still lie outside the viewport; then the answer is false although *at has
    // been set.
    return view->canvasView()->viewport()->rect().contains(*at);
}

bool ProgramWalk::clickIdea(const Document::IdeaNode* idea, bool twice)
{
    QPoint at;
    if (!pointAt(idea, &at))
        return false;
    if (twice)
        m_mouse->doubleClick(at);
    else
        m_mouse->click(at);
    return true;
}

bool ProgramWalk::showPage(const QString& page)
{
    auto* ribbon = m_window ? m_window->findChild<RibbonLib::Ribbon*>() : nullptr;
    RibbonLib::RibbonPage* shown = ribbon ? ribbon->pageByName(page) : nullptr;
    // No window, no ribbon, no such page and a page without a tab all end up as -1.
    const int index = shown ? ribbon->indexOf(shown) : -1;
    if (index < 0)
        return false;
    QTest::mouseClick(ribbon->tabBar(), Qt::LeftButton, {}, ribbon->tabBar()->tabRect(index).center());
    return QTest::qWaitFor([ribbon, shown] { return ribbon->currentWidget() == shown && shown->isVisible(); });
}

RibbonLib::RibbonButton* ProgramWalk::buttonOf(const QAction* action) const
{
    auto* ribbon = m_window ? m_window->findChild<RibbonLib::Ribbon*>() : nullptr;
    QWidget* page = ribbon ? ribbon->currentWidget() : nullptr;
    if (!page || !action)
        return nullptr;
    const auto buttons = page->findChildren<RibbonLib::RibbonButton*>();
    // Hidden buttons of the same action are passed over; the first visible one counts.
    for (RibbonLib::RibbonButton* button : buttons) {
        if (button->action() == action && button->isVisible())
            return button;
    }
    return nullptr;
}

bool ProgramWalk::clickButton(const QAction* action)
{
    RibbonLib::RibbonButton* button = buttonOf(action);
    if (!button || !button->isEnabled())
        return false;
    // Aims above the centre: a button of 60 by 90 is hit at (30, 30).
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 3));
    return true;
}

// showMenu() does not return until the menu is closed, so a timer started before it does the work.
// Each branch that stops the timer also closes the menu or clicks its entry; otherwise showMenu()
// would go on waiting.
bool ProgramWalk::chooseFromMenu(RibbonLib::RibbonButton* button, const QAction* entry)
{
    if (!button || !button->menu() || !entry)
        return false;
    bool chosen = false;
    // The menu runs its own loop: the click comes from inside it, as soon
    // as it shows.
    auto* timer = new QTimer(button);
    timer->setInterval(20);
    int ticks = 0;
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, entry, button, &chosen, &ticks] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A menu that never shows ends the wait after five seconds.
        if (++ticks > 250) {
            timer->stop();
            button->menu()->hide();
            return;
        }
        if (!menu || !menu->isVisible())
            return;
        // Stopped before the snapshot, which can process events and so let the timer fire again
        // inside this call.
        timer->stop();
        const QRect place = menu->actionGeometry(const_cast<QAction*>(entry));
        if (!place.isValid() || !menu->actions().contains(const_cast<QAction*>(entry))) {
            menu->close();
            return;
        }
        snapshot(QStringLiteral("menu"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
        chosen = true;
    });
    timer->start();
    button->showMenu();
    // chosen and ticks are locals that the timer's function refers to, so the timer must not
    // outlive this call.
    delete timer;
    // Back in the window, as after any popup (the offscreen platform leaves
    // no window active once the popup is gone).
    if (m_window && !m_window->isActiveWindow()) {
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window))
            qWarning("the window did not become active again");
    }
    return chosen;
}

void ProgramWalk::shortcut(int key, int modifiers)
{
    // The window itself is the last resort, when there is neither a focused widget nor a map.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : mapViewport();
    if (!target)
        target = m_window;
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}

} // namespace Orbel::Test
