#pragma once

#include "model/node/drawablenode.h"

namespace Orbel::Document {

class IdeaNode;

// A link joins two ideas on the one layer it lives on: its neighbour list on
// that layer holds the from-idea (the parent end of a tree link) first and
// the to-idea second. A reference link is a cross link that is not part of
// the idea tree.
class LinkNode : public DrawableNode
{
    Q_OBJECT

public:
    // A null id is replaced by a new one.
    explicit LinkNode(const QUuid& id = QUuid());
    ~LinkNode() override;

    int type() const override;
    bool isLinkNode() const override;
    // A link is drawn in its stored colours.
    QColor effectiveFillColor(int layer) const override;
    QColor effectiveTextColor(int layer) const override;
    QColor effectiveLineColor(int layer) const override;
    void acceptPre(NodeActor* actor) override;
    void acceptPost(NodeActor* actor) override;

    // The layer the link lives on: its single visible layer, kept while it
    // is hidden there.
    int linkLayer() const { return onlyOnLayer(); }
    // The two ends on the link's layer; none when missing or not an idea.
    IdeaNode* fromIdea() const;
    IdeaNode* toIdea() const;
    const IdeaNode* constFromIdea() const;
    const IdeaNode* constToIdea() const;

    bool isReference() const { return m_isReference; }
    void setReference_p(bool reference);

signals:
    void isReferenceChanged(const QUuid& id, int layer, bool reference);

private:
    IdeaNode* end(int index) const;

    bool m_isReference = false;
};

// The node as a link when its type holds every link bit, or none.
LinkNode* linkNodeCast(Node* node);
const LinkNode* constLinkNodeCast(const Node* node);

} // namespace Orbel::Document
