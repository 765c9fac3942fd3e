/*
 * Keeps one log window reachable from the whole program, along with the icons and progress-bar
 * groups registered by name. Stored state is reached through Instance(), and the link's hide, show
 * and progress-bar calls end in the same static methods. Window and bars are held as guarded
 * pointers and not owned, so a deleted object reads as null. Closing and hiding work on any
 * QWidget, while the other window operations need a LogWindowImpl.
 */
#include "app/logwindowsingleton.h"

#include <QWidget>

namespace Orbel::UIUtil {

namespace {
Orbel::Util::SingletonInstance<LogWindowSingleton> logWindowSingletonInstance("LogWindowSingleton");
}

LogWindowSingleton::LogWindowSingleton()
    : Singleton(logWindowSingletonInstance)
{
    LogWindowLink::setLink(this);
}

LogWindowSingleton::~LogWindowSingleton() = default;

LogWindowSingleton* LogWindowSingleton::create()
{
    // Calling this directly while a holder exists returns that one instead of constructing a
    // second; Instance() passes this same function as the maker.
    return hasInstance() ? Instance() : new LogWindowSingleton();
}

LogWindowSingleton* LogWindowSingleton::Instance()
{
    return logWindowSingletonInstance.get(&create);
}

bool LogWindowSingleton::hasInstance()
{
    return logWindowSingletonInstance.exists();
}

QObject* LogWindowSingleton::logWindow()
{
    return Instance()->m_window.data();
}

bool LogWindowSingleton::hasLogWindow()
{
    return logWindow() != nullptr;
}

void LogWindowSingleton::setLogWindow(QObject* window)
{
    // The pointer only watches: a window replaced here is neither closed nor deleted.
    Instance()->m_window = window;
}

void LogWindowSingleton::setLogWindowIfNone(QObject* window)
{
    if (!hasLogWindow())
        setLogWindow(window);
}

LogWindowImpl* LogWindowSingleton::heldLogWindow()
{
    return qobject_cast<LogWindowImpl*>(logWindow());
}

void LogWindowSingleton::closeLogWindow()
{
    if (auto* widget = qobject_cast<QWidget*>(logWindow()))
        widget->close();
}

void LogWindowSingleton::hideLogWindow()
{
    if (auto* widget = qobject_cast<QWidget*>(logWindow()))
        widget->hide();
}

void LogWindowSingleton::showLogWindow(bool leavePictureMode)
{
    LogWindowImpl* window = heldLogWindow();
    if (!window)
        return;
    if (leavePictureMode)
        window->setPictureMode(false);
    // Changing the parent hides a widget, and setParent() without flags would reset them. So the
    // old flags are passed on with Qt::Window added, and showNormal() has to come after.
    if (window->parentWidget())
        window->setParent(nullptr, window->windowFlags() | Qt::Window);
    window->showNormal();
    window->raise();
}

void LogWindowSingleton::hideQuitButtons()
{
    if (LogWindowImpl* window = heldLogWindow())
        window->hideQuitButtons();
}

void LogWindowSingleton::showHideButtons()
{
    if (LogWindowImpl* window = heldLogWindow())
        window->showHideButtons();
}

void LogWindowSingleton::removeCancelTarget(QObject* target)
{
    if (LogWindowImpl* window = heldLogWindow())
        window->onCancelTargetDestroyed(target);
}

void LogWindowSingleton::removeLogoutTarget(QObject* target)
{
    if (LogWindowImpl* window = heldLogWindow())
        window->removeLogoutTarget(target);
}

void LogWindowSingleton::removeRetryTarget(QObject* target)
{
    if (LogWindowImpl* window = heldLogWindow())
        window->onRetryTargetDestroyed(target);
}

void LogWindowSingleton::setIcon(const QString& name, const QIcon& icon)
{
    Instance()->m_icons.insert(name, icon);
}

QIcon LogWindowSingleton::icon(const QString& name)
{
    auto& icons = Instance()->m_icons;
    auto found = icons.find(name);
    if (found == icons.end())
        found = icons.insert(name, QIcon());
    return *found;
}

void LogWindowSingleton::registerProgressBar(const QString& group, QWidget* bar, bool autoHide)
{
    LogWindowSingleton* self = Instance();
    // Bars that die stay in the list as null entries, which progressBars() skips. Example:
    // register two bars and delete one; progressBars() returns one, while m_anyProgressBar stays
    // true.
    self->m_progressBars[group].append(QPointer<QObject>(bar));
    self->m_anyProgressBar = true;
    // One bar with autoHide marks the whole group. Repeated names change nothing, as the list is
    // only asked whether it contains the group.
    if (autoHide)
        self->m_autoHideGroups.append(group);
}

QList<QObject*> LogWindowSingleton::progressBars(const QString& group)
{
    QList<QObject*> living;
    // constFind() keeps a query for an unknown group from adding an empty entry, which operator[]
    // would do.
    const auto found = Instance()->m_progressBars.constFind(group);
    if (found == Instance()->m_progressBars.constEnd())
        return living;
    for (const QPointer<QObject>& bar : *found) {
        if (bar)
            living.append(bar.data());
    }
    return living;
}

QMap<QString, ProgressPart>& LogWindowSingleton::progressParts(const QString& group)
{
    // The reference points into the hash. Asking for a group that is new can move the entries, so
    // finish with it before the next such call.
    return Instance()->m_parts[group];
}

bool LogWindowSingleton::hasProgressBars()
{
    return Instance()->m_anyProgressBar;
}

bool LogWindowSingleton::isAutoHideProgressGroup(const QString& group)
{
    return Instance()->m_autoHideGroups.contains(group);
}

LogWindowImpl* LogWindowSingleton::createLogWindow(const QString& title, QWidget* parent, int showDelay)
{
    auto* window = new LogWindowImpl(title, parent, showDelay);
    window->setWindowTitle(title);
    window->setDetailsShown(true);
    window->setupIcons();
    return window;
}

void LogWindowSingleton::shutdown()
{
    closeLogWindow();
}

QObject* LogWindowSingleton::window() const
{
    return m_window.data();
}

void LogWindowSingleton::hideWindow()
{
    hideLogWindow();
}

void LogWindowSingleton::showWindow(bool leavePictureMode)
{
    showLogWindow(leavePictureMode);
}

void LogWindowSingleton::addProgressBar(const QString& group, QWidget* bar, bool autoHide)
{
    registerProgressBar(group, bar, autoHide);
}

} // namespace Orbel::UIUtil
