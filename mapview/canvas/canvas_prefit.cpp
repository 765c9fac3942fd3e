#include "mapview/canvas/canvas.h"

#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "shapes/shapedrawdata.h"
#include "shapes/titlefitmemo.h"
#include "shapes/titlefitpool.h"

namespace Orbel::MMView {

void Canvas::prefitTitles(Document::Node* parent)
{
    ShapeLib::TitleFitMemo* memo = ShapeLib::TitleFitMemo::active();
    if (!memo || !parent)
        return;
    // Each idea asks at most one fit as its item is made: a small map is
    // not worth gathering them.
    const QList<Document::Node*> children = parent->childNodes();
    if (ShapeLib::TitleFitPool::threadsFor(children.size()) <= 1)
        return;
    ShapeLib::TitleFitPool pool;
    ShapeLib::ShapeDrawData data;
    for (const Document::Node* child : children) {
        const Document::IdeaNode* idea = child ? Document::constIdeaNodeCast(child) : nullptr;
        if (idea && CanvasIdeaNode::firstFitData(this, idea, &data))
            pool.add(idea->shape(), data);
    }
    pool.answerInto(*memo);
}

} // namespace Orbel::MMView
