#include "model/node/childtypecounts.h"

#include "model/node/node.h"

#include <QHash>
#include <QVarLengthArray>

namespace Orbel::Document {

namespace {

struct Counts
{
    struct Entry
    {
        int type;
        int count;
    };
    QVarLengthArray<Entry, 4> entries;
    // False once the list took a child the counts did not follow.
    bool exact = true;
};

// The model lives on one thread. Made once and never freed, so that nodes
// destroyed while the program ends still find it.
QHash<const Node*, Counts>& table()
{
    static auto* counts = new QHash<const Node*, Counts>();
    return *counts;
}

} // namespace

void ChildTypeCounts::joined(const Node* parent, int type)
{
    if (!parent)
        return;
    Counts& counts = table()[parent];
    for (Counts::Entry& entry : counts.entries) {
        if (entry.type == type) {
            ++entry.count;
            return;
        }
    }
    counts.entries.append({ type, 1 });
}

void ChildTypeCounts::left(const Node* parent, int type)
{
    const auto found = parent ? table().find(parent) : table().end();
    if (found == table().end())
        return;
    for (Counts::Entry& entry : found->entries) {
        if (entry.type == type) {
            // Never below zero, whatever a damaged list reports.
            if (entry.count > 0)
                --entry.count;
            else
                found->exact = false;
            return;
        }
    }
    found->exact = false;
}

void ChildTypeCounts::typeChanged(const Node* child, int oldType)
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

void ChildTypeCounts::lost(const Node* parent)
{
    if (parent)
        table()[parent].exact = false;
}

void ChildTypeCounts::forget(const Node* parent)
{
    table().remove(parent);
}

bool ChildTypeCounts::mayHold(const Node* parent, int mask)
{
    const auto found = table().constFind(parent);
    if (found == table().cend())
        return false;
    if (!found->exact)
        return true;
    for (const Counts::Entry& entry : found->entries) {
        if (entry.count > 0 && (entry.type & mask) == mask)
            return true;
    }
    return false;
}

} // namespace Orbel::Document
