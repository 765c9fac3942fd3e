/*
 * Gives node operations their common base: it turns a redo or undo of the document into a call on
 * one node. doRedo() and doUndo() look the node up by the stored id and pass it to redoOnNode() or
 * undoOnNode() of the subclass. If the lookup fails, the subclass is not called. Subclasses use
 * findNode() for other nodes too, such as a child.
 */
#include "model/ops/nodeop.h"

#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "model/document/documentobj.h"
#include "model/modellog.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

// A null node is accepted here and gives a null id, for which findNode() returns nothing.
NodeOp::NodeOp(Node* node, const QString& text, bool alreadyApplied, QUndoCommand* parent)
    : DocumentOp(node ? node->document() : nullptr, text, parent)
    , m_nodeId(node ? node->id() : QUuid())
    , m_node(node)
    , m_alreadyApplied(alreadyApplied)
{
}

// Unlike the constructor above, this one dereferences the node, so it must not be null.
NodeOp::NodeOp(Node* node, const QUuid& documentId, const QString& text, QUndoCommand* parent)
    : DocumentOp(documentId, text, parent)
    , m_nodeId(node->id())
    , m_node(node)
    , m_alreadyApplied(false)
{
}

NodeOp::NodeOp() = default;

NodeOp::~NodeOp() = default;

void NodeOp::setNodeId(const QUuid& id)
{
    m_nodeId = id;
}

void NodeOp::doRedo(DocumentObj*)
{
    // Clearing the flag limits the skip to one redo: the push does nothing to the node, undo
    // reverts the change, and the next redo really applies it.
    if (m_alreadyApplied) {
        m_alreadyApplied = false;
        return;
    }
    if (Node* target = node())
        redoOnNode(target);
}

void NodeOp::doUndo(DocumentObj*)
{
    if (Node* target = node())
        undoOnNode(target);
}

Node* NodeOp::node() const
{
    return findNode(m_nodeId);
}

Node* NodeOp::findNode(const QUuid& id) const
{
    if (id.isNull())
        return nullptr;
    // The guarded pointer turns null once its node is destroyed; the search then starts at the
    // document instead.
    if (Node* known = m_node.data()) {
        // A zombie may still carry the wanted id, so it is not returned as the live node.
        if (known->state() != Node::Zombie && known->id() == id)
            return known;
        if (Node* found = known->findDescendantById(id))
            return found;
        if (Node* found = known->siblingById(id))
            return found;
        for (Node* ancestor = known->parentNode(); ancestor; ancestor = ancestor->parentNode()) {
            if (Node* found = ancestor->findDescendantById(id))
                return found;
            // Stops at a node that is its own parent, which would otherwise keep this loop running
            // forever.
            if (ancestor->parentNode() == ancestor)
                break;
        }
        if (DocumentObj* document = known->document()) {
            if (RootNode* root = document->rootNode()) {
                if (Node* found = root->findDescendantById(id))
                    return found;
            }
        }
    }
    // Also the way in for an operation read from XML, which has an id but no node pointer.
    DocumentObj* document = findDocument();
    if (!document)
        return nullptr;
    RootNode* root = document->rootNode();
    if (!root) {
        qCWarning(lcModel, "undo/redo fatal error: failed to find root node");
        return nullptr;
    }
    if (root->id() == id)
        return root;
    if (Node* found = root->findDescendantById(id))
        return found;
    qCWarning(lcModel, "undo/redo fatal error: failed to find node");
    return nullptr;
}

void NodeOp::writeAttributes(QXmlStreamWriter* writer) const
{
    DocumentOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("nodeid"), UIUtil::toString(m_nodeId));
}

bool NodeOp::readDom(const QDomNode& node)
{
    if (!DocumentOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("nodeid")))
        return false;
    m_nodeId = UIUtil::stringToUuid(element.attribute(QStringLiteral("nodeid")));
    return true;
}

} // namespace Orbel::Document
