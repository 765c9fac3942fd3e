#include "mapview/canvas/canvas.h"

#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "shapes/shapedrawdata.h"
#include "shapes/titlefitmemo.h"
#include "shapes/titlefitpool.h"

#include <optional>
#include <vector>

namespace Orbel::MMView {

std::unique_ptr<ShapeLib::TitleFitPool> Canvas::prefitTitles(Document::Node* parent)
{
    ShapeLib::TitleFitMemo* memo = ShapeLib::TitleFitMemo::active();
    if (!memo || !parent)
        return nullptr;
    // The ideas in the order attachChildren makes their items, so that the
    // threads answer ahead of them; each item finds its answer by its idea.
    // Each idea asks at most one fit as its item is made: a small map is
    // not worth gathering them.
    const QList<Document::Node*> children = parent->childNodes();
    std::vector<const Document::IdeaNode*> ideas;
    ideas.reserve(size_t(children.size()));
    for (const Document::Node* child : children) {
        if (const Document::IdeaNode* idea = child ? Document::constIdeaNodeCast(child) : nullptr)
            ideas.push_back(idea);
    }
    if (ShapeLib::TitleFitPool::threadsFor(qsizetype(ideas.size())) <= 1)
        return nullptr;
    auto pool = std::make_unique<ShapeLib::TitleFitPool>();
    pool->reserve(qsizetype(ideas.size()));
    for (const Document::IdeaNode* idea : ideas) {
        if (const std::optional<ShapeLib::ShapeDrawData> data = CanvasIdeaNode::firstFitData(this, idea))
            pool->add(idea->shape(), *data, idea);
    }
    if (pool->answerFor(*memo) <= 1)
        return nullptr;
    return pool;
}

} // namespace Orbel::MMView
