#include "core/util/uuidkey.h"
#pragma once

#include <QSet>
#include <QUuid>

namespace Orbel::Document {

class IdeaNode;

// IdeaNodeSubtreeIterator for read-only walks: the same order, with plain
// pointers, so the tree must keep its ideas while the walk is in use. It
// too ends when it comes back to an idea it yielded before.
class IdeaNodeConstSubtreeIterator
{
public:
    IdeaNodeConstSubtreeIterator(const IdeaNode* idea, int layer);
    virtual ~IdeaNodeConstSubtreeIterator();

    IdeaNodeConstSubtreeIterator(const IdeaNodeConstSubtreeIterator&) = default;
    IdeaNodeConstSubtreeIterator& operator=(const IdeaNodeConstSubtreeIterator&) = default;

    const IdeaNode* current() const { return m_current; }
    bool atEnd() const { return !m_current; }
    // The next idea, or none at the end.
    const IdeaNode* next();
    // Back to the root, which it returns.
    const IdeaNode* reset();

private:
    const IdeaNode* m_root = nullptr;
    const IdeaNode* m_current = nullptr;
    int m_layer = 0;
    Util::UuidSet m_yielded;
};

} // namespace Orbel::Document
