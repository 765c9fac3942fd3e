// The view as its window's camera (zoom within limits, fitting, 3D,
// rotation, tilt, automatic rotation, the update-rate notice) and the map's
// display options and grid.
#include "mapview/view/mindmapviewimpl.h"

#include "core/global/enums.h"
#include "core/ops/operationhandle.h"
#include "core/ops/operationstack.h"
#include "core/options/mmviewoptionscontainer.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/canvasview.h"
#include "model/document/documentobj.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/style/ideamapstyle.h"

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

// --- Zoom ---

// The same zoom serves the camera commands and the presentation's panel; a
// presentation's steps stop fitting the map once the user zoomed.
void MindmapViewImpl::zoomIn()
{
    // Set even when the zoom is already at its limit, so the attempt alone counts as the user's
    // choice.
    m_presentationUserZoomed = true;
    setZoomFactor(zoomFactor() * 1.1);
}

void MindmapViewImpl::zoomOut()
{
    m_presentationUserZoomed = true;
    // The factors are not inverses: from 1.0, one step in gives 1.1 and one step out then gives
    // 0.99, not 1.0.
    setZoomFactor(zoomFactor() * 0.9);
}

// Without a canvas the answer is the neutral 1.0, so callers can multiply it without a check.
double MindmapViewImpl::zoomFactor() const
{
    return m_canvas ? m_canvas->zoom() : 1.0;
}

// Finite values outside the limits are pulled to the nearer one. NaN and infinities are dropped
// first, since std::clamp would hand NaN straight through to the canvas.
void MindmapViewImpl::setZoomFactor(double factor)
{
    if (!m_canvas || !std::isfinite(factor))
        return;
    m_canvas->setZoom(std::clamp(factor, minZoomFactor(), maxZoomFactor()));
}

// The view is checked before beginCanvasUpdate(), so no early return can leave an update without
// its endCanvasUpdate().
void MindmapViewImpl::zoomToFit()
{
    if (!m_canvasView)
        return;
    beginCanvasUpdate();
    {
        // Whatever the fit changes in the document is one step.
        OrbelUtil::OperationHandle operation;
        // The inner braces end the operation before the canvas update ends. Without a stack the
        // handle stays empty and the fit still takes place.
        if (OrbelUtil::OperationStack* stack = operationStack())
            operation = stack->createOperationHandle(tr("Fit map into current window"), true);
        m_canvasView->fitToView();
    }
    endCanvasUpdate();
}

// A one-shot slot: it disconnects itself before fitting, so later move animations don't fit the
// map again. Another fit after an animation needs a new connection.
void MindmapViewImpl::zoomToFitAfterMoveAnimationFinished()
{
    if (m_canvas)
        disconnect(m_canvas, &Canvas::ideaMoveAnimationFinished, this,
                   &MindmapViewImpl::zoomToFitAfterMoveAnimationFinished);
    zoomToFit();
}

// --- 3D, rotation and tilt ---

bool MindmapViewImpl::is3DEnabled() const
{
    return m_canvas && m_canvas->threeDMode();
}

void MindmapViewImpl::set3DEnabled(bool on)
{
    if (!m_canvas || !m_canvasNode)
        return;
    // The centre is chosen before the mode is switched, so 3D starts with one. A centre already
    // stored for this layer is kept, and switching 3D off leaves it alone.
    if (on && m_canvasNode->rotationCenterIdeaId(currentLayer()).isNull())
        findRotationCenter();
    m_canvas->set3DMode(on);
}

void MindmapViewImpl::findRotationCenter()
{
    if (m_canvasNode)
        m_canvasNode->chooseRotationCenterIdea(currentLayer());
}

void MindmapViewImpl::setRotation(int angle)
{
    // The cast picks the double overload; without it the method would call itself without end.
    setRotation(double(angle));
}

// Both rotation overloads and the animation handler end here, so this one test keeps NaN and
// infinity away from the canvas.
void MindmapViewImpl::setRotation(double angle)
{
    if (m_canvas && std::isfinite(angle))
        m_canvas->setRotation(angle);
}

void MindmapViewImpl::setTilt(int angle)
{
    // As with the rotation, the cast is what keeps this from calling itself.
    setTilt(double(angle));
}

void MindmapViewImpl::setTilt(double angle)
{
    if (m_canvas && std::isfinite(angle))
        m_canvas->setTilt(angle);
}

double MindmapViewImpl::rotation() const
{
    return m_canvas ? m_canvas->rotation() : 0.0;
}

double MindmapViewImpl::tilt() const
{
    return m_canvas ? m_canvas->tilt() : 0.0;
}

void MindmapViewImpl::setRotationCenter(const QPointF& point)
{
    if (m_canvas)
        m_canvas->setRotationCenter(point);
}

QPointF MindmapViewImpl::rotationCenter() const
{
    return m_canvas ? m_canvas->rotationCentre() : QPointF();
}

bool MindmapViewImpl::isAutoRotating() const
{
    return m_canvas && m_canvas->isRotationTimerRunning();
}

void MindmapViewImpl::setAutoRotating(bool on)
{
    if (m_canvas)
        m_canvas->setRotationTimerRunning(on);
}

// For example, 12.345 becomes 1234 and -0.126 becomes -12. The int result goes through the int
// overload of setRotation().
void MindmapViewImpl::handleValueChangedRotationAnimation(const QVariant& value)
{
    // Degrees to hundredths, cut toward zero.
    setRotation(int(value.toDouble() * 100.0));
}

void MindmapViewImpl::centerOn(const QPointF& point)
{
    if (!m_canvas || !m_canvasView)
        return;
    // The view is moved first, so the scene refresh that follows already sees the new position.
    m_canvasView->centerOn(point);
    m_canvas->refreshScene();
}

void MindmapViewImpl::ensureVisible(const QPointF& point, int width, int height)
{
    if (!m_canvasView)
        return;
    // The point is the rectangle's top left corner, not its middle: (10, 20) with 100 by 40
    // reaches to (110, 60). The two 50s are the horizontal and vertical margins kept around it.
    m_canvasView->ensureVisible(QRectF(point.x(), point.y(), width, height), 50, 50);
    m_canvasView->viewport()->update();
}

// --- Update rate ---

void MindmapViewImpl::setEnableShowUpdateRate(bool on)
{
    // Only the flag is stored here; readOwnViewStates() passes it on as showUpdateRate.
    m_updateRateShown = on;
}

// --- Display options ---

bool MindmapViewImpl::showNumberLabels() const
{
    // The display options live in the map's style. Without a style the getters in this group
    // answer false and the setters do nothing.
    return m_ideaMapStyle && m_ideaMapStyle->showNumberLabels();
}

void MindmapViewImpl::setShowNumberLabels(bool on)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setShowNumberLabels(on);
}

bool MindmapViewImpl::showIdeaPoints() const
{
    return m_ideaMapStyle && m_ideaMapStyle->showIdeaPoints();
}

void MindmapViewImpl::setShowIdeaPoints(bool on)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setShowIdeaPoints(on);
}

bool MindmapViewImpl::showWordCount() const
{
    return m_ideaMapStyle && m_ideaMapStyle->showWordCount();
}

void MindmapViewImpl::setShowWordCount(bool on)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setShowWordCount(on);
}

bool MindmapViewImpl::showLocks() const
{
    return m_ideaMapStyle && m_ideaMapStyle->showLocks();
}

void MindmapViewImpl::setShowLocks(bool on)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setShowLocks(on);
}

bool MindmapViewImpl::showModifiedAge() const
{
    return m_ideaMapStyle && m_ideaMapStyle->showModifiedAge();
}

void MindmapViewImpl::setShowModifiedAge(bool on)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setShowModifiedAge(on);
}

int MindmapViewImpl::ageOfMins() const
{
    // Without a style this is 0, which can't be told apart from a stored 0.
    return m_ideaMapStyle ? m_ideaMapStyle->ageNoOfMins() : 0;
}

void MindmapViewImpl::setShowModifiedAgeofMins(int minutes)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setAgeNoOfMins(minutes);
}

std::pair<QColor, QColor> MindmapViewImpl::getDateModifiedColor() const
{
    // The fallback is a pair of invalid colours. setDateModifiedColors() refuses such a pair, so
    // handing the fallback back changes nothing.
    return m_ideaMapStyle ? m_ideaMapStyle->ageColors() : std::pair<QColor, QColor>();
}

void MindmapViewImpl::setDateModifiedColors(const std::pair<QColor, QColor>& colours)
{
    // Both colours must be valid; one bad colour rejects the pair, so the style never gets half a
    // change from here.
    if (m_ideaMapStyle && colours.first.isValid() && colours.second.isValid())
        m_ideaMapStyle->setAgeColors(colours);
}

bool MindmapViewImpl::showTouchPoints() const
{
    return m_canvasView && m_canvasView->showTouchPoints();
}

// The refresh after every click asks each of these: one look at the canvas,
// the style and the canvas node instead of a virtual query per answer, with
// the queries' answers.
void MindmapViewImpl::readOwnViewStates(CommandStates& states) const
{
    using Mode = CanvasStateRoot::Mode;
    const Canvas* canvas = m_canvas.data();
    // -1 stands for having no canvas and relies on no Mode using that value. As the canvas has a
    // single mode, at most one of the five flags below is true.
    const int mode = canvas ? canvas->mode() : -1;
    // Drawing a link passes through two modes, one for each end, and the command counts as active
    // in both.
    states.createLinks = mode == Mode::LinkStartMode || mode == Mode::LinkEndMode;
    states.brainstormMode = mode == Mode::BrainstormMode;
    states.createLinkedIdeas = mode == Mode::LinkedBrainstormMode;
    states.rotateAndTilt = mode == Mode::RotateTiltMode;
    states.stickyIdeas = mode == Mode::StickyMode;
    const Document::IdeaMapStyle* style = m_ideaMapStyle.data();
    states.showNumberLabels = style && style->showNumberLabels();
    states.showLocks = style && style->showLocks();
    states.showIdeaPoints = style && style->showIdeaPoints();
    states.showWordCount = style && style->showWordCount();
    states.showModifiedAge = style && style->showModifiedAge();
    states.dateModifiedColor = style ? style->ageColors() : std::pair<QColor, QColor>();
    states.showTouchPoints = m_canvasView && m_canvasView->showTouchPoints();
    states.showUpdateRate = m_updateRateShown;
    // The fallbacks here repeat those of canvasBackgroundColor(), gridColor() and
    // gridVisibility(). Change them together, or the refresh and the single queries will disagree.
    states.canvasBackgroundColor = canvas ? canvas->backgroundColor() : QColor(Qt::white);
    states.gridColor = canvas ? canvas->gridColor() : QColor(Qt::gray);
    states.gridVisibility = canvas ? canvas->gridVisibility() : 0;
    states.snapToGrid = canvas && canvas->snapToGrid();
    // Three cases, the same as in gridLineWidth() and gridLineDistance(): no canvas gives the
    // defaults 1 and 100, a canvas with its node gives the layer's values, and a canvas without a
    // node gives -1.
    if (!canvas) {
        states.gridLineWidth = 1;
        states.gridLineDistance = 100;
    } else if (const Document::CanvasNode* canvasNode = m_canvasNode.data()) {
        const int layer = currentLayer();
        states.gridLineWidth = canvasNode->gridLineWidth(layer);
        states.gridLineDistance = canvasNode->gridLineDistance(layer);
    } else {
        states.gridLineWidth = -1;
        states.gridLineDistance = -1;
    }
    // Naming the class bypasses virtual dispatch, so an override in a derived class is not
    // consulted by these three calls.
    states.hasStyleIdeas = MindmapViewImpl::hasStyleIdeas();
    states.hasStyleLinks = MindmapViewImpl::hasStyleLinks();
    states.automaticFillColorAlgorithm = MindmapViewImpl::automaticFillColorAlgorithm();
}

void MindmapViewImpl::setEnableShowTouchPoints(bool on)
{
    if (m_canvasView)
        m_canvasView->setShowTouchPoints(on);
}

bool MindmapViewImpl::highlightCentral() const
{
    // This setting comes from the view options container and not from the map's style, so it
    // doesn't depend on a canvas or style being present.
    const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
    return options && options->highlightCentralIdea();
}

void MindmapViewImpl::setHighlightCentral(bool on)
{
    if (MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions())
        options->setHighlightCentralIdea(on);
}

// --- Grid and background ---

void MindmapViewImpl::hideGrid()
{
    setGridVisibility(Global::Enums::GridNotVisible);
}

void MindmapViewImpl::gridVisible3DOnly()
{
    setGridVisibility(Global::Enums::GridVisibleIn2D);
}

void MindmapViewImpl::gridAlwaysVisible()
{
    setGridVisibility(Global::Enums::GridVisibleAlways);
}

// The title editors are closed before the grid changes, the same order as in the colour setters
// below. When the command isn't allowed they stay open.
void MindmapViewImpl::setGridVisibility(Global::Enums::GridVisibility visibility)
{
    if (!m_canvas || !commandAllowed())
        return;
    m_canvas->closeAllTitleEditors();
    m_canvas->setGridVisibility(visibility);
}

int MindmapViewImpl::gridVisibility() const
{
    return m_canvas ? m_canvas->gridVisibility() : 0;
}

QColor MindmapViewImpl::canvasBackgroundColor() const
{
    return m_canvas ? m_canvas->backgroundColor() : QColor(Qt::white);
}

void MindmapViewImpl::setCanvasBackgroundColor(const QColor& colour)
{
    // An invalid colour, such as a default-constructed QColor, is dropped before commandAllowed()
    // is asked, and the open title editors are left alone.
    if (!m_canvas || !colour.isValid() || !commandAllowed())
        return;
    m_canvas->closeAllTitleEditors();
    m_canvas->setBackgroundColor(colour);
}

QColor MindmapViewImpl::gridColor() const
{
    return m_canvas ? m_canvas->gridColor() : QColor(Qt::gray);
}

void MindmapViewImpl::setGridColor(const QColor& colour)
{
    if (!m_canvas || !colour.isValid() || !commandAllowed())
        return;
    m_canvas->closeAllTitleEditors();
    m_canvas->setGridColor(colour);
}

bool MindmapViewImpl::isSnapToGrid() const
{
    return m_canvas && m_canvas->snapToGrid();
}

// Switching on is wrapped in an undo macro, so whatever the canvas pushes meanwhile is undone as
// one step. Switching off is a plain call: no macro, and the title editors stay open.
void MindmapViewImpl::setSnapToGrid(bool on)
{
    Document::DocumentObj* document = documentObj();
    // The flag it has already: no step at all.
    if (!m_canvas || !document || !document->undoStack() || !commandAllowed() || m_canvas->snapToGrid() == on)
        return;
    if (!on) {
        m_canvas->setSnapToGrid(false);
        return;
    }
    // Done before the macro opens, so anything that closing the editors adds to the undo stack
    // stays outside the snap step.
    m_canvas->closeAllTitleEditors();
    // Must be matched by endMacro() on every path, so keep early returns out of the lines between.
    document->undoStack()->beginMacro(tr("enable snap to grid"));
    m_canvas->setSnapToGrid(true);
    document->undoStack()->endMacro();
}

int MindmapViewImpl::gridLineWidth() const
{
    if (!m_canvas)
        return 1;
    // -1 means that there is a canvas but no canvas node to ask; it is not a usable width.
    return m_canvasNode ? m_canvasNode->gridLineWidth(currentLayer()) : -1;
}

void MindmapViewImpl::setGridLineWidth(int width)
{
    // Widths below 1 are ignored rather than raised to 1, so passing back the getter's -1 has no
    // effect.
    if (m_canvas && width >= 1 && commandAllowed())
        m_canvas->setGridLineWidth(width);
}

int MindmapViewImpl::gridLineDistance() const
{
    if (!m_canvas)
        return 100;
    return m_canvasNode ? m_canvasNode->gridLineDistance(currentLayer()) : -1;
}

void MindmapViewImpl::setGridLineDistance(int distance)
{
    // The same lower bound as for the width: 0 or the getter's -1 leaves the distance as it was.
    if (m_canvas && distance >= 1 && commandAllowed())
        m_canvas->setGridLineDistance(distance);
}

} // namespace Orbel::MMView
