/*
 * Gives a document node its shape, replaces it through operations and finds shapes kept under the
 * resources node. A setter compares the request with the shape held and pushes an operation; the
 * _p functions do the replacing, having the factory build a shape and passing it to holdShape,
 * which swaps it in and listens to its changes. Between nodes a shape travels as a string list or
 * a type name, not as an object, so reading, cloning and copying leave each node with a shape of
 * its own. The free functions at the end create, delete and look up shape nodes.
 */
#include "model/node/shapenode.h"

#include "model/modellog.h"
#include "model/node/keptchildcounts.h"
#include "model/node/nodeactor.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/shapenodemakeshapefromstringlistop.h"
#include "model/ops/shapenodemakeshapefromtypenameop.h"
#include "shapes/shape.h"
#include "shapes/shapebox.h"
#include "shapes/shapebubble.h"
#include "shapes/shapecircle.h"
#include "shapes/shapecube.h"
#include "shapes/shapeellipse.h"
#include "shapes/shapeellipsoid.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapeoverlaidpolygonsurfaces.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolygon.h"
#include "shapes/shapepolysurface.h"
#include "shapes/shaperectangle.h"
#include "shapes/shaperoundedbox.h"
#include "shapes/shaperoundedcube.h"
#include "shapes/shaperoundedrect.h"
#include "shapes/shaperoundedsquare.h"
#include "shapes/shaperoundedsquaregradient.h"
#include "shapes/shapesfactory.h"
#include "shapes/shapesquare.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QDomNode>

namespace Orbel::Document {

namespace {

using ShapeLib::Shape;

// A shape of the class an element's tag names, read from nothing yet.
std::unique_ptr<Shape> shapeForTag(const QString& tag)
{
    using namespace ShapeLib;
    // The comparisons are exact and in lower case, so the caller has to lower the tag first:
    // "ShapeBox" as written would fall through to the circle.
    if (tag == QLatin1String("shapebubble"))
        return std::make_unique<ShapeBubble>();
    if (tag == QLatin1String("shapebox"))
        return std::make_unique<ShapeBox>();
    if (tag == QLatin1String("shapecube"))
        return std::make_unique<ShapeCube>();
    if (tag == QLatin1String("shapeellipse"))
        return std::make_unique<ShapeEllipse>();
    if (tag == QLatin1String("shapeellipsoid"))
        return std::make_unique<ShapeEllipsoid>();
    if (tag == QLatin1String("shapeimage"))
        return std::make_unique<ShapeImage>();
    if (tag == QLatin1String("shapeimagedummy"))
        return std::make_unique<ShapeImageDummy>();
    if (tag == QLatin1String("shapepicture"))
        return std::make_unique<ShapePicture>();
    if (tag == QLatin1String("shapepolygon"))
        return std::make_unique<ShapePolygon>();
    if (tag == QLatin1String("shapepolysurface"))
        return std::make_unique<ShapePolySurface>();
    if (tag == QLatin1String("shaperectangle"))
        return std::make_unique<ShapeRectangle>();
    if (tag == QLatin1String("shaperoundedrectangle"))
        return std::make_unique<ShapeRoundedRect>();
    if (tag == QLatin1String("shaperoundedbox"))
        return std::make_unique<ShapeRoundedBox>();
    if (tag == QLatin1String("shaperoundedcube"))
        return std::make_unique<ShapeRoundedCube>();
    if (tag == QLatin1String("shapesquare"))
        return std::make_unique<ShapeSquare>();
    if (tag == QLatin1String("shaperoundedsquare"))
        return std::make_unique<ShapeRoundedSquare>();
    if (tag == QLatin1String("shaperoundedsquaregradient"))
        return std::make_unique<ShapeRoundedSquareGradient>();
    if (tag == QLatin1String("shapeoverlaidpolygonsurfaces"))
        return std::make_unique<ShapeOverlaidPolygonSurfaces>();
    // "shapecircle" and every tag this version does not know.
    return std::make_unique<ShapeCircle>();
}

// The resources node is a plain node: an idea that happens to be titled
// "resources" must not take its place.
Node* resourcesNodeAbove(const Node* node)
{
    return node ? node->findInAncestors(QStringLiteral("resources"), Node::PlainNodeType, true) : nullptr;
}

QList<ShapeNode*> resourceShapeNodes(const Node* node)
{
    QList<ShapeNode*> shapeNodes;
    const Node* resources = resourcesNodeAbove(node);
    if (!resources)
        return shapeNodes;
    const QList<Node*> children = resources->childNodesOfType(Node::ShapeNodeType);
    for (Node* child : children) {
        // A child in the Zombie state is passed over, so the lookups built on this list do not
        // hand out its shape.
        if (child->state() == Node::Zombie)
            continue;
        if (ShapeNode* shapeNode = shapeNodeCast(child))
            shapeNodes.append(shapeNode);
    }
    return shapeNodes;
}

} // namespace

ShapeNode::ShapeNode(const QUuid& id)
    : Node(id)
{
}

ShapeNode::~ShapeNode()
{
    // m_shape is a QPointer and reads null if the shape was destroyed elsewhere. deleteLater
    // leaves the deletion to the event loop, so a shape that is still emitting a signal is not
    // destroyed under its own call.
    if (m_shape)
        m_shape->deleteLater();
}

int ShapeNode::type() const
{
    return ShapeNodeType;
}

QString ShapeNode::shapeName() const
{
    return m_shape ? m_shape->name() : QString();
}

QStringList ShapeNode::shapeStringList() const
{
    // Called with null when no shape is held, so the empty list of a shapeless node comes from the
    // factory.
    return ShapeLib::ShapesFactory::shapeToStringList(m_shape.data());
}

void ShapeNode::setShape(const ShapeLib::Shape* shape)
{
    if (!shape)
        return;
    // The argument is only read and stays the caller's: the node gets another shape built from the
    // list. readDom relies on this when it passes a shape that dies at the end of its scope.
    setShapeFromStringList(ShapeLib::ShapesFactory::shapeToStringList(shape));
}

void ShapeNode::setShapeFromStringList(const QStringList& list)
{
    // m_shape is tested first because an empty list equals that of a shapeless node; only a held
    // shape makes the request redundant.
    if (m_shape && shapeStringList() == list)
        return;
    pushOp(new ShapeNodeMakeShapeFromStringListOp(this, list), true);
}

void ShapeNode::setShapeTypeName(const QString& name)
{
    if (m_shape && m_shape->name() == name)
        return;
    pushOp(new ShapeNodeMakeShapeFromTypeNameOp(this, name), true);
}

void ShapeNode::makeShapeFromStringList_p(const QStringList& list)
{
    // Pushes no operation. Unlike the setter it does not test m_shape, so an empty list on a
    // shapeless node ends here without asking the factory.
    if (shapeStringList() == list)
        return;
    holdShape(ShapeLib::ShapesFactory::Instance()->createShapeFromStringList(list));
}

void ShapeNode::makeShapeFromTypeName_p(const QString& name)
{
    if (m_shape && m_shape->name() == name)
        return;
    holdShape(ShapeLib::ShapesFactory::Instance()->createShape(name));
}

void ShapeNode::holdShape(ShapeLib::Shape* shape)
{
    // Null is what a failed factory call hands over; returning before anything is touched keeps
    // the old shape and its connection. Otherwise the shape must be a fresh one, since the one
    // held is scheduled for deletion below.
    if (!shape)
        return;
    if (Shape* old = m_shape.data()) {
        // Until it is gone, the old shape's changes are not this node's.
        disconnect(old, nullptr, this, nullptr);
        old->deleteLater();
    }
    m_shape = shape;
    connect(shape, &Shape::changed, this, &ShapeNode::handleShapeChanged, Qt::UniqueConnection);
    // Only an active node announces the swap; in another state the shape is replaced silently.
    if (state() == Active)
        notifyNodeChanged(ChangeContent);
}

void ShapeNode::copyShapeFrom(const ShapeNode* other)
{
    if (!other)
        return;
    copyNodeState(this, other);
    // The list goes first because it carries the attributes. When the shape made from it already
    // bears the other node's name, setShapeTypeName finds nothing to do; when the list could not
    // be used, the name can still supply the registered shape.
    setShapeFromStringList(other->shapeStringList());
    setShapeTypeName(other->shapeName());
}

void ShapeNode::readDom(const QDomNode& element, QMap<QUuid, QUuid>*, bool, bool, bool, bool, QList<Node*>*)
{
    // Only the last shape element counts, so the earlier ones are not even
    // made into shapes.
    const QDomElement shapeElement = element.lastChildElement();
    // An element without child elements leaves the shape as it was. Node's own readDom is not
    // called, and the unnamed parameters have no effect here.
    if (shapeElement.isNull())
        return;
    // For example, a last child "ShapeBox" is lowered to "shapebox", becomes a temporary ShapeBox,
    // reads its attributes and reaches the node as a string list.
    const std::unique_ptr<Shape> shape = shapeForTag(shapeElement.tagName().toLower());
    shape->readAttributes(shapeElement);
    setShape(shape.get());
}

std::unique_ptr<Node> ShapeNode::clone() const
{
    auto copy = std::make_unique<ShapeNode>();
    // The copy belongs to no document: its operations run at once.
    copy->copyShapeFrom(this);
    return copy;
}

void ShapeNode::appendCreationOps(QList<NodeOp*>& ops)
{
    Node::appendCreationOps(ops);
    // The name's operation comes first and makes the registered shape; the list's then brings this
    // shape's attributes. If the list cannot be used, the shape made by name remains.
    ops.append(new ShapeNodeMakeShapeFromTypeNameOp(this, shapeName()));
    ops.append(new ShapeNodeMakeShapeFromStringListOp(this, shapeStringList()));
}

void ShapeNode::acceptPre(NodeActor* actor)
{
    if (actor)
        actor->preShape(this);
}

void ShapeNode::acceptPost(NodeActor* actor)
{
    if (actor)
        actor->postShape(this);
}

void ShapeNode::handleShapeChanged()
{
    // Runs for changes inside the held shape, which holdShape connected. ChangeShapeDefinition
    // sets such an edit apart from a swap, which reports ChangeContent alone.
    if (state() == Active)
        notifyNodeChanged(ChangeShapeDefinition | ChangeContent);
}

ShapeNode* shapeNodeCast(Node* node)
{
    // Gives null both for null and for a node of another class, so a lookup's result can be passed
    // in unchecked.
    return qobject_cast<ShapeNode*>(node);
}

const ShapeNode* shapeNodeCast(const Node* node)
{
    return qobject_cast<const ShapeNode*>(node);
}

ShapeNode* createShapeNode(Node* parent, const QString& name)
{
    if (!parent)
        return nullptr;
    // The id is chosen beforehand so that the child made by createChild can be found again by it.
    const QUuid id = QUuid::createUuid();
    parent->createChild(Node::ShapeNodeType, id);
    ShapeNode* shapeNode = shapeNodeCast(parent->childById(id));
    if (!shapeNode) {
        qCWarning(lcModel, "failed to find node by id %s", id.toString().toLocal8Bit().constData());
        return nullptr;
    }
    // A name the factory does not know leaves the new node without a shape, yet the node is still
    // returned, so callers have to test shape().
    if (!name.isEmpty())
        shapeNode->setShapeTypeName(name);
    return shapeNode;
}

void deleteShapeNode(ShapeNode* node)
{
    Node* parent = node ? node->parentNode() : nullptr;
    if (!parent || parent->state() == Node::Zombie)
        return;
    // The handle is a named local so that it is still held when the deletion is pushed below.
    const OrbelUtil::OperationHandle operation =
        parent->startOperation(QCoreApplication::translate("Orbel::Document::ShapeNode", "delete shape"));
    parent->pushDeleteChildOp(node);
}

ShapeLib::Shape* findResourceShape(const Node* node, const QUuid& shapeId)
{
    const QList<ShapeNode*> shapeNodes = resourceShapeNodes(node);
    for (ShapeNode* shapeNode : shapeNodes) {
        Shape* shape = shapeNode->shape();
        // Compares the shape's own id, not the id of its node, which is what resourceShapeNodeById
        // takes.
        if (shape && shape->id() == shapeId)
            return shape;
    }
    return nullptr;
}

ShapeLib::Shape* findResourceShapeByAttributes(const Node* node, const QStringList& attributes)
{
    const QList<ShapeNode*> shapeNodes = resourceShapeNodes(node);
    for (ShapeNode* shapeNode : shapeNodes) {
        Shape* shape = shapeNode->shape();
        // The lists must agree in order and in case. Shapes of different classes with equal lists
        // cannot be told apart; the first one met is returned.
        if (shape && shape->attributeList() == attributes)
            return shape;
    }
    return nullptr;
}

namespace {

bool isAscii(QStringView text)
{
    // Empty text counts as ASCII, so the empty name of a shapeless node takes the quick
    // comparison.
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Two names of plain ASCII letters compare as their lower-case forms do,
// without making those forms (every idea read asks once).
bool asciiEqualIgnoringCase(QStringView a, QStringView b)
{
    // Lowering ASCII letters keeps the length, so "box" and "boxy" differ without a look at their
    // characters.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        // Only A to Z move, 'A' (65) to 'a' (97). Without the range test '[' (91) would turn into
        // '{' (123) and match it.
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

ShapeNode* findResourceShapeNodeByName(const Node* node, const QString& name)
{
    // Beyond ASCII, lower-casing can change a name's length or turn a letter
    // into an ASCII one (the Kelvin sign), so such names compare lowered.
    const bool asciiName = isAscii(name);
    QString wanted;
    bool lowered = false;
    const Node* resources = resourcesNodeAbove(node);
    // Saves the walk when the counts rule out a shape node among the children.
    if (!resources || !KeptChildCounts::mayHoldType(resources, Node::ShapeNodeType))
        return nullptr;
    // Every idea read asks: the children are walked in place, in order,
    // with no list of the shapes made for each.
    NodeVectorIterator children = resources->childIterator();
    for (bool more = children.toFirst(Node::ShapeNodeType); more; more = children.next(Node::ShapeNodeType)) {
        Node* child = children.currentNode();
        ShapeNode* shapeNode = child->state() == Node::Zombie ? nullptr : shapeNodeCast(child);
        if (!shapeNode)
            continue;
        const QString shapeName = shapeNode->shapeName();
        if (asciiName && isAscii(shapeName)) {
            if (asciiEqualIgnoringCase(shapeName, name))
                return shapeNode;
            // Two ASCII names that differ here would differ lowered too, so the slower comparison
            // is skipped.
            continue;
        }
        // The wanted name is lowered at most once per call, and only when a pair is not all ASCII.
        // Searching "k" against a shape named with the Kelvin sign comes here: the sign lowers to
        // "k" and matches.
        if (!lowered) {
            wanted = name.toLower();
            lowered = true;
        }
        if (shapeName.toLower() == wanted)
            return shapeNode;
    }
    return nullptr;
}

ShapeNode* resourceShapeNodeById(const Node* node, const QUuid& id)
{
    const Node* resources = resourcesNodeAbove(node);
    return resources ? shapeNodeCast(resources->childById(id)) : nullptr;
}

} // namespace Orbel::Document
