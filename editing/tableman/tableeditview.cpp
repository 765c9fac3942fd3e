/*
 * Holds a window's container in a guarded pointer and passes a view's focus widgets on to the
 * manager in slot 23 of it.
 */
#include "editing/tableman/tableeditview.h"

#include "app/base/container.h"
#include "app/base/manager.h"

#include <QObject>

namespace Orbel::TableMan {

namespace {
// The container slot of the manager the view reaches.
constexpr int tableManagerSlot = 23;
} // namespace

TableEditView::TableEditView(QObject* container)
    : m_container(container)
{
}

TableEditView::~TableEditView() = default;

void TableEditView::registerFocusWidget(QObject* view, QWidget* widget, bool withChildren)
{
    // The cast gives null for a destroyed container and for an object of another type; neither
    // registers anything.
    auto* container = qobject_cast<OrbelBase::Container*>(m_container.data());
    if (OrbelBase::Manager* manager = container ? container->manager(tableManagerSlot) : nullptr)
        manager->registerFocusWidget(view, widget, withChildren);
}

} // namespace Orbel::TableMan
