#include "model/idea/linknode.h"

#include "model/idea/ideanode.h"
#include "model/node/nodeactor.h"

namespace Orbel::Document {

LinkNode::LinkNode(const QUuid& id)
    : DrawableNode(id)
{
}

LinkNode::~LinkNode() = default;

int LinkNode::type() const
{
    return LinkNodeType;
}

bool LinkNode::isLinkNode() const
{
    return true;
}

QColor LinkNode::effectiveFillColor(int) const
{
    return fillColor();
}

QColor LinkNode::effectiveTextColor(int) const
{
    return textColor();
}

QColor LinkNode::effectiveLineColor(int) const
{
    return lineColor();
}

void LinkNode::acceptPre(NodeActor* actor)
{
    if (actor)
        actor->preLink(this);
}

void LinkNode::acceptPost(NodeActor* actor)
{
    if (actor)
        actor->postLink(this);
}

// By entry, so that a deleted from-idea does not make the to-idea look like
// the parent end.
IdeaNode* LinkNode::end(int index) const
{
    return ideaNodeCast(neighbourEntry(linkLayer(), index));
}

IdeaNode* LinkNode::fromIdea() const
{
    return end(0);
}

IdeaNode* LinkNode::toIdea() const
{
    return end(1);
}

const IdeaNode* LinkNode::constFromIdea() const
{
    return qobject_cast<const IdeaNode*>(neighbourEntry(linkLayer(), 0));
}

const IdeaNode* LinkNode::constToIdea() const
{
    return qobject_cast<const IdeaNode*>(neighbourEntry(linkLayer(), 1));
}

void LinkNode::setReference_p(bool reference)
{
    if (reference == m_isReference)
        return;
    m_isReference = reference;
    if (state() == Active) {
        emit isReferenceChanged(id(), linkLayer(), m_isReference);
        notifyNodeChanged(ChangeStructure);
    }
}

LinkNode* linkNodeCast(Node* node)
{
    if (!node || (node->type() & Node::LinkNodeType) != Node::LinkNodeType)
        return nullptr;
    return qobject_cast<LinkNode*>(node);
}

const LinkNode* constLinkNodeCast(const Node* node)
{
    return qobject_cast<const LinkNode*>(node);
}

} // namespace Orbel::Document
