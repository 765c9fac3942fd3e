/*
 * Steps through a fixed snapshot of nodes, halting on links that are not zombies. Construction and
 * next() share one forward scan, while currentLink() looks at the entry again because a node can
 * go away after the scan stopped on it. Loops should therefore test atEnd(), as a null link does
 * not mean the end.
 */
#include "model/idea/linknodevectoriterator.h"

#include "model/idea/linknode.h"

namespace Orbel::Document {

namespace {

// QPointer entries turn null when their node is destroyed, and the const list can be shared by
// copied iterators, each keeping its own position.
std::shared_ptr<const QList<QPointer<Node>>> guardedCopy(const QList<Node*>& nodes)
{
    auto copy = std::make_shared<QList<QPointer<Node>>>();
    copy->reserve(nodes.size());
    for (Node* node : nodes)
        copy->append(node);
    return copy;
}

} // namespace

LinkNodeVectorIterator::LinkNodeVectorIterator(const QList<Node*>& nodes, bool skipReference)
    : m_nodes(guardedCopy(nodes))
    , m_skipReference(skipReference)
{
    // Moves m_position from -1 to the first acceptable entry, or to the list's size if there is
    // none.
    next();
}

LinkNodeVectorIterator::~LinkNodeVectorIterator() = default;

bool LinkNodeVectorIterator::isAcceptable(const Node* node) const
{
    const LinkNode* link = constLinkNodeCast(node);
    if (!link || link->state() == Node::Zombie)
        return false;
    return !(m_skipReference && link->isReference());
}

bool LinkNodeVectorIterator::atEnd() const
{
    return m_nodes->isEmpty() || m_position >= m_nodes->size();
}

LinkNode* LinkNodeVectorIterator::currentLink() const
{
    if (m_position < 0 || m_position >= m_nodes->size())
        return nullptr;
    Node* node = m_nodes->at(m_position).data();
    LinkNode* link = linkNodeCast(node);
    return link && link->state() != Node::Zombie ? link : nullptr;
}

void LinkNodeVectorIterator::next()
{
    if (m_nodes->isEmpty() || m_position >= m_nodes->size())
        return;
    ++m_position;
    while (m_position < m_nodes->size() && !isAcceptable(m_nodes->at(m_position).data()))
        ++m_position;
}

void LinkNodeVectorIterator::assign(const LinkNodeVectorIterator& other)
{
    *this = other;
}

} // namespace Orbel::Document
