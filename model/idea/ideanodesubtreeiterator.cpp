/*
 * Steps through a subtree by asking the current idea for its neighbour, with the root as the
 * bound, and keeps the ids already given out. The constructor starts through reset(), which also
 * counts the root as yielded, so a loop back to it ends the walk.
 */
#include "model/idea/ideanodesubtreeiterator.h"

#include "model/idea/ideanode.h"

namespace Orbel::Document {

namespace {

// A deleted idea lingers as a zombie until the event loop destroys it.
bool isGone(const IdeaNode* idea)
{
    return !idea || idea->state() == Node::Zombie;
}

} // namespace

IdeaNodeSubtreeIterator::IdeaNodeSubtreeIterator(IdeaNode* idea, int layer)
    : m_root(idea)
    , m_current(idea)
    , m_layer(layer)
{
    reset();
}

IdeaNodeSubtreeIterator::~IdeaNodeSubtreeIterator() = default;

IdeaNode* IdeaNodeSubtreeIterator::current() const
{
    return isGone(m_current.data()) ? nullptr : m_current.data();
}

bool IdeaNodeSubtreeIterator::atEnd() const
{
    return !current();
}

IdeaNode* IdeaNodeSubtreeIterator::next()
{
    IdeaNode* from = current();
    if (!from)
        return nullptr;
    IdeaNode* following = isGone(m_root.data()) ? nullptr : from->adjacentIdeaInTree(m_layer, m_root.data(), true);
    if (following && m_yielded.contains(following->id()))
        following = nullptr;
    if (following)
        m_yielded.insert(following->id());
    // Stored even when null: from then on current() gives nothing and next() returns at once,
    // until reset() starts over.
    m_current = following;
    return following;
}

void IdeaNodeSubtreeIterator::reset()
{
    m_current = m_root;
    m_yielded.clear();
    if (m_root)
        m_yielded.insert(m_root->id());
}

} // namespace Orbel::Document
