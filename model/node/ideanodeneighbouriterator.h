#pragma once

namespace Orbel::Document {

class IdeaNode;
class LinkNode;

// Steps through an idea's links on one layer and yields the idea at the far
// end of each: the parent, the child ideas and ideas joined by reference
// links. It starts on the idea's first link, whether shown on the layer or
// not; every later position is a link shown on the layer that is not a
// reference link. The tree must keep the idea and its links while the
// iterator is in use.
class IdeaNodeNeighbourIterator
{
public:
    // skipCount further links are passed over at once; skipReferenceLinks
    // also passes over a reference link in the first position.
    IdeaNodeNeighbourIterator(IdeaNode* idea, int layer, int skipCount, bool skipReferenceLinks);
    virtual ~IdeaNodeNeighbourIterator();

    IdeaNodeNeighbourIterator(const IdeaNodeNeighbourIterator&) = default;
    IdeaNodeNeighbourIterator& operator=(const IdeaNodeNeighbourIterator&) = default;

    bool atEnd() const;
    LinkNode* currentLink() const { return m_currentLink; }
    void next();
    // The link after the given one that is shown on the layer and not a
    // reference link; none without an idea.
    LinkNode* nextVisibleDownLink(const LinkNode* link) const;
    // The current link's to-idea, or its from-idea when the to-idea is the
    // iterator's own; none at the end.
    IdeaNode* neighbourIdea() const;

private:
    IdeaNode* m_idea = nullptr;
    int m_layer = 0;
    bool m_skipReferenceLinks = false;
    int m_skipCount = 0;
    LinkNode* m_currentLink = nullptr;
};

} // namespace Orbel::Document
