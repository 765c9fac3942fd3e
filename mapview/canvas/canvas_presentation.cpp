// The canvas's part in a presentation: the idea items' highlight of the
// current idea.
#include "mapview/canvas/canvas.h"

#include "mapview/items/canvasideanode.h"
#include "model/style/presentationstyle.h"

namespace Orbel::MMView {

bool Canvas::preparePresentation(const Document::PresentationStyle* style)
{
    if (!style)
        return false;
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(m_ideaItems)) {
        if (!item)
            continue;
        item->setPresentationHighlightCurrentIdea(style->presentationHighlightCurrentIdea());
        item->setPresentationHighlightCurrentIdeaColor(style->presentationHighlightCurrentIdeaColor());
        item->setPresentationHighlightCurrentIdeaLineWidth(style->presentationHighlightCurrentIdeaLineWidth());
    }
    return true;
}

} // namespace Orbel::MMView
