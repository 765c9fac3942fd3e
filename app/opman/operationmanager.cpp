/*
 * Drives undo and redo for one window by following focus: a focused UndoView becomes the current
 * view, its operation stack the current stack, and the stack's changed() signal refreshes the two
 * actions. Triggering an action ends in run(), which steps the view's stack inside a BusyScope.
 * Views, stacks and actions are held as guarded pointers, since they may be deleted elsewhere.
 * Document locks are noticed only after start() has connected to the document manager.
 */
#include "app/opman/operationmanager.h"

#include "app/applog.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/opman/undoview.h"
#include "core/features/featuremanager.h"
#include "core/ops/operationstack.h"
#include "core/util/exception.h"
#include "media/icons/icondatabase.h"
#include "widgets/actions/action.h"
#include "widgets/controls/piemenu.h"

#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>

namespace Orbel::OpMan {

namespace {

constexpr int documentManagerSlot = 1;
constexpr int logFlags = 6148;

QIcon iconNamed(const QString& name)
{
    return IconDB::IconDatabase::hasInstance() ? IconDB::IconDatabase::Instance()->icon(name) : QIcon();
}

// Without a feature manager the feature counts as off, and createActions() then makes no actions
// at all.
bool featureEnabled(int id)
{
    return FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(id);
}

// Clears the busy flag and updates however the step ends.
class BusyScope
{
public:
    BusyScope(OrbelUtil::OperationStack* stack, OperationManager* manager)
        : m_stack(stack)
        , m_manager(manager)
    {
        m_stack->setBusy(true);
    }
    ~BusyScope()
    {
        // The step may have deleted the stack or the manager, so each is tested by itself. The
        // flag is cleared first, so that operationDone() slots find the stack free. Those slots
        // must not throw: an exception leaving a destructor ends the program.
        if (m_stack)
            m_stack->setBusy(false);
        if (m_manager) {
            m_manager->updateButtons();
            emit m_manager->operationDone();
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    QPointer<OrbelUtil::OperationStack> m_stack;
    QPointer<OperationManager> m_manager;
};

} // namespace

// DocGuard gets the same translated text that name() returns, and the lock slots compare keys with
// name(); change the two together.
OperationManager::OperationManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("OperationManager"))
    , m_undoWhatsThis(tr("Undo button"))
    , m_undoToolTip(tr("Click this button to undo the operation."))
    , m_redoWhatsThis(tr("Redo button"))
    , m_redoToolTip(tr("Click this button to redo the operation."))
    , m_widgets(std::make_unique<OperationManagerUIWidgets>())
{
    setObjectName(QStringLiteral("OperationManager"));
}

OperationManager::~OperationManager()
{
    destroyActions();
}

QString OperationManager::name() const
{
    return tr("OperationManager");
}

void OperationManager::logStarting()
{
    emitLogMessage(logFlags, tr("Starting %1...").arg(name()));
}

void OperationManager::createActions(int pass, QMainWindow* window)
{
    // The window is only tested, not made the parent, so destroyActions() has to delete the
    // actions. With the feature off both pointers stay null, which the later code accepts.
    if (pass != 0 || !window || !m_widgets || !featureEnabled(undoFeature))
        return;
    OrbelBase::Container* owner = OrbelBase::Manager::container();
    OrbelBase::UIWidgetRegistry* registry = owner ? owner->uiWidgetRegistry() : nullptr;

    auto* undo = new OrbelWidgets::Action(iconNamed(QStringLiteral("undo")), tr("&Undo"), nullptr);
    undo->setShortcut(QKeySequence::Undo);
    undo->setObjectName(QStringLiteral("undoaction"));
    undo->setWhatsThis(m_undoWhatsThis);
    undo->setToolTip(m_undoToolTip);
    undo->setTitle(tr("Undo", "AT"));
    undo->setDescription(tr("Undos the last operation done", "AD"));
    connect(undo, &QAction::triggered, this, &OperationManager::undo);
    m_widgets->undoAction = undo;

    auto* redo = new OrbelWidgets::Action(iconNamed(QStringLiteral("redo")), tr("&Redo"), nullptr);
    redo->setShortcut(QKeySequence::Redo);
    redo->setObjectName(QStringLiteral("redoaction"));
    redo->setWhatsThis(m_redoWhatsThis);
    redo->setToolTip(m_redoToolTip);
    redo->setTitle(tr("Redo", "AT"));
    redo->setDescription(tr("Reverts the last undo commited", "AD"));
    connect(redo, &QAction::triggered, this, &OperationManager::redo);
    m_widgets->redoAction = redo;

    if (registry) {
        registry->registerAction(undo, QStringLiteral("opman"), QStringLiteral("undoaction"), undoFeature);
        registry->registerAction(redo, QStringLiteral("opman"), QStringLiteral("redoaction"), undoFeature);
    }
}

void OperationManager::destroyActions()
{
    if (!m_widgets)
        return;
    // Deleting null does nothing and the guarded pointers clear themselves, so the repeated call
    // from the destructor is harmless.
    delete m_widgets->undoAction.data();
    delete m_widgets->redoAction.data();
}

void OperationManager::afterDestroyActions() {}
void OperationManager::attachWindow(QObject*) {}

// The window connects its operationStackReplaced() here itself: this
// library does not know the window class.
void OperationManager::setMainWindow(QObject*) {}

void OperationManager::start()
{
    OrbelBase::Container* owner = OrbelBase::Manager::container();
    QObject* documentManager = owner ? owner->manager(documentManagerSlot) : nullptr;
    if (!documentManager)
        return;
    // The document manager is known here only as a QObject, so its signals are looked up by text,
    // in Qt's normalized form without a space after the comma. A missing signal is skipped instead
    // of failing in connect(), and UniqueConnection keeps a repeated start() from doubling the
    // slots.
    const QMetaObject* meta = documentManager->metaObject();
    if (meta->indexOfSignal("docLocked(int,QString)") >= 0)
        connect(documentManager, SIGNAL(docLocked(int, QString)), this, SLOT(onDocLocked(int, QString)),
                Qt::UniqueConnection);
    if (meta->indexOfSignal("docUnlocked(int,QString)") >= 0)
        connect(documentManager, SIGNAL(docUnlocked(int, QString)), this, SLOT(onDocUnlocked(int, QString)),
                Qt::UniqueConnection);
}

QAction* OperationManager::undoAction() const
{
    return m_widgets ? m_widgets->undoAction.data() : nullptr;
}

QAction* OperationManager::redoAction() const
{
    return m_widgets ? m_widgets->redoAction.data() : nullptr;
}

OrbelUtil::OperationStack* OperationManager::currentStack() const
{
    return m_currentStack.data();
}

UndoView* OperationManager::currentUndoView() const
{
    // UndoView is not a QObject, so qobject_cast cannot reach it; dynamic_cast crosses over from
    // the view's QObject side and gives null for null.
    return dynamic_cast<UndoView*>(m_currentView.data());
}

void OperationManager::onObjectFocusActivated(QObject* view)
{
    Manager::onObjectFocusActivated(view);
    if (dynamic_cast<UndoView*>(view))
        setCurrentView(view);
}

void OperationManager::onObjectFocusDeactivated(QObject* view)
{
    Manager::onObjectFocusDeactivated(view);
    if (dynamic_cast<UndoView*>(view))
        releaseView(view);
}

void OperationManager::setCurrentView(QObject* object)
{
    // The same view again is ignored, even if its stack has changed;
    // handleOperationStackReplaced() covers that case.
    if (!object || object == m_currentView)
        return;
    auto* view = dynamic_cast<UndoView*>(object);
    if (!view)
        return;
    releaseView(m_currentView.data());
    m_currentView = object;
    setCurrentStack(view->operationStack());
}

void OperationManager::setCurrentStack(QObject* object)
{
    if (!object || object == m_currentStack)
        return;
    auto* stack = qobject_cast<OrbelUtil::OperationStack*>(object);
    if (!stack)
        return;
    // Detaching waits until the new object has passed the checks, so an unsuitable one leaves the
    // current stack connected.
    detachStack();
    connect(stack, &OrbelUtil::OperationStack::changed, this, &OperationManager::handleUndoStackChanged,
            Qt::UniqueConnection);
    m_currentStack = stack;
    updateButtons();
}

void OperationManager::detachStack()
{
    if (!m_currentStack)
        return;
    disconnect(m_currentStack.data(), nullptr, this, nullptr);
    m_currentStack = nullptr;
    updateButtons();
}

void OperationManager::releaseView(QObject* object)
{
    detachStack();
    if (object)
        disconnect(object, nullptr, this, nullptr);
    m_currentView = nullptr;
}

void OperationManager::onViewChanged(QObject* view)
{
    if (view && view == currentView())
        updateButtons();
}

void OperationManager::onViewRemoved(QObject* view)
{
    if (view && view == m_currentView)
        updateButtonsOnce(currentUndoView(), m_widgets.get());
}

void OperationManager::handleOperationStackReplaced()
{
    // Detaching first also covers a view that now has no stack: setCurrentStack() ignores null, so
    // the old stack would otherwise stay connected.
    detachStack();
    if (UndoView* view = currentUndoView())
        setCurrentStack(view->operationStack());
}

void OperationManager::handleUndoStackChanged()
{
    updateButtons();
}

void OperationManager::onDocLocked(int, const QString& key)
{
    // This manager's own lock does not switch the actions off, so its own notices need no refresh.
    if (key != name())
        updateButtons();
}

void OperationManager::onDocUnlocked(int, const QString& key)
{
    if (key != name())
        updateButtons();
}

void OperationManager::doUpdateButtons()
{
    updateButtonsOnce(currentUndoView(), m_widgets.get());
}

// The state comes from m_currentStack; the view argument is not used. Example: the stack can undo,
// undoText() is "Move", and there is nothing to redo. Undo is enabled and reads "Undo Move.", redo
// is disabled and keeps its default texts. If another manager holds the lock, both are disabled
// but the texts stay the same. Without a stack all four texts are empty, and QAction then falls
// back to its own text as the tool tip.
void OperationManager::updateButtonsOnce(UndoView*, OperationManagerUIWidgets* widgets)
{
    if (!widgets)
        return;
    const bool allowed = featureEnabled(undoFeature) && (!isDocLocked() || isDocLockedByThis());
    OrbelUtil::OperationStack* stack = m_currentStack.data();
    bool canUndo = false;
    bool canRedo = false;
    QString undoWhatsThis, undoToolTip, redoWhatsThis, redoToolTip;
    if (stack) {
        canUndo = stack->canUndo();
        canRedo = stack->canRedo();
        if (canRedo) {
            redoWhatsThis = redoToolTip = tr("Redo %1.").arg(stack->redoText());
        } else {
            redoWhatsThis = m_redoWhatsThis;
            redoToolTip = m_redoToolTip;
        }
        if (canUndo) {
            undoWhatsThis = undoToolTip = tr("Undo %1.").arg(stack->undoText());
        } else {
            undoWhatsThis = m_undoWhatsThis;
            undoToolTip = m_undoToolTip;
        }
    }
    if (QAction* redo = widgets->redoAction.data()) {
        redo->setEnabled(allowed && canRedo);
        redo->setWhatsThis(redoWhatsThis);
        redo->setToolTip(redoToolTip);
    }
    if (QAction* undo = widgets->undoAction.data()) {
        undo->setEnabled(allowed && canUndo);
        undo->setWhatsThis(undoWhatsThis);
        undo->setToolTip(undoToolTip);
    }
}

void OperationManager::undo()
{
    run(true);
}

void OperationManager::redo()
{
    run(false);
}

void OperationManager::run(bool undoing)
{
    UndoView* view = currentUndoView();
    if (!view)
        return;
    // The view's own undo bypasses the stack, so no busy flag is set and operationDone() is not
    // emitted here. Redo has no such branch and goes to the stack.
    if (undoing && view->undoesItself()) {
        view->undoInView();
        return;
    }
    OrbelUtil::OperationStack* stack = view->operationStack();
    if (!stack || !(undoing ? stack->canUndo() : stack->canRedo()))
        return;
    // If a step triggers this again before it ends, a second one would nest the operations, and
    // its BusyScope would clear the flag the first still needs.
    if (stack->isBusy() || stack->isUndoing() || stack->isRedoing())
        return;
    QPointer<OrbelUtil::OperationStack> guard(stack);
    BusyScope busy(stack, this);
    if (undoing)
        stack->undo();
    else
        stack->redo();
    // The step may have deleted the stack, hence the guard. This call runs with the busy flag
    // still set, as the scope ends with the function; after an exception it is skipped, but the
    // flag is still cleared.
    if (guard)
        guard->afterUndoRedo();
}

void OperationManager::addUndoRedoToPieMenu(UndoView* view, UIUtil::PieMenu* menu, bool flag)
{
    if (flag || !view || !menu || !m_widgets)
        return;
    QAction* undo = m_widgets->undoAction.data();
    QAction* redo = m_widgets->redoAction.data();
    const bool hasIcons = IconDB::IconDatabase::hasInstance();
    // Offered only while the window's action is enabled, so the menu follows the last button
    // refresh. The items call this manager's slots directly, not through the action.
    if (undo && undo->isEnabled())
        menu->insertItem(hasIcons ? QIcon(IconDB::IconDatabase::Instance()->pixmap(QStringLiteral("undo")))
                                  : QIcon(),
                         this, SLOT(undo()), -1);
    if (redo && redo->isEnabled())
        menu->insertItem(hasIcons ? QIcon(IconDB::IconDatabase::Instance()->pixmap(QStringLiteral("redo")))
                                  : QIcon(),
                         this, SLOT(redo()), -1);
}

void OperationManager::addUndoRedoToMenu(UndoView* view, QMenu* menu, bool flag)
{
    if (flag || !view || !menu || !m_widgets)
        return;
    QAction* undo = m_widgets->undoAction.data();
    QAction* redo = m_widgets->redoAction.data();
    bool separatorAdded = false;
    if (undo && undo->isEnabled()) {
        if (!menu->actions().isEmpty()) {
            menu->addSeparator();
            separatorAdded = true;
        }
        // The entry is a separate action with copied text and shortcut; later changes to the
        // window's action do not reach it.
        QAction* entry = menu->addAction(iconNamed(QStringLiteral("undo")), undo->text(), this,
                                         &OperationManager::undo);
        entry->setShortcut(undo->shortcut());
    }
    if (redo && redo->isEnabled()) {
        if (!separatorAdded && !menu->actions().isEmpty())
            menu->addSeparator();
        QAction* entry = menu->addAction(iconNamed(QStringLiteral("redo")), redo->text(), this,
                                         &OperationManager::redo);
        entry->setShortcut(redo->shortcut());
    }
}

} // namespace Orbel::OpMan
