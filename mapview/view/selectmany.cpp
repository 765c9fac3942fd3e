#include "mapview/view/selectmany.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "model/node/node.h"

#include <QGraphicsView>

namespace Orbel::MMView {

SelectionBatch::SelectionBatch(Document::Node* parent, Canvas* canvas, bool many)
    : m_parent(parent)
    , m_canvas(canvas)
{
    if (!parent)
        return;
    // Unless a link stands at the top or over one of its ideas, raising the
    // ideas moves no link, and their links need not hear of each raise.
    if (many && canvas && !canvas->anyLinkOverAnIdea())
        m_quiet.emplace(canvas);
    m_holdsCanvas = many && canvas;
    if (m_holdsCanvas)
        m_canvasWasBlocked = canvas->blockSignals(true);
    m_parentWasBlocked = parent->blockSignals(true);
}

SelectionBatch::~SelectionBatch()
{
    if (Canvas* canvas = m_canvas.data(); canvas && m_holdsCanvas) {
        canvas->blockSignals(m_canvasWasBlocked);
        // An idea's or a link's item and its title; the notice below counts
        // one.
        const int changes = 2 * m_newlySelected;
        if (!m_canvasWasBlocked && changes > 0) {
            for (QGraphicsView* view : canvas->views()) {
                if (auto* canvasView = qobject_cast<CanvasView*>(view))
                    canvasView->noteSelectionChanges(changes - 1);
            }
            emit canvas->selectionChanged();
        }
    }
    m_quiet.reset();
    if (Document::Node* parent = m_parent.data()) {
        parent->blockSignals(m_parentWasBlocked);
        if (m_newlySelected > 0)
            emit parent->selectionChanged();
    }
}

void SelectionBatch::select(Document::Node* node)
{
    if (!m_parent)
        return;
    if (!node->isSelected())
        ++m_newlySelected;
    node->setSelected(true, false);
}

} // namespace Orbel::MMView
