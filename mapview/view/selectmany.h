#pragma once

// Selecting many ideas and links of the map in one go: find all and the
// commands that grow the selection.
#include "mapview/items/canvasideanode.h"

#include <QPointer>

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
    // How many nodes were selected anew so far.
    int newlySelected() const { return m_newlySelected; }

private:
    QPointer<Document::Node> m_parent;
    QPointer<Canvas> m_canvas;
    std::optional<CanvasIdeaNode::QuietRaise> m_quiet;
    bool m_parentWasBlocked = false;
    bool m_canvasWasBlocked = false;
    bool m_holdsCanvas = false;
    int m_newlySelected = 0;
};

} // namespace Orbel::MMView
