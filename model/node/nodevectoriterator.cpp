/*
 * Keeps a list of guarded node pointers and one index into it that runs from -1 to the list's
 * size, where both ends mean no current node. The filtered moves step the index until
 * currentMatches() accepts the entry. A node deleted during a walk leaves its entry behind as
 * null, so positions hold and those moves pass over it.
 */
#include "model/node/nodevectoriterator.h"

#include "model/node/node.h"

namespace Orbel::Document {

NodeVectorIterator::NodeVectorIterator(const QList<Node*>& nodes)
{
    m_nodes.reserve(nodes.size());
    for (Node* node : nodes) {
        // Null pointers are dropped, so positions can differ from the given list: {A, null, B}
        // puts B at 1.
        if (node)
            m_nodes.append(node);
    }
}

NodeVectorIterator::NodeVectorIterator(const QList<QPointer<Node>>& nodes)
    : m_nodes(nodes)
{
}

NodeVectorIterator::~NodeVectorIterator() = default;

void NodeVectorIterator::assign(const NodeVectorIterator& other)
{
    m_nodes = other.m_nodes;
    m_position = other.m_position;
}

Node* NodeVectorIterator::currentNode() const
{
    if (m_position < 0 || m_position >= m_nodes.size())
        return nullptr;
    return m_nodes.at(m_position).data();
}

bool NodeVectorIterator::currentMatches(int mask) const
{
    const Node* node = currentNode();
    return node && (node->type() & mask) == mask;
}

bool NodeVectorIterator::toFirst(int mask)
{
    m_position = 0;
    if (!m_nodes.isEmpty() && !currentMatches(mask))
        next(mask);
    return currentMatches(mask);
}

bool NodeVectorIterator::next(int mask)
{
    if (m_position >= m_nodes.size())
        return false;
    while (++m_position < m_nodes.size()) {
        if (currentMatches(mask))
            return true;
    }
    m_position = int(m_nodes.size());
    return false;
}

bool NodeVectorIterator::previous(int mask)
{
    // At 0 the position stays 0; this method reaches -1 only by stepping back from a later entry.
    if (m_position <= 0)
        return false;
    while (--m_position >= 0) {
        if (currentMatches(mask))
            return true;
    }
    m_position = -1;
    return false;
}

void NodeVectorIterator::toLast()
{
    m_position = int(m_nodes.size()) - 1;
    while (m_position >= 0 && !m_nodes.at(m_position))
        --m_position;
}

bool NodeVectorIterator::seek(const Node* node)
{
    if (!node)
        return false;
    m_position = 0;
    const QUuid id = node->id();
    if (const Node* current = currentNode(); current && current->id() == id)
        return true;
    while (next(Node::PlainNodeType)) {
        if (currentNode()->id() == id)
            return true;
    }
    return false;
}

} // namespace Orbel::Document
