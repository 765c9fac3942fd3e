/*
 * Passes a view's focus widget on to the container's ribbon manager, doing nothing without either.
 */
#include "windows/ribbon/ribbonview.h"

#include "app/base/container.h"
#include "windows/ribbon/ribbonmanager.h"

namespace Orbel::RibbonMan {

RibbonView::RibbonView(OrbelBase::Container* container)
    : m_container(container)
{
}

RibbonView::~RibbonView() = default;

void RibbonView::registerFocusWidget(QWidget* widget, QObject* view, bool withChildren)
{
    if (!m_container)
        return;
    // The manager takes the view first, the reverse of this method's order.
    if (RibbonManager* manager = m_container->ribbonManager())
        manager->registerFocusWidget(view, widget, withChildren);
}

} // namespace Orbel::RibbonMan
