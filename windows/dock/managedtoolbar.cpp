/*
 * Wraps a QToolBar that stays owned by its window, and stores its placement in the user settings.
 * The bar is held through a QPointer, so once it is deleted the methods find no bar and do nothing
 * or give a neutral answer. restoreState() and saveState() work on the same settings group and the
 * same six entries, so a change to one must be matched in the other. Both need the bar to sit
 * inside a QMainWindow, because area and line break are asked of that window. The user's choice is
 * kept apart from the bar's current visibility.
 */
#include "windows/dock/managedtoolbar.h"

#include "core/global/enums.h"
#include "core/util/settings.h"
#include "widgets/windows/mainwindow.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/windowslog.h"

#include <QLayout>
#include <QMainWindow>
#include <QMetaType>
#include <QSettings>

#include <optional>

namespace Orbel::DockWidgetMan {

namespace {

// Accepts exactly one docked area. A stored 0, or a combination such as 3 (left and right
// together), is refused before it is cast to the enum.
bool isToolBarArea(int area)
{
    return area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea || area == Qt::TopToolBarArea
        || area == Qt::BottomToolBarArea;
}

void logRefused(DockWidgetManager* manager, const QString& group, const QString& what)
{
    logRefusedState(manager, group, what, QStringLiteral("tool bar"));
}

} // namespace

ManagedToolBar::ManagedToolBar(QToolBar* toolBar, DockWidgetManager* manager, int key, bool persistent,
                               QMainWindow* window, const QString& title, Qt::Orientation orientation)
    : m_toolBar(toolBar)
    , m_manager(manager)
    , m_key(key)
    , m_persistent(persistent)
    , m_title(title)
{
    // Registered so that the relayed signals can carry these types through queued connections.
    qRegisterMetaType<Qt::ToolBarAreas>();
    qRegisterMetaType<Qt::Orientation>();
    qRegisterMetaType<Qt::ToolButtonStyle>();
    // A wrapper without a bar is still usable: it reports no items and no main window.
    if (!toolBar)
        return;
    if (auto* programWindow = qobject_cast<OrbelWidgets::MainWindow*>(window))
        programWindow->registerToolBar(toolBar);
    toolBar->setMovable(false);
    toolBar->setOrientation(orientation);
    if (QLayout* layout = toolBar->layout())
        layout->setContentsMargins(0, 0, 0, 0);
    // Connected only after the set-up above, so the initial change of movability and orientation
    // is not passed on as a signal.
    connect(toolBar, &QToolBar::actionTriggered, this, &ManagedToolBar::actionTriggered);
    connect(toolBar, &QToolBar::allowedAreasChanged, this, &ManagedToolBar::allowedAreasChanged);
    connect(toolBar, &QToolBar::iconSizeChanged, this, &ManagedToolBar::iconSizeChanged);
    connect(toolBar, &QToolBar::movableChanged, this, &ManagedToolBar::movableChanged);
    connect(toolBar, &QToolBar::orientationChanged, this, &ManagedToolBar::orientationChanged);
    connect(toolBar, &QToolBar::toolButtonStyleChanged, this, &ManagedToolBar::toolButtonStyleChanged);
    connect(toolBar, &QToolBar::topLevelChanged, this, &ManagedToolBar::topLevelChanged);
    connect(toolBar, &QToolBar::visibilityChanged, this, &ManagedToolBar::visibilityChanged);
}

ManagedToolBar::~ManagedToolBar() = default;

QString ManagedToolBar::settingsGroup(int key)
{
    return QStringLiteral("ToolBars/") + Global::Enums::toolBarKeyToString(key);
}

// Reports the widget's enabled state, which is separate from the user's choice kept in
// m_userDisabled.
bool ManagedToolBar::isEnabled() const
{
    return m_toolBar && m_toolBar->isEnabled();
}

bool ManagedToolBar::hasNoItems() const
{
    // A fresh QToolBar has its layout, its extension button and its toggle
    // action as children.
    return !m_toolBar || m_toolBar->children().size() <= 3;
}

// Climbs from the bar's parent to the nearest QMainWindow. The result is null when the bar is gone
// or sits in no such window.
QMainWindow* ManagedToolBar::mainWindow() const
{
    for (QObject* parent = m_toolBar ? m_toolBar->parent() : nullptr; parent; parent = parent->parent()) {
        if (auto* window = qobject_cast<QMainWindow*>(parent))
            return window;
    }
    return nullptr;
}

void ManagedToolBar::setUserEnabled(bool enabled)
{
    m_userDisabled = !enabled;
    if (m_toolBar)
        m_toolBar->setVisible(enabled);
}

// Flips the recorded choice, not what is seen. A bar hidden by setVisible(false) while the user
// has it enabled therefore stays hidden at the first toggle and appears at the second.
void ManagedToolBar::toggleUserEnabled()
{
    m_userDisabled = !m_userDisabled;
    if (m_toolBar)
        m_toolBar->setVisible(!m_userDisabled);
}

void ManagedToolBar::setVisible(bool visible)
{
    if (m_toolBar)
        m_toolBar->setVisible(visible);
}

// Each entry is applied on its own, so a refused area does not keep the orientation from being
// restored. The result is still true then.
bool ManagedToolBar::restoreState()
{
    if (!m_persistent)
        return false;
    QSettings* settings = Util::Settings::userSettings();
    QMainWindow* window = mainWindow();
    if (!settings || !m_toolBar)
        return false;
    const QString group = settingsGroup(m_key);
    settings->beginGroup(group);
    const QStringList keys = settings->childKeys();
    // The group must be closed on this path too, or later users of the same settings object would
    // read and write below it.
    if (!window || keys.isEmpty()) {
        settings->endGroup();
        return false;
    }
    // Matches part of a key and respects case, so "X" is not found in "NextLine".
    const auto present = [&keys](const char* name) {
        for (const QString& key : keys) {
            if (key.contains(QLatin1String(name)))
                return true;
        }
        return false;
    };
    if (present("Dock") && present("NextLine")) {
        const std::optional<int> dock = storedInt(*settings, QStringLiteral("Dock"));
        if (!dock || !isToolBarArea(*dock) || !m_toolBar->isAreaAllowed(static_cast<Qt::ToolBarArea>(*dock))) {
            logRefused(m_manager, group, QStringLiteral("area"));
        } else {
            const auto area = static_cast<Qt::ToolBarArea>(*dock);
            if (area != window->toolBarArea(m_toolBar)) {
                window->removeToolBar(m_toolBar);
                window->addToolBar(area, m_toolBar);
                // removeToolBar() hides the bar, so it has to be shown again after the move.
                m_toolBar->show();
            }
            const bool nextLine = settings->value(QStringLiteral("NextLine")).toBool();
            if (window->toolBarBreak(m_toolBar) != nextLine) {
                if (nextLine)
                    window->insertToolBarBreak(m_toolBar);
                else
                    window->removeToolBarBreak(m_toolBar);
            }
        }
    }
    if (present("X") && present("Y")) {
        const std::optional<int> x = storedInt(*settings, QStringLiteral("X"));
        const std::optional<int> y = storedInt(*settings, QStringLiteral("Y"));
        // Tests whether the values could be read, not their size: a stored 0 is a valid
        // coordinate.
        if (x && y)
            m_toolBar->move(*x, *y);
        else
            logRefused(m_manager, group, QStringLiteral("position"));
    }
    // Comes after the docking step, whose show() would otherwise bring back a bar the user
    // switched off.
    if (present("UserEnabled"))
        setUserEnabled(settings->value(QStringLiteral("UserEnabled")).toBool());
    if (present("Orientation")) {
        const std::optional<int> orientation = storedInt(*settings, QStringLiteral("Orientation"));
        if (orientation && (*orientation == Qt::Horizontal || *orientation == Qt::Vertical))
            m_toolBar->setOrientation(static_cast<Qt::Orientation>(*orientation));
        else
            logRefused(m_manager, group, QStringLiteral("orientation"));
    }
    settings->endGroup();
    return true;
}

// Writes nothing unless the bar is still placed in a window, so it has to run before the window
// lets go of its bars.
void ManagedToolBar::saveState()
{
    QMainWindow* window = mainWindow();
    QSettings* settings = Util::Settings::userSettings();
    if (!m_persistent || !window || !settings || !m_toolBar)
        return;
    const int area = int(window->toolBarArea(m_toolBar));
    const bool nextLine = window->toolBarBreak(m_toolBar);
    settings->beginGroup(settingsGroup(m_key));
    settings->setValue(QStringLiteral("Dock"), area);
    settings->setValue(QStringLiteral("NextLine"), nextLine);
    settings->setValue(QStringLiteral("X"), m_toolBar->pos().x());
    settings->setValue(QStringLiteral("Y"), m_toolBar->pos().y());
    settings->setValue(QStringLiteral("UserEnabled"), !m_userDisabled);
    settings->setValue(QStringLiteral("Orientation"), int(m_toolBar->orientation()));
    settings->endGroup();
}

} // namespace Orbel::DockWidgetMan
