#pragma once

namespace Orbel::Document {

class IdeaNode;
class LinkNode;

// IdeaNodeNeighbourIterator for read-only walks: the same positions, with
// the idea ends taken through the links' const accessors.
class IdeaNodeNeighbourConstIterator
{
public:
    IdeaNodeNeighbourConstIterator(const IdeaNode* idea, int layer, int skipCount, bool skipReferenceLinks);
    virtual ~IdeaNodeNeighbourConstIterator();

    IdeaNodeNeighbourConstIterator(const IdeaNodeNeighbourConstIterator&) = default;
    IdeaNodeNeighbourConstIterator& operator=(const IdeaNodeNeighbourConstIterator&) = default;

    bool atEnd() const;
    const LinkNode* currentLink() const { return m_currentLink; }
    void next();
    const LinkNode* nextVisibleDownLink(const LinkNode* link) const;
    const IdeaNode* neighbourIdea() const;

private:
    const IdeaNode* m_idea = nullptr;
    int m_layer = 0;
    bool m_skipReferenceLinks = false;
    int m_skipCount = 0;
    const LinkNode* m_currentLink = nullptr;
};

} // namespace Orbel::Document
