// DocumentObj's repair of its node tree and the removal of resources that
// nothing refers to.
#include "model/document/documentobj.h"

#include "core/ops/operationhandle.h"
#include "core/util/exception.h"
#include "media/markup/htmltagfinders.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/modellog.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/shapenode.h"
#include "model/ops/documentundostack.h"

#include <QCoreApplication>
#include <QSet>
#include <QUrl>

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

// The children of the node that are not being torn down.
QList<Node*> livingChildren(const Node* node)
{
    QList<Node*> living;
    const QList<Node*> children = node->childNodes();
    for (Node* child : children) {
        if (child && child->state() != Node::Zombie)
            living.append(child);
    }
    return living;
}

QList<IdeaNode*> ideasOf(const QList<Node*>& nodes)
{
    QList<IdeaNode*> ideas;
    for (Node* node : nodes) {
        if (IdeaNode* idea = ideaNodeCast(node))
            ideas.append(idea);
    }
    return ideas;
}

QList<LinkNode*> linksOf(const QList<Node*>& nodes)
{
    QList<LinkNode*> links;
    for (Node* node : nodes) {
        if (LinkNode* link = linkNodeCast(node))
            links.append(link);
    }
    return links;
}

// An id met before gets a new one at once. The renewal is no user's
// change, so it is not undoable and adds nothing to the undo stack.
void renewRepeatedIds(const QList<Node*>& children)
{
    QSet<QUuid> seen;
    for (Node* child : children) {
        if (seen.contains(child->id()))
            child->renewId();
        seen.insert(child->id());
    }
}

void deleteBrokenLinks(Node* documentNode, int layer)
{
    QList<LinkNode*> broken;
    const QList<LinkNode*> links = linksOf(livingChildren(documentNode));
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
}

// Every tree gets one central idea on the layer: the first in child order.
void settleCentralIdeas(const QList<IdeaNode*>& ideas, int layer)
{
    QList<IdeaNode*> centrals;
    for (IdeaNode* idea : ideas) {
        if (!idea->findConnectedCentralIdea(layer, nullptr))
            idea->setCentral(layer, true);
        if (idea->isCentral(layer))
            centrals.append(idea);
    }
    for (int a = 0; a < centrals.size(); ++a) {
        IdeaNode* first = centrals.at(a);
        if (!first->isCentral(layer))
            continue;
        for (int b = centrals.size() - 1; b > a; --b) {
            IdeaNode* later = centrals.at(b);
            if (later != first && later->isCentral(layer) && first->isConnectedTo(layer, later)) {
                later->setCentral(layer, false);
                centrals.removeAt(b);
            }
        }
    }
}

void refreshVisibleTrees(Node* documentNode, int layer)
{
    QList<IdeaNode*> centrals;
    for (NodeVectorIterator it = IdeaNode::centralIdeaIterator(layer, documentNode); !it.atEnd(); it.next(0)) {
        if (IdeaNode* idea = ideaNodeCast(it.currentNode()))
            centrals.append(idea);
    }
    for (IdeaNode* central : centrals)
        central->orientTreeLinksAfterLoad(layer);
    for (IdeaNode* central : centrals)
        central->restoreLastDownLinks(layer);
    for (IdeaNode* central : centrals)
        central->restoreFirstDownLinks(layer);
    for (IdeaNode* central : centrals)
        central->updateNeighbourSequence(layer, true, false);
    for (IdeaNode* central : centrals)
        central->recalculateTreeWordCount(layer);
}

// A central idea is expanded; one hidden everywhere is shown on layer 0.
void showCentralIdeas(const QList<IdeaNode*>& ideas, int layerCount)
{
    for (IdeaNode* idea : ideas) {
        bool centralSomewhere = false;
        bool visibleSomewhere = false;
        for (int layer = 0; layer < layerCount; ++layer) {
            if (idea->isCentral(layer)) {
                if (idea->isCollapsed(layer))
                    idea->setCollapsed(layer, false);
                centralSomewhere = true;
            }
            if (idea->isVisible(layer)) {
                visibleSomewhere = true;
            } else if (idea->subtreeIdeaCount(layer) > 1) {
                idea->setVisible(layer, true);
                visibleSomewhere = true;
            }
        }
        if (centralSomewhere && !visibleSomewhere)
            idea->setVisible(0, true);
    }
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

    renewRepeatedIds(livingChildren(layers));
    layers->ensureLayerCount(layers->layerCount());

    const CanvasNode* canvas = canvasNode();
    if (!canvas)
        return;
    const int layerCount = canvas->layerCount();
    for (int layer = 0; layer < layerCount; ++layer) {
        deleteBrokenLinks(layers, layer);
        const QList<LinkNode*> links = linksOf(livingChildren(layers));
        for (LinkNode* link : links) {
            link->initChildren();
            link->becomeReferenceIfLoop();
            link->checkVisibility();
            link->checkSubtreeLayout();
        }
        settleCentralIdeas(ideasOf(livingChildren(layers)), layer);
        refreshVisibleTrees(layers, layer);
    }

    const QList<IdeaNode*> ideas = ideasOf(livingChildren(layers));
    showCentralIdeas(ideas, layerCount);
    flattenGeneratedLists(ideas, layerCount);

    if (m_state == Node::Active) {
        const QList<Node*> children = livingChildren(layers);
        for (Node* child : children) {
            if (drawableNodeCast(child) && child->state() != Node::Active)
                child->setState(Node::Active);
        }
    }
}

void DocumentObj::cleanUp()
{
    LayeredNode* layers = documentNode();
    Node* resources = resourcesNode();
    if (!layers || !resources)
        return;

    QSet<QUuid> usedShapes;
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
