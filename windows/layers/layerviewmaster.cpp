/*
 * Lets a hook, kept once for the whole process, fill the layer context menu for the container's
 * main window; with no hook set, the menu stays as it is.
 */
#include "windows/layers/layerviewmaster.h"

#include "app/base/container.h"
#include "windows/layers/layerview.h"

#include <QMenu>

namespace Orbel::LayerMan {

namespace {

LayerContextMenuHook contextMenuHook = nullptr;

} // namespace

void setLayerContextMenuHook(LayerContextMenuHook hook)
{
    contextMenuHook = hook;
}

LayerContextMenuHook layerContextMenuHook()
{
    return contextMenuHook;
}

LayerViewMaster::LayerViewMaster(OrbelBase::Container* container)
    : m_container(container)
{
}

LayerViewMaster::~LayerViewMaster() = default;

OrbelBase::Container* LayerViewMaster::layerContainer() const
{
    return static_cast<OrbelBase::Container*>(m_container.data());
}

void LayerViewMaster::fillContextMenu(QMenu* menu, bool suppress)
{
    OrbelBase::Container* container = layerContainer();
    if (!container || !contextMenuHook)
        return;
    // LayerView is no QObject, so dynamic_cast finds it; a main window that is absent or no
    // LayerView adds nothing.
    if (auto* window = dynamic_cast<LayerView*>(container->mainWindow()))
        contextMenuHook(window, menu, suppress);
}

} // namespace Orbel::LayerMan
