/*
 * Supplies neutral answers for a view that overrides nothing, and passes focus registration on to
 * the manager found through the window's container.
 */
#include "app/ideastatusman/ideastatusview.h"

#include "app/base/container.h"
#include "app/base/manager.h"

#include <QObject>

namespace Orbel::IdeaStatusMan {

namespace {
// The container slot of the manager the view reaches.
constexpr int ideaStatusManagerSlot = 10;
} // namespace

IdeaStatusView::IdeaStatusView(QObject* container)
    : m_container(container)
{
}

IdeaStatusView::~IdeaStatusView() = default;

void IdeaStatusView::registerFocusWidget(QObject* view, QWidget* widget, bool withChildren)
{
    // The cast of a null pointer is null, so a destroyed container, an object of another type and
    // an empty manager slot all end quietly without registering.
    auto* container = qobject_cast<OrbelBase::Container*>(m_container.data());
    if (OrbelBase::Manager* manager = container ? container->manager(ideaStatusManagerSlot) : nullptr)
        manager->registerFocusWidget(view, widget, withChildren);
}

int IdeaStatusView::ideaStatus() const
{
    return -1;
}

bool IdeaStatusView::canSetIdeaStatus() const
{
    return false;
}

void IdeaStatusView::setIdeaStatus(int) {}

Document::IdeaMapStyle* IdeaStatusView::ideaMapStyle() const
{
    return nullptr;
}

} // namespace Orbel::IdeaStatusMan
