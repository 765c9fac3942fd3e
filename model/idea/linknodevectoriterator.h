#pragma once

#include <QList>
#include <QPointer>

#include <memory>

namespace Orbel::Document {

class LinkNode;
class Node;

// Walks a copy of a node list (an idea's neighbours on a layer) and stops
// only on living links, optionally passing over reference links. The copy is
// taken when the iterator is made, so later changes of the idea's list do
// not affect the walk; an entry whose node was deleted meanwhile is passed
// over. A new iterator already stands on the first acceptable link.
class LinkNodeVectorIterator
{
public:
    LinkNodeVectorIterator(const QList<Node*>& nodes, bool skipReference);
    virtual ~LinkNodeVectorIterator();

    LinkNodeVectorIterator(const LinkNodeVectorIterator&) = default;
    LinkNodeVectorIterator& operator=(const LinkNodeVectorIterator&) = default;

    bool atEnd() const;
    // None at the end or on an entry whose node is gone.
    LinkNode* currentLink() const;
    void next();
    // Shares the other iterator's list and takes over its flag and position.
    void assign(const LinkNodeVectorIterator& other);

private:
    bool isAcceptable(const Node* node) const;

    std::shared_ptr<const QList<QPointer<Node>>> m_nodes;
    bool m_skipReference = false;
    qsizetype m_position = -1;
};

} // namespace Orbel::Document
