#include "model/node/keptchildcounts.h"

#include "model/node/drawablenode.h"
#include "model/node/node.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <utility>

namespace Orbel::Document {

namespace {

constexpr qint8 NoStyle = -1;

// What one node adds to its parent's counts.
struct Contribution
{
    // The collapsed flags of an idea with any set, else empty.
    QList<bool> collapsed;
    qint8 style = NoStyle;

    bool any() const { return style != NoStyle || !collapsed.isEmpty(); }
    bool operator==(const Contribution&) const = default;
};

// The parent a node was counted in, and what it added there.
struct Share
{
    QPointer<Node> parent;
    Contribution added;
};

struct Counts
{
    struct TypeEntry
    {
        int type;
        int count;
    };
    QVarLengthArray<TypeEntry, 4> types;
    // False once the list took a child the type counts did not follow.
    bool typesExact = true;
    std::array<int, 2> styled{ 0, 0 };
    QList<int> collapsed;
};

// The model lives on one thread. Made once and never freed, so that nodes
// destroyed while the program ends still find them.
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

bool anySet(const QList<bool>& flags)
{
    return std::find(flags.cbegin(), flags.cend(), true) != flags.cend();
}

// Adds (step 1) or takes back (step -1) a share in the counts.
void apply(Counts& to, const Contribution& share, int step)
{
    if (share.style != NoStyle)
        to.styled[share.style] = std::max(0, to.styled.at(share.style) + step);
    if (to.collapsed.size() < share.collapsed.size())
        to.collapsed.resize(share.collapsed.size(), 0);
    for (qsizetype layer = 0; layer < share.collapsed.size(); ++layer) {
        if (share.collapsed.at(layer))
            to.collapsed[layer] = std::max(0, to.collapsed.at(layer) + step);
    }
}

// Takes back a share. A parent already destroyed took its counts with it.
void takeBack(const Node* parent, const Contribution& share)
{
    const auto found = parent ? counts().find(parent) : counts().end();
    if (found != counts().end())
        apply(*found, share, -1);
}

Contribution contributionOf(const Node* node)
{
    Contribution made;
    const bool idea = node->isInstanceOf(Node::IdeaInstance);
    if (!idea && !node->isInstanceOf(Node::LinkInstance))
        return made;
    const DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return made;
    if (drawable->isStyle())
        made.style = idea ? KeptChildCounts::StyleIdeas : KeptChildCounts::StyleLinks;
    // Links keep collapsed flags too; only ideas fold what lies below them.
    if (idea) {
        QList<bool> flags = drawable->collapsedList();
        if (anySet(flags))
            made.collapsed = std::move(flags);
    }
    return made;
}

} // namespace

void KeptChildCounts::follow(Node* node)
{
    if (!node)
        return;
    auto found = shares().find(node);
    const bool shared = found != shares().end();
    Contribution now = contributionOf(node);
    Node* parent = node->parentNode();
    const bool counted =
        now.any() && parent && node->state() != Node::Zombie && parent->childById(node->id()) == node;
    if (!counted) {
        if (shared)
            leave(node);
        return;
    }
    if (shared) {
        // Mostly the same flags, shared with the node's own list.
        if (found->parent == parent && found->added == now)
            return;
        takeBack(found->parent.data(), found->added);
    } else {
        found = shares().insert(node, Share());
    }
    apply(counts()[parent], now, 1);
    found->parent = parent;
    found->added = std::move(now);
}

void KeptChildCounts::leave(const Node* node)
{
    const auto found = shares().find(node);
    if (found == shares().end())
        return;
    takeBack(found->parent.data(), found->added);
    shares().erase(found);
}

void KeptChildCounts::forget(const Node* parent)
{
    counts().remove(parent);
}

void KeptChildCounts::joined(const Node* parent, int type)
{
    if (!parent)
        return;
    Counts& kept = counts()[parent];
    for (Counts::TypeEntry& entry : kept.types) {
        if (entry.type == type) {
            ++entry.count;
            return;
        }
    }
    kept.types.append({ type, 1 });
}

void KeptChildCounts::left(const Node* parent, int type)
{
    const auto found = parent ? counts().find(parent) : counts().end();
    if (found == counts().end())
        return;
    for (Counts::TypeEntry& entry : found->types) {
        if (entry.type == type) {
            // Never below zero, whatever a damaged list reports.
            if (entry.count > 0)
                --entry.count;
            else
                found->typesExact = false;
            return;
        }
    }
    found->typesExact = false;
}

void KeptChildCounts::typeChanged(const Node* child, int oldType)
{
    const Node* parent = child ? child->parentNode() : nullptr;
    if (!parent || child->type() == oldType)
        return;
    if (parent->childById(child->id()) == child) {
        left(parent, oldType);
        joined(parent, child->type());
    } else {
        // Listed some other way, or not at all: no longer told apart.
        lost(parent);
    }
}

void KeptChildCounts::lost(const Node* parent)
{
    if (parent)
        counts()[parent].typesExact = false;
}

int KeptChildCounts::collapsed(const Node* parent, int layer)
{
    const auto found = counts().constFind(parent);
    if (found == counts().cend() || layer < 0 || layer >= found->collapsed.size())
        return 0;
    return found->collapsed.at(layer);
}

int KeptChildCounts::styled(const Node* parent, StyleKind kind)
{
    const auto found = counts().constFind(parent);
    return found == counts().cend() ? 0 : found->styled.at(kind);
}

bool KeptChildCounts::mayHoldType(const Node* parent, int mask)
{
    const auto found = counts().constFind(parent);
    if (found == counts().cend())
        return false;
    if (!found->typesExact)
        return true;
    for (const Counts::TypeEntry& entry : found->types) {
        if (entry.count > 0 && (entry.type & mask) == mask)
            return true;
    }
    return false;
}

} // namespace Orbel::Document
