// Linking ideas: making, connecting and deleting links.
#include "model/idea/linknode.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/util/exception.h"
#include "model/idea/ideanode.h"
#include "model/idea/wordcountclimb.h"
#include "model/modellog.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <exception>

namespace Orbel::Document {

namespace {

QString linkText(const char* text)
{
    return QCoreApplication::translate("Orbel::Document::LinkNode", text);
}

// Whether a path of tree links joins the two ideas on the layer without the
// excluded link. Kept on a stack of its own with a set of the ideas met, so
// that neither a long chain nor a damaged loop can exhaust it.
bool joinedWithout(const IdeaNode* from, const IdeaNode* to, int layer, const LinkNode* excluded)
{
    // The path would enter `to` by a tree link of its own: a new idea with
    // only the excluded link is joined by none, without walking the tree.
    if (!to->hasTreeLinkBesides(excluded))
        return false;
    QSet<const IdeaNode*> met;
    QList<const IdeaNode*> pending{ from };
    while (!pending.isEmpty()) {
        const IdeaNode* idea = pending.takeLast();
        if (met.contains(idea))
            continue;
        met.insert(idea);
        const QList<LinkNode*> links = idea->links(layer);
        for (const LinkNode* link : links) {
            if (link == excluded || link->isReference())
                continue;
            for (const IdeaNode* end : { link->constFromIdea(), link->constToIdea() }) {
                if (!end || end == idea)
                    continue;
                if (end == to)
                    return true;
                if (!met.contains(end))
                    pending.append(end);
            }
        }
    }
    return false;
}

// The follow-up checks every join ends with.
void checkJoinedLink(LinkNode* link)
{
    link->becomeReferenceIfLoop();
    link->checkVisibility();
    link->checkCollapsed();
    link->checkSubtreeLayout();
    link->refreshLayoutPoints();
}

} // namespace

LinkNode* LinkNode::createLink(Node* parent)
{
    if (!parent)
        return nullptr;
    const QUuid id = QUuid::createUuid();
    parent->createChild(Node::LinkNodeType, id);
    Node* found = parent->childById(id);
    if (!found)
        qCWarning(lcModel, "failed to find node by id %s", qPrintable(id.toString()));
    return linkNodeCast(found);
}

bool LinkNode::connectLink(LinkNode* link, int layer, IdeaNode* ideaA, IdeaNode* ideaB, IdeaNode* preferredParent)
{
    if (!link || !ideaA || !ideaB)
        return false;
    const OrbelUtil::OperationHandle operation = link->startOperation(
        linkText("create link between '%1' and '%2'").arg(ideaA->title(), ideaB->title()));
    return connectLink_p(link, layer, ideaA, ideaB, preferredParent);
}

bool LinkNode::connectLink_p(LinkNode* link, int layer, IdeaNode* ideaA, IdeaNode* ideaB, IdeaNode* preferredParent)
{
    if (!link || !ideaA || !ideaB)
        return false;
    link->showOnlyOnLayer(layer);

    if (ideaA->isConnectedTo(layer, ideaB)) {
        link->linkTo(layer, ideaA);
        link->linkTo(layer, ideaB);
        link->connectEndIdea(layer, ideaA);
        link->connectEndIdea(layer, ideaB);
        checkJoinedLink(link);
        return true;
    }

    IdeaNode* centralA = ideaA->findConnectedCentralIdea(layer, link);
    IdeaNode* centralB = ideaB->findConnectedCentralIdea(layer, link);
    IdeaNode* parent = nullptr;
    if (preferredParent && (preferredParent == ideaA || preferredParent == ideaB))
        parent = preferredParent;
    else if (centralA && centralB && centralA->ideaType() != centralB->ideaType())
        parent = IdeaNodeTypes::ideaTypeOutranks(centralA->ideaType(), centralB->ideaType()) ? ideaA : ideaB;
    else
        parent = ideaA->connectedIdeaCount(layer, link) < ideaB->connectedIdeaCount(layer, link) ? ideaB : ideaA;
    IdeaNode* child = parent == ideaA ? ideaB : ideaA;
    // A child that outranks its parent is only referred to.
    const bool childOutranks = parent->ideaType() != child->ideaType()
                               && IdeaNodeTypes::ideaTypeOutranks(child->ideaType(), parent->ideaType());

    // Two trees become one: the child side gives up its root. Not for a
    // reference link, which joins no trees: the child's tree would be left
    // without a root.
    if (!childOutranks && centralA && centralB && centralA != centralB)
        (child == ideaA ? centralA : centralB)->clearCentralInTree(layer, link);

    LinkNode* lastMarked = parent->markedLastDownLink(layer);
    link->linkTo(layer, parent);
    link->linkTo(layer, child);
    link->connectEndIdea(layer, parent);
    link->connectEndIdea(layer, child);
    if (childOutranks)
        link->setReference(true);
    checkJoinedLink(link);
    if (link->isReference())
        return true;

    const int layout = parent->subtreeLayout(layer);
    if (Global::Enums::isListOrChainLayout(layout)) {
        if (lastMarked)
            parent->setLastItemLink(layer, lastMarked);
        if (LinkNode* firstMarked = parent->markedFirstDownLink(layer))
            parent->setFirstItemLink(layer, firstMarked);
    }
    link->setVisible(layer, true);
    // The child's tree joined below the parent: the rest of the tree keeps
    // its order.
    parent->updateNeighbourSequenceBelow(layer);
    if (Global::Enums::isChainLayout(layout))
        emit link->ideaAddedToChain(link->id(), layer);
    emit parent->linkComplete(parent->id(), layer);
    emit child->linkComplete(child->id(), layer);
    return true;
}

void LinkNode::deleteLink(LinkNode* link)
{
    if (!link)
        return;
    Node* parent = link->parentNode();
    if (!parent) {
        deleteLink_p(link);
        return;
    }
    const OrbelUtil::OperationHandle operation = parent->startOperation(linkText("delete link"));
    deleteLink_p(link);
}

void LinkNode::deleteLink_p(LinkNode* link)
{
    if (!link)
        return;
    const int layer = link->linkLayer();
    const QPointer<IdeaNode> from = link->fromIdea();
    const QPointer<IdeaNode> to = link->toIdea();
    const bool treeLink = !link->isReference();
    // The ideas that stay behind change their order only below the link's
    // parent end, unless the ideas leaving carry image or table numbers,
    // which count through the whole tree.
    const bool numberedLeaving = treeLink && to && to != from && to->subtreeHoldsNumberedIdeas(layer);
    // The link goes even when its ends cannot be put right; the failure is
    // kept in the log.
    try {
        link->disconnectEndIdea(to);
        link->disconnectEndIdea(from);
        if (to)
            link->unlinkFrom(layer, to);
        if (from) {
            link->unlinkFrom(layer, from);
            if (numberedLeaving)
                from->updateNeighbourSequence(layer, false, false);
            else
                from->updateNeighbourSequenceBelow(layer);
        }
        if (treeLink && to) {
            to->setCentral(layer, true);
            to->updateNeighbourSequence(layer, false, false);
        }
        // The ideas above the parent end no longer hold the child's words.
        if (treeLink && from && to != from)
            recountWordsAfterChildChange(from);
    } catch (const Util::Exception& e) {
        qCWarning(lcModel, "LinkNode::deleteLink_p(): %s", qUtf8Printable(e.message()));
    } catch (const std::exception& e) {
        qCWarning(lcModel, "LinkNode::deleteLink_p(): %s", e.what());
    }
    if (Node* parent = link->parentNode())
        parent->pushDeleteChildOp(link);
}

bool LinkNode::becomeReferenceIfLoop()
{
    const int layer = linkLayer();
    if (neighbourCount(layer) != 2)
        return false;
    const IdeaNode* from = constFromIdea();
    const IdeaNode* to = constToIdea();
    if (!from || !to || !joinedWithout(from, to, layer, this))
        return false;
    setReference(true);
    return true;
}

void LinkNode::connectEndIdea(int layer, DrawableNode* node)
{
    IdeaNode* idea = ideaNodeCast(node);
    if (!idea || layer != linkLayer())
        return;
    connectTo(idea, SIGNAL(visibilityChanged(QUuid,int,bool)), this, SLOT(handleVisibilityChanged(QUuid,int,bool)));
    connectTo(idea, SIGNAL(collapsedChanged(QUuid,int,bool)), this, SLOT(handleCollapsedChanged(QUuid,int,bool)));
    connectTo(idea, SIGNAL(movedTo(QUuid,int,Orbel::UIUtil::Vec2D)), this,
              SLOT(handleNeighbourMovedTo(QUuid,int,Orbel::UIUtil::Vec2D)));
    connectTo(idea, SIGNAL(subtreeLayoutChanged(QUuid,int,int)), this,
              SLOT(handleSubtreeLayoutChanged(QUuid,int,int)));
    connectTo(idea, SIGNAL(lastDownLinkNodeMoved(QUuid,int)), this, SLOT(handleLastDownLinkNodeMoved(QUuid,int)));
    connectTo(idea, SIGNAL(firstDownLinkNodeMoved(QUuid,int)), this, SLOT(handleFirstDownLinkNodeMoved(QUuid,int)));
}

void LinkNode::disconnectEndIdea(DrawableNode* node)
{
    IdeaNode* idea = ideaNodeCast(node);
    if (!idea)
        return;
    disconnectFrom(idea, SIGNAL(visibilityChanged(QUuid,int,bool)), this,
                   SLOT(handleVisibilityChanged(QUuid,int,bool)));
    disconnectFrom(idea, SIGNAL(collapsedChanged(QUuid,int,bool)), this,
                   SLOT(handleCollapsedChanged(QUuid,int,bool)));
    disconnectFrom(idea, SIGNAL(movedTo(QUuid,int,Orbel::UIUtil::Vec2D)), this,
                   SLOT(handleNeighbourMovedTo(QUuid,int,Orbel::UIUtil::Vec2D)));
    disconnectFrom(idea, SIGNAL(subtreeLayoutChanged(QUuid,int,int)), this,
                   SLOT(handleSubtreeLayoutChanged(QUuid,int,int)));
    disconnectFrom(idea, SIGNAL(lastDownLinkNodeMoved(QUuid,int)), this,
                   SLOT(handleLastDownLinkNodeMoved(QUuid,int)));
    disconnectFrom(idea, SIGNAL(firstDownLinkNodeMoved(QUuid,int)), this,
                   SLOT(handleFirstDownLinkNodeMoved(QUuid,int)));
}

namespace {

QMetaMethod referenceSignal()
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&LinkNode::isReferenceChanged);
    return signal;
}

QMetaMethod movedSignal()
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&LinkNode::moved);
    return signal;
}

} // namespace

void LinkNode::joinReferenceHearer(IdeaNode* idea)
{
    if (!idea || hearsReferenceDirectly(idea))
        return;
    if (isSignalConnected(referenceSignal())) {
        // A listener came first: a connection of the idea's own keeps its
        // place after it, and before any that come later.
        idea->connect_p(this, SIGNAL(moved(QUuid,int)), idea, SLOT(handleLinkNodeMoved(QUuid,int)));
        idea->connect_p(this, SIGNAL(isReferenceChanged(QUuid,int,bool)), idea,
                        SLOT(handleLinkNodeIsReferenceChanged(QUuid,int,bool)));
        return;
    }
    // Counted once as the connections would have been (the count is never
    // taken back), so that an announcement pass still announces the flag.
    const bool counted = !m_referenceHearers.isEmpty();
    // Ideas destroyed since they joined leave empty places.
    m_referenceHearers.removeIf([](const QPointer<IdeaNode>& hearer) { return hearer.isNull(); });
    m_referenceHearers.append(idea);
    if (!counted) {
        connectNotify(movedSignal());
        connectNotify(referenceSignal());
    }
}

void LinkNode::leaveReferenceHearer(const IdeaNode* idea)
{
    m_referenceHearers.removeIf(
        [idea](const QPointer<IdeaNode>& hearer) { return !hearer.isNull() && hearer.data() == idea; });
}

bool LinkNode::hearsReferenceDirectly(const IdeaNode* idea) const
{
    return idea && std::any_of(m_referenceHearers.cbegin(), m_referenceHearers.cend(),
                               [idea](const QPointer<IdeaNode>& hearer) { return hearer.data() == idea; });
}

void LinkNode::announceReference()
{
    const QUuid linkId = id();
    const int layer = linkLayer();
    const bool reference = m_isReference;
    if (!m_referenceHearers.isEmpty() && !signalsBlocked()) {
        // As an emission does: ideas that join meanwhile are not called,
        // ideas that leave meanwhile are not called any more.
        QVarLengthArray<IdeaNode*, 2> hearers;
        for (const QPointer<IdeaNode>& hearer : std::as_const(m_referenceHearers)) {
            if (!hearer.isNull())
                hearers.append(hearer.data());
        }
        for (IdeaNode* idea : std::as_const(hearers)) {
            if (hearsReferenceDirectly(idea))
                idea->handleLinkNodeIsReferenceChanged(linkId, layer, reference);
        }
    }
    emit isReferenceChanged(linkId, layer, reference);
}

void LinkNode::copyAppearance(LinkNode* target, const LinkNode* source)
{
    if (!target || !source)
        return;
    // Read before the first setter: the two may be one link.
    const QFont font = source->font();
    const QColor textColor = source->textColor();
    const QColor fillColor = source->fillColor();
    const Qt::PenStyle penStyle = source->penStyle();
    const QColor lineColor = source->lineColor();
    const int lineColorAlgorithm = source->m_lineColorAlgorithm;
    const int titleFill = source->m_titleFillColorAlgorithm;
    const int titleText = source->m_titleTextColorAlgorithm;
    const int lineWidthStyle = source->m_lineWidthStyle;
    const int lineWidth = source->lineWidth();
    const int lineStyle = source->m_lineStyle;
    const int arrowStyle = source->m_arrowStyle;
    const int titleLocation = source->m_titleLocation;
    const int direction = source->m_direction;
    target->setFont(font);
    target->setTextColor(textColor);
    target->setFillColor(fillColor);
    target->setPenStyle(penStyle);
    target->setLineColor(lineColor);
    target->setLineColorAlgorithm(lineColorAlgorithm);
    target->setTitleFillColorAlgorithm(titleFill);
    target->setTitleTextColorAlgorithm(titleText);
    target->setLineWidthStyle(lineWidthStyle);
    target->setLineWidth(lineWidth);
    target->setLineStyle(lineStyle);
    if (target->m_arrowStyle == Global::Enums::NoArrowStyle)
        target->setArrowStyle(arrowStyle);
    target->setTitleLocation(titleLocation);
    if (target->m_direction == Global::Enums::NoDirection)
        target->setDirection(direction);
}

} // namespace Orbel::Document
