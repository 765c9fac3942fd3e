#pragma once

// Selecting many ideas and links of the map in one go: find all and the
// commands that grow the selection.
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasitemlistener.h"

#include <QPointer>

#include <cstddef>
#include <optional>

namespace Orbel::Document {
class Node;
} // namespace Orbel::Document

namespace Orbel::MMView {

class Canvas;

// Selects children of parent, each as setSelected(true, false) would, while
// parent's selection notices are held: it tells once at the end, and only
// when some node was selected anew. Told that the selection grows by many
// items, the canvas's selection notices are held the same way, and ideas
// are raised without telling their links while no link stands over an
// idea. Nodes are selected as they are given, so that a walk selects each
// while it still has it at hand.
class SelectionBatch
{
public:
    SelectionBatch(Document::Node* parent, Canvas* canvas, bool many);
    ~SelectionBatch();
    SelectionBatch(const SelectionBatch&) = delete;
    SelectionBatch& operator=(const SelectionBatch&) = delete;

    void select(Document::Node* node);
    // Selects nodeAt(0) to nodeAt(count - 1) in turn, as select() does, asking
    // the processor for each node's memory and then its item's some turns
    // ahead: a walk's order visits the memory of the map out of order, and
    // each turn would wait for both.
    template <typename NodeAt>
    void selectInTurn(size_t count, NodeAt nodeAt)
    {
        constexpr size_t nodeAhead = 16;
        constexpr size_t itemAhead = 8;
        for (size_t at = 0; at < count; ++at) {
            if (at + nodeAhead < count)
                prefetchNode(nodeAt(at + nodeAhead));
            if (at + itemAhead < count)
                CanvasItemListener::prefetchFollower(nodeAt(at + itemAhead));
            select(nodeAt(at));
        }
    }
    // How many nodes were selected anew so far.
    int newlySelected() const { return m_newlySelected; }

private:
    // The first lines of a node, which hold what selecting it reads.
    static void prefetchNode(const Document::Node* node)
    {
        const char* at = reinterpret_cast<const char*>(node);
        for (int line = 0; line < 6; ++line)
            __builtin_prefetch(at + 64 * line);
    }

    QPointer<Document::Node> m_parent;
    QPointer<Canvas> m_canvas;
    std::optional<CanvasIdeaNode::QuietRaise> m_quiet;
    bool m_parentWasBlocked = false;
    bool m_canvasWasBlocked = false;
    bool m_holdsCanvas = false;
    int m_newlySelected = 0;
};

} // namespace Orbel::MMView
