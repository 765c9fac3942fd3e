// DocumentObj's merging of a node tree (pasted nodes, another document's
// tree) into one layer of this document.
#include "model/document/documentobj.h"

#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/progresshandler.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/shapenode.h"

#include <QCoreApplication>
#include <QMap>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace Orbel::Document {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("Orbel::Document::DocumentObj", text);
}

// Pictures are the shapes whose content differs from idea to idea: a shape
// of this name is never shared with an existing one.
bool isPictureShapeName(const QString& name)
{
    return name.compare(QLatin1String("image"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("picture"), Qt::CaseInsensitive) == 0;
}

// The first living shape node of the list, not a picture, whose shape has
// the name; none otherwise.
ShapeNode* sharableShapeNode(const QList<Node*>& shapeNodes, const QString& name)
{
    for (Node* node : shapeNodes) {
        ShapeNode* shapeNode = shapeNodeCast(node);
        if (!shapeNode || shapeNode->state() == Node::Zombie || !shapeNode->shape())
            continue;
        const QString existing = shapeNode->shapeName();
        if (!isPictureShapeName(existing) && existing == name)
            return shapeNode;
    }
    return nullptr;
}

// Whether the children of every idea sort by their places alone: those of
// lists and chains sort by the first and last marks and the first child,
// which each link's renumbering sets in turn.
bool childrenSortByPlaces(const QList<IdeaNode*>& ideas)
{
    using namespace Global::Enums;
    return std::none_of(ideas.cbegin(), ideas.cend(), [](const IdeaNode* idea) {
        const int layout = idea->subtreeLayout(0);
        return isListOrChainLayout(layout) || layout == CircularChainClockwise || layout == CircularChainAntiClockwise;
    });
}

} // namespace

QList<QUuid> DocumentObj::mergeNodes(Node* source, int layer, double x, double y, Util::ProgressHandler* progress)
{
    QList<QUuid> merged;
    if (!source)
        return merged;
    if (progress) {
        progress->setLabelText(translated("Importing Nodes..."));
        progress->setTotalSteps(source->countDescendants(Node::PlainNodeType));
    }

    LayeredNode* layers = documentNode();
    UIUtil::Vec2D target(x, y);
    if (x == 0.0 && y == 0.0 && layers && canvasNode()) {
        const QPointF centre = canvasNode()->canvasRect(layer).center();
        target = UIUtil::Vec2D(centre.x(), centre.y());
    }

    // A whole document tree keeps its ideas and links under "document" and
    // its shapes under "resources"; pasted nodes keep all of them at the top.
    Node* documentPart = source->findDescendantByTitle(QStringLiteral("document"), Node::LayeredNodeType, false);
    if (!documentPart)
        documentPart = source;
    Node* resourcesPart = source->findDescendantByTitle(QStringLiteral("resources"), Node::PlainNodeType, false);
    if (!resourcesPart)
        resourcesPart = source;

    const QList<IdeaNode*> sourceIdeas = ideasOfNodes(documentPart->childNodesOfType(Node::IdeaNodeType));
    if (sourceIdeas.isEmpty())
        return merged;
    const UIUtil::Vec2D sourceCentre = averageIdeaPosition(0, sourceIdeas);

    QMap<QUuid, QUuid> idMap;
    // The ideas and links made here, in the order they join the document's
    // children, for the repair of the trees they make.
    QList<QPointer<Node>> made;
    if (Node* resources = resourcesNode()) {
        if (progress)
            progress->setStepTitle(translated("Importing Shapes..."));
        const QList<Node*> existingShapes = resources->childNodesOfType(Node::ShapeNodeType);
        const QList<Node*> sourceShapes = resourcesPart->childNodesOfType(Node::ShapeNodeType);
        for (Node* node : sourceShapes) {
            const ShapeNode* sourceShape = shapeNodeCast(node);
            if (!sourceShape)
                continue;
            if (ShapeNode* shared = sharableShapeNode(existingShapes, sourceShape->shapeName())) {
                idMap.insert(sourceShape->id(), shared->id());
                merged.append(shared->id());
            } else if (ShapeNode* copy = createShapeNode(resources, QString())) {
                // Its creation announced it to the resources node already.
                copy->copyShapeFrom(sourceShape);
                idMap.insert(sourceShape->id(), copy->id());
                merged.append(copy->id());
            }
            if (progress)
                progress->incProgress();
        }
    }

    if (layers) {
        if (progress)
            progress->setStepTitle(translated("Importing Ideas..."));
        for (const IdeaNode* sourceIdea : sourceIdeas) {
            IdeaNode* idea = createIdeaOnLayer(layers, layer, sourceIdea->ideaType());
            if (!idea)
                continue;
            made.append(idea);
            IdeaNode::copyIdeaFrom(idea, sourceIdea);
            idea->showOnlyOnLayer(layer);
            const auto shapeId = idMap.constFind(sourceIdea->shapeNodeId());
            if (!sourceIdea->shapeNodeId().isNull() && shapeId != idMap.constEnd()) {
                idea->setShapeNodeId(*shapeId);
            } else {
                idea->setShapeNodeId(QUuid());
                idea->useDefaultShape();
                idea->applyStyleTitleAlignment();
            }
            const UIUtil::Vec2D from = sourceIdea->position(0);
            idea->moveTo(layer, UIUtil::Vec2D(target.x + from.x - sourceCentre.x, target.y + from.y - sourceCentre.y),
                         false, false, false);
            idMap.insert(sourceIdea->id(), idea->id());
            merged.append(idea->id());
            if (progress)
                progress->incProgress();
        }

        if (progress)
            progress->setStepTitle(translated("Importing Links..."));
        const QList<Node*> sourceLinks = documentPart->childNodesOfType(Node::LinkNodeType);
        // Each tree is renumbered once when its last link is in, not after
        // every link, where that gives the same order.
        std::optional<HoldNeighbourSequence> renumberOnce;
        if (childrenSortByPlaces(sourceIdeas))
            renumberOnce.emplace(this);
        for (Node* node : sourceLinks) {
            const LinkNode* sourceLink = linkNodeCast(node);
            if (!sourceLink)
                continue;
            const IdeaNode* from = sourceLink->fromIdea();
            const IdeaNode* to = sourceLink->toIdea();
            if (!from || !to || !idMap.contains(from->id()) || !idMap.contains(to->id()))
                continue;
            IdeaNode* newFrom = ideaNodeCast(layers->findDescendantById(idMap.value(from->id())));
            IdeaNode* newTo = ideaNodeCast(layers->findDescendantById(idMap.value(to->id())));
            if (!newFrom || !newTo)
                continue;
            LinkNode* link = LinkNode::createLink(layers);
            if (!link)
                continue;
            made.append(link);
            if (LinkNode::connectLink(link, layer, newFrom, newTo, newFrom)) {
                LinkNode::copyProperties(link, sourceLink);
                link->showOnlyOnLayer(layer);
            }
            merged.append(link->id());
            if (progress)
                progress->incProgress();
        }
    }

    if (progress)
        progress->hideProgress();
    // The merged nodes link only to one another: the document's own trees
    // were repaired before and stay as they are.
    m_mergedNodes = std::move(made);
    repairAfterMerge();
    emitStructureChanged();
    if (layers)
        layers->setStateRecursive(Node::Active);
    return merged;
}

} // namespace Orbel::Document
