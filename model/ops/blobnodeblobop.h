#pragma once

#include "model/ops/nodeop.h"

#include <QByteArray>

namespace Orbel::Document {

// Changes the bytes of a blob node. Applying it swaps the stored bytes with
// the node's.
class BlobNodeBlobOp : public NodeOp
{
public:
    static constexpr int TypeId = 161;

    BlobNodeBlobOp(Node* node, const QByteArray& data);
    // A blank operation, with its menu text.
    BlobNodeBlobOp();
    ~BlobNodeBlobOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

private:
    QByteArray m_data;
};

} // namespace Orbel::Document
