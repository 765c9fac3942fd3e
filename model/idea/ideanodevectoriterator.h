#pragma once

#include <QList>
#include <QPointer>
#include <QUuid>

namespace Orbel::Document {

class IdeaNode;
class Node;

// Walks a copy of a node list (the two ends of a link) and stops only on
// living ideas whose id is not the excluded one. The copy is taken when the
// iterator is made; an entry whose node was deleted meanwhile is passed
// over. A new iterator already stands on the first acceptable idea.
class IdeaNodeVectorIterator
{
public:
    // Null entries are dropped; a null excludedId excludes nothing.
    IdeaNodeVectorIterator(const QList<Node*>& nodes, const QUuid& excludedId);
    virtual ~IdeaNodeVectorIterator();

    IdeaNodeVectorIterator(const IdeaNodeVectorIterator&) = default;
    IdeaNodeVectorIterator& operator=(const IdeaNodeVectorIterator&) = default;

    bool atEnd() const;
    // None at the end or on an entry whose node is gone.
    IdeaNode* currentIdea() const;
    void next();

private:
    bool isAcceptable(const Node* node) const;

    QList<QPointer<Node>> m_nodes;
    QUuid m_excludedId;
    qsizetype m_position = -1;
};

} // namespace Orbel::Document
