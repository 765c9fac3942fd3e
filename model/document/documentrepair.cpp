// DocumentObj's repair of its node tree and the removal of resources that
// nothing refers to.
#include "model/document/documentobj.h"

#include "core/global/enums.h"
#include "core/ops/operationhandle.h"
#include "core/util/exception.h"
#include "core/util/uuidkey.h"
#include "media/markup/htmltagfinders.h"
#include "model/document/wordcountmemo.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"
#include "model/modellog.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/shapenode.h"
#include "model/ops/documentundostack.h"

#include <QCoreApplication>
#include <QHash>
#include <QScopedValueRollback>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace Orbel::Document {

namespace {

// Tree layouts (list and chain forms) that the generated-list kinds cannot
// take: their rows are made, not linked.
bool isTreeLayout(int layout)
{
    return layout >= 5 && layout <= 10;
}

bool isGeneratedListKind(int kind)
{
    return kind == 4 || kind == 8 || kind == 64 || kind == 256;
}

// The nodes of the list that pass, in order; filled through the list's
// data (the lists here hold some ten thousand nodes, several times a repair).
template<typename T, typename Pick>
QList<T*> picked(const QList<Node*>& nodes, Pick pick)
{
    QList<T*> result(nodes.size());
    T** out = result.data();
    qsizetype count = 0;
    for (Node* node : nodes) {
        if (T* kept = pick(node))
            out[count++] = kept;
    }
    result.resize(count);
    return result;
}

// The children of the node that are not being torn down.
QList<Node*> livingChildren(const Node* node)
{
    return picked<Node>(node->childNodes(),
                        [](Node* child) { return child && child->state() != Node::Zombie ? child : nullptr; });
}

QList<IdeaNode*> ideasOf(const QList<Node*>& nodes)
{
    return picked<IdeaNode>(nodes, [](Node* node) { return ideaNodeCast(node); });
}

QList<LinkNode*> linksOf(const QList<Node*>& nodes)
{
    return picked<LinkNode>(nodes, [](Node* node) { return linkNodeCast(node); });
}

// The child gets a new id. The parent's index of its children by id kept
// the last child that took the id, which may be this one: the first holder
// of the id, which keeps it, is filed under it again.
void renewRepeatedId(Node* child, const QList<Node*>& children)
{
    const QUuid repeated = child->id();
    child->renewId();
    for (Node* holder : children) {
        if (holder->id() == repeated) {
            holder->assignId(repeated);
            break;
        }
    }
}

// Each of the nodes whose id is seen already, or met before among them,
// gets a new one at once. The renewal is no user's change, so it is not
// undoable and adds nothing to the undo stack.
void renewIdsMetBefore(const QList<Node*>& nodes, Util::UuidSet& seen, const QList<Node*>& children)
{
    for (Node* node : nodes) {
        // An insertion that does not grow the set met the id before.
        const qsizetype before = seen.size();
        seen.insert(node->id());
        if (seen.size() == before) {
            renewRepeatedId(node, children);
            seen.insert(node->id());
        }
    }
}

void renewRepeatedIds(const QList<Node*>& children)
{
    Util::UuidSet seen;
    seen.reserve(children.size());
    renewIdsMetBefore(children, seen, children);
}

// The nodes a merge made get new ids where an id is taken: the document's
// own nodes keep theirs, as the pass over every child keeps the first node
// of each id (the merged nodes come after the document's).
void renewRepeatedIds(const QList<Node*>& children, const QList<Node*>& merged)
{
    Util::UuidSet mergedIds;
    mergedIds.reserve(merged.size());
    for (const Node* node : merged)
        mergedIds.insert(node->id());
    const QSet<const Node*> mergedNodes(merged.cbegin(), merged.cend());
    Util::UuidSet seen;
    for (const Node* child : children) {
        if (mergedIds.contains(child->id()) && !mergedNodes.contains(child))
            seen.insert(child->id());
    }
    renewIdsMetBefore(merged, seen, children);
}

// The nodes a merge made with every node linked to them, along every link
// whatever its kind, layer or visibility, in child order: the trees the
// merge touched. Nothing else changed, and the document's own trees were
// repaired when they were read.
// children gives the living children; it is asked only when the merged
// nodes are linked to others.
template<typename Children>
QList<QPointer<Node>> treesTouched(const Children& children, const QList<Node*>& merged, int layerCount,
                                   bool* mergedOnly)
{
    QSet<const Node*> met;
    met.reserve(2 * merged.size());
    QList<const DrawableNode*> pending;
    const auto meet = [&met, &pending](const DrawableNode* node) {
        if (node && !met.contains(node)) {
            met.insert(node);
            pending.append(node);
        }
    };
    for (Node* node : merged) {
        if (const DrawableNode* drawable = drawableNodeCast(node))
            meet(drawable);
        else
            met.insert(node);
    }
    while (!pending.isEmpty()) {
        const DrawableNode* node = pending.takeLast();
        for (int layer = 0; layer < layerCount; ++layer) {
            for (const QPointer<DrawableNode>& entry : node->neighbourEntries(layer)) {
                if (DrawableNode::isLivingNeighbour(entry.data()))
                    meet(entry.data());
            }
        }
    }
    const bool mergedAlone = met.size() == merged.size();
    *mergedOnly = mergedAlone;
    QList<QPointer<Node>> touched;
    touched.reserve(met.size());
    if (mergedAlone) {
        for (Node* node : merged)
            touched.append(node);
        return touched;
    }
    for (Node* node : children()) {
        if (met.contains(node))
            touched.append(node);
    }
    return touched;
}

QList<Node*> livingOf(const QList<QPointer<Node>>& nodes)
{
    QList<Node*> living;
    living.reserve(nodes.size());
    for (const QPointer<Node>& node : nodes) {
        if (node && node->state() != Node::Zombie)
            living.append(node.data());
    }
    return living;
}

// True when a link went.
bool deleteBrokenLinks(const QList<LinkNode*>& links, int layer)
{
    QList<LinkNode*> broken;
    for (LinkNode* link : links) {
        if (link->linkLayer() == layer && link->neighbourCount(layer) != 2)
            broken.append(link);
    }
    for (LinkNode* link : broken) {
        try {
            if (Node* parent = link->parentNode())
                parent->deleteChild(link);
        } catch (const Util::Exception& error) {
            // One link that will not go must not stop the repair.
            qCWarning(lcModel, "repairNodeTree: failed to delete a broken link: %s",
                      qUtf8Printable(error.message()));
        }
    }
    return !broken.isEmpty();
}

// A link hidden by its check on the one layer that showed it is shown on
// none, and a read of its save puts it on the first layer: it moves there
// now and is checked there, so that its save reads back as it is. True when
// it moved. A link moves there once, so the repair's rounds end.
bool checkOnFirstLayerWhenHidden(LinkNode* link)
{
    if (link->linkLayer() <= 0)
        return false;
    const QList<bool> visible = link->visibleList();
    if (std::find(visible.cbegin(), visible.cend(), true) != visible.cend())
        return false;
    link->moveToLayer(0);
    link->checkVisibility();
    return true;
}

// Which ideas are joined by tree links: a disjoint-set forest over ideas,
// so that the repair answers "are these two joined?" for every link and
// idea of a large map in near-linear time instead of walking the tree
// again for each of them.
class IdeaForest
{
public:
    void reserve(qsizetype ideas) { m_parent.reserve(ideas); }

    const IdeaNode* find(const IdeaNode* idea)
    {
        auto it = m_parent.find(idea);
        if (it == m_parent.end()) {
            m_parent.insert(idea, idea);
            return idea;
        }
        while (it.value() != idea) {
            const IdeaNode* up = it.value();
            auto upIt = m_parent.find(up);
            it.value() = upIt.value(); // path halving
            idea = upIt.value();
            it = m_parent.find(idea);
        }
        return idea;
    }

    // False when the two were joined already.
    bool unite(const IdeaNode* a, const IdeaNode* b)
    {
        const IdeaNode* rootA = find(a);
        const IdeaNode* rootB = find(b);
        if (rootA == rootB)
            return false;
        m_parent[rootB] = rootA;
        return true;
    }

private:
    QHash<const IdeaNode*, const IdeaNode*> m_parent;
};

// The two ends of a tree link that joins two different ideas, or none.
std::pair<const IdeaNode*, const IdeaNode*> treeLinkEnds(const LinkNode* link)
{
    if (link->isReference() || link->neighbourCount(link->linkLayer()) != 2)
        return { nullptr, nullptr };
    const IdeaNode* from = link->constFromIdea();
    const IdeaNode* to = link->constToIdea();
    if (!from || !to || from == to)
        return { nullptr, nullptr };
    return { from, to };
}

// Every link that closes a loop of tree links becomes a reference link.
// Asking each link in order whether its ends are joined without it, and
// turning it into a reference when they are, keeps exactly the links that
// joining them from the last to the first keeps: so one pass backwards over
// a forest finds the same links without walking the tree once per link.
void turnLoopsIntoReferences(const QList<LinkNode*>& links)
{
    QHash<int, IdeaForest> forests;
    QSet<const LinkNode*> loops;
    for (auto it = links.crbegin(); it != links.crend(); ++it) {
        const auto [from, to] = treeLinkEnds(*it);
        if (!from)
            continue;
        const int layer = (*it)->linkLayer();
        auto forest = forests.find(layer);
        if (forest == forests.end()) {
            forest = forests.insert(layer, IdeaForest());
            // A link joins two ideas: no forest holds more than twice the links.
            forest->reserve(2 * links.size());
        }
        if (!forest->unite(from, to))
            loops.insert(*it);
    }
    for (LinkNode* link : links) {
        if (loops.contains(link))
            link->setReference(true);
        else if (!link->isReference() && link->constFromIdea() && link->constFromIdea() == link->constToIdea())
            link->becomeReferenceIfLoop(); // a link from an idea to itself: rare, asked directly
    }
}

// The trees of the layer: each idea's tree, numbered, from the same walk
// over tree links the idea queries use.
QHash<const IdeaNode*, int> treesOf(const QList<IdeaNode*>& ideas, int layer)
{
    QHash<const IdeaNode*, int> tree;
    tree.reserve(ideas.size());
    int count = 0;
    for (const IdeaNode* start : ideas) {
        if (tree.contains(start))
            continue;
        const int number = count++;
        QList<const IdeaNode*> pending{ start };
        tree.insert(start, number);
        while (!pending.isEmpty()) {
            const IdeaNode* idea = pending.takeLast();
            // The living links among the neighbours, as links() lists them,
            // read in place.
            for (const QPointer<DrawableNode>& entry : idea->neighbourEntries(layer)) {
                const DrawableNode* node = entry.data();
                const LinkNode* link = DrawableNode::isLivingNeighbour(node) ? constLinkNodeCast(node) : nullptr;
                if (!link || link->isReference())
                    continue;
                for (const IdeaNode* end : { link->constToIdea(), link->constFromIdea() }) {
                    if (end && !tree.contains(end)) {
                        tree.insert(end, number);
                        pending.append(end);
                    }
                }
            }
        }
    }
    return tree;
}

// Every tree gets one central idea on the layer: the first central idea in
// child order stays, the later ones of its tree are made non-central (the
// last first); a tree without one makes its first idea central.
void settleCentralIdeas(const QList<IdeaNode*>& ideas, int layer)
{
    const QHash<const IdeaNode*, int> tree = treesOf(ideas, layer);
    QSet<int> withCentral;
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        if (it.key()->isCentral(layer))
            withCentral.insert(it.value());
    }
    QList<IdeaNode*> centrals;
    for (IdeaNode* idea : ideas) {
        const int number = tree.value(idea);
        if (!withCentral.contains(number)) {
            idea->setCentral(layer, true);
            withCentral.insert(number);
        }
        if (idea->isCentral(layer))
            centrals.append(idea);
    }
    QHash<int, QList<IdeaNode*>> centralsOfTree;
    for (IdeaNode* idea : std::as_const(centrals))
        centralsOfTree[tree.value(idea)].append(idea);
    for (IdeaNode* first : std::as_const(centrals)) {
        QList<IdeaNode*>& same = centralsOfTree[tree.value(first)];
        if (same.isEmpty() || same.first() != first || !first->isCentral(layer))
            continue;
        for (qsizetype b = same.size() - 1; b > 0; --b) {
            if (same.at(b)->isCentral(layer))
                same.at(b)->setCentral(layer, false);
        }
        same.clear();
    }
}

// Whether any of the ideas lays out its children as a list or chain on the
// layer.
bool holdsRows(const QList<IdeaNode*>& ideas, int layer)
{
    return std::any_of(ideas.cbegin(), ideas.cend(), [layer](const IdeaNode* idea) {
        return Global::Enums::isListOrChainLayout(idea->subtreeLayout(layer));
    });
}

// ideas: the living ideas the repair looks at, whole trees, in child order.
void refreshVisibleTrees(const QList<IdeaNode*>& ideas, int layer)
{
    // The central ideas shown on the layer, as IdeaNode::centralIdeaIterator
    // gives them.
    QList<IdeaNode*> centrals;
    for (IdeaNode* idea : ideas) {
        if (!idea->isCentral(layer))
            continue;
        if (idea->isVisible(layer)) {
            centrals.append(idea);
        } else {
            // A central idea hidden on the layer has its tree turned and
            // renumbered as its links' resolution on a read does it: one
            // made central by this repair (after the resolution) would keep
            // levels that the read of its save computes otherwise.
            idea->orientTreeLinks(layer);
        }
    }
    for (IdeaNode* central : centrals)
        central->orientTreeLinksAfterLoad(layer);
    // The item marks are restored on list and chain rows only. The walks
    // pass living ideas linked to a central one, all of them among the ideas
    // (whole trees): without a row among those, they change nothing.
    if (holdsRows(ideas, layer)) {
        for (IdeaNode* central : centrals)
            central->restoreLastDownLinks(layer);
        for (IdeaNode* central : centrals)
            central->restoreFirstDownLinks(layer);
    }
    for (IdeaNode* central : centrals)
        central->updateNeighbourSequence(layer, true, false);
    for (IdeaNode* central : centrals)
        central->recalculateTreeWordCount(layer);
}

// A central idea is expanded; one hidden everywhere is shown on layer 0.
// True when an idea changed.
bool showCentralIdeas(const QList<IdeaNode*>& ideas, int layerCount)
{
    bool changed = false;
    for (IdeaNode* idea : ideas) {
        bool centralSomewhere = false;
        bool visibleSomewhere = false;
        for (int layer = 0; layer < layerCount; ++layer) {
            if (idea->isCentral(layer)) {
                if (idea->isCollapsed(layer)) {
                    idea->setCollapsed(layer, false);
                    changed = true;
                }
                centralSomewhere = true;
            }
            if (idea->isVisible(layer)) {
                visibleSomewhere = true;
            } else if (idea->subtreeIdeaCount(layer) > 1) {
                idea->setVisible(layer, true);
                visibleSomewhere = true;
                changed = true;
            }
        }
        if (centralSomewhere && !visibleSomewhere) {
            idea->setVisible(0, true);
            changed = true;
        }
    }
    return changed;
}

void flattenGeneratedLists(const QList<IdeaNode*>& ideas, int layerCount)
{
    for (IdeaNode* idea : ideas) {
        if (!isGeneratedListKind(idea->ideaType()))
            continue;
        for (int layer = 0; layer < layerCount; ++layer) {
            if (isTreeLayout(idea->subtreeLayout(layer)))
                idea->setSubtreeLayout(layer, 0, true);
        }
    }
}

// The names under which an HTML text's images are looked up: each src as
// written and as the resource lookup resolves it (the URL's decoded path).
void collectImageNames(const QString& html, QSet<QString>& names)
{
    if (html.isEmpty())
        return;
    // The finder starts at index 1; a text that opens with its image must
    // not lose it.
    const QList<UIUtil::ImgTag> tags = UIUtil::findImgTags(QLatin1Char(' ') + html);
    for (const UIUtil::ImgTag& tag : tags) {
        const QString src = tag.src();
        if (src.isEmpty())
            continue;
        names.insert(src);
        names.insert(QUrl(src, QUrl::TolerantMode).path(QUrl::FullyDecoded));
    }
}

} // namespace

void DocumentObj::repairNodeTree(bool force)
{
    if (!force && m_undoStack
        && (m_undoStack->isUndoing() || m_undoStack->isRedoing() || m_undoStack->isBusy()))
        return;
    LayeredNode* layers = documentNode();
    if (!layers)
        return;

    // A merge into a large map reads the map's own children only where it
    // must: every child read is a cache miss.
    std::optional<QList<Node*>> livingList;
    const auto children = [&livingList, layers]() -> const QList<Node*>& {
        if (!livingList)
            livingList = livingChildren(layers);
        return *livingList;
    };
    QList<Node*> merged;
    if (m_repairingMerge) {
        merged = livingOf(m_mergedNodes);
        // No id repeats among children none of which ever took another's.
        if (layers->childIdsMayRepeat())
            renewRepeatedIds(children(), merged);
        for (Node* node : std::as_const(merged)) {
            if (LayeredNode* layered = layeredNodeCast(node))
                layered->ensureLayerCount(layers->layerCount());
        }
    } else {
        renewRepeatedIds(children());
        layers->ensureLayerCount(layers->layerCount());
    }

    const CanvasNode* canvas = canvasNode();
    if (!canvas)
        return;
    const int layerCount = canvas->layerCount();
    // A merge repairs the trees it touched alone; any other repair every
    // child.
    std::optional<QList<QPointer<Node>>> scope;
    bool mergedOnly = false;
    if (m_repairingMerge)
        scope = treesTouched(children, merged, std::max(layerCount, layers->layerCount()), &mergedOnly);
    // A merge's fit grows by the merged ideas only while the repair leaves
    // the other trees as they were.
    if (!mergedOnly)
        canvasNode()->dropMergeFit();
    const auto living = [&scope, layers] { return scope ? livingOf(*scope) : livingChildren(layers); };
    // A document read but not yet active keeps the own word counts of its
    // ideas for the activation, which would count them again.
    if (m_state != Node::Active && !m_wordCountMemo)
        m_wordCountMemo = std::make_unique<WordCountMemo>();
    // A merge counts the merged ideas' words on each layer's recount and
    // again as each becomes active, all from the same texts: once will do.
    std::optional<WordCountMemo> mergeCounts;
    if (m_state == Node::Active && m_repairingMerge)
        mergeCounts.emplace();
    const WordCountMemo::Scope counted(m_state != Node::Active ? m_wordCountMemo.get()
                                       : mergeCounts               ? &*mergeCounts
                                                                   : nullptr);
    // Nothing shows a document being read: between a tree's renumbering and
    // its word count nothing changes its links, so the count takes the walk
    // the renumbering made.
    std::optional<MarkedWalkMemo> walks;
    if (m_state != Node::Active)
        walks.emplace();
    // True when a link went or moved to the first layer after an earlier
    // layer was settled: a link is on every layer, and its layer (where it
    // is checked) may have changed in the earlier layer's checks.
    const auto repairLayers = [&] {
        bool earlierLayersChanged = false;
        for (int layer = 0; layer < layerCount; ++layer) {
            if (deleteBrokenLinks(linksOf(living()), layer) && layer > 0)
                earlierLayersChanged = true;
            const QList<Node*> nodes = living();
            const QList<LinkNode*> links = linksOf(nodes);
            for (LinkNode* link : links)
                link->initChildren();
            turnLoopsIntoReferences(links);
            for (LinkNode* link : links) {
                link->checkVisibility();
                if (checkOnFirstLayerWhenHidden(link) && layer > 0)
                    earlierLayersChanged = true;
                link->checkSubtreeLayout();
            }
            const QList<IdeaNode*> ideas = ideasOf(nodes);
            settleCentralIdeas(ideas, layer);
            refreshVisibleTrees(ideas, layer);
        }
        return earlierLayersChanged;
    };
    // Each round that repeats deletes a link or moves one to the first
    // layer: this ends.
    const auto repairAllLayers = [&repairLayers] {
        while (repairLayers()) {
        }
    };
    repairAllLayers();
    // Showing an idea changes what the layers' repairs saw (which links show,
    // the order, levels and priorities of a tree that was hidden): they run
    // again, so that the next read of what is saved finds nothing to change.
    // A pass shows ideas only, so this ends; three rounds are plenty.
    for (int round = 0; round < 3 && showCentralIdeas(ideasOf(living()), layerCount); ++round)
        repairAllLayers();

    const QList<IdeaNode*> ideas = ideasOf(living());
    flattenGeneratedLists(ideas, layerCount);
    // The renumberings leave every heading number below a central idea
    // stale: stored once more, the readers of the repaired trees need not
    // climb.
    for (int layer = 0; layer < layerCount; ++layer) {
        for (IdeaNode* idea : ideas) {
            if (idea->state() != Node::Zombie && idea->isCentral(layer))
                idea->refreshTreeHeadingIds(layer);
        }
    }

    if (m_state == Node::Active) {
        // Each idea that becomes active shows itself: the canvas fits its
        // rect once after all of them.
        const CanvasFitHold hold(canvasNode());
        const QList<Node*> nodes = living();
        for (Node* child : nodes) {
            if (drawableNodeCast(child) && child->state() != Node::Active)
                child->setState(Node::Active);
        }
    }
}

void DocumentObj::repairAfterMerge()
{
    // Without an active document every node is new: the whole repair.
    {
        const QScopedValueRollback<bool> merging(m_repairingMerge, m_state == Node::Active);
        repairNodeTree(false);
    }
    m_mergedNodes.clear();
}

void DocumentObj::cleanUp()
{
    LayeredNode* layers = documentNode();
    Node* resources = resourcesNode();
    if (!layers || !resources)
        return;

    Util::UuidSet usedShapes;
    QSet<QString> usedImages;
    const QList<Node*> children = livingChildren(layers);
    for (Node* child : children) {
        if (const IdeaNode* idea = ideaNodeCast(child))
            usedShapes.insert(idea->shapeNodeId());
        // Every HTML the node keeps counts, not only text bodies: an image
        // shown only in a tip must survive the save.
        if (const DrawableNode* drawable = drawableNodeCast(child)) {
            const QStringList htmls = drawable->htmlTexts();
            for (const QString& html : htmls)
                collectImageNames(html, usedImages);
        }
    }

    QList<QUuid> unneeded;
    const QList<Node*> stored = livingChildren(resources);
    for (Node* node : stored) {
        if (shapeNodeCast(node)) {
            if (!usedShapes.contains(node->id()))
                unneeded.append(node->id());
        } else if (dynamic_cast<BlobNode*>(node)) {
            if (!usedImages.contains(node->title()))
                unneeded.append(node->id());
        }
    }
    if (unneeded.isEmpty())
        return;

    const OrbelUtil::OperationHandle operation = resources->startOperation(
        QCoreApplication::translate("Orbel::Document::DocumentObj", "remove unneeded resources"));
    for (const QUuid& id : unneeded) {
        if (Node* node = resources->childById(id))
            resources->deleteChild(node);
    }
}

} // namespace Orbel::Document
