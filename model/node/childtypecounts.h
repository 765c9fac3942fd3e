#pragma once

namespace Orbel::Document {

class Node;

// How many children of each type every node lists, kept beside the nodes,
// so that asking a parent of thousands of ideas for the children of a type
// none of them has (image, table and list ideas in most maps) needs no walk
// of its list. Node reports each child joining and leaving its list, and an
// idea the change of its type. A count may stay above the truth (a child
// destroyed while listed); it is never below it: a parent whose list took a
// child the counts cannot follow answers "may hold" to every question.
class ChildTypeCounts
{
public:
    // A child of the type joined the parent's list.
    static void joined(const Node* parent, int type);
    // A child of the type left the parent's list.
    static void left(const Node* parent, int type);
    // The child's type() changed from oldType; followed when its parent
    // lists it under its id.
    static void typeChanged(const Node* child, int oldType);
    // The parent's list took a child without joined(): its counts no longer
    // tell.
    static void lost(const Node* parent);
    // The node is destroyed: its counts go.
    static void forget(const Node* parent);

    // Whether a child the parent lists may be of a type that holds every
    // bit of mask (Node::isOfType): false only when none is.
    static bool mayHold(const Node* parent, int mask);
};

} // namespace Orbel::Document
