// Canvas: pointer, key and drop input on the empty canvas, the interaction
// modes' reactions, and the small lookups the items' input relies on.
#include "mapview/canvas/canvas.h"

#include "core/global/enums.h"
#include "core/options/optionssettingscontainer.h"
#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/threedtransitionanimation.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/view/clipboardcontent.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/idea/ideacreation.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodenopop.h"
#include "model/programoptions.h"
#include "shapes/shapesfactory.h"
#include "widgets/anim/variantanimation.h"
#include "widgets/dialogs/messagebox.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsItem>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineF>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orbel::MMView {

namespace {

// The map view's status line, and a status text also logged as a warning.
constexpr int StatusLevel = 2048;
constexpr int WarningLevel = 6152;

bool hasControl(const QKeyEvent* event)
{
    return event->modifiers() & Qt::ControlModifier;
}

// Addresses taken from a drop: web addresses, and local files that are only
// named, never read, at drop time.
bool acceptableUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"));
}

} // namespace

bool Canvas::hasItemAt(const QPointF& scenePoint) const
{
    const QList<QGraphicsItem*> found = items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (const QGraphicsItem* item : found) {
        // A title or handle outside its item's outline still belongs to it.
        for (const QGraphicsItem* at = item; at; at = at->parentItem()) {
            const int type = at->type();
            if (type == CanvasIdeaNode::Type || type == CanvasLinkNode::Type || type == CanvasDragPoint::Type)
                return true;
        }
    }
    return false;
}

void Canvas::makeSizeHandlesNear(const QPointF& scenePoint)
{
    if (!m_documentNode || m_documentNode->selectionCount() == 0)
        return;
    // Wide enough for a handle's reach about an idea's bounds.
    const double reach = 2 * CanvasDragPoint::standardSize();
    const QRectF area(scenePoint.x() - reach, scenePoint.y() - reach, 2 * reach, 2 * reach);
    std::vector<QGraphicsItem*> near;
    CanvasHoverIndex* index = CanvasHoverIndex::of(this);
    if (index && index->ideasPlainBut(nullptr) && index->ideasMeeting(area, &near)) {
        for (QGraphicsItem* item : near)
            static_cast<CanvasIdeaNode*>(item)->makeSizeHandlesNear(scenePoint);
        return;
    }
    // Where the index cannot answer, every selected idea is asked.
    const QList<QPointer<CanvasIdeaNode>> items = m_ideaItems;
    for (const QPointer<CanvasIdeaNode>& item : items) {
        if (item && item->isSelected())
            item->makeSizeHandlesNear(scenePoint);
    }
}

void Canvas::rememberStuckIdea(const QUuid& id)
{
    if (!id.isNull() && !m_stickyIdeaIds.contains(id))
        m_stickyIdeaIds.append(id);
}

bool Canvas::hasIdeas() const
{
    return m_documentNode && m_documentNode->countDescendants(Document::Node::IdeaNodeType) > 0;
}

QString Canvas::imageMapHtml() const
{
    QString html = QStringLiteral("<map name=\"main\">\n");
    const QPointF origin = sceneRect().topLeft();
    const auto number = [](double value) { return QString::number(value, 'g', 6); };
    for (const QPointer<CanvasIdeaNode>& item : m_ideaItems) {
        const Document::IdeaNode* idea = item ? item->ideaNode() : nullptr;
        if (!idea)
            continue;
        const QSizeF size = item->itemSize();
        QRectF r(item->pos() - origin, size);
        r.translate(-size.width() / 2, -size.height() / 2);
        html += QStringLiteral("<area shape=\"rect\" coords=\"%1,%2,%3,%4\" href=\"#%5\" target=\"%6\">\n")
                    .arg(number(r.left()), number(r.top()), number(r.right()), number(r.bottom()),
                         idea->id().toString(QUuid::WithBraces), QStringLiteral("textFrame"));
    }
    html += QStringLiteral("</map>\n");
    return html;
}

void Canvas::onHighlightCentralIdeaChanged(bool on)
{
    setHighlightCentralIdea(on);
}

void Canvas::setZoom(double zoom)
{
    const Document::DocumentObj* document = m_canvasNode ? m_canvasNode->document() : nullptr;
    if ((document && !document->isUndoIdle()) || layerTransitionRunning()) {
        CanvasStateRoot::setZoom(zoom);
        return;
    }
    m_zoomAnimation->stop();
    const double target = zoom < 0 ? 0.1 : std::min(zoom, 2.0);
    // Where a view takes longer to paint a frame than a quarter of the
    // animation, the animation shows a frame or two on the way, each as
    // costly as the end: the zoom goes there at once.
    double slowestFrameMs = 0;
    for (const QGraphicsView* shown : views()) {
        if (const auto* view = qobject_cast<const CanvasView*>(shown))
            slowestFrameMs = std::max(slowestFrameMs, view->lastFramePaintMs());
    }
    if (slowestFrameMs * 4 > m_zoomAnimation->duration()) {
        switchCanvasViewAnchorToCenter();
        handleZoomAnimationChanged(target);
        switchCanvasViewAnchorToMouse();
        return;
    }
    m_zoomAnimation->setStartValue(this->zoom());
    m_zoomAnimation->setEndValue(target);
    m_zoomAnimation->start();
}

void Canvas::setZoomAtOnce(double zoom)
{
    m_zoomAnimation->stop();
    handleZoomAnimationChanged(QVariant(zoom));
}

void Canvas::set3DMode(bool on)
{
    if (!m_canvasNode || on == threeDMode())
        return;
    if (on) {
        const QVector2D stored = m_canvasNode->rotationCenter(currentLayer());
        setRotationCenter(mapTo3D(QPointF(stored.x(), stored.y())));
    }
    CanvasStateRoot::set3DMode(on);
    // The map tilts into 3D, or back flat, over the transition instead of
    // jumping.
    ThreeDTransitionAnimation* turn = m_threeDAnimation.get();
    turn->stop();
    const QRectF now = sceneRect();
    if (on) {
        const int entry = tiltLimit();
        turn->setTiltRotation(0, entry, 0, 0);
        turn->setSceneRects(now, projectedMapBounds(entry));
    } else {
        turn->setTiltRotation(0, int(tilt()), 0, int(rotation()));
        turn->setSceneRects(canvasRect(), now);
    }
    const QColor background = backgroundColor();
    const QColor grid = gridColor();
    switch (m_canvasNode->gridVisibility(currentLayer())) {
    case Global::Enums::GridVisibleIn2D:
        turn->setGridColors(background, grid);
        break;
    case Global::Enums::GridVisibleAlways:
        turn->setGridColors(grid, grid);
        break;
    default:
        turn->setGridColors(background, background);
        break;
    }
    turn->setStartValue(on ? 0.0 : 1.0);
    turn->setEndValue(on ? 1.0 : 0.0);
    turn->start();
}

// --- Modes ---------------------------------------------------------------------------

void Canvas::onCanvasModeChanged()
{
    const Document::DocumentObj* document = m_documentNode ? m_documentNode->document() : nullptr;
    if (!document || !document->undoStack())
        return;
    const int now = mode();
    const int before = previousMode();
    // Leaving link drawing drops its start idea and preview lines.
    if (before == LinkEndMode && now != LinkStartMode)
        stopLinkTracking();
    if (now == LinkStartMode && before == NormalMode && selectedNodeCount() == 1) {
        if (CanvasIdeaNode* item = singleSelectedIdeaItem()) {
            startLinkTracking(item);
            emit logMessage(StatusLevel, tr("Now click on a second idea to create the link."));
        }
        return;
    }
    if (now == NormalMode && (before == BrainstormMode || before == LinkedBrainstormMode) && !m_ideaItems.isEmpty()) {
        const QPointer<CanvasIdeaNode> last = m_ideaItems.last();
        if (last && last->titleEdit())
            last->onTitleEditCloseAction(last->nodeId());
        // The empty idea goes once the mode change is over.
        if (last && m_ideaItems.last() == last && last->title().isEmpty())
            QTimer::singleShot(1, this, &Canvas::deleteLastIdea);
        return;
    }
    if (now == BrainstormMode) {
        bool made = false;
        CanvasIdeaNode* selected = selectedNodeCount() == 1 ? singleSelectedIdeaItem() : nullptr;
        if (before != NormalMode || !selected) {
            closeAllTitleEdits();
            made = addIdeaNear(lastIdeaItem());
        } else {
            made = addIdeaNear(selected);
        }
        if (!made) {
            emit logMessage(StatusLevel, tr("Failed to make a new brainstorm idea."));
            setMode(NormalMode);
        }
        return;
    }
    if (now == LinkedBrainstormMode) {
        if ((before != NormalMode && before != BrainstormMode) || selectedNodeCount() > 1) {
            emit logMessage(StatusLevel, tr("Must have one or less idea selected to enable auto-link."));
            setMode(NormalMode);
            return;
        }
        if (CanvasIdeaNode* selected = selectedNodeCount() == 1 ? singleSelectedIdeaItem() : nullptr) {
            m_focusItem = selected;
            if (!addLinkedIdeaToFocus()) {
                emit logMessage(StatusLevel, tr("Failed to make a new linked brainstorm idea."));
                setMode(NormalMode);
            }
            return;
        }
        if (addIdeaNear(lastIdeaItem()) && selectedNodeCount() == 1) {
            m_focusItem = singleSelectedIdeaItem();
            return;
        }
        emit logMessage(StatusLevel, tr("Failed to make a new brainstorm idea."));
        setMode(NormalMode);
        return;
    }
    if (now == StickyMode)
        clearStickyIdeaIds();
}

void Canvas::noteBrainstormIdea(const Document::IdeaNode* idea)
{
    const Document::DocumentObj* document = m_documentNode ? m_documentNode->document() : nullptr;
    const OrbelUtil::OperationStack* stack = document ? document->undoStack() : nullptr;
    if (!idea || !stack) {
        m_brainstormIdeaId = QUuid();
        return;
    }
    m_brainstormIdeaId = idea->id();
    m_brainstormStackCount = stack->count();
    m_brainstormStackIndex = stack->index();
}

bool Canvas::removeEmptyBrainstormIdea()
{
    Document::DocumentObj* document = m_documentNode ? m_documentNode->document() : nullptr;
    OrbelUtil::OperationStack* stack = document ? document->undoStack() : nullptr;
    const QUuid id = m_brainstormIdeaId;
    m_brainstormIdeaId = QUuid();
    if (!stack || id.isNull())
        return false;
    auto* idea = Document::ideaNodeCast(m_documentNode->findDescendantById(id));
    // Only the idea the brainstorm made, still empty, goes; never another
    // change the user made meanwhile.
    if (!idea || !idea->title().isEmpty())
        return false;
    if (stack->count() == m_brainstormStackCount && stack->index() == m_brainstormStackIndex && stack->canUndo()) {
        // Clean with the empty idea, clean without it: nothing happened
        // since it came, and its coming was no change (the first idea of a
        // new map is made so).
        const bool wasClean = !document->isDirty();
        stack->undo();
        m_documentNode->pushOp(new Document::NodeNopOp(m_documentNode.data()), false);
        if (wasClean && m_documentNode)
            document->setClean();
        return true;
    }
    Document::deleteIdea(idea);
    return true;
}

void Canvas::deleteLastIdea()
{
    removeEmptyBrainstormIdea();
}

// --- Keys ----------------------------------------------------------------------------

void Canvas::keyPressEvent(QKeyEvent* event)
{
    if (isAnimating()) {
        event->ignore();
        return;
    }
    event->ignore();
    QGraphicsScene::keyPressEvent(event);
    if (event->isAccepted())
        return;
    event->accept();
    const int key = event->key();
    const int current = mode();
    if (key == Qt::Key_Escape
        && (current == LinkStartMode || current == LinkEndMode || current == StickyMode))
        setMode(NormalMode);
    if (key == Qt::Key_Undo) {
        emit undoKeyPressed();
        return;
    }
    const bool control = hasControl(event);
    if (control && key == Qt::Key_Z) {
        emit undoKeyPressed();
        return;
    }
    if (key == Qt::Key_Redo || (control && key == Qt::Key_Y)) {
        emit redoKeyPressed();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        emit deleteKeyPressed();
        return;
    }
    if (key == Qt::Key_Copy || (control && key == Qt::Key_C)) {
        emit copyKeyPressed();
        return;
    }
    if (key == Qt::Key_Insert || (control && key == Qt::Key_V)) {
        emit pasteKeyPressed();
        return;
    }
    if (key == Qt::Key_Cut || (control && key == Qt::Key_X)) {
        emit cutKeyPressed();
        return;
    }
    if (key == Qt::Key_Escape) {
        if (selectedNodeCount() > 0)
            closeAllTitleEdits();
        return;
    }
    // The Return that ended a brainstorm starts nothing else.
    const bool endedBrainstorm = m_returnEndedBrainstorm;
    m_returnEndedBrainstorm = false;
    bool handled = false;
    if (key == Qt::Key_Return && current == NormalMode && !m_returnClosedTitleEdit && !endedBrainstorm) {
        handled = true;
        if (hasNoSelection())
            setMode(BrainstormMode);
        else
            selectedItemsTitleEditAction();
    }
    if (key == Qt::Key_Return && control && selectedNodeCount() == 1) {
        handled = true;
        if (CanvasIdeaNode* item = singleSelectedIdeaItem())
            item->editAction();
    }
    if (key == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        handled = true;
        const QList<QGraphicsItem*> chosen = selectedItems();
        const QGraphicsView* view = firstView();
        if (hasNoSelection() || !view || !view->viewport() || chosen.isEmpty()) {
            emit showCanvasContextMenu(QCursor::pos());
        } else {
            const QPointF corner = chosen.first()->mapToScene(chosen.first()->boundingRect().bottomLeft());
            emit showSelectionContextMenu(view->viewport()->mapToGlobal(view->mapFromScene(corner)));
        }
    }
    m_returnClosedTitleEdit = false;
    if (m_documentNode && control && key == Qt::Key_Right) {
        handled = true;
        Document::IdeaNode::selectNextIdea(m_documentNode.data(), currentLayer(), true, true);
    } else if (m_documentNode && control && key == Qt::Key_Left) {
        handled = true;
        Document::IdeaNode::selectPreviousIdea(m_documentNode.data(), currentLayer(), true, true);
    }
    // Keys the canvas does not use stay with the view (scrolling).
    event->setAccepted(handled || key == Qt::Key_Return);
}

// --- Pointer -------------------------------------------------------------------------

void Canvas::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_bandPressed = false;
    m_bandActive = false;
    if (isAnimating() || !m_documentNode) {
        event->ignore();
        return;
    }
    const int current = mode();
    if (current == RotateTiltMode && event->buttons() == Qt::LeftButton) {
        const QPointF v = event->scenePos() - rotationCenter();
        m_rotateDragVector = UIUtil::Vec2D(v.x(), v.y());
        event->accept();
        return;
    }
    if (current == ReadOnlyMode) {
        event->accept();
        return;
    }
    makeSizeHandlesNear(event->scenePos());
    const bool onItem = hasItemAt(event->scenePos());
    if (event->modifiers() == Qt::NoModifier && !onItem)
        m_documentNode->clearSelection();
    // A press with no item grabbing the mouse hovers at its place first, as
    // the scene would.
    if (!mouseGrabberItem())
        CanvasHover::of(this)->pointerAt(*event);
    QGraphicsScene::mousePressEvent(event);
    // A left press no item took may become the view's rubber band.
    if (!event->isAccepted() && event->button() == Qt::LeftButton && !onItem) {
        m_bandPressed = true;
        m_bandPressedAt = event->screenPos();
    }
}

void Canvas::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (isAnimating()) {
        event->ignore();
        return;
    }
    if (mode() == RotateTiltMode && event->buttons() == Qt::LeftButton) {
        const QPointF v = event->scenePos() - rotationCenter();
        const UIUtil::Vec2D last = m_rotateDragVector;
        const int newTilt = std::clamp(int(tilt()) + 5 * int(v.y() - last.y), -9000, 9000);
        const int f = int((v.x() - last.x + 1.0) * 0.5);
        const int sign = ((f < 0 && v.y() > 0) || (f >= 0 && v.y() <= 0)) ? 1 : -1;
        const double length = std::hypot(v.x(), v.y());
        int newRotation = int(rotation());
        if (length > 0)
            newRotation += sign * int(2.0 * std::asin(std::min(1.0, std::abs(f) / length)) * 18000 / 3.1415926535);
        setTiltAndRotation(newTilt, newRotation);
        m_rotateDragVector = UIUtil::Vec2D(v.x(), v.y());
        event->accept();
        return;
    }
    // No item takes hover from the scene: the canvas hovers where the scene
    // would, with no item grabbing the mouse and no button held.
    const bool hovering = !mouseGrabberItem() && event->buttons() == Qt::NoButton;
    QGraphicsScene::mouseMoveEvent(event);
    if (hovering) {
        makeSizeHandlesNear(event->scenePos());
        event->setAccepted(CanvasHover::of(this)->pointerAt(*event));
    }
    if (m_bandPressed && !m_bandActive && (event->buttons() & Qt::LeftButton)
        && QLineF(m_bandPressedAt, event->screenPos()).length() >= QApplication::startDragDistance()) {
        // The item selection goes to the document once, when the band ends.
        m_bandActive = true;
        setSelectionSyncDeferred(true);
    }
    if (mode() == LinkEndMode) {
        moveLinkEndPoint(event->scenePos());
        event->accept();
    }
}

void Canvas::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const bool bandEnded = m_bandActive;
    m_bandPressed = false;
    m_bandActive = false;
    if (bandEnded) {
        setSelectionSyncDeferred(false);
        m_skipNextRelease = true;
    }
    if (isAnimating() || !m_documentNode || !m_documentNode->document()) {
        event->ignore();
        return;
    }
    event->setAccepted(false);
    const bool grabbed = mouseGrabberItem() != nullptr;
    QGraphicsScene::mouseReleaseEvent(event);
    // The release that ends a grab hovers at its place, as the scene would.
    if (grabbed && event->buttons() == Qt::NoButton) {
        makeSizeHandlesNear(event->scenePos());
        CanvasHover::of(this)->pointerAt(*event);
    }
    if (event->isAccepted() || m_skipNextRelease) {
        m_skipNextRelease = false;
        return;
    }
    const QPointF at = event->scenePos();
    if (event->button() != Qt::LeftButton || hasItemAt(at))
        return;
    switch (mode()) {
    case LinkEndMode:
        if (!linkStartItem()) {
            stopLinkTracking();
        } else {
            addLinkBendPoint(at);
            event->accept();
        }
        break;
    case BrainstormMode: {
        if (hasVisibleTitleEditor())
            break;
        m_lastAddedIdea = nullptr;
        addIdeaOfKind(defaultIdeaKind(), at);
        noteBrainstormIdea(m_lastAddedIdea.data());
        event->accept();
        break;
    }
    case LinkedBrainstormMode: {
        CanvasIdeaNode* focus = m_focusItem.data();
        Document::IdeaNode* focusIdea = focus ? focus->ideaNode() : nullptr;
        if (autoArrange() && focusIdea) {
            if (Document::IdeaNode* central = focusIdea->centralIdea(currentLayer()))
                central->autoArrangeQuietly(currentLayer(), true, 0.0, false);
        }
        setMode(NormalMode);
        break;
    }
    case LinkStartMode:
    case StickyMode:
        setMode(NormalMode);
        break;
    default:
        break;
    }
}

void Canvas::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (mode() == ReadOnlyMode) {
        event->accept();
        return;
    }
    event->setAccepted(false);
    QGraphicsScene::mouseDoubleClickEvent(event);
    if (isAnimating()) {
        event->ignore();
        return;
    }
    if (event->isAccepted())
        return;
    m_skipNextRelease = true;
    const QPointF at = event->scenePos();
    if (event->button() == Qt::LeftButton && mode() == NormalMode && !hasItemAt(at)) {
        addIdeaAtFreeSpot(at, 0);
        event->accept();
    }
}

// --- Drops ---------------------------------------------------------------------------

void Canvas::refuseDrop(const QString& text)
{
    UIUtil::MessageBox::warning(nullptr, tr("Failed to create Idea"), text);
    emit logMessage(WarningLevel, text);
}

bool Canvas::offersPastableContent(const QMimeData* data)
{
    if (!data)
        return false;
    const QStringList formats = data->formats();
    const bool pictureBytes = std::any_of(formats.cbegin(), formats.cend(), [](const QString& format) {
        return format.startsWith(QLatin1String("image/"));
    });
    return pictureBytes || data->hasImage() || data->hasText() || data->hasHtml() || data->hasUrls()
        || data->hasFormat(QStringLiteral("builtinshape")) || Document::canReadNodesFromMimeData(data);
}

void Canvas::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    if (hasItemAt(event->scenePos())) {
        QGraphicsScene::dragEnterEvent(event);
        return;
    }
    const QMimeData* data = event->mimeData();
    // Refused quietly: a message box inside a running drag could stall it;
    // a drop here says why.
    if (isReadOnly() || !data || (m_documentNode && !m_documentNode->canPasteOnLayer(currentLayer(), data))) {
        event->ignore();
        return;
    }
    if (!offersPastableContent(data)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void Canvas::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    if (hasItemAt(event->scenePos())) {
        QGraphicsScene::dragMoveEvent(event);
        return;
    }
    event->accept();
}

void Canvas::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    if (!m_documentNode) {
        event->ignore();
        return;
    }
    if (hasItemAt(event->scenePos())) {
        // Taken only when an item takes it.
        event->ignore();
        QGraphicsScene::dropEvent(event);
        return;
    }
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    selectedItemsTitleEditCloseAction();
    closeAllTitleEdits();
    if (QGraphicsView* view = firstView())
        view->setFocus(Qt::OtherFocusReason);
    const QMimeData* data = event->mimeData();
    if (!data) {
        QGraphicsScene::dropEvent(event);
        return;
    }
    const int layer = currentLayer();
    if (!m_documentNode->canPasteOnLayer(layer, data)) {
        refuseDrop(tr("Some of the ideas being droped were the wrong type for a \"%1\" layer.")
                       .arg(Global::Enums::layerTypeDisplayName(m_documentNode->layerType(layer))));
        event->ignore();
        return;
    }
    const ClipboardContent content(data);
    const QPointF at = event->scenePos();
    if (data->hasFormat(QStringLiteral("image/svg")) || data->hasFormat(QStringLiteral("image/svg+xml"))
        || data->hasFormat(QStringLiteral("image/svgx"))) {
        if (!content.hasPicture) {
            refuseDrop(tr("The dropped picture could not be read."));
            event->ignore();
            return;
        }
        insertSvgIdea(QString::fromUtf8(content.svgBytes), at, content.title, -1);
        event->acceptProposedAction();
        return;
    }
    if (data->hasFormat(QStringLiteral("builtinshape")) && content.hasBuiltinShape) {
        if (const ShapeLib::Shape* shape = ShapeLib::shapeById(content.builtinShapeId)) {
            insertShapeIdea(shape, at, QString());
            event->acceptProposedAction();
            return;
        }
    }
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    if (content.hasBadPicture) {
        refuseDrop(tr("The dropped picture could not be read."));
        event->ignore();
        return;
    }
    if (content.hasImage && (!options || options->enableDropImages())) {
        // The picture has been read by the checked reader already.
        insertImageAt(content.image, at, 1, content.title, false, false);
        event->acceptProposedAction();
        return;
    }
    // Web addresses wait for downloads: a drop of nothing else is refused
    // quietly.
    const auto anyLocalFile = [](const QList<QUrl>& urls) {
        return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
    };
    if (content.hasHtml && content.urlIsImage) {
        if (!anyLocalFile({ content.url })) {
            event->ignore();
            return;
        }
        insertUrls({ content.url }, at, { content.title });
        event->acceptProposedAction();
        return;
    }
    if (content.hasUrls) {
        // The text such a drop offers is only the addresses.
        if (options && !options->enableDropDocuments()) {
            event->ignore();
            return;
        }
        for (const QUrl& url : content.urls) {
            if (!acceptableUrl(url)) {
                refuseDrop(tr("Only web addresses and files can be dropped: %1").arg(url.scheme()));
                event->ignore();
                return;
            }
        }
        if (!anyLocalFile(content.urls)) {
            event->ignore();
            return;
        }
        insertUrls(content.urls, at, {});
        event->acceptProposedAction();
        return;
    }
    if (content.hasText && !Document::canReadNodesFromMimeData(data)) {
        insertText(content.text, at);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    if (Document::canReadNodesFromMimeData(data) || data->hasFormat(QStringLiteral("application/orbel-space"))) {
        pasteNodesAt(data, at, true);
        event->acceptProposedAction();
        return;
    }
    QGraphicsScene::dropEvent(event);
}

void Canvas::pasteNodesAt(const QMimeData* data, const QPointF& scenePoint, bool dropped)
{
    Document::DocumentObj* document = m_documentNode ? m_documentNode->document() : nullptr;
    if (!document)
        return;
    // The node clipboard reader holds the data to its size, count and
    // nesting limits.
    auto scratch = std::make_unique<Document::Node>();
    if (!Document::readNodesFromMimeData(data, scratch.get(), nullptr, 2)) {
        if (dropped)
            refuseDrop(tr("The dropped ideas could not be read."));
        return;
    }
    const QPointF flat = mapFrom3D(scenePoint);
    QList<QUuid> ids;
    // One fit of the canvas node's rectangle and one of the scene rectangle
    // after the merge, not one per pasted idea.
    beginUpdate();
    {
        const Document::CanvasFitHold fitHold(m_canvasNode.data());
        const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(tr("paste idea nodes"));
        ids = document->mergeNodes(scratch.get(), currentLayer(), flat.x(), flat.y());
        m_documentNode->selectNodesById(ids, true);
    }
    endUpdate();
    scratch.release()->deleteLater();
}

} // namespace Orbel::MMView
