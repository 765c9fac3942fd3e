#pragma once

// The walk every selection query of the map view makes over the selected
// children of the document node.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "model/node/drawablenode.h"
#include "model/node/node.h"
#include "model/node/nodevectoriterator.h"

namespace Orbel::MMView {

// The type mask of a walk over a node's children or selection that matches
// every existing entry (every node type holds this bit): the casts pick the
// kinds.
inline constexpr int anyNode = 1;

// Calls visit(node, place) for every living selected child, in the order of the
// selection list, until visit returns false. A deselected child leaves an
// empty slot in that list (a select-all leaves thousands), so the walk ends
// once it has met as many living entries as the parent counts as selected:
// a query after a click costs the click's selection, not the longest
// selection the map ever had.
template <typename Visit>
void forEachSelectedAt(const Document::Node* parent, Visit visit)
{
    if (!parent)
        return;
    int left = parent->selectionCount();
    if (left <= 0)
        return;
    // The iterator's step looks ahead to the next living entry: the walk
    // returns before stepping past the last one it needs.
    for (Document::NodeVectorIterator it = parent->selectionIterator(); !it.atEnd(); it.next(anyNode)) {
        Document::Node* node = it.currentNode();
        if (!node)
            continue;
        if (!visit(node, it.position()) || --left <= 0)
            return;
    }
}

// The same walk, each entry's place in the selection list left out.
template <typename Visit>
void forEachSelected(const Document::Node* parent, Visit visit)
{
    forEachSelectedAt(parent, [&visit](Document::Node* node, int) { return visit(node); });
}

// Whether a selected entry counts in the selection counts: selected, shown
// on the layer, and locked only while the lock feature lets locked items
// count. lockedCounts keeps the feature's answer for one walk (-1 until a
// locked entry makes it ask).
inline bool countsAsSelected(const Document::DrawableNode* node, int layer, int& lockedCounts)
{
    if (!node->isSelected() || !node->isVisible(layer))
        return false;
    if (!node->isLocked())
        return true;
    if (lockedCounts < 0)
        lockedCounts = FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::LockItems) ? 1 : 0;
    return lockedCounts == 1;
}

} // namespace Orbel::MMView
