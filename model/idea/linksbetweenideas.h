#pragma once

#include "core/uiutil/vec2dlist.h"

#include <QList>
#include <QUuid>

namespace Orbel::Document {

class IdeaNode;
class LinkNode;
class Node;

// A new link on the layer between the two idea children of parent named by
// the ids, joined with LinkNode::connectLink_p (the idea with
// preferredParentId, when it is one of them, becomes the parent end), given
// the points and the look of its neighbours' links, and made active: one
// undo step. None, and no step, when parent is missing, the ids name the
// same idea, either names no idea child of parent, or a link on the layer
// joins the two already.
LinkNode* addLinkBetween(Node* parent, int layer, const QUuid& fromId, const QUuid& toId,
                         const UIUtil::Vec2DList& points, const QUuid& preferredParentId);
// The same without its own undo step and without taking on the subtree
// layout, the style's direction and arrow and the neighbours' look.
LinkNode* createAndConnectLink(Node* parent, int layer, const QUuid& fromId, const QUuid& toId,
                               const UIUtil::Vec2DList& points, const QUuid& preferredParentId);

// Whether the links, all on the layer, share one from-idea, and the idea
// (when given) is visible on the layer.
bool linksShareFromIdea(int layer, const QList<LinkNode*>& links, const IdeaNode* idea);
// Puts the idea between the shared from-idea of the links and their
// to-ideas: the from-idea stays the parent, the idea becomes the parent of
// every former to-idea. insertIdeaIntoLinks is one undo step.
void insertIdeaIntoLinks(int layer, const QList<LinkNode*>& links, IdeaNode* idea);
void insertIdeaIntoLinks_p(int layer, const QList<LinkNode*>& links, IdeaNode* idea);
// A new text idea, made halfway along the first link, put into the links as
// insertIdeaIntoLinks does; one undo step. None, and no step, unless the
// links share their from-idea on the layer.
IdeaNode* insertNewIdeaIntoLinks(int layer, const QList<LinkNode*>& links);

} // namespace Orbel::Document
