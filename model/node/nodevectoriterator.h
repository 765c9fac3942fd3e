#pragma once

#include <QList>
#include <QPointer>

namespace Orbel::Document {

class Node;

// Walks a shared copy of a list of nodes forwards and backwards, filtered by
// a type mask (a node matches when its type holds every bit of the mask).
// Nodes added to or removed from the walked node meanwhile do not disturb
// the walk; a node deleted meanwhile reads as none.
class NodeVectorIterator
{
public:
    explicit NodeVectorIterator(const QList<Node*>& nodes);
    explicit NodeVectorIterator(const QList<QPointer<Node>>& nodes);
    NodeVectorIterator(const NodeVectorIterator& other) = default;
    NodeVectorIterator& operator=(const NodeVectorIterator& other) = default;
    virtual ~NodeVectorIterator();

    // Shares the other's list and takes its position.
    void assign(const NodeVectorIterator& other);

    bool atStart() const { return m_position <= 0; }
    bool atEnd() const { return m_position >= m_nodes.size(); }
    int position() const { return m_position; }

    Node* currentNode() const;
    bool currentMatches(int mask) const;

    // Position 0, then on to the first match.
    bool toFirst(int mask);
    // Moves to the next match; at the end the position is the size.
    bool next(int mask);
    // Moves to the previous match; before the start the position is -1.
    bool previous(int mask);
    // The last entry whose node still exists; -1 when none does.
    void toLast();
    void reset() { m_position = 0; }
    // The first entry whose node has the id of node.
    bool seek(const Node* node);

private:
    QList<QPointer<Node>> m_nodes;
    int m_position = 0;
};

} // namespace Orbel::Document
