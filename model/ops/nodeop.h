#pragma once

#include "model/ops/documentop.h"

#include <QPointer>

namespace Orbel::Document {

class Node;

// An undoable change of one node. The node is found again by id at every
// redo and undo (the guarded pointer is only a shortcut), so an operation
// still reaches a node that was deleted and re-created under the same id.
class NodeOp : public DocumentOp
{
public:
    // alreadyApplied: the node has been changed already, so the first redo
    // (the push) only stamps the document. With a parent the operation is
    // made as its last child.
    NodeOp(Node* node, const QString& text, bool alreadyApplied = false, QUndoCommand* parent = nullptr);
    // A blank operation: null node id, no node.
    NodeOp();
    ~NodeOp() override;

    void doRedo(DocumentObj* document) override;
    void doUndo(DocumentObj* document) override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;

    virtual void undoOnNode(Node* node) = 0;
    virtual void redoOnNode(Node* node) = 0;

    QUuid nodeId() const { return m_nodeId; }
    void setNodeId(const QUuid& id);
    bool isAlreadyApplied() const { return m_alreadyApplied; }

    // The live node of that id, searched from the operation's node outwards
    // and then in the whole document; none (with a warning) when absent.
    Node* findNode(const QUuid& id) const;
    Node* node() const;

protected:
    // For a change its maker applied itself, the operation made into an open
    // step for a StampBatch to stamp (see DocumentOp); the document is given
    // by its id.
    NodeOp(Node* node, const QUuid& documentId, const QString& text, QUndoCommand* parent);

private:
    QUuid m_nodeId;
    QPointer<Node> m_node;
    bool m_alreadyApplied = false;
};

} // namespace Orbel::Document
