#pragma once

#include <QPointer>
#include <QStringList>

class QObject;
class QWidget;

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::LayerMan {

// What the layer manager asks of a window about its document's layers.
// Every operation has a harmless default, so a window overrides only what
// it supports.
class LayerView
{
public:
    explicit LayerView(OrbelBase::Container* container);
    virtual ~LayerView();

    virtual int layerCount() const { return 1; }
    virtual QStringList layerNames() const { return {}; }
    virtual bool canRenameLayers() const { return false; }
    virtual void setLayerNames(const QStringList& names) { Q_UNUSED(names); }
    virtual void setLayerName(int index, const QString& name)
    {
        Q_UNUSED(index);
        Q_UNUSED(name);
    }
    virtual bool canAddLayers() const { return false; }
    virtual void addEmptyLayer() {}
    virtual void addDuplicateLayer(bool ideasOnly) { Q_UNUSED(ideasOnly); }
    virtual bool canDeleteLayer() const { return false; }
    virtual void deleteLayer(int index) { Q_UNUSED(index); }
    // -1: no layer.
    virtual int currentLayer() const { return -1; }
    virtual void setCurrentLayer(int index) { Q_UNUSED(index); }
    // The document's layered node, or none.
    virtual QObject* layeredNode() const { return nullptr; }

    // While the container lives, its layer manager follows the activation
    // of the focus widget for the view.
    void registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren);
    bool canGoToNextLayer() const;
    bool canGoToPreviousLayer() const;
    void goToNextLayer();
    void goToPreviousLayer();

    OrbelBase::Container* layerContainer() const;

private:
    QPointer<QObject> m_container;
};

} // namespace Orbel::LayerMan
