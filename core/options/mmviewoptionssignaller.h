#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>

namespace Orbel::Util {
class VariableContainer;
}

namespace Orbel::MMViewOptionsUI {

// Turns the store's change notice of an idea-map view option into one typed
// signal per option, carrying its new value (the corner and the size as
// numbers). A child of the store; made by MMViewOptionsContainer::signaller().
class MMViewOptionsSignaller : public QObject
{
    Q_OBJECT

public:
    // The parent is the store seen as a QObject; its
    // variableChanged(int, QString) drives the signals.
    MMViewOptionsSignaller(Orbel::Util::VariableContainer* store, QObject* parent, const char* name);
    ~MMViewOptionsSignaller() override;

signals:
    // Part of the interface; no option sends them.
    void activeItemColorChanged(const QColor& color);
    void activeItemLineWidthChanged(int width);

    void ideaMaxIconSizeChanged(int size);
    void restrictIdeaIconSizeChanged(bool on);
    void autoTransparencyIdeaIconChanged(bool on);
    void ideaIconInBackgroundChanged(bool on);
    void ideaIconBrightnessChanged(double brightness);
    void linkByHoverTimeChanged(int time);
    void maxZoomFactorChanged(double factor);
    void minZoomFactorChanged(double factor);
    void animateOpacityOfSelectedItemsChanged(bool on);
    void useDropShadowEffectChanged(bool on);
    void dropShadowBlurRadiusChanged(double radius);
    void dropShadowOffsetChanged(const QPointF& offset);
    void highlightCentralIdeaChanged(bool on);
    void miniCanvasViewEnabledChanged(bool on);
    void miniCanvasViewAlwaysVisibleChanged(bool on);
    void miniCanvasViewCornerChanged(int corner);
    void miniCanvasViewRelativeSizeChanged(int size);
    void miniCanvasViewVisibleSecondsChanged(int seconds);

public slots:
    void handleVariableChanged(int group, const QString& key);

private:
    Orbel::Util::VariableContainer* m_store = nullptr;
};

} // namespace Orbel::MMViewOptionsUI
