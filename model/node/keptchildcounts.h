#pragma once

namespace Orbel::Document {

class Node;

// Counts kept beside the nodes about the children each node lists, so that
// questions asked at every click or menu on a map of thousands of ideas need
// no walk of its children: how many ideas are collapsed on each layer, how
// many ideas and links carry the style flag, and which child types the list
// may hold. One table per parent holds all of them.
//
// Folds and style flags count while the parent lists the node under its id
// and it is not deleted (a zombie). A node adds its share to its parent when
// its flags, parent or state change (follow), takes it back when it leaves
// its parent's lists (leave); a destroyed parent takes its counts (forget).
// Only nodes with a flag set keep a share: most never enter.
//
// Child types follow the list itself, zombies included, as the walks that
// ask for them do: Node reports each child joining and leaving its list, and
// an idea the change of its type. A type count may stay above the truth (a
// child destroyed while listed); it is never below it: a parent whose list
// took a child the counts cannot follow answers "may hold" to every question.
class KeptChildCounts
{
public:
    enum StyleKind {
        StyleIdeas,
        StyleLinks,
    };

    // The node's flags, parent or state may have changed: its share in its
    // parent's counts follows.
    static void follow(Node* node);
    // The node leaves its parent's lists: its share goes.
    static void leave(const Node* node);
    // The node is destroyed: its counts go.
    static void forget(const Node* parent);

    // A child of the type joined the parent's list.
    static void joined(const Node* parent, int type);
    // A child of the type left the parent's list.
    static void left(const Node* parent, int type);
    // The child's type() changed from oldType; followed when its parent
    // lists it under its id.
    static void typeChanged(const Node* child, int oldType);
    // The parent's list took a child without joined(): its type counts no
    // longer tell.
    static void lost(const Node* parent);

    // The counted ideas of the parent collapsed on the layer.
    static int collapsed(const Node* parent, int layer);
    // The counted nodes of the kind among the parent's with the style flag.
    static int styled(const Node* parent, StyleKind kind);
    // Whether a child the parent lists may be of a type that holds every
    // bit of mask (Node::isOfType): false only when none is.
    static bool mayHoldType(const Node* parent, int mask);
};

} // namespace Orbel::Document
