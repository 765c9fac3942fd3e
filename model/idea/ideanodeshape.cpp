// The shape an idea is drawn with, held by a shape node of the document.

#include "model/idea/ideanode.h"

#include "core/global/enums.h"
#include "core/ops/operationhandle.h"
#include "model/modellog.h"
#include "model/node/shapenode.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"

#include <QList>
#include <QString>

namespace Orbel::Document {

namespace {

// The string is built on the first call and then shared, so the returned reference stays valid.
const QString& resourcesTitle()
{
    static const QString title = QStringLiteral("resources");
    return title;
}

Node* resourcesAbove(const Node* node)
{
    return node->findInAncestors(resourcesTitle(), Node::PlainNodeType, true);
}

// Shapes are compared with isEqual, not by address, so an equal shape held by another object still
// counts. Zombie nodes and nodes without a shape are passed over; null means the caller has to
// create a node.
ShapeNode* shapeNodeHolding(const Node* holder, const ShapeLib::Shape* shape)
{
    const QList<Node*> children = holder->childNodesOfType(Node::ShapeNodeType);
    for (Node* child : children) {
        ShapeNode* shapeNode = shapeNodeCast(child);
        if (shapeNode && shapeNode->state() != Node::Zombie && shapeNode->shape()
            && shape->isEqual(shapeNode->shape()))
            return shapeNode;
    }
    return nullptr;
}

bool isUnderneathOrAbove(int location)
{
    return location == Global::Enums::TitleUnderneath || location == Global::Enums::TitleAbove;
}

} // namespace

// Reuses a node that already holds an equal shape, so repeated calls don't pile up duplicates. A
// locked idea or a null shape leaves everything unchanged.
void IdeaNode::setShape(const ShapeLib::Shape* shape, bool keepTitleLocation)
{
    if (isLocked() || !shape)
        return;
    Node* holder = resourcesAbove(this);
    if (!holder)
        holder = parentNode();
    if (!holder)
        return;
    // Held in a local until the method returns, so the new node, the id and the title location all
    // change within its lifetime.
    const OrbelUtil::OperationHandle operation = startOperation(QStringLiteral("set shape"));
    ShapeNode* shapeNode = shapeNodeHolding(holder, shape);
    if (!shapeNode) {
        shapeNode = createShapeNode(holder, QString());
        if (!shapeNode)
            return;
        // Set before childReady goes out, so that receivers find the node with its shape.
        shapeNode->setShape(shape);
        emit holder->childReady(shapeNode->id());
    }
    setShapeNodeId(shapeNode->id());
    // Underneath and above count as interchangeable: an idea titled underneath that gets a shape
    // titled above stays underneath. If either location is another one, the shape's location wins.
    if (!keepTitleLocation
        && (!isUnderneathOrAbove(m_titleLocation) || !isUnderneathOrAbove(shape->titleLocation())))
        setTitleLocation(shape->titleLocation());
}

// An id found in neither the factory nor the resources gives null, which setShape ignores.
void IdeaNode::setShapeById(const QUuid& shapeId, bool keepTitleLocation)
{
    const ShapeLib::Shape* shape = ShapeLib::ShapesFactory::Instance()->findShapeById(shapeId);
    if (!shape)
        shape = findResourceShape(this, shapeId);
    setShape(shape, keepTitleLocation);
}

// Tries the stored node id, then the name among the resources, then the factory, and last the
// factory's circle.
void IdeaNode::RestoreShapePtr()
{
    ShapeNode* shapeNode = m_shapeNodeId.isNull() ? nullptr : resourceShapeNodeById(this, m_shapeNodeId);
    const QString name = m_shapeName.isEmpty() ? QStringLiteral("circle") : m_shapeName;
    if (!shapeNode)
        shapeNode = findResourceShapeNodeByName(this, name);
    if (!shapeNode) {
        const ShapeLib::ShapesFactory* factory = ShapeLib::ShapesFactory::Instance();
        const ShapeLib::Shape* simple = factory->findShape(name);
        if (!simple)
            simple = factory->findShape(QStringLiteral("circle"));
        if (!simple) {
            qCWarning(lcModel, "RestoreShapePtr - failed to find simple shape.");
        } else if (Node* resources = resourcesAbove(this)) {
            shapeNode = createShapeNode(resources, simple->name());
            if (shapeNode) {
                emit resources->childReady(shapeNode->id());
                // Restoring must not become a change of the idea.
                m_shapeNodeId = shapeNode->id();
                // After a fallback this replaces the unknown name with the circle's.
                m_shapeName = simple->name();
            }
        }
    }
    // Without a node the pointer becomes null, and a forced titleShapeSize then gives 100 by 100.
    setShapePtr_p(shapeNode ? shapeNode->shape() : nullptr);
}

void IdeaNode::initChildren()
{
    DrawableNode::initChildren();
    RestoreShapePtr();
}

} // namespace Orbel::Document
