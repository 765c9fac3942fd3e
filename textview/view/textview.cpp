/*
 * Passes a view's focus widget on to the text view manager, looked up through the window's
 * container at each call, so that no pointer to the manager is held.
 */
#include "textview/view/textview.h"

#include "app/base/container.h"
#include "textview/manager/textviewmanager.h"

namespace Orbel::TView {

TextView::TextView(QObject* container)
    : m_container(container)
{
}

TextView::~TextView() = default;

void TextView::registerFocusWidget(QObject* view, QWidget* widget, bool withChildren)
{
    auto* container = qobject_cast<OrbelBase::Container*>(m_container.data());
    if (TextViewManager* manager = container ? container->textViewManager() : nullptr)
        manager->registerFocusWidget(view, widget, withChildren);
}

} // namespace Orbel::TView
