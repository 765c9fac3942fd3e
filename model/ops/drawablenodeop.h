#pragma once

#include "model/ops/nodeop.h"

#include <QDateTime>

namespace Orbel::Document {

class DrawableNode;

// The base of the operations that also stamp a drawable node's modified
// date: running forward saves the node's date and stamps the current time,
// running back puts the saved date back, around the value change that the
// subclass makes in redoValue and undoValue.
class DrawableNodeOp : public NodeOp
{
public:
    // Built as already done, the node is stamped at once.
    DrawableNodeOp(DrawableNode* node, const QString& text, bool alreadyApplied = false);
    // A blank operation.
    DrawableNodeOp();
    ~DrawableNodeOp() override;

    // Fails without "datemodified".
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    virtual void redoValue(DrawableNode* node) = 0;
    virtual void undoValue(DrawableNode* node) = 0;

    // The node's modified date before the operation last ran forward;
    // invalid for a blank operation.
    QDateTime savedDateModified() const { return m_savedDateModified; }

private:
    // Saves the node's date and stamps the current time.
    void stamp(DrawableNode* node);

    QDateTime m_savedDateModified;
};

} // namespace Orbel::Document
