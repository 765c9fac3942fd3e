/*
 * Walks an idea's subtree on one layer. Construction and reset() already stand on the root, so a
 * caller reads current() first and then calls next() until it returns null.
 */
#include "model/idea/ideanodeconstsubtreeiterator.h"

#include "model/idea/ideanode.h"

namespace Orbel::Document {

IdeaNodeConstSubtreeIterator::IdeaNodeConstSubtreeIterator(const IdeaNode* idea, int layer)
    : m_root(idea)
    , m_layer(layer)
{
    reset();
}

IdeaNodeConstSubtreeIterator::~IdeaNodeConstSubtreeIterator() = default;

const IdeaNode* IdeaNodeConstSubtreeIterator::next()
{
    if (!m_current)
        return nullptr;
    const IdeaNode* following = m_current->constAdjacentIdeaInTree(m_layer, m_root, true);
    if (following && m_yielded.contains(following->id()))
        following = nullptr;
    if (following)
        m_yielded.insert(following->id());
    // Null is stored here as well, so further calls keep returning null until reset().
    m_current = following;
    return following;
}

const IdeaNode* IdeaNodeConstSubtreeIterator::reset()
{
    m_current = m_root;
    m_yielded.clear();
    if (m_root)
        m_yielded.insert(m_root->id());
    return m_root;
}

} // namespace Orbel::Document
