#pragma once

#include "core/uiutil/vec2d.h"
#include "widgets/anim/variantanimation.h"

#include <QColor>
#include <QList>
#include <QPointer>

namespace Orbel::MMView {

class Canvas;
class CanvasIdeaNode;
class CanvasLinkNode;

// Moves the map from one layer to another: every idea glides, recolours and
// fades from its place on the old layer to its place on the new one, links
// fade, and the view's rotation centre and zoom glide to the new layer.
// While it runs the view state's layer-transition flag is set, so that the
// items leave their placing to it; ending it clears the flag, which brings
// every holder up to date.
class LayerTransitionAnimation : public UIUtil::VariantAnimation
{
    Q_OBJECT

public:
    explicit LayerTransitionAnimation(QObject* parent = nullptr);
    ~LayerTransitionAnimation() override;

    void startLayerTransition(Canvas* canvas, const QList<QPointer<CanvasIdeaNode>>& ideaItems,
                              const QList<QPointer<CanvasLinkNode>>& linkItems, int oldLayer, int newLayer,
                              int durationMs);

    // The camera of a running transition glides to the zoom that fits the
    // new layer's canvas rect as it is now: for a caller that fits the rect
    // only after the switch began.
    void refitCameraZoom();

public slots:
    void start(QAbstractAnimation::DeletionPolicy policy);
    void start();
    void stop();

protected:
    void updateCurrentValue(const QVariant& value) override;

private:
    struct IdeaTransition
    {
        QPointer<CanvasIdeaNode> item;
        bool visibleBefore = false;
        bool visibleAfter = false;
        QColor colorBefore = Qt::black;
        QColor colorAfter = Qt::black;
        double opacityBefore = 0.0;
        double opacityAfter = 0.0;
        UIUtil::Vec2D positionBefore;
        UIUtil::Vec2D positionAfter;
        void apply(double t) const;
    };
    struct LinkTransition
    {
        QPointer<CanvasLinkNode> item;
        bool visibleBefore = false;
        bool visibleAfter = false;
        double opacityBefore = 0.0;
        double opacityAfter = 0.0;
        void apply(double t) const;
    };
    struct CanvasTransition
    {
        QPointer<Canvas> canvas;
        UIUtil::Vec2D centreBefore;
        UIUtil::Vec2D centreAfter;
        double zoomBefore = 0.0;
        double zoomAfter = 0.0;
        void apply(double t) const;
        // The same place without the canvas's notices.
        void store(double t) const;
    };

    static CanvasTransition cameraFor(Canvas* canvas, int oldLayer, int newLayer);
    static double fittingZoom(const Canvas* canvas, int layer);
    static IdeaTransition ideaFor(CanvasIdeaNode* item, int oldLayer, int newLayer);
    static LinkTransition linkFor(CanvasLinkNode* item, int oldLayer, int newLayer);
    void applyAll(double t);
    // The end state: what stop and the destructor leave behind.
    void finish();
    void setRunningFlag(bool running);

    QList<IdeaTransition> m_ideas;
    QList<LinkTransition> m_links;
    CanvasTransition m_camera;
    QPointer<Canvas> m_canvas;
    int m_newLayer = -1;
    bool m_transitionRunning = false;
    // Within start(), after the start value has been applied.
    bool m_starting = false;
};

} // namespace Orbel::MMView
