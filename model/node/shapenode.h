#pragma once

#include "model/node/node.h"
#include "shapes/shape.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

class QDomNode;

namespace Orbel::Document {

// Holds one shape that ideas of the document are drawn with. Shape nodes
// live under the "resources" node; an idea refers to its shape node by id
// and keeps the shape's name as a second key. The node owns its shape, and
// every change of the shape is one of the node's two operations.
class ShapeNode : public Node
{
    Q_OBJECT

public:
    explicit ShapeNode(const QUuid& id = QUuid());
    ~ShapeNode() override;

    int type() const override;

    // None for a node that has not been given a shape yet.
    ShapeLib::Shape* shape() const { return m_shape.data(); }
    // The two forms of the shape the operations keep; empty without a shape.
    QString shapeName() const;
    QStringList shapeStringList() const;

    // Undoable; nothing when the node already holds that shape.
    void setShape(const ShapeLib::Shape* shape);
    void setShapeFromStringList(const QStringList& list);
    // The name compares exactly, so "Circle" replaces a shape named "circle".
    void setShapeTypeName(const QString& name);
    // A list or name the shapes factory cannot use leaves the shape as it is.
    void makeShapeFromStringList_p(const QStringList& list);
    void makeShapeFromTypeName_p(const QString& name);
    // State, title and shape of the other node (merging pasted documents).
    void copyShapeFrom(const ShapeNode* other);

    // The shape element inside the node's element: its tag chooses the shape
    // class (a circle for a tag it does not know) and the shape reads its
    // attributes from it. With several, the last one decides.
    void readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                 bool skipMetaData, bool renewIds, QList<Node*>* readList) override;

    std::unique_ptr<Node> clone() const override;
    void appendCreationOps(QList<NodeOp*>& ops) override;
    void acceptPre(NodeActor* actor) override;
    void acceptPost(NodeActor* actor) override;

public slots:
    void handleShapeChanged();

private:
    // Takes ownership of shape, which replaces the one held.
    void holdShape(ShapeLib::Shape* shape);

    QPointer<ShapeLib::Shape> m_shape;
};

// The node as a shape node, or none.
ShapeNode* shapeNodeCast(Node* node);
const ShapeNode* shapeNodeCast(const Node* node);

// A new shape node under parent (normally the resources node), made
// undoably; with a name, given the registered shape of that name. None when
// the node cannot be found after its creation.
ShapeNode* createShapeNode(Node* parent, const QString& name);
// One undoable step in which the parent deletes the node; nothing without a
// living parent.
void deleteShapeNode(ShapeNode* node);

// Lookups among the shape nodes of the resources node above node: the
// "resources" child of its nearest ancestor that has one. None when there is
// no resources node or no match. The shapes belong to their nodes.
ShapeLib::Shape* findResourceShape(const Node* node, const QUuid& shapeId);
// By the shape's attribute list (without the class name).
ShapeLib::Shape* findResourceShapeByAttributes(const Node* node, const QStringList& attributes);
// Names compare lower-cased; a node without a shape has the empty name.
ShapeNode* findResourceShapeNodeByName(const Node* node, const QString& name);
ShapeNode* resourceShapeNodeById(const Node* node, const QUuid& id);

} // namespace Orbel::Document
