#pragma once

#include "model/node/node.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <memory>

class QDomNode;
class QImage;

namespace Orbel::Document {

// One embedded file of the document (a picture used in rich text, or any
// other data), stored under the "resources" node. The title is the file
// name the rest of the document refers to it by. Bytes that form a picture
// are also offered to the document's rich texts under that name.
class BlobNode : public Node
{
    Q_OBJECT

public:
    explicit BlobNode(const QUuid& id = QUuid());
    ~BlobNode() override;

    int type() const override;

    QByteArray blob() const { return m_data; }
    // Undoable; nothing for equal bytes.
    void setBlob(const QByteArray& data);
    void setBlob_p(const QByteArray& data);
    // Undoably stores the picture in the format its file name suggests (PNG
    // when the suffix names no format Qt can write). Nothing when it cannot
    // be encoded or encodes to the bytes held.
    void setBlobFromImage(const QImage& image, const QString& fileName);
    // Returns the change flags to report.
    int emitBlobSignals();
    // Offers the bytes, when they decode as a picture, to the document's
    // resource container under the node's title; they are decoded when the
    // picture is first looked up.
    void registerImage();

    // The "blobz64" element inside the node's element: the bytes, compressed
    // and in Base64, in a CDATA section. Damaged or oversized data reads as
    // empty bytes. With several, the last one decides.
    void readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                 bool skipMetaData, bool renewIds, QList<Node*>* readList) override;

    // With no owner nothing changes; with one, the picture is registered.
    void setOwner(QObject* owner) override;
    std::unique_ptr<Node> clone() const override;
    void appendCreationOps(QList<NodeOp*>& ops) override;
    void acceptPre(NodeActor* actor) override;
    void acceptPost(NodeActor* actor) override;
    int emitChangeSignals(int groups) override;

signals:
    void blobChanged(const QByteArray& data);
    void blobChanged(const QUuid& id, const QByteArray& data);

private:
    QByteArray m_data;
};

// A new blob node under node, made undoably; none when it cannot be found
// after its creation.
BlobNode* createBlobNode(Node* node);
// One undoable step in which the parent deletes the node; nothing without a
// living parent.
void deleteBlobNode(BlobNode* node);

// Stores data as a blob under the resources node of node's document, as one
// undoable step, and returns the blob's name: the name of a blob that holds
// the same bytes already and comes before any blob named base.suffix, else
// base.suffix, or base_0.suffix, base_1.suffix ... when that is taken. Empty
// when nothing could be stored.
QString addBlobToResources(Node* node, const QString& base, const QString& suffix, const QByteArray& data);
// Stores the picture, in the format its file name suggests (PNG when the
// suffix names no format Qt can write), the same way. Empty for a null
// picture or one that cannot be encoded.
QString addImageToResources(Node* node, const QString& fileName, const QImage& image);

} // namespace Orbel::Document
