#include "mapview/canvas/canvas.h"

#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "shapes/shapedrawdata.h"
#include "shapes/titlefitmemo.h"
#include "shapes/titlefitpool.h"

#include <optional>

namespace Orbel::MMView {

std::unique_ptr<ShapeLib::TitleFitPool> Canvas::prefitTitles(Document::Node* parent)
{
    ShapeLib::TitleFitMemo* memo = ShapeLib::TitleFitMemo::active();
    if (!memo || !parent)
        return nullptr;
    // Each idea asks at most one fit as its item is made: a small map is
    // not worth gathering them.
    const QList<Document::Node*> children = parent->childNodes();
    qsizetype ideas = 0;
    for (const Document::Node* child : children)
        ideas += child && Document::constIdeaNodeCast(child) ? 1 : 0;
    if (ShapeLib::TitleFitPool::threadsFor(ideas) <= 1)
        return nullptr;
    // In the order attachChildren makes the items, so that the threads
    // answer ahead of them; each item finds its answer by its idea.
    auto pool = std::make_unique<ShapeLib::TitleFitPool>();
    pool->reserve(ideas);
    for (const Document::Node* child : children) {
        const Document::IdeaNode* idea = child ? Document::constIdeaNodeCast(child) : nullptr;
        if (!idea)
            continue;
        if (const std::optional<ShapeLib::ShapeDrawData> data = CanvasIdeaNode::firstFitData(this, idea))
            pool->add(idea->shape(), *data, idea);
    }
    if (pool->answerFor(*memo) <= 1)
        return nullptr;
    return pool;
}

} // namespace Orbel::MMView
