/*
 * Ties together a checkable Find command, a find tool bar and the focused view that can be
 * searched. The bar is set up in two passes of createActions(): the first registers this object as
 * its factory, the second makes the command and asks for the bar. The command and the bar's
 * visibility then drive each other through signals. A search from the bar goes to the tracked
 * view, and the number of matches goes to the log.
 */
#include "editing/findman/findmanager.h"

#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/findman/findview.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "editing/findlib/findertoolbar.h"
#include "media/icons/icondatabase.h"
#include "widgets/actions/action.h"
#include "windows/dock/dockwidgetmanager.h"

#include <QMainWindow>

namespace Orbel::FindMan {

namespace {
constexpr int findFeature = FeatureMan::Features::Find;
}

FindManager::FindManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
    , m_ui(std::make_unique<FindManagerUI>())
{
    setObjectName(QStringLiteral("FindManager"));
}

FindManager::~FindManager()
{
    destroyActions();
}

QString FindManager::name() const
{
    return tr("FindManager");
}

void FindManager::logStarting()
{
    emitLogMessage(6148, tr("Starting %1...").arg(name()));
}

void FindManager::createActions(int pass, QMainWindow* window)
{
    OrbelBase::Container* owner = Manager::container();
    DockWidgetMan::DockWidgetManager* docks = owner ? owner->dockWidgetManager() : nullptr;
    if (!m_ui || !window)
        return;
    // The factory has to be known before pass 1 asks for the bar. It is registered even when the
    // Find feature is off.
    if (pass == 0) {
        if (docks)
            docks->registerDockWidgetFactory(finderToolBarKey, this);
        return;
    }
    if (pass != 1 || !FeatureMan::FeatureManager::isEnabled(findFeature))
        return;
    OrbelBase::UIWidgetRegistry* registry = owner ? owner->uiWidgetRegistry() : nullptr;
    const QString group = QStringLiteral("findman");

    QIcon icon;
    if (IconDB::IconDatabase::hasInstance())
        icon = IconDB::IconDatabase::Instance()->icon(QStringLiteral("search"));
    // The command gets no parent, so destroyActions() has to delete it.
    auto* find = new OrbelWidgets::Action(icon, tr("F&ind"), nullptr);
    find->setShortcut(QKeySequence(tr("Ctrl+F", "Edit|Find")));
    find->setCheckable(true);
    find->setToolTip(tr("Find items."));
    find->setTitle(tr("Find items", "AT"));
    find->setDescription(tr("Shows the find tool to search through the text", "AD"));
    connect(find, &QAction::toggled, this, &FindManager::showFinder);
    m_ui->findAction = find;
    if (registry)
        registry->registerAction(find, group, QStringLiteral("showfindtoolbar"), findFeature);

    // Without a bar the command stays registered, but showFinder() then has nothing to show.
    QToolBar* bar = docks ? docks->findOrCreateToolBar(finderToolBarKey, window) : nullptr;
    if (!bar)
        return;
    m_ui->findToolBar = bar;
    bar->setOrientation(Qt::Horizontal);
    connect(bar, &QToolBar::visibilityChanged, this, &FindManager::handleFinderVisibilityChanged);
    if (auto* finder = qobject_cast<FindLib::FinderToolBar*>(bar)) {
        connect(finder, &FindLib::FinderToolBar::find, this, &FindManager::handleFindClicked);
        connect(finder, &FindLib::FinderToolBar::clear, this, &FindManager::handleClearClicked);
    }
    // The bar starts hidden, to match the unchecked command.
    bar->hide();
    if (registry)
        registry->registerToolBar(bar, group, QStringLiteral("findtoolbar"), tr("Find Tool Bar"), findFeature);
}

void FindManager::afterDestroyActions() {}

void FindManager::start() {}

void FindManager::attachWindow(QObject*) {}

void FindManager::setMainWindow(QObject*) {}

// Also runs from the destructor. The guarded pointers are null for an object that has already
// gone, and deleting null does nothing, so a second call finds nothing to delete.
void FindManager::destroyActions()
{
    if (!m_ui)
        return;
    delete m_ui->findAction.data();
    delete m_ui->findToolBar.data();
    *m_ui = FindManagerUI();
}

// Answers for the key registered in pass 0 and returns null for any other key.
QToolBar* FindManager::createToolBar(int key, QWidget* parent)
{
    if (key != finderToolBarKey)
        return nullptr;
    return new FindLib::FinderToolBar(parent, tr("Find"), true, 16);
}

FindView* FindManager::currentFindView() const
{
    return m_trackedView.view();
}

// With no tracked view, or one that cannot search now, both the command and the bar go grey.
void FindManager::doUpdateButtons()
{
    FindView* view = currentFindView();
    setEnabledAll(view && view->canFind());
}

void FindManager::setEnabledAll(bool enabled)
{
    if (!m_ui)
        return;
    if (m_ui->findAction)
        m_ui->findAction->setEnabled(enabled);
    if (m_ui->findToolBar)
        m_ui->findToolBar->setEnabled(enabled);
}

void FindManager::onObjectFocusActivated(QObject* view)
{
    Manager::onObjectFocusActivated(view);
    // Focus on an object that is not a FindView leaves the present tracking alone, and a view
    // already tracked is not tracked again.
    if (!view || view == m_trackedView.object() || !dynamic_cast<FindView*>(view))
        return;
    // A tracked view that goes leaves the command disabled.
    m_trackedView.track(view, this,
                        {"selectionChanged()", "textChanged()", "cursorPositionChanged()", "stateChanged()"},
                        [this] { setEnabledAll(false); });
}

void FindManager::onObjectFocusDeactivated(QObject* view)
{
    Manager::onObjectFocusDeactivated(view);
    if (view && dynamic_cast<FindView*>(view))
        m_trackedView.release();
}

void FindManager::onViewChanged(QObject* view)
{
    if (view && view == m_trackedView.object())
        updateButtons();
}

void FindManager::onViewRemoved(QObject* view)
{
    // Disables directly: the leaving view is still the tracked one here, so doUpdateButtons()
    // would ask it.
    if (view && view == m_trackedView.object())
        setEnabledAll(false);
}

void FindManager::showFinder(bool show)
{
    QToolBar* bar = m_ui ? m_ui->findToolBar.data() : nullptr;
    if (!bar)
        return;
    if (!show) {
        bar->hide();
        return;
    }
    bar->show();
    bar->raise();
    // QWidget::setFocus() is not virtual, so the finder bar's own setFocus() is reached only
    // through its own type.
    if (auto* finder = qobject_cast<FindLib::FinderToolBar*>(bar))
        finder->setFocus();
    else
        bar->setFocus(Qt::OtherFocusReason);
}

// Keeps the check mark right when the bar is shown or hidden by other means. There is no endless
// loop: setChecked() emits toggled only on a change, so after showFinder(true) the command is
// already checked and nothing more follows.
void FindManager::handleFinderVisibilityChanged(bool visible)
{
    if (m_ui && m_ui->findAction)
        m_ui->findAction->setChecked(visible);
}

void FindManager::handleFindClicked(const QString& what, int how)
{
    FindView* view = currentFindView();
    if (!view)
        return;
    const unsigned int found = static_cast<unsigned int>(view->find(what, how));
    // The two-argument arg() fills both places in one pass, so a search text that itself holds
    // "%1" is reported as typed.
    if (found > 0)
        emitLogMessage(reportFlags, tr("Found %1 matches for '%2'").arg(QString::number(found), what));
    else
        emitLogMessage(reportFlags, tr("No match for '%1' found").arg(what));
}

void FindManager::handleClearClicked()
{
    if (FindView* view = currentFindView())
        view->clearFind();
}

} // namespace Orbel::FindMan
