#include "model/node/collapsedideacounts.h"

#include "model/node/drawablenode.h"
#include "model/node/node.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace Orbel::Document {

namespace {

// What one idea added to its parent's counts: the flags as they were then.
struct Share
{
    QPointer<Node> parent;
    QList<bool> flags;
};

// The model lives on one thread. Made once and never freed, so that nodes
// destroyed while the program ends still find them. Only ideas with a
// collapsed layer have a share: most ideas never enter.
QHash<const Node*, Share>& shares()
{
    static auto* table = new QHash<const Node*, Share>();
    return *table;
}

QHash<const Node*, QList<int>>& counts()
{
    static auto* table = new QHash<const Node*, QList<int>>();
    return *table;
}

bool anySet(const QList<bool>& flags)
{
    return std::find(flags.cbegin(), flags.cend(), true) != flags.cend();
}

// Adds (step 1) or takes back (step -1) the flags in the parent's counts.
void apply(const Node* parent, const QList<bool>& flags, int step)
{
    if (!parent)
        return;
    QList<int>& perLayer = counts()[parent];
    if (perLayer.size() < flags.size())
        perLayer.resize(flags.size(), 0);
    for (qsizetype layer = 0; layer < flags.size(); ++layer) {
        if (flags.at(layer))
            perLayer[layer] = std::max(0, perLayer.at(layer) + step);
    }
}

} // namespace

void CollapsedIdeaCounts::follow(Node* node)
{
    const DrawableNode* idea = node && node->isInstanceOf(Node::IdeaInstance) ? drawableNodeCast(node) : nullptr;
    auto found = shares().find(node);
    const bool shared = found != shares().end();
    QList<bool> flags = idea ? idea->collapsedList() : QList<bool>();
    Node* parent = node ? node->parentNode() : nullptr;
    const bool counted = anySet(flags) && parent && node->state() != Node::Zombie
                         && parent->childById(node->id()) == node;
    if (!counted) {
        if (shared)
            leave(node);
        return;
    }
    if (shared) {
        // Mostly the same list, shared with the idea's own.
        if (found->parent == parent && found->flags == flags)
            return;
        apply(found->parent.data(), found->flags, -1);
    } else {
        found = shares().insert(node, Share());
    }
    apply(parent, flags, 1);
    found->parent = parent;
    found->flags = std::move(flags);
}

void CollapsedIdeaCounts::leave(const Node* node)
{
    const auto found = shares().find(node);
    if (found == shares().end())
        return;
    // A parent already destroyed took its counts with it.
    if (const Node* parent = found->parent.data(); parent && counts().contains(parent))
        apply(parent, found->flags, -1);
    shares().erase(found);
}

void CollapsedIdeaCounts::forget(const Node* parent)
{
    counts().remove(parent);
}

int CollapsedIdeaCounts::count(const Node* parent, int layer)
{
    const auto found = counts().constFind(parent);
    if (found == counts().cend() || layer < 0 || layer >= found->size())
        return 0;
    return found->at(layer);
}

} // namespace Orbel::Document
