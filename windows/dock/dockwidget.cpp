/*
 * A dock panel that keeps its area, position, size and visibility in the user settings, in a group
 * named after its key, and tells its manager when it is closed or shown. saveState() writes the
 * values that restoreState() reads back. Restoring applies the dock area first, then the hidden
 * state, then the floating rectangle; an unusable area or size is logged and passed over.
 */
#include "windows/dock/dockwidget.h"

#include "core/global/enums.h"
#include "core/util/settings.h"
#include "widgets/windows/mainwindow.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/windowslog.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QSettings>

#include <optional>

namespace Orbel::DockWidgetMan {

namespace {

bool isDockArea(int area)
{
    // Exactly one side is accepted: 0 fails, and so does a combination such as 3, left and right
    // together.
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea || area == Qt::TopDockWidgetArea
        || area == Qt::BottomDockWidgetArea;
}

bool intersectsAnyScreen(const QRect& rect)
{
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        // Any overlap with one screen is enough. The available geometry leaves out task bars, so a
        // panel wholly behind one counts as not shown.
        if (screen->availableGeometry().intersects(rect))
            return true;
    }
    return false;
}

void logRefused(DockWidgetManager* manager, const QString& group, const QString& what)
{
    logRefusedState(manager, group, what, QStringLiteral("panel"));
}

} // namespace

DockWidget::DockWidget(DockWidgetManager* manager, int key, QWidget* window, const QString& title)
    : QDockWidget(title, window)
    , m_manager(manager)
    , m_key(key)
{
    if (auto* mainWindow = qobject_cast<OrbelWidgets::MainWindow*>(window))
        mainWindow->registerDockWidget(this);
}

DockWidget::~DockWidget() = default;

QString DockWidget::settingsGroup(int key)
{
    return QStringLiteral("ToolBars/") + Global::Enums::dockWidgetKeyToString(key);
}

bool DockWidget::restoreState()
{
    QMainWindow* window = m_manager ? m_manager->mainWindow() : nullptr;
    QSettings* settings = Util::Settings::userSettings();
    if (!window || !settings)
        return true;
    const QString group = settingsGroup(m_key);
    // From here on each return must call endGroup() first, or later users of the same settings
    // object would read and write inside this group.
    settings->beginGroup(group);
    const QStringList keys = settings->childKeys();
    if (keys.isEmpty()) {
        settings->endGroup();
        return true;
    }
    const auto present = [&keys](const char* name) {
        for (const QString& key : keys) {
            if (key.contains(QLatin1String(name)))
                return true;
        }
        return false;
    };

    // Empty means missing or refused. That differs from 0, Qt's value for no dock area, which is
    // accepted as stored.
    std::optional<int> dock;
    if (present("Dock")) {
        dock = storedInt(*settings, QStringLiteral("Dock"));
        if (dock && *dock != 0 && !isDockArea(*dock)) {
            logRefused(m_manager, group, QStringLiteral("area"));
            dock.reset();
        } else if (!dock) {
            logRefused(m_manager, group, QStringLiteral("area"));
        }
    }
    const bool hiddenPresent = present("Hidden");
    const bool hidden = hiddenPresent && settings->value(QStringLiteral("Hidden")).toBool();
    const bool floatingPresent = present("Floating");
    const bool floating = floatingPresent && settings->value(QStringLiteral("Floating")).toBool();

    if (dock && !(*dock == 0 && floatingPresent && !floating)) {
        const auto area = static_cast<Qt::DockWidgetArea>(*dock);
        // Only a change to one of the four sides moves the panel: a stored 2 (right) moves one
        // that sits at 1 (left), while a stored 0 leaves it in place.
        if (area != window->dockWidgetArea(this) && isDockArea(*dock)) {
            // Taking the dock out of the layout hides it; moving it must not.
            const bool wasHidden = testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden();
            window->removeDockWidget(this);
            window->addDockWidget(area, this);
            if (!wasHidden)
                show();
        }
    }
    // Must follow the move above, whose show() would undo it. A stored false does not show a
    // hidden panel.
    if (hidden)
        hide();
    if (floatingPresent && floating) {
        const std::optional<int> x = present("X") ? storedInt(*settings, QStringLiteral("X")) : std::nullopt;
        const std::optional<int> y = present("Y") ? storedInt(*settings, QStringLiteral("Y")) : std::nullopt;
        const std::optional<int> width =
            present("Width") ? storedInt(*settings, QStringLiteral("Width")) : std::nullopt;
        const std::optional<int> height =
            present("Height") ? storedInt(*settings, QStringLiteral("Height")) : std::nullopt;
        // All four numbers are needed; with one missing the stored rectangle is not used at all.
        bool usable = x && y && width && height;
        // Only the size has a range. A negative x or y is valid, as on a screen to the left of the
        // primary one.
        if (usable && (*width <= 0 || *height <= 0 || *width > QWIDGETSIZE_MAX || *height > QWIDGETSIZE_MAX)) {
            logRefused(m_manager, group, QStringLiteral("size"));
            usable = false;
        }
        // The rectangle that would be placed: a panel no screen shows comes
        // back docked.
        const QRect placed = usable ? QRect(*x, *y, *width, *height) : QRect();
        // With a single screen 1920 wide, a panel at x 1900 and 300 wide still overlaps it by 20
        // and floats there if the heights meet too; at x 2500 it is docked.
        if (usable && intersectsAnyScreen(placed)) {
            // Floating comes first, because the main window's layout sets the geometry of a docked
            // panel and would override the move and resize.
            setFloating(true);
            move(placed.topLeft());
            resize(placed.size());
        } else if (window->dockWidgetArea(this) != Qt::NoDockWidgetArea) {
            setFloating(false);
        }
    }
    settings->endGroup();
    return true;
}

void DockWidget::saveState()
{
    QMainWindow* window = m_manager ? m_manager->mainWindow() : nullptr;
    QSettings* settings = Util::Settings::userSettings();
    if (!window || !settings)
        return;
    settings->beginGroup(settingsGroup(m_key));
    // Each value is written every time, so an earlier save leaves nothing stale in the group.
    settings->setValue(QStringLiteral("Dock"), int(window->dockWidgetArea(this)));
    // For a docked panel the position is relative to the main window, not the screen;
    // restoreState() uses it only when Floating is stored as true.
    settings->setValue(QStringLiteral("X"), pos().x());
    settings->setValue(QStringLiteral("Y"), pos().y());
    settings->setValue(QStringLiteral("Hidden"), isHidden());
    settings->setValue(QStringLiteral("Floating"), isFloating());
    settings->setValue(QStringLiteral("Width"), width());
    settings->setValue(QStringLiteral("Height"), height());
    settings->endGroup();
}

void DockWidget::closeEvent(QCloseEvent* event)
{
    // Qt hides the panel only after this handler returns, so it can still be visible while the
    // manager handles the call.
    QDockWidget::closeEvent(event);
    if (m_manager)
        m_manager->onDockWidgetClosed(m_key);
}

void DockWidget::showEvent(QShowEvent* event)
{
    // The show() in restoreState() can lead here too, so the manager may be called in the middle
    // of a restore.
    QDockWidget::showEvent(event);
    if (m_manager)
        m_manager->onDockWidgetShown(m_key);
}

} // namespace Orbel::DockWidgetMan
