#pragma once

#include <QPointer>
#include <QStringList>

class QMenu;
class QObject;

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::LayerMan {

class LayerView;

// The layer manager's part of a layer context menu: it adds its entries for
// the window's layer view. The layer manager's library sets it; without it
// the menus get no layer entries.
using LayerContextMenuHook = void (*)(LayerView* view, QMenu* menu, bool suppress);
void setLayerContextMenuHook(LayerContextMenuHook hook);
LayerContextMenuHook layerContextMenuHook();

// A view that owns the layers it shows (the idea-map view): the window
// forwards the layer requests to the first of its views that is one.
class LayerViewMaster
{
public:
    explicit LayerViewMaster(OrbelBase::Container* container);
    virtual ~LayerViewMaster();

    // Lets the layer manager add its entries for the container's window.
    virtual void fillContextMenu(QMenu* menu, bool suppress);
    virtual int layerCount() const = 0;
    virtual QStringList layerNames() const = 0;
    virtual bool canRenameLayers() const = 0;
    virtual void setLayerNames(const QStringList& names) = 0;
    virtual void setLayerName(int index, const QString& name) = 0;
    virtual bool canAddLayers() const = 0;
    virtual void addEmptyLayer() = 0;
    virtual void addDuplicateLayer(bool ideasOnly) = 0;
    virtual bool canDeleteCurrentLayer() const = 0;
    virtual void deleteLayer(int index) = 0;
    virtual int currentLayer() const = 0;
    virtual void setCurrentLayer(int index) = 0;
    virtual QObject* layeredNode() const = 0;

    OrbelBase::Container* layerContainer() const;

private:
    QPointer<QObject> m_container;
};

} // namespace Orbel::LayerMan
