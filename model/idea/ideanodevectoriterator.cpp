/*
 * Keeps an index into a list of guarded pointers; construction and next() move it to an acceptable
 * entry, and currentIdea() checks that entry again when read.
 */
#include "model/idea/ideanodevectoriterator.h"

#include "model/idea/ideanode.h"

namespace Orbel::Document {

IdeaNodeVectorIterator::IdeaNodeVectorIterator(const QList<Node*>& nodes, const QUuid& excludedId)
    : m_excludedId(excludedId)
{
    m_nodes.reserve(nodes.size());
    for (Node* node : nodes) {
        if (node)
            m_nodes.append(node);
    }
    // Steps from -1 to the first acceptable entry, so callers read before they advance.
    next();
}

IdeaNodeVectorIterator::~IdeaNodeVectorIterator() = default;

bool IdeaNodeVectorIterator::isAcceptable(const Node* node) const
{
    const IdeaNode* idea = constIdeaNodeCast(node);
    return idea && idea->state() != Node::Zombie && idea->id() != m_excludedId;
}

bool IdeaNodeVectorIterator::atEnd() const
{
    return m_nodes.isEmpty() || m_position >= m_nodes.size();
}

IdeaNode* IdeaNodeVectorIterator::currentIdea() const
{
    if (m_position < 0 || m_position >= m_nodes.size())
        return nullptr;
    IdeaNode* idea = ideaNodeCast(m_nodes.at(m_position).data());
    // The idea may have died since next() stopped here, so null can come back while atEnd() is
    // still false.
    return idea && idea->state() != Node::Zombie ? idea : nullptr;
}

void IdeaNodeVectorIterator::next()
{
    if (m_nodes.isEmpty() || m_position >= m_nodes.size())
        return;
    ++m_position;
    // With the excluded idea at index 1 of three, a step from 0 lands on 2.
    while (m_position < m_nodes.size() && !isAcceptable(m_nodes.at(m_position).data()))
        ++m_position;
}

} // namespace Orbel::Document
