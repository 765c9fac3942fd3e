/*
 * Links a searchable view to the manager in slot 9 of its window's container, so that focus can be
 * followed there; searching itself is left to the implementer.
 */
#include "app/findman/findview.h"

#include "app/base/container.h"
#include "app/base/manager.h"

#include <QObject>

namespace Orbel::FindMan {

namespace {
// The container slot of the manager the view reaches.
constexpr int findManagerSlot = 9;
} // namespace

FindView::FindView(QObject* container)
    : m_container(container)
{
}

FindView::~FindView() = default;

void FindView::registerFocusWidget(QObject* view, QWidget* widget, bool withChildren)
{
    // A destroyed container reads as null here, which makes the call do nothing.
    auto* container = qobject_cast<OrbelBase::Container*>(m_container.data());
    if (OrbelBase::Manager* manager = container ? container->manager(findManagerSlot) : nullptr)
        manager->registerFocusWidget(view, widget, withChildren);
}

} // namespace Orbel::FindMan
