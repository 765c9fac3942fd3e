/*
 * Glides a canvas from one layer to another by precomputing, per idea, per link and for the
 * camera, a record of the state before and after, then blending the two at each animation step.
 * Starting a transition builds the records, puts everything at progress 0 and lets Qt drive the
 * progress towards 1. Each step goes through the records' apply methods, and ending by any route
 * passes through finish, which writes the end state and then clears the running flag. That flag is
 * held both here and on the canvas, and it decides whether there is still something to finish.
 * Records hold guarded pointers, so items deleted midway are skipped.
 */
#include "mapview/canvas/layertransitionanimation.h"

#include "core/uiutil/colorhelpers.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"

#include <QGraphicsView>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace {

// Linear blend without clamping: between(2, 6, 0.25) gives 3, and a t beyond 1 would overshoot the
// end value.
double between(double from, double to, double t)
{
    return from + (to - from) * t;
}

// An invalid or plain RGB colour falls to the default, so there is a model for any QColor.
int modelOf(const QColor& color)
{
    switch (color.spec()) {
    case QColor::Hsv:
        return UIUtil::HsvModel;
    case QColor::Cmyk:
        return UIUtil::CmykModel;
    case QColor::Hsl:
        return UIUtil::HslModel;
    default:
        return UIUtil::RgbModel;
    }
}

} // namespace

LayerTransitionAnimation::LayerTransitionAnimation(QObject* parent)
    : UIUtil::VariantAnimation(parent)
{
    // However the animation stops, the items get their places back.
    connect(this, &UIUtil::VariantAnimation::stopped, this, [this] {
        // After stop() has already called finish the flag is false, so the end state is not
        // applied a second time from here.
        if (m_transitionRunning)
            finish();
    });
}

LayerTransitionAnimation::~LayerTransitionAnimation()
{
    if (m_transitionRunning)
        finish();
}

// Largest zoom at which the layer's rect fits the view less 100 pixels in each direction, held
// between 0.1 and 1. A 900 by 700 view leaves 800 by 600; a 1600 by 1000 map gives min(0.6, 0.5) =
// 0.5. An empty rect skips the division and yields 1, and a view under 100 pixels gives a negative
// ratio that ends up as 0.1. The canvas must have a view and a canvas node.
double LayerTransitionAnimation::fittingZoom(const Canvas* canvas, int layer)
{
    const QGraphicsView* view = canvas->firstView();
    const QSizeF room(view->width() - 100, view->height() - 100);
    const QSizeF map = canvas->canvasNode()->canvasRect(layer).size();
    double zoom = 1.0;
    if (map.width() > 0 && map.height() > 0)
        zoom = std::min(room.height() / map.height(), room.width() / map.width());
    return std::max(std::min(zoom, 1.0), 0.1);
}

LayerTransitionAnimation::CanvasTransition LayerTransitionAnimation::cameraFor(Canvas* canvas, int oldLayer,
                                                                               int newLayer)
{
    CanvasTransition camera;
    const Document::CanvasNode* canvasNode = canvas ? canvas->canvasNode() : nullptr;
    // The returned record has a null canvas, so its apply and store do nothing while ideas and
    // links still animate.
    if (!canvasNode || !canvas->firstView())
        return camera;
    const double zoom = fittingZoom(canvas, newLayer);
    camera.canvas = canvas;
    const QVector2D before = canvasNode->rotationCenter(oldLayer);
    const QVector2D after = canvasNode->rotationCenter(newLayer);
    camera.centreBefore = UIUtil::Vec2D(before.x(), before.y());
    camera.centreAfter = UIUtil::Vec2D(after.x(), after.y());
    // The glide starts from the zoom in use now, not from one that fits the old layer, so the view
    // does not jump at the start.
    camera.zoomBefore = canvas->zoom();
    camera.zoomAfter = zoom;
    return camera;
}

LayerTransitionAnimation::IdeaTransition LayerTransitionAnimation::ideaFor(CanvasIdeaNode* item, int oldLayer,
                                                                           int newLayer)
{
    IdeaTransition record;
    record.item = item;
    const Document::IdeaNode* idea = item ? item->ideaNode() : nullptr;
    if (!idea)
        return record;
    record.visibleBefore = idea->isVisible(oldLayer);
    record.visibleAfter = idea->isVisible(newLayer);
    // Only an idea shown on both layers travels and recolours. One shown on a single layer keeps
    // that layer's place and colour at both ends and just fades, out in the next branch and in in
    // the last.
    if (record.visibleBefore && record.visibleAfter) {
        record.colorBefore = idea->effectiveFillColor(oldLayer);
        record.colorAfter = idea->effectiveFillColor(newLayer);
        record.opacityBefore = 1.0;
        record.opacityAfter = 1.0;
        record.positionBefore = idea->position(oldLayer);
        record.positionAfter = idea->position(newLayer);
    } else if (record.visibleBefore) {
        record.colorBefore = record.colorAfter = idea->effectiveFillColor(oldLayer);
        record.opacityBefore = 1.0;
        record.opacityAfter = 0.0;
        record.positionBefore = record.positionAfter = idea->position(oldLayer);
    } else {
        // Also reached when the idea is on neither layer; both opacities are then 0 and apply
        // keeps it hidden.
        record.colorBefore = record.colorAfter = idea->effectiveFillColor(newLayer);
        record.positionBefore = record.positionAfter = idea->position(newLayer);
        record.opacityBefore = 0.0;
        record.opacityAfter = record.visibleAfter ? 1.0 : 0.0;
    }
    return record;
}

LayerTransitionAnimation::LinkTransition LayerTransitionAnimation::linkFor(CanvasLinkNode* item, int oldLayer,
                                                                           int newLayer)
{
    LinkTransition record;
    record.item = item;
    const Document::LinkNode* link = item ? item->linkNode() : nullptr;
    if (!link)
        return record;
    record.visibleBefore = link->isVisible(oldLayer);
    record.visibleAfter = link->isVisible(newLayer);
    record.opacityBefore = record.visibleBefore ? 1.0 : 0.0;
    record.opacityAfter = record.visibleAfter ? 1.0 : 0.0;
    return record;
}

void LayerTransitionAnimation::CanvasTransition::apply(double t) const
{
    Canvas* scene = canvas.data();
    if (!scene)
        return;
    const QPointF centre(between(centreBefore.x, centreAfter.x, t), between(centreBefore.y, centreAfter.y, t));
    scene->setRotationCenter(scene->mapTo3D(centre));
    scene->setZoom(between(zoomBefore, zoomAfter, t));
}

void LayerTransitionAnimation::CanvasTransition::store(double t) const
{
    Canvas* scene = canvas.data();
    if (!scene)
        return;
    const QPointF centre = scene->mapTo3D(
        QPointF(between(centreBefore.x, centreAfter.x, t), between(centreBefore.y, centreAfter.y, t)));
    double x = 0;
    double y = 0;
    scene->mapFrom3DXY(centre.x(), centre.y(), x, y);
    scene->storeCentreAndZoom(x, y, between(zoomBefore, zoomAfter, t));
}

void LayerTransitionAnimation::IdeaTransition::apply(double t) const
{
    CanvasIdeaNode* shown = item.data();
    if (!shown)
        return;
    // Visibility changes only at the exact ends. In between, an item on either layer stays visible
    // so that its fade can be seen.
    if (t == 0.0)
        shown->setVisible(visibleBefore || visibleAfter);
    else if (t == 1.0)
        shown->setVisible(visibleAfter);
    // An idea that vanishes is hidden at the end and keeps the place, colour and opacity of its
    // last step.
    if (!(visibleBefore || visibleAfter) || (t >= 1.0 && !visibleAfter))
        return;
    const QPointF position(between(positionBefore.x, positionAfter.x, t),
                           between(positionBefore.y, positionAfter.y, t));
    shown->setPos(shown->root() ? shown->root()->mapTo3D(position) : position);
    // The blend runs in the colour model of the starting colour, even if the end colour uses
    // another.
    const QColor color = UIUtil::interpolateColor(colorBefore, colorAfter, t, modelOf(colorBefore));
    if (color.isValid()) {
        shown->setFillColor(color);
        shown->update();
    }
    shown->setOpacity(between(opacityBefore, opacityAfter, t));
}

void LayerTransitionAnimation::LinkTransition::apply(double t) const
{
    CanvasLinkNode* shown = item.data();
    if (!shown)
        return;
    if (t == 0.0)
        shown->setVisible(visibleBefore || visibleAfter);
    else if (t == 1.0)
        shown->setVisible(visibleAfter);
    shown->setOpacity(between(opacityBefore, opacityAfter, t));
}

void LayerTransitionAnimation::startLayerTransition(Canvas* canvas, const QList<QPointer<CanvasIdeaNode>>& ideaItems,
                                                    const QList<QPointer<CanvasLinkNode>>& linkItems, int oldLayer,
                                                    int newLayer, int durationMs)
{
    // The earlier transition must end before its records and canvas are replaced below, or its
    // items would stay midway and its canvas would keep the running flag.
    if (m_transitionRunning)
        finish();
    QVariantAnimation::stop();
    m_camera = cameraFor(canvas, oldLayer, newLayer);
    m_ideas.clear();
    m_links.clear();
    m_ideas.reserve(ideaItems.size());
    for (const QPointer<CanvasIdeaNode>& item : ideaItems)
        m_ideas.append(ideaFor(item.data(), oldLayer, newLayer));
    m_links.reserve(linkItems.size());
    for (const QPointer<CanvasLinkNode>& item : linkItems)
        m_links.append(linkFor(item.data(), oldLayer, newLayer));
    m_canvas = canvas;
    m_newLayer = newLayer;
    setStartValue(0.0);
    setEndValue(1.0);
    // A zero or negative duration becomes 1 ms, which also keeps the division in
    // updateCurrentValue away from zero.
    setDuration(std::max(durationMs, 1));
    start(QAbstractAnimation::KeepWhenStopped);
}

void LayerTransitionAnimation::refitCameraZoom()
{
    const Canvas* canvas = m_camera.canvas.data();
    // Only the target moves, so the next step picks it up. Halfway from 1.0 to 0.5 the zoom is
    // 0.75; with a refitted target of 0.3 the same moment gives 0.65.
    if (m_transitionRunning && canvas && canvas->canvasNode() && canvas->firstView())
        m_camera.zoomAfter = fittingZoom(canvas, m_newLayer);
}

void LayerTransitionAnimation::setRunningFlag(bool running)
{
    // Set before the canvas is told, so that code reached from that call already sees the new
    // value here.
    m_transitionRunning = running;
    if (Canvas* scene = m_canvas.data())
        scene->setLayerTransitionRunning(running);
}

void LayerTransitionAnimation::applyAll(double t)
{
    m_camera.apply(t);
    for (const IdeaTransition& record : std::as_const(m_ideas))
        record.apply(t);
    for (const LinkTransition& record : std::as_const(m_links))
        record.apply(t);
}

void LayerTransitionAnimation::start(QAbstractAnimation::DeletionPolicy policy)
{
    m_camera.apply(0.0);
    for (const IdeaTransition& record : std::as_const(m_ideas))
        record.apply(0.0);
    for (const LinkTransition& record : std::as_const(m_links)) {
        if (CanvasLinkNode* item = record.item.data()) {
            item->setVisible(record.visibleBefore || record.visibleAfter);
            item->setOpacity(record.opacityBefore);
        }
    }
    // Must precede the base start: stop() calls finish only while this flag is set.
    setRunningFlag(true);
    // Qt applies the start value once more as the animation starts running:
    // the same places, colours and opacities, and on a large map another
    // notice to every item.
    m_starting = true;
    QVariantAnimation::start(policy);
    m_starting = false;
}

void LayerTransitionAnimation::start()
{
    start(QAbstractAnimation::KeepWhenStopped);
}

void LayerTransitionAnimation::finish()
{
    // The end refreshes every item, and each idea shown on one of the two
    // layers only announces it again: one fit of the canvas rect after all.
    const Document::CanvasFitHold fitHold(m_canvas ? m_canvas->canvasNode() : nullptr);
    // The refresh at the end tells every holder of the camera as well: its
    // end place, told on its own, would reach every item three times more.
    const Canvas* scene = m_camera.canvas.data();
    // Storing silently relies on the refresh that follows when the canvas's flag is cleared. If
    // that flag is not set, the canvas has to give its own notices through apply.
    if (scene && scene == m_canvas.data() && scene->layerTransitionRunning())
        m_camera.store(1.0);
    else
        m_camera.apply(1.0);
    for (const IdeaTransition& record : std::as_const(m_ideas))
        record.apply(1.0);
    for (const LinkTransition& record : std::as_const(m_links)) {
        if (CanvasLinkNode* item = record.item.data()) {
            item->setVisible(record.visibleAfter);
            item->setOpacity(record.opacityAfter);
        }
    }
    // Comes last so that whoever reacts to the cleared flag finds the end values in place. The fit
    // hold is still alive here and is released on return.
    setRunningFlag(false);
}

void LayerTransitionAnimation::stop()
{
    // Finishing first clears the flag, so the handler for the stopped signal finds nothing left to
    // do.
    if (m_transitionRunning)
        finish();
    QVariantAnimation::stop();
}

void LayerTransitionAnimation::updateCurrentValue(const QVariant& value)
{
    // Qt can also recompute the value while the animation is not running, for instance when the
    // start or end value is set; such calls must not move items.
    if (state() != QAbstractAnimation::Running)
        return;
    bool isNumber = false;
    double t = value.toDouble(&isNumber);
    if (!isNumber) {
        if (totalDuration() == 0)
            return;
        // Progress falls back to elapsed time when the value is no number: 150 ms of 600 gives
        // 0.25. The cast avoids integer division.
        t = double(currentTime()) / duration();
    }
    if (m_starting && t == 0.0)
        return;
    applyAll(t);
    // Ends the transition from within its last step, so finish runs and clears the flag as soon as
    // progress reaches 1.
    if (t >= 1.0)
        stop();
}

} // namespace Orbel::MMView
