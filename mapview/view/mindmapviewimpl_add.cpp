// The map view's commands that add ideas where the last context menu was
// asked for, insert one new idea into the selected links, and move the
// rotation centre there.
#include "mapview/view/mindmapviewimpl.h"

#include "core/global/ideanodetypes.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"

#include <cmath>

namespace Orbel::MMView {

namespace {

// The canvas command of the kind at the context position; the canvas opens
// the named step, places, selects and opens the editor.
void addIdeaOfKindAtContextPos(MindmapViewImpl* view, int kind)
{
    Canvas* canvas = view->canvas();
    const CanvasView* canvasView = view->canvasView();
    if (!canvas || !canvasView || view->isReadOnly())
        return;
    canvas->addIdeaOfKind(kind, canvasView->mapToScene(view->contextMenuPos()));
}

// Halves away from zero.
int roundedAway(double value)
{
    return int(value >= 0 ? value + 0.5 : value - 0.5);
}

} // namespace

using namespace Document::IdeaNodeTypes;

void MindmapViewImpl::addTextIdeaAtPos()
{
    addIdeaOfKindAtContextPos(this, Text);
}

void MindmapViewImpl::addHyperlinkIdeaAtPos()
{
    addIdeaOfKindAtContextPos(this, Hyperlink);
}

void MindmapViewImpl::addTOCIdeaAtPos()
{
    addIdeaOfKindAtContextPos(this, TOC);
}

void MindmapViewImpl::addBibIdeaAtPos()
{
    addIdeaOfKindAtContextPos(this, Bib);
}

void MindmapViewImpl::addBibRefIdeaAtPos()
{
    addIdeaOfKindAtContextPos(this, BibRef);
}

void MindmapViewImpl::addTableIdeaAtPos()
{
    addIdeaOfKindAtContextPos(this, Table);
}

void MindmapViewImpl::addLOTIdeaAtPos()
{
    addIdeaOfKindAtContextPos(this, LOT);
}

void MindmapViewImpl::addImageIdeaAtPos()
{
    addIdeaOfKindAtContextPos(this, Image);
}

void MindmapViewImpl::addLOIIdeaAtPos()
{
    addIdeaOfKindAtContextPos(this, LOI);
}

void MindmapViewImpl::insertIdeaIntoLinks()
{
    // The menus offer it only on an editable map; the guard holds it there
    // for every other caller too.
    if (!m_canvas || !m_documentNode || isReadOnly())
        return;
    QList<Document::LinkNode*> links;
    for (const CanvasLinkNode* item : m_canvas->selectedCanvasLinks()) {
        if (Document::LinkNode* link = item ? item->linkNode() : nullptr)
            links.append(link);
    }
    const int layer = currentLayer();
    beginCanvasUpdate();
    beginSelectionChange();
    // One step "insert new idea into links"; none unless the links share
    // their start idea on this layer.
    Document::IdeaNode* idea = Document::insertNewIdeaIntoLinks(layer, links);
    if (idea) {
        closeTitleEdits();
        idea->setSelected(true, false);
        if (m_canvas && m_canvas->autoArrange())
            idea->autoArrangeQuietly(layer, true, 0.0, false);
        if (CanvasIdeaNode* item = m_canvas ? m_canvas->canvasItemForId(idea) : nullptr)
            item->showTitleEdit();
    }
    endSelectionChange();
    endCanvasUpdate();
}

void MindmapViewImpl::setRotationCenterAtPos()
{
    if (!m_canvas || !m_canvasView)
        return;
    const QPointF scene = m_canvasView->mapToScene(m_contextMenuPos);
    // View state, not document content: no step.
    m_canvas->setRotationCenter(QPointF(roundedAway(scene.x()), roundedAway(scene.y())));
}

} // namespace Orbel::MMView
