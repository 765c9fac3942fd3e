#pragma once

class QUuid;

namespace Orbel::Document {

class Node;

// Hears a node's selection changes by a call instead of its
// isSelectedChanged() signal, while it is the only one that could hear them
// (Node::setSelectionFollower).
class SelectionFollower
{
public:
    // What a receiver of node's isSelectedChanged(id, selected) would hear.
    virtual void followSelection(Node* node, const QUuid& id, bool selected) = 0;

protected:
    SelectionFollower() = default;
    SelectionFollower(const SelectionFollower&) = default;
    SelectionFollower& operator=(const SelectionFollower&) = default;
    ~SelectionFollower() = default;
};

} // namespace Orbel::Document
