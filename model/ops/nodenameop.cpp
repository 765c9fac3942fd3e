/*
 * Makes changing a node's title undoable with a single stored string. Redo and undo both swap it
 * with the node's title, so it holds the title that the next call will set.
 */
#include "model/ops/nodenameop.h"

#include "model/node/node.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

NodeNameOp::NodeNameOp(Node* node, const QString& title)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change title"))
    , m_title(title)
{
}

NodeNameOp::NodeNameOp()
{
    setText(defaultText());
}

NodeNameOp::~NodeNameOp() = default;

int NodeNameOp::typeId() const
{
    return TypeId;
}

QString NodeNameOp::elementName() const
{
    return QStringLiteral("NodeNameOp");
}

QString NodeNameOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change title");
}

void NodeNameOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeNameOp(this);
}

int NodeNameOp::kindFlags() const
{
    return PatchChange;
}

bool NodeNameOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    m_title = element.attribute(QStringLiteral("val"));
    return true;
}

void NodeNameOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    // What is saved depends on the state: the new title while the change is undone, the former one
    // while it is applied.
    writer->writeAttribute(QStringLiteral("val"), m_title);
}

void NodeNameOp::undoOnNode(Node* node)
{
    // Works because the last redo left the former title in m_title.
    redoOnNode(node);
}

void NodeNameOp::redoOnNode(Node* node)
{
    // With title "a" and stored "b", redo shows "b" and stores "a"; undo swaps them back. Reading
    // the title after setTitle_p() would lose "a".
    const QString kept = node->title();
    node->setTitle_p(m_title);
    m_title = kept;
}

} // namespace Orbel::Document
