#include "app/docview/docview.h"

#include "app/base/container.h"
#include "app/base/manager.h"

namespace Orbel::DocMan {

namespace {
constexpr int documentManagerSlot = 1;
}

DocView::DocView(QObject* container)
    : m_container(container)
{
}

DocView::~DocView() = default;

bool DocView::canImport(int) const
{
    return false;
}

// The paste into a view goes through the edit-command interface of views,
// which a view without it lacks; until a view has it there is nowhere to
// put the URL.
bool DocView::insertUrl(const QUrl&)
{
    return false;
}

DocLib::Doc* DocView::importTargetDocument() const
{
    return nullptr;
}

void DocView::registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren)
{
    auto* container = qobject_cast<OrbelBase::Container*>(m_container.data());
    if (!container)
        return;
    if (OrbelBase::Manager* manager = container->manager(documentManagerSlot))
        manager->registerFocusWidget(view, focusWidget, withChildren);
}

} // namespace Orbel::DocMan
