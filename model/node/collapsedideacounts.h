#pragma once

namespace Orbel::Document {

class Node;

// How many of the ideas each node lists are collapsed on each layer, kept
// beside the nodes, so that asking whether anything is folded on a layer of
// a map of thousands of ideas needs no walk of its children (asked at every
// click on an idea with children). An idea counts while its parent lists
// it under its id and it is not deleted (a zombie); its stored flags count,
// whatever the layer count: callers ask only about layers that exist.
//
// Every change of an idea's flags, its parent or its state reports here
// (follow); a node leaving its parent's lists takes its share with it
// (leave), and a destroyed parent its counts (forget).
class CollapsedIdeaCounts
{
public:
    // The node's flags, parent or state may have changed: its share in its
    // parent's counts follows. Nothing for a node that is no idea.
    static void follow(Node* node);
    // The node leaves its parent's lists: its share goes.
    static void leave(const Node* node);
    // The node is destroyed: its counts go.
    static void forget(const Node* parent);

    // The counted ideas of the parent collapsed on the layer.
    static int count(const Node* parent, int layer);
};

} // namespace Orbel::Document
