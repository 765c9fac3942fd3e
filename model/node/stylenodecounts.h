#pragma once

namespace Orbel::Document {

class Node;

// How many of the ideas and of the links each node lists carry the style
// flag, kept beside the nodes, so that asking whether a map has any style
// item (asked by every selection menu) needs no walk of its thousands of
// children. A node counts while its parent lists it under its id and it is
// not deleted (a zombie).
//
// Every change of a node's style flag, its parent or its state reports here
// (follow); a node leaving its parent's lists takes its share with it
// (leave), and a destroyed parent its counts (forget).
class StyleNodeCounts
{
public:
    enum Kind {
        Ideas,
        Links,
    };

    // The node's flag, parent or state may have changed: its share in its
    // parent's counts follows. Nothing for a node that is no idea or link.
    static void follow(Node* node);
    // The node leaves its parent's lists: its share goes.
    static void leave(const Node* node);
    // The node is destroyed: its counts go.
    static void forget(const Node* parent);

    // The counted nodes of the kind among the parent's with the style flag.
    static int count(const Node* parent, Kind kind);
};

} // namespace Orbel::Document
