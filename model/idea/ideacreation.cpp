/*
 * Creates, finds and deletes ideas under a parent node, and gives new ideas their starting place,
 * stacking height and defaults. A new idea is made as a child of the parent, looked up by its
 * fresh id, set up on every layer and only then made active. Its height comes from the topmost z
 * of its siblings, which is walked afresh each time unless a creation run is open. During a run
 * the answer is kept in one shared record, which stays true only if changes of z, arrivals and
 * departures of ideas are reported to it.
 */
#include "model/idea/ideacreation.h"

#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2dlist.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/modellog.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/ops/nodestateop.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace Orbel::Document {

namespace {

// The largest z among the ideas under parent on each of the layers; 0 where
// every one is lower. One walk over the ideas for all layers.
QList<double> walkTopmostZs(const Node* parent, int layers)
{
    // Starting from 0 means that ideas lying only below zero still give 0, and a negative layer
    // count gives an empty list.
    QList<double> tops(std::max(layers, 0), 0.0);
    const QList<Node*> children = parent->childNodesOfType(Node::IdeaNodeType);
    for (const Node* child : children) {
        const IdeaNode* idea = constIdeaNodeCast(child);
        if (!idea || idea->state() == Node::Zombie)
            continue;
        for (int layer = 0; layer < tops.size(); ++layer)
            tops[layer] = std::max(tops.at(layer), idea->z(layer));
    }
    return tops;
}

// What the open creation runs know of the topmost ideas under one parent:
// the walk's answer, kept true as the ideas there change.
struct KnownTops
{
    int runs = 0;
    // A guarded pointer turns null when the parent is destroyed, so a new node at the same address
    // is not taken for the old one.
    QPointer<Node> parent;
    QList<double> tops;
    bool known = false;

    // Only direct children of the remembered parent count, as the walk looks no deeper.
    bool covers(const IdeaNode* idea) const
    {
        return known && idea && parent && idea->parentNode() == parent.data();
    }
    void forget()
    {
        known = false;
        tops.clear();
    }
};
KnownTops knownTops;

// Outside a run nothing is remembered, since known is set only here while runs is above zero.
// Within a run the walk is repeated when the parent differs or more layers are asked for than are
// held; fewer layers are served by cutting the list.
QList<double> topmostZs(Node* parent, int layers)
{
    KnownTops& known = knownTops;
    if (known.runs == 0)
        return walkTopmostZs(parent, layers);
    if (!known.known || known.parent.data() != parent || known.tops.size() < layers) {
        known.parent = parent;
        known.tops = walkTopmostZs(parent, layers);
        known.known = true;
    }
    return known.tops.mid(0, std::max(layers, 0));
}

const TextViewStyle* textViewStyleOf(const Node* node)
{
    const DocumentSettings* settings = node ? node->documentSettings() : nullptr;
    return settings ? settings->textViewStyle() : nullptr;
}

} // namespace

// Runs may nest: only the count goes up here, and the tops are dropped when the last open run
// ends.
IdeaCreationRun::IdeaCreationRun()
{
    ++knownTops.runs;
}

IdeaCreationRun::~IdeaCreationRun()
{
    if (--knownTops.runs == 0)
        knownTops.forget();
}

// Keeps the remembered top right without a walk where it can. With a top of 5, a move from 4 to 7
// raises it to 7 and one from 4 to 3 changes nothing, but one from 5 to 3 forgets everything,
// because the next highest z is not recorded.
void noteIdeaZChanged(const IdeaNode* idea, int layer, double before, double after)
{
    KnownTops& known = knownTops;
    if (!known.covers(idea) || idea->state() == Node::Zombie || layer < 0 || layer >= known.tops.size())
        return;
    double& top = known.tops[layer];
    if (after > top)
        top = after;
    else if (before >= top && after < before)
        // The topmost idea went down: another may be topmost now.
        known.forget();
}

// An arrival can only raise the tops, so comparing its own z on each remembered layer is enough.
void noteIdeaArrived(const IdeaNode* idea)
{
    KnownTops& known = knownTops;
    if (!known.covers(idea) || idea->state() == Node::Zombie)
        return;
    for (int layer = 0; layer < known.tops.size(); ++layer)
        known.tops[layer] = std::max(known.tops.at(layer), idea->z(layer));
}

// Forgets without comparing heights, so the next request in the run walks the remaining ideas
// again.
void noteIdeaDeparting(const IdeaNode* idea)
{
    if (knownTops.covers(idea))
        knownTops.forget();
}

IdeaNode* createIdea(Node* parent, int kind)
{
    if (!parent)
        return nullptr;
    int type = IdeaNodeTypes::nodeTypeOfIdeaType(kind);
    // A kind without a node type falls back to a text idea instead of failing.
    if (type == 0)
        type = Node::TextIdeaType;
    const QUuid id = QUuid::createUuid();
    parent->createChild(type, id);
    Node* found = parent->findDescendantById(id);
    if (!found) {
        qCWarning(lcModel, "failed to find node by id %s", id.toString().toLocal8Bit().constData());
        return nullptr;
    }
    return ideaNodeCast(found);
}

IdeaNode* createIdeaOnLayer(Node* parent, int layer, int kind)
{
    IdeaNode* idea = createIdea(parent, kind);
    if (idea)
        idea->showOnlyOnLayer(layer);
    return idea;
}

IdeaNode* createTextIdeaAt(Node* parent, int layer, const UIUtil::Vec2D& position)
{
    if (!parent)
        return nullptr;
    return createIdeaUndoable(IdeaNodeTypes::Text, parent, layer, position);
}

IdeaNode* findIdeaById(const Node* root, const QUuid& id)
{
    if (!root)
        return nullptr;
    Node* found = root->findDescendantById(id);
    if (!found) {
        qCWarning(lcModel, "failed to find node by id %s", id.toString().toLocal8Bit().constData());
        return nullptr;
    }
    return ideaNodeCast(found);
}

IdeaNode* findIdeaByTitle(const Node* root, const QString& title, int kind)
{
    if (!root)
        return nullptr;
    // A value that is no kind has type code 0, which every child holds.
    Node* found = root->childByTitle(title, IdeaNodeTypes::nodeTypeOfIdeaType(kind), false);
    return ideaNodeCast(found);
}

QList<IdeaNode*> ideasOfNodes(const QList<Node*>& nodes)
{
    QList<IdeaNode*> ideas;
    for (Node* node : nodes) {
        if (IdeaNode* idea = ideaNodeCast(node))
            ideas.append(idea);
    }
    return ideas;
}

namespace {

// Removes the idea's links on every layer, not just a visible one. The guarded pointers matter
// because deleting one link may destroy another in the list, and links already in the Zombie state
// are passed over.
void deleteLinksOfIdea(IdeaNode* idea)
{
    for (int layer = 0; layer < idea->layerCount(); ++layer) {
        // Collected first: each deletion changes the neighbour list.
        QList<QPointer<LinkNode>> links;
        const QList<DrawableNode*> entries = idea->neighbours(layer);
        for (DrawableNode* entry : entries) {
            if (LinkNode* link = linkNodeCast(entry))
                links.append(link);
        }
        for (const QPointer<LinkNode>& link : std::as_const(links)) {
            if (link && link->state() != Node::Zombie)
                LinkNode::deleteLink(link);
        }
    }
}

} // namespace

// An idea without a parent loses only its links, as there is no node to take the child deletion.
// Otherwise the operation handle lives to the end of the function, so the links and the idea go
// within one named operation. The links must go first, while the idea can still list its
// neighbours.
void deleteIdea(IdeaNode* idea)
{
    if (!idea)
        return;
    Node* parent = idea->parentNode();
    if (!parent) {
        deleteLinksOfIdea(idea);
        return;
    }
    const OrbelUtil::OperationHandle operation =
        parent->startOperation(QCoreApplication::translate("Orbel::Document::IdeaNode", "delete idea"));
    // Deleting the links may destroy the idea itself, so it is checked again before being handed
    // to the parent.
    const QPointer<IdeaNode> guard(idea);
    deleteLinksOfIdea(idea);
    // The parent's deleteChild would hand the idea back here.
    if (guard)
        parent->pushDeleteChildOp(idea);
}

IdeaNode* createIdeaUndoable(int kind, Node* parent, int layer, const UIUtil::Vec2D& position)
{
    IdeaNode* idea = createIdea(parent, kind);
    if (!idea)
        return nullptr;
    idea->showOnlyOnLayer(layer);
    idea->ensureLayerCount(idea->layerCount());
    // Level with the topmost idea rather than above it.
    const QList<double> tops = topmostZs(parent, idea->layerCount());
    // Every layer gets the same position and starting values, but only the requested one shows the
    // idea: with three layers and layer 1 asked for, visibility becomes false, true, false. The
    // idea starts as central at level 1, which a link added later may change.
    for (int each = 0; each < idea->layerCount(); ++each) {
        idea->moveTo(each, position, false, false, false);
        idea->setZ(each, tops.value(each));
        idea->setCentral(each, true);
        idea->setLevel(each, 1);
        idea->setPriority(each, 1);
        idea->setVisible(each, each == layer);
    }
    idea->fetchSettings(parent);
    // Activation comes after the set-up, so the idea already has its place, height and settings
    // when its state changes.
    if (idea->state() != Node::Active)
        idea->pushOp(new NodeStateOp(idea, Node::Active), true);
    return idea;
}

// The new idea becomes a sibling in the node tree, under the same layered node; the link alone
// makes it a sub-section. Returns null when this idea's parent is not a layered node or the
// creation fails.
IdeaNode* IdeaNode::addSubSectionIdea(int layer, int kind)
{
    const OrbelUtil::OperationHandle operation = startOperation(tr("Add Sub-Section Idea"));
    LayeredNode* layers = layeredNodeCast(parentNode());
    IdeaNode* idea = layers ? createIdeaUndoable(kind, layers, layer, position(layer)) : nullptr;
    if (!idea)
        return nullptr;
    // This idea is named the parent end: left to the kinds of the two
    // trees' central ideas, an image-centred tree would be hung below a
    // new text idea.
    addLinkBetween(layers, layer, id(), idea->id(), UIUtil::Vec2DList(), id());
    // Levels are compared after linking, since the link decides which end is the parent. If this
    // idea is at level 1 and the new one at 2, the new one joins the row of children; otherwise
    // the new one is put near this idea, and this idea is placed in the row instead.
    if (level(layer) < idea->level(layer)) {
        // The parent's layout gives the place; a free spot searched first
        // (at random beyond the first try) would only feed its angle into
        // the row's placement.
        idea->placeAfterLastSibling(layer);
    } else {
        idea->placeNear(layer, this);
        placeAfterLastSibling(layer);
    }
    layers->clearSelection();
    idea->setSelected(true, false);

    // Kinds not listed leave the title empty, and then the idea keeps the one it has.
    QString title;
    switch (idea->ideaType()) {
    case IdeaNodeTypes::TOC:
        title = tr("Table of Contents");
        break;
    case IdeaNodeTypes::Bib:
        title = tr("Reference List");
        break;
    case IdeaNodeTypes::BibRef:
        title = tr("[Bibliographic Reference]");
        break;
    case IdeaNodeTypes::Table:
        title = tr("[Table]");
        break;
    case IdeaNodeTypes::LOT:
        title = tr("List of Tables");
        break;
    case IdeaNodeTypes::Image:
        title = tr("[Image]");
        break;
    case IdeaNodeTypes::LOI:
        title = tr("List of Images");
        break;
    default:
        break;
    }
    if (!title.isEmpty())
        idea->setTitle(title);
    return idea;
}

// Null entries are neither summed nor counted: (0, 0), null and (4, 2) give (2, 1). With no idea
// left the default vector is returned, which avoids dividing by zero.
UIUtil::Vec2D averageIdeaPosition(int layer, const QList<IdeaNode*>& ideas)
{
    UIUtil::Vec2D sum;
    int count = 0;
    for (const IdeaNode* idea : ideas) {
        if (!idea)
            continue;
        const UIUtil::Vec2D position = idea->position(layer);
        sum.x += position.x;
        sum.y += position.y;
        ++count;
    }
    if (count == 0)
        return UIUtil::Vec2D();
    return UIUtil::Vec2D(sum.x / count, sum.y / count);
}

// The fallback serves a null node as well as one without document settings or a text view style.
QFont defaultTextFont(const Node* node)
{
    if (const TextViewStyle* style = textViewStyleOf(node))
        return style->textViewTextFont();
    return QFont(QStringLiteral("Arial"));
}

QColor defaultTextColor(const Node* node)
{
    if (const TextViewStyle* style = textViewStyleOf(node))
        return style->textViewTextColor();
    return QColor(Qt::black);
}

} // namespace Orbel::Document
