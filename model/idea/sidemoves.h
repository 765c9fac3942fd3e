#pragma once

#include "core/uiutil/vec2d.h"

#include <QPointer>

#include <vector>

namespace Orbel::Document {

class IdeaNode;

// The ideas a move of an idea with its subtree took along (the subtree, and
// the subtrees of a row turned with the row's last item), each with its
// place before and after. Moved again by the inverse move, single-precision
// places drift and a row's turn depends on which item is last by then;
// undo and redo set the recorded places instead.
struct SideMoves
{
    struct Move
    {
        QPointer<IdeaNode> idea;
        UIUtil::Vec2D before;
        UIUtil::Vec2D after;
        bool quiet = false;
    };
    std::vector<Move> moves;
    bool recorded = false;
    // Whether the next application sets the places after the move.
    bool forward = true;
};

// While one lives, the next IdeaNode::moveTo_p records the side moves of a
// move with the subtree into moves, or, once recorded, sets them in place of
// moving the subtree again.
class SideMovesScope
{
public:
    explicit SideMovesScope(SideMoves& moves);
    ~SideMovesScope();
    SideMovesScope(const SideMovesScope&) = delete;
    SideMovesScope& operator=(const SideMovesScope&) = delete;
};

} // namespace Orbel::Document
