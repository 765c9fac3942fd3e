/*
 * Fills Node's tables with a function that makes a node from its id and, for most types, a routine
 * that deletes one. Plain classes share one creation template. Ideas share a single class and
 * differ only in the kind given to its constructor, so they have a template of their own and one
 * common delete routine.
 */
#include "model/node/nodeclasses.h"

#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/shapenode.h"
#include "core/global/ideanodetypes.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"

namespace Orbel::Document {

namespace {

// Gives each class a plain function of the same signature, whose address the table can hold; T
// needs a constructor that takes just the id.
template <typename T>
std::unique_ptr<Node> make(const QUuid& id)
{
    return std::make_unique<T>(id);
}

// A creation function receives only an id, so the kind is fixed as a template argument: the one
// for TextIdeaType makes an IdeaNode of kind IdeaNodeTypes::Text.
template <int Kind>
std::unique_ptr<Node> makeIdea(const QUuid& id)
{
    return std::make_unique<IdeaNode>(id, Kind);
}

} // namespace

void registerNodeClasses()
{
    // Plain nodes get no delete routine here.
    Node::registerNodeClass(Node::PlainNodeType, &make<Node>);
    Node::registerNodeClass(Node::RootNodeType, &make<RootNode>);
    Node::registerDeleteRoutine(Node::RootNodeType, &deleteRootNode);
    Node::registerNodeClass(Node::ShapeNodeType, &make<ShapeNode>);
    // The routine is handed a plain Node, so the lambda casts it to the class its delete function
    // takes.
    Node::registerDeleteRoutine(Node::ShapeNodeType, [](Node* node) { deleteShapeNode(shapeNodeCast(node)); });
    Node::registerNodeClass(Node::BlobNodeType, &make<BlobNode>);
    Node::registerDeleteRoutine(Node::BlobNodeType,
                                [](Node* node) { deleteBlobNode(qobject_cast<BlobNode*>(node)); });
    Node::registerNodeClass(Node::CanvasNodeType, &make<CanvasNode>);
    Node::registerDeleteRoutine(Node::CanvasNodeType,
                                [](Node* node) { deleteCanvasNode(canvasNodeCast(node)); });
    Node::registerNodeClass(Node::LayeredNodeType, &make<LayeredNode>);
    Node::registerDeleteRoutine(Node::LayeredNodeType, &deleteLayeredNode);
    Node::registerNodeClass(Node::LinkNodeType, &make<LinkNode>);
    Node::registerDeleteRoutine(Node::LinkNodeType, [](Node* node) { LinkNode::deleteLink(linkNodeCast(node)); });
    // An idea goes with its links, so that undoing its deletion brings back
    // links that still end on it.
    Node::registerDeleteRoutine(Node::IdeaNodeType, [](Node* node) { deleteIdea(ideaNodeCast(node)); });
    // Each idea type must be paired with its own kind, as both are plain numbers and a mix-up
    // would still compile.
    Node::registerNodeClass(Node::TextIdeaType, &makeIdea<IdeaNodeTypes::Text>);
    Node::registerNodeClass(Node::HyperlinkIdeaType, &makeIdea<IdeaNodeTypes::Hyperlink>);
    Node::registerNodeClass(Node::TOCIdeaType, &makeIdea<IdeaNodeTypes::TOC>);
    Node::registerNodeClass(Node::BibliographyIdeaType, &makeIdea<IdeaNodeTypes::Bib>);
    Node::registerNodeClass(Node::ReferenceIdeaType, &makeIdea<IdeaNodeTypes::BibRef>);
    Node::registerNodeClass(Node::TableIdeaType, &makeIdea<IdeaNodeTypes::Table>);
    Node::registerNodeClass(Node::LOTIdeaType, &makeIdea<IdeaNodeTypes::LOT>);
    Node::registerNodeClass(Node::ImageIdeaType, &makeIdea<IdeaNodeTypes::Image>);
    Node::registerNodeClass(Node::LOIIdeaType, &makeIdea<IdeaNodeTypes::LOI>);
}

} // namespace Orbel::Document
