#include "model/idea/linksbetweenideas.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/node.h"
#include "model/ops/nodestateop.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"

#include <QCoreApplication>
#include <QPointer>

namespace Orbel::Document {

namespace {

using UIUtil::Vec2D;
using UIUtil::Vec2DList;

QString linkText(const char* text)
{
    return QCoreApplication::translate("Orbel::Document::LinkNode", text);
}

// The two idea children of parent the ids name, when a new link may join
// them on the layer: distinct, both ideas, and not joined there already.
bool findEnds(Node* parent, int layer, const QUuid& fromId, const QUuid& toId, IdeaNode** from, IdeaNode** to)
{
    if (!parent || fromId == toId)
        return false;
    *from = ideaNodeCast(parent->childById(fromId));
    *to = ideaNodeCast(parent->childById(toId));
    if (!*from || !*to || *from == *to)
        return false;
    // A link joining the two is one of the from-idea's links: looking
    // through every link of the map made each new link on a large map cost
    // a walk over all of them.
    const QList<LinkNode*> links = (*from)->links(layer);
    for (const LinkNode* link : links) {
        if (link->state() != Node::Zombie && link->isNeighbour(layer, *from) && link->isNeighbour(layer, *to))
            return false;
    }
    return true;
}

// A new link copies the look of its from-idea's other links: the first
// down link, else the last, else the up-link.
void takeNeighbourAppearance(LinkNode* link, const IdeaNode* from, int layer)
{
    if (!from)
        return;
    for (const LinkNode* source : { from->firstDownLink(layer), from->lastDownLink(layer), from->upLink(layer) }) {
        if (source && source != link) {
            LinkNode::copyAppearance(link, source);
            return;
        }
    }
}

void makeActive(LinkNode* link)
{
    if (link && link->state() != Node::Active)
        link->pushOp(new NodeStateOp(link, Node::Active), true);
}

// After a tree link joined its child end's tree below its parent end, only
// the parent end's subtree changed: what turning the whole tree's links and
// renumbering it would do happens there alone, the rest of the tree being
// in order. False, with nothing done, where that cannot be told: a reference
// link, a central parent end, ends in two trees, or a tree that may hold a
// loop; the whole tree is then turned and renumbered.
bool settleBelowParentEnd(const Node* parent, LinkNode* link, int layer)
{
    IdeaNode* parentEnd = link->isReference() ? nullptr : link->fromIdea();
    IdeaNode* childEnd = link->toIdea();
    IdeaNode* central = parentEnd ? parentEnd->centralIdea(layer) : nullptr;
    if (!central || central == parentEnd || !childEnd || childEnd->centralIdea(layer) != central)
        return false;
    const int turned = parentEnd->orientTreeLinksBelow(layer);
    if (turned < 0)
        return false;
    if (turned > 0)
        central->updateNeighbourSequence(layer, true, false);
    if (parent->state() == Node::Active) {
        parentEnd->updateNeighbourSequenceBelow(layer, true);
        // Only the parent end's subtree took the joined tree in.
        parentEnd->recalculateWordCountFrom(layer);
    }
    return true;
}

} // namespace

LinkNode* createAndConnectLink(Node* parent, int layer, const QUuid& fromId, const QUuid& toId,
                               const UIUtil::Vec2DList& points, const QUuid& preferredParentId)
{
    IdeaNode* from = nullptr;
    IdeaNode* to = nullptr;
    if (!findEnds(parent, layer, fromId, toId, &from, &to))
        return nullptr;
    IdeaNode* preferred = preferredParentId.isNull() ? nullptr : ideaNodeCast(parent->childById(preferredParentId));
    LinkNode* link = LinkNode::createLink(parent);
    if (!link)
        return nullptr;
    link->fetchSettings(parent->documentNode());
    link->setPoints(points);
    link->showOnlyOnLayer(layer);
    // Both ends in one tree, or neither in a tree with a root: a tree link
    // would close a loop or make a tree without a root.
    if (from->centralIdea(layer) == to->centralIdea(layer))
        link->setReference(true);
    LinkNode::connectLink_p(link, layer, from, to, preferred);
    if (settleBelowParentEnd(parent, link, layer))
        return link;
    // The joined tree points away from its root again.
    QList<IdeaNode*> centrals;
    for (IdeaNode* end : { from, to }) {
        IdeaNode* central = end->centralIdea(layer);
        if (central && !centrals.contains(central))
            centrals << central;
    }
    for (IdeaNode* central : std::as_const(centrals))
        central->orientTreeLinks(layer);
    if (parent->state() == Node::Active) {
        if (IdeaNode* central = from->centralIdea(layer)) {
            const int changed = central->updateNeighbourSequence(layer, false, true);
            central->recalculateTreeWordCount(layer);
            if (changed != 0)
                central->markTreeHeadingIdsStale(layer, 1);
        }
    }
    return link;
}

LinkNode* addLinkBetween(Node* parent, int layer, const QUuid& fromId, const QUuid& toId,
                         const UIUtil::Vec2DList& points, const QUuid& preferredParentId)
{
    IdeaNode* from = nullptr;
    IdeaNode* to = nullptr;
    if (!findEnds(parent, layer, fromId, toId, &from, &to))
        return nullptr;
    const OrbelUtil::OperationHandle operation =
        parent->startOperation(linkText("add a link between '%1' and '%2'").arg(from->title(), to->title()));
    parent->beginChangeBatch();
    LinkNode* link = createAndConnectLink(parent, layer, fromId, toId, points, preferredParentId);
    if (link) {
        IdeaNode* parentEnd = link->fromIdea();
        IdeaNode* childEnd = link->toIdea();
        if (!link->isReference() && parentEnd && childEnd)
            childEnd->setSubtreeLayout(layer, parentEnd->subtreeLayout(layer), true);
        const DocumentSettings* settings = parent->documentSettings();
        const IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr;
        if (style && int(style->defaultLinkDirection()) != -1 && int(style->defaultLinkArrowStyle()) != -1) {
            link->setDirection(style->defaultLinkDirection());
            link->setArrowStyle(style->defaultLinkArrowStyle());
        }
        if (points.count() > 2)
            link->setUseDefaultShape(false);
        makeActive(link);
        takeNeighbourAppearance(link, parentEnd, layer);
    }
    parent->endChangeBatch();
    return link;
}

bool linksShareFromIdea(int layer, const QList<LinkNode*>& links, const IdeaNode* idea)
{
    if (links.isEmpty())
        return false;
    const IdeaNode* shared = nullptr;
    for (const LinkNode* link : links) {
        if (!link || link->linkLayer() != layer)
            return false;
        const IdeaNode* from = link->constFromIdea();
        if (!from || (shared && from != shared))
            return false;
        shared = from;
    }
    return !idea || idea->isVisible(layer);
}

void insertIdeaIntoLinks(int layer, const QList<LinkNode*>& links, IdeaNode* idea)
{
    if (!idea || !linksShareFromIdea(layer, links, idea))
        return;
    const OrbelUtil::OperationHandle operation = links.first()->startOperation(linkText("insert idea into links"));
    insertIdeaIntoLinks_p(layer, links, idea);
}

void insertIdeaIntoLinks_p(int layer, const QList<LinkNode*>& links, IdeaNode* idea)
{
    if (!idea || !linksShareFromIdea(layer, links, idea))
        return;
    Node* parent = links.first()->parentNode();
    IdeaNode* from = links.first()->fromIdea();
    if (!parent || !from)
        return;

    // Deleted links stay readable until the event loop destroys them.
    QList<QPointer<LinkNode>> oldLinks;
    QList<QPointer<IdeaNode>> children;
    QList<IdeaNode*> ends;
    for (LinkNode* link : links) {
        oldLinks << link;
        IdeaNode* child = link->toIdea();
        children << child;
        ends << child;
    }
    const Vec2D mean = averageIdeaPosition(layer, ends);
    const Vec2D start = from->position(layer);
    idea->moveTo(layer, Vec2D((start.x + mean.x) * 0.5, (start.y + mean.y) * 0.5), true, false, false);

    for (const QPointer<LinkNode>& link : std::as_const(oldLinks)) {
        if (link)
            LinkNode::deleteLink(link);
    }

    // Each join names its parent end: left to the tree sizes, an old child
    // whose subtree outweighs the rest of the map would take the inserted
    // idea, and with it the map's root, as its child.
    Vec2DList straight;
    straight.append(Vec2D(0.0, 0.0));
    straight.append(Vec2D(0.0, 1.0));
    LinkNode* upper = addLinkBetween(parent, layer, from->id(), idea->id(), straight, from->id());
    if (upper) {
        makeActive(upper);
        LinkNode::copyAppearance(upper, oldLinks.first());
    }
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QPointer<IdeaNode>& child = children.at(i);
        if (!child)
            continue;
        LinkNode* lower = addLinkBetween(parent, layer, idea->id(), child->id(), Vec2DList(), idea->id());
        if (lower) {
            makeActive(lower);
            LinkNode::copyAppearance(lower, oldLinks.at(i));
        }
    }
}

IdeaNode* insertNewIdeaIntoLinks(int layer, const QList<LinkNode*>& links)
{
    if (!linksShareFromIdea(layer, links, nullptr))
        return nullptr;
    LinkNode* first = links.first();
    const OrbelUtil::OperationHandle operation = first->startOperation(linkText("insert new idea into links"));
    Node* parent = first->parentNode();
    const IdeaNode* from = first->constFromIdea();
    if (!parent || !from)
        return nullptr;
    const Vec2D start = from->position(layer);
    const IdeaNode* to = first->constToIdea();
    const Vec2D end = to ? to->position(layer) : start;
    IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Text, parent, layer,
                                        Vec2D((start.x + end.x) * 0.5, (start.y + end.y) * 0.5));
    if (idea)
        insertIdeaIntoLinks_p(layer, links, idea);
    return idea;
}

} // namespace Orbel::Document
