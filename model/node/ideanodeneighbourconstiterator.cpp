/*
 * Walks one idea's links on one layer, with the current link as the only moving state. A null link
 * means the end, whether the links ran out, the skipping passed the last one or no idea was given.
 */
#include "model/node/ideanodeneighbourconstiterator.h"

#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

namespace Orbel::Document {

IdeaNodeNeighbourConstIterator::IdeaNodeNeighbourConstIterator(const IdeaNode* idea, int layer, int skipCount,
                                                               bool skipReferenceLinks)
    : m_idea(idea)
    , m_layer(layer)
    , m_skipReferenceLinks(skipReferenceLinks)
    , m_skipCount(skipCount)
{
    if (!m_idea)
        return;
    m_currentLink = m_idea->firstLink(m_layer);
    if (m_skipReferenceLinks && m_currentLink && m_currentLink->isReference())
        m_currentLink = nextVisibleDownLink(m_currentLink);
    // A reference link passed over above does not count here. With three links to step through, a
    // count of 2 starts on the third and a count of 3 starts at the end.
    for (int i = 0; i < m_skipCount && m_currentLink; ++i)
        m_currentLink = nextVisibleDownLink(m_currentLink);
}

IdeaNodeNeighbourConstIterator::~IdeaNodeNeighbourConstIterator() = default;

bool IdeaNodeNeighbourConstIterator::atEnd() const
{
    return !m_currentLink;
}

void IdeaNodeNeighbourConstIterator::next()
{
    if (m_idea && m_currentLink)
        m_currentLink = nextVisibleDownLink(m_currentLink);
}

const LinkNode* IdeaNodeNeighbourConstIterator::nextVisibleDownLink(const LinkNode* link) const
{
    return m_idea ? m_idea->nextDownLink(m_layer, link, true) : nullptr;
}

const IdeaNode* IdeaNodeNeighbourConstIterator::neighbourIdea() const
{
    if (!m_currentLink)
        return nullptr;
    // The idea can be at either end of its link: on a link from P to this idea, the to-idea is
    // this one, so P is returned.
    const IdeaNode* to = m_currentLink->constToIdea();
    return to == m_idea ? m_currentLink->constFromIdea() : to;
}

} // namespace Orbel::Document
