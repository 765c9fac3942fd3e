/*
 * Links focus changes to the container's view broadcasts. A view registers its focus widget
 * through its container's manager; the activation and deactivation slots then run the base
 * handling first and tell the container, ignoring objects that are not managed views.
 */
#include "windows/viewmanager.h"

#include "app/base/container.h"

namespace Orbel::ViewMan {

ManagedFocusView::ManagedFocusView(QObject* container)
    : m_container(container)
{
}

ManagedFocusView::~ManagedFocusView() = default;

void ManagedFocusView::registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren)
{
    // Null both for a destroyed container and for an object of another type.
    auto* container = qobject_cast<OrbelBase::Container*>(m_container.data());
    if (!container)
        return;
    if (ViewManager* manager = container->viewManager())
        manager->registerFocusWidget(view, focusWidget, withChildren);
}

ViewManager::ViewManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
{
    setObjectName(QStringLiteral("ViewManager"));
}

ViewManager::~ViewManager() = default;

void ViewManager::createActions(int, QMainWindow*) {}
void ViewManager::afterDestroyActions() {}
void ViewManager::start() {}
void ViewManager::attachWindow(QObject*) {}
void ViewManager::setMainWindow(QObject*) {}
void ViewManager::destroyActions() {}
void ViewManager::doUpdateButtons() {}

void ViewManager::logStarting()
{
    emitLogMessage(6148, tr("Starting %1...").arg(name()));
}

QString ViewManager::name() const
{
    return tr("ViewManager");
}

void ViewManager::onObjectFocusActivated(QObject* object)
{
    Manager::onObjectFocusActivated(object);
    // ManagedFocusView is no QObject, so this cross-cast succeeds only for an object whose class
    // derives from both.
    if (!dynamic_cast<ManagedFocusView*>(object))
        return;
    if (container())
        container()->viewChanged(object);
}

void ViewManager::onObjectFocusDeactivated(QObject* object)
{
    Manager::onObjectFocusDeactivated(object);
    if (!dynamic_cast<ManagedFocusView*>(object))
        return;
    // Drops every connection from the view to this manager, whatever the signal, before the
    // container is told.
    disconnect(object, nullptr, this, nullptr);
    if (container())
        container()->viewRemoved(object);
}

} // namespace Orbel::ViewMan
