/*
 * Gives Container a fresh id, its own registry and window hooks that do nothing unless a subclass
 * overrides them, and keeps the program-wide factory pointer.
 */
#include "app/base/container.h"

#include "app/base/uiwidgetregistry.h"

namespace Orbel::OrbelBase {

namespace {
ContainerFactory* globalFactory = nullptr;
}

Container::Container()
    : m_id(QUuid::createUuid())
    , m_registry(std::make_unique<UIWidgetRegistry>())
{
}

// Defined here because the unique_ptr must see the complete UIWidgetRegistry to delete it.
Container::~Container() = default;

void Container::setupManagers() {}
void Container::createManagerUI(QMainWindow*) {}
void Container::afterDestroyManagerUI() {}
void Container::startManagers() {}
void Container::destroyManagerUI() {}
void Container::viewChanged(QObject*) {}
void Container::viewRemoved(QObject*) {}
void Container::connectUpdateButtons(QObject*) {}

ContainerFactory::~ContainerFactory() = default;

void setContainerFactory(ContainerFactory* factory)
{
    globalFactory = factory;
}

ContainerFactory* containerFactory()
{
    return globalFactory;
}

} // namespace Orbel::OrbelBase
