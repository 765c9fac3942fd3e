#pragma once

#include <QHash>
#include <QList>

#include <functional>

namespace Orbel::Document {

class DrawableNode;
class IdeaNode;
class Node;

// Where ideas and links stand in the walks IdeaNode::subtreeNodes makes of
// the trees of one layer, one central idea after another in the order of
// IdeaNode::centralIdeaIterator, told from each node's chain of up-links
// instead of by walking: a search that knows its few matches orders them
// against where it starts. Valid while the trees stay as they are.
class SubtreeWalkOrder
{
public:
    // The central idea, then the idea's index among its parent's children at
    // each level down; a link stands just before the idea it leads to.
    struct Place
    {
        const IdeaNode* central = nullptr;
        QList<qsizetype> path;
        bool link = false;
    };
    enum Standing {
        Listed,
        // No walk lists the node: a link that is nobody's up-link, an idea
        // of a tree whose central idea is not shown.
        Unlisted,
        // The chain does not tell (a tree that is not one): only the walk can.
        Unknown
    };

    // The walks over the trees of parent's children on the layer.
    SubtreeWalkOrder(const Node* parent, int layer);

    Standing placeOf(const Node* node, Place* place);
    // Whether the walks list a before b.
    bool walksBefore(const Place& a, const Place& b);
    // The nodes the walks list after start (before it when not forward), in
    // the order a step through them meets them, up to where visit answers
    // true; the walks' empty up-links of central ideas come as none. start
    // is an idea placeOf finds listed; without one the step goes from the
    // first tree's start or the last tree's end.
    void stepFrom(IdeaNode* start, bool forward, const std::function<bool(DrawableNode*)>& visit);

private:
    Standing ideaPlace(IdeaNode* idea, Place* place);
    // Whether a walk starts from the central idea.
    bool isWalkStart(const IdeaNode* central) const;
    // The children the walk takes from an idea, in order, and where each
    // first stands among them.
    struct Children
    {
        QList<IdeaNode*> list;
        QHash<const IdeaNode*, qsizetype> index;
    };
    const Children& childrenOf(IdeaNode* parent);
    // The child's index among the children the walk takes from the parent,
    // -1 when it takes none such.
    qsizetype childIndex(IdeaNode* parent, const IdeaNode* child);
    // Which walk comes first: asked only of places in two trees, since
    // finding the central ideas reads every idea.
    qsizetype centralRank(const IdeaNode* central);

    const Node* m_parent = nullptr;
    int m_layer = 0;
    QHash<const IdeaNode*, qsizetype> m_centralRanks;
    QHash<const IdeaNode*, Children> m_children;
};

} // namespace Orbel::Document
