/*
 * Forwards a view's focus widgets to the dock widget manager of its container, looked up anew on
 * each call.
 */
#include "windows/dock/dockview.h"

#include "app/base/container.h"
#include "windows/dock/dockwidgetmanager.h"

namespace Orbel::DockWidgetMan {

DockView::DockView(OrbelBase::Container* container)
    : m_container(container)
{
}

DockView::~DockView() = default;

void DockView::registerFocusWidget(QObject* view, QWidget* widget, bool withChildren)
{
    // The pointer was made from a Container in the constructor, so the cast back is valid; null
    // stays null.
    auto* container = static_cast<OrbelBase::Container*>(m_container.data());
    if (!container)
        return;
    if (DockWidgetManager* manager = container->dockWidgetManager())
        manager->registerFocusWidget(view, widget, withChildren);
}

} // namespace Orbel::DockWidgetMan
