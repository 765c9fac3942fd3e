/*
 * Registers creators for the operation and help managers with ContainerImpl. Registration builds
 * no manager; each creator, when run, makes one, stores its typed pointer in the given container
 * and returns it as a Manager.
 */
#include "app/appregistration.h"

#include "app/base/container.h"
#include "app/containerimpl.h"
#include "app/help/helpmanager.h"
#include "app/opman/operationmanager.h"

namespace Orbel::OrbelApp {

void registerAppLibrary()
{
    ContainerImpl::registerManagerCreator(OpMan::OperationManager::managerId, [](ContainerImpl* container) {
        auto* manager = new OpMan::OperationManager(container);
        // Given twice: as the typed pointer and as the QObject whose destruction makes the getter
        // read none.
        container->setOperationManager(manager, manager);
        return static_cast<OrbelBase::Manager*>(manager);
    });
    ContainerImpl::registerManagerCreator(HelpMan::HelpManager::managerId, [](ContainerImpl* container) {
        auto* manager = new HelpMan::HelpManager(container);
        container->setHelpManager(manager, manager);
        return static_cast<OrbelBase::Manager*>(manager);
    });
}

} // namespace Orbel::OrbelApp
