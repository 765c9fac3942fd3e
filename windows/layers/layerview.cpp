/*
 * Supplies the shared part of a layer view: stepping between layers, built on the virtual count
 * and index, and passing focus widgets to the container's layer manager.
 */
#include "windows/layers/layerview.h"

#include "app/base/container.h"
#include "app/base/manager.h"

#include <QWidget>

namespace Orbel::LayerMan {

namespace {

// The layer manager's slot in every container.
constexpr int LayerManagerSlot = 17;

} // namespace

LayerView::LayerView(OrbelBase::Container* container)
    : m_container(container)
{
}

LayerView::~LayerView() = default;

OrbelBase::Container* LayerView::layerContainer() const
{
    // The cast holds because the constructor accepts only a Container; the guarded pointer gives
    // null once that is destroyed.
    return static_cast<OrbelBase::Container*>(m_container.data());
}

void LayerView::registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren)
{
    OrbelBase::Container* container = layerContainer();
    if (!container)
        return;
    if (OrbelBase::Manager* manager = container->manager(LayerManagerSlot))
        manager->registerFocusWidget(view, focusWidget, withChildren);
}

// With 3 layers this is true at 0 and 1, and canGoToPreviousLayer at 1 and 2. The goTo methods
// check no range, so ask first.
bool LayerView::canGoToNextLayer() const
{
    const int count = layerCount();
    return count > 1 && currentLayer() < count - 1;
}

bool LayerView::canGoToPreviousLayer() const
{
    return layerCount() >= 2 && currentLayer() >= 1;
}

void LayerView::goToNextLayer()
{
    setCurrentLayer(currentLayer() + 1);
}

void LayerView::goToPreviousLayer()
{
    setCurrentLayer(currentLayer() - 1);
}

} // namespace Orbel::LayerMan
