#include "model/node/stylenodecounts.h"

#include "model/node/drawablenode.h"
#include "model/node/node.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <array>

namespace Orbel::Document {

namespace {

// The parent an idea or link with the flag was counted in, and as what.
struct Share
{
    QPointer<Node> parent;
    StyleNodeCounts::Kind kind = StyleNodeCounts::Ideas;
};

using Counts = std::array<int, 2>;

// The model lives on one thread. Made once and never freed, so that nodes
// destroyed while the program ends still find them. Only flagged nodes have
// a share: most never enter.
QHash<const Node*, Share>& shares()
{
    static auto* table = new QHash<const Node*, Share>();
    return *table;
}

QHash<const Node*, Counts>& counts()
{
    static auto* table = new QHash<const Node*, Counts>();
    return *table;
}

void apply(const Node* parent, StyleNodeCounts::Kind kind, int step)
{
    if (!parent)
        return;
    auto found = counts().find(parent);
    if (found == counts().end())
        found = counts().insert(parent, Counts{ 0, 0 });
    (*found)[kind] = std::max(0, found->at(kind) + step);
}

} // namespace

void StyleNodeCounts::follow(Node* node)
{
    if (!node)
        return;
    const bool idea = node->isInstanceOf(Node::IdeaInstance);
    const bool link = !idea && node->isInstanceOf(Node::LinkInstance);
    const DrawableNode* drawable = idea || link ? drawableNodeCast(node) : nullptr;
    Node* parent = node->parentNode();
    const bool counted = drawable && drawable->isStyle() && parent && node->state() != Node::Zombie
                         && parent->childById(node->id()) == node;
    auto found = shares().find(node);
    if (!counted) {
        if (found != shares().end())
            leave(node);
        return;
    }
    const Kind kind = idea ? Ideas : Links;
    if (found != shares().end()) {
        if (found->parent == parent && found->kind == kind)
            return;
        apply(found->parent.data(), found->kind, -1);
    } else {
        found = shares().insert(node, Share());
    }
    apply(parent, kind, 1);
    found->parent = parent;
    found->kind = kind;
}

void StyleNodeCounts::leave(const Node* node)
{
    const auto found = shares().find(node);
    if (found == shares().end())
        return;
    // A parent already destroyed took its counts with it.
    if (const Node* parent = found->parent.data(); parent && counts().contains(parent))
        apply(parent, found->kind, -1);
    shares().erase(found);
}

void StyleNodeCounts::forget(const Node* parent)
{
    counts().remove(parent);
}

int StyleNodeCounts::count(const Node* parent, Kind kind)
{
    const auto found = counts().constFind(parent);
    return found == counts().cend() ? 0 : found->at(kind);
}

} // namespace Orbel::Document
