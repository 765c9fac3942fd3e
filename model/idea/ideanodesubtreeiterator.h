#include "core/util/uuidkey.h"
#pragma once

#include <QPointer>
#include <QSet>
#include <QUuid>

namespace Orbel::Document {

class IdeaNode;

// Walks an idea and its subtree on a layer depth-first, the idea itself
// first (IdeaNode::adjacentIdeaInTree gives the order). Both ends are
// guarded: when the idea the walk stands on is deleted the walk is at its
// end, and when the root is deleted the next step ends it, so that a walk
// over one subtree never runs on into the rest of the tree. The walk also
// ends when it comes back to an idea it yielded before, which only a
// damaged tree whose links form a loop makes it do.
class IdeaNodeSubtreeIterator
{
public:
    IdeaNodeSubtreeIterator(IdeaNode* idea, int layer);
    virtual ~IdeaNodeSubtreeIterator();

    IdeaNodeSubtreeIterator(const IdeaNodeSubtreeIterator&) = default;
    IdeaNodeSubtreeIterator& operator=(const IdeaNodeSubtreeIterator&) = default;

    // None at the end and once the current idea is deleted.
    IdeaNode* current() const;
    bool atEnd() const;
    // The next idea, or none at the end.
    IdeaNode* next();
    // Back to the root, for a second pass.
    void reset();

private:
    QPointer<IdeaNode> m_root;
    QPointer<IdeaNode> m_current;
    int m_layer = 0;
    Util::UuidSet m_yielded;
};

} // namespace Orbel::Document
