// The map view's linking commands: starting a link or a focused brainstorm
// from the selected idea, and adding and removing bend points of the
// selected links.
#include "mapview/view/mindmapviewimpl.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"

#include <functional>

namespace Orbel::MMView {

namespace {

// The one idea of the selection; none when no idea or several are selected
// (links do not count).
Document::IdeaNode* onlySelectedIdea(const Document::LayeredNode* documentNode)
{
    Document::IdeaNode* found = nullptr;
    for (Document::NodeVectorIterator it = documentNode->selectionIterator(); !it.atEnd(); it.next(anyNode)) {
        if (Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode())) {
            if (found)
                return nullptr;
            found = idea;
        }
    }
    return found;
}

} // namespace

// --- Starting links ---

void MindmapViewImpl::startLinkingFromSelectedIdea()
{
    if (!m_documentNode || !m_canvas || isReadOnly())
        return;
    Document::IdeaNode* idea = onlySelectedIdea(m_documentNode.data());
    MindmapViewManager* manager = mindmapViewManager();
    if (!idea || !manager)
        return;
    const QUuid id = idea->id();
    // Checking the connect command puts the canvas into its connect mode;
    // without that command nothing starts.
    if (!manager->setCreateLinksChecked(true))
        return;
    Document::IdeaNode* again = m_documentNode ? Document::ideaNodeCast(m_documentNode->childById(id)) : nullptr;
    if (!again || !m_canvas) {
        manager->setCreateLinksChecked(false);
        return;
    }
    again->setSelected(true, false);
    m_canvas->startLinkTrackingForNode(again);
}

void MindmapViewImpl::startAutoLinkFromSelectedIdea()
{
    if (!m_documentNode || isReadOnly())
        return;
    if (onlySelectedIdea(m_documentNode.data()))
        setCreateLinkedIdeas(true);
}

void MindmapViewImpl::stopLinking()
{
    if (MindmapViewManager* manager = mindmapViewManager())
        manager->setCreateLinksChecked(false);
}

// --- Link points ---

// Both forms run in the command frame: the guard, one named step, locked
// links left alone and named.
static void editSelectedLinkPoints(MindmapViewImpl* view, const QString& name,
                                   const std::function<void(Document::LinkNode*)>& edit)
{
    if (!view->commandAllowed(true))
        return;
    MindmapViewImpl::CommandFrame frame(view, name, MindmapViewImpl::CommandFrame::CanvasUpdate);
    for (Document::NodeVectorIterator it = view->documentNode()->selectionIterator(); !it.atEnd(); it.next(anyNode)) {
        Document::LinkNode* link = Document::linkNodeCast(it.currentNode());
        if (!link)
            continue;
        if (link->isLocked())
            frame.addLockedTitle(link->title());
        else if (view->canEditLinkPoints(link))
            edit(link);
    }
    frame.reportLocked(MindmapViewImpl::CommandFrame::LinkFamily);
}

void MindmapViewImpl::addLinkPoint(double x, double y)
{
    const UIUtil::Vec2D point(x, y);
    editSelectedLinkPoints(this, tr("add a link point"),
                           [point](Document::LinkNode* link) { link->addBendPointAt(point); });
}

// The model's removals would take an end of a link without bend points.
static bool hasBendPoint(const Document::LinkNode* link)
{
    return link->storedPoints().count() >= 3;
}

void MindmapViewImpl::removeLinkPoint(double x, double y)
{
    const UIUtil::Vec2D point(x, y);
    editSelectedLinkPoints(this, tr("remove a link point"), [point](Document::LinkNode* link) {
        if (hasBendPoint(link))
            link->removeBendPointNear(point);
    });
}

void MindmapViewImpl::addLinkPoint()
{
    editSelectedLinkPoints(this, tr("add a link point"),
                           [](Document::LinkNode* link) { link->addBendPointOnLongestSegment(); });
}

void MindmapViewImpl::removeLinkPoint()
{
    editSelectedLinkPoints(this, tr("remove a link point"), [](Document::LinkNode* link) {
        if (hasBendPoint(link))
            link->removeFlattestBendPoint();
    });
}

// Locked links count: the command names them when it skips them.
static bool anyEditableSelectedLink(const MindmapViewImpl* view, int minimumPoints)
{
    const Document::LayeredNode* documentNode = view->documentNode();
    if (!documentNode)
        return false;
    for (Document::NodeVectorIterator it = documentNode->selectionIterator(); !it.atEnd(); it.next(anyNode)) {
        const Document::LinkNode* link = Document::linkNodeCast(it.currentNode());
        if (link && view->canEditLinkPoints(link) && link->points().count() >= minimumPoints)
            return true;
    }
    return false;
}

bool MindmapViewImpl::canAddLinkPoint() const
{
    return anyEditableSelectedLink(this, 0);
}

bool MindmapViewImpl::canRemoveLinkPoint() const
{
    // A link needs a bend point between its two ends.
    return anyEditableSelectedLink(this, 3);
}

// The place of the last context menu, mapped back from the turned and tilted
// view onto the flat map.
static bool contextMenuMapPoint(const MindmapViewImpl* view, QPointF& point)
{
    const CanvasView* canvasView = view->canvasView();
    if (!canvasView)
        return false;
    point = canvasView->mapToScene(view->contextMenuPos());
    if (const Canvas* canvas = view->canvas())
        point = canvas->mapFrom3D(point);
    return true;
}

void MindmapViewImpl::addVertexToSelectedLinkAtContextMenuPos()
{
    QPointF point;
    if (!contextMenuMapPoint(this, point))
        return;
    beginCanvasUpdate();
    addLinkPoint(point.x(), point.y());
    endCanvasUpdate();
}

void MindmapViewImpl::removeVertexToSelectedLinkAtContextMenuPos()
{
    QPointF point;
    if (!contextMenuMapPoint(this, point))
        return;
    beginCanvasUpdate();
    removeLinkPoint(point.x(), point.y());
    endCanvasUpdate();
}

} // namespace Orbel::MMView
