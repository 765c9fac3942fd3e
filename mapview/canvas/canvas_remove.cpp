// Canvas: removing ideas. An idea shown on several layers leaves only the
// current one; otherwise the node leaves the document.
#include "mapview/canvas/canvas.h"

#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/node/layerednodechild.h"

#include <algorithm>

namespace Orbel::MMView {

void Canvas::deleteIdeaOnCurrentLayer(Document::LayeredNodeChild* node)
{
    if (!m_documentNode || !node || isReadOnly())
        return;
    beginUpdate();
    const int layer = currentLayer();
    const int layers = std::max(1, node->layerCount());
    Document::DrawableNode* drawable = Document::drawableNodeCast(node);
    int shownOn = 0;
    for (int i = 0; drawable && i < layers; ++i) {
        if (drawable->isVisible(i))
            ++shownOn;
    }
    // Hiding the idea on this layer also takes its links there away.
    if (drawable && shownOn > 1 && drawable->isVisible(layer))
        drawable->setVisible(layer, false);
    else
        m_documentNode->deleteChild(node);
    endUpdate();
}

void Canvas::deleteNode(Document::LayeredNodeChild* node)
{
    if (!m_documentNode || !node || isReadOnly())
        return;
    beginUpdate();
    m_documentNode->deleteChild(node);
    endUpdate();
}

} // namespace Orbel::MMView
