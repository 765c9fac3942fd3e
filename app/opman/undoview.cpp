/*
 * Connects a view to its window's operation manager without owning either: each forwarding call
 * looks the manager up again from the guarded container and is dropped when there is none.
 */
#include "app/opman/undoview.h"

#include "app/base/container.h"
#include "app/opman/operationmanager.h"

namespace Orbel::OpMan {

namespace {
OperationManager* operationManagerOf(QObject* object)
{
    // qobject_cast gives null for a container that is gone or of another type, so callers need to
    // test only the manager.
    auto* container = qobject_cast<OrbelBase::Container*>(object);
    return container ? container->operationManager() : nullptr;
}
} // namespace

UndoView::UndoView(QObject* container)
    : m_container(container)
{
}

UndoView::~UndoView() = default;

void UndoView::fillPieMenu(UIUtil::PieMenu* menu, bool flag)
{
    if (OperationManager* manager = operationManagerOf(m_container.data()))
        manager->addUndoRedoToPieMenu(this, menu, flag);
}

void UndoView::fillContextMenu(QMenu* menu, bool flag)
{
    if (OperationManager* manager = operationManagerOf(m_container.data()))
        manager->addUndoRedoToMenu(this, menu, flag);
}

void UndoView::registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren)
{
    if (OperationManager* manager = operationManagerOf(m_container.data()))
        manager->registerFocusWidget(view, focusWidget, withChildren);
}

} // namespace Orbel::OpMan
