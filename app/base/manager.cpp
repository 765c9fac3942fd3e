/*
 * Connects a new manager to the log window, tracks the view whose focus widget is active, and
 * keeps button updates from nesting. WidgetActivationSwitcher is given two slots of the manager,
 * which set or empty the current view.
 */
#include "app/base/manager.h"

#include "app/applog.h"
#include "app/logwindowsingleton.h"
#include "widgets/windows/widgetactivationswitcher.h"

#include <QWidget>

namespace Orbel::OrbelBase {

Manager::Manager(int id, Container* container)
    : m_id(id)
    , m_container(container)
{
    // Checked only here, so a manager built before the log window stays unconnected by this class.
    if (UIUtil::LogWindowSingleton::hasInstance() && UIUtil::LogWindowSingleton::hasLogWindow()) {
        QObject* logWindow = UIUtil::LogWindowSingleton::logWindow();
        // The log window is known only as an object: the connection goes by
        // signature.
        if (!connect(this, SIGNAL(logMessage(int, QString)), logWindow, SLOT(logMessage(int, QString)),
                     Qt::UniqueConnection))
            qCWarning(lcApp) << "A manager could not send its log lines to" << logWindow->metaObject()->className();
    }
}

Manager::~Manager() = default;

void Manager::onViewChanged(QObject*) {}
void Manager::onViewRemoved(QObject*) {}
void Manager::tick() {}

void Manager::registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren)
{
    if (!view || !focusWidget)
        return;
    // The slots are named by signature text, so renaming one still compiles and fails only at run
    // time.
    new UIUtil::WidgetActivationSwitcher(focusWidget, focusWidget, this, SLOT(onObjectFocusActivated(QObject*)),
                                         SLOT(onObjectFocusDeactivated(QObject*)), withChildren, view, nullptr);
}

void Manager::updateButtons()
{
    if (m_updateDepth > 0)
        return;
    ++m_updateDepth;
    // Lowers the depth on every way out, exceptions included; a depth stuck at 1 would drop all
    // later updates.
    struct Lower
    {
        int& depth;
        ~Lower() { --depth; }
    } lower{m_updateDepth};
    doUpdateButtons();
}

void Manager::onObjectFocusActivated(QObject* view)
{
    m_currentView = view;
}

void Manager::onObjectFocusDeactivated(QObject*)
{
    m_currentView = nullptr;
}

void Manager::emitLogMessage(int flags, const QString& text)
{
    emit logMessage(flags, text);
}

} // namespace Orbel::OrbelBase
