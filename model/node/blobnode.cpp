/*
 * Keeps a block of bytes, often a picture, as a node of the document. Changes asked for through
 * setBlob or setBlobFromImage are pushed as operations, while setBlob_p stores the bytes,
 * registers them with the document as an image and notifies. The free functions below create and
 * delete such nodes and add data to the document's resources, reusing a blob with equal bytes
 * where they meet one.
 */
#include "model/node/blobnode.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/guivaluetext.h"
#include "model/document/documentobj.h"
#include "model/modellog.h"
#include "model/node/nodeactor.h"
#include "model/ops/blobnodeblobop.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomElement>
#include <QDomNode>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>
#include <QSize>

#include <utility>

namespace Orbel::Document {

namespace {

// Blobs come from untrusted files: a picture header may claim any size, so
// it is checked before anything is decoded (the limits of core's picture
// readers).
constexpr int maxImageSide = 16384;
// Both limits count: 16384 by 16384 passes the side limit but not this one, whereas 16384 by 4096
// is exactly 67108864 pixels and is still accepted.
constexpr qint64 maxImagePixels = qint64(64) * 1024 * 1024;

QImage decodeImage(const QByteArray& data)
{
    if (data.isEmpty())
        return QImage();
    // QBuffer takes a pointer to a modifiable array and does not own it, so this copy must outlive
    // the buffer and the reader.
    QByteArray bytes(data);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid()
        && (size.width() > maxImageSide || size.height() > maxImageSide
            || qint64(size.width()) * size.height() > maxImagePixels))
        return QImage();
    return reader.read();
}

// The text after the file name's last "."; empty when there is none.
QString fileSuffix(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

// The suffix, upper-cased, when Qt can write pictures in that format; PNG
// otherwise. Qt lists its formats in lower case, so the suffix is compared
// that way: "photo.JPG" keeps JPEG.
QString imageFormatForFileName(const QString& fileName)
{
    const QString suffix = fileSuffix(fileName);
    if (suffix.isEmpty())
        return QStringLiteral("PNG");
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    if (!formats.contains(suffix.toLower().toLatin1()))
        return QStringLiteral("PNG");
    return suffix.toUpper();
}

QByteArray encodeImage(const QImage& image, const QString& format)
{
    QByteArray bytes;
    UIUtil::imageToByteArray(image, format, &bytes);
    return bytes;
}

} // namespace

BlobNode::BlobNode(const QUuid& id)
    : Node(id)
{
}

BlobNode::~BlobNode() = default;

int BlobNode::type() const
{
    return BlobNodeType;
}

// Equal bytes push no operation, so setting the same content leaves no step behind.
void BlobNode::setBlob(const QByteArray& data)
{
    if (data == m_data)
        return;
    pushOp(new BlobNodeBlobOp(this, data), true);
}

void BlobNode::setBlob_p(const QByteArray& data)
{
    if (data == m_data)
        return;
    m_data = data;
    // Registered before the signals go out, so that a receiver asking the document for the picture
    // meets the new bytes.
    registerImage();
    if (state() == Active)
        notifyNodeChanged(emitBlobSignals());
}

void BlobNode::setBlobFromImage(const QImage& image, const QString& fileName)
{
    const QByteArray bytes = encodeImage(image, imageFormatForFileName(fileName));
    if (bytes.isEmpty()) {
        // Empty bytes would wipe the blob; a picture that cannot be written
        // changes nothing.
        qCWarning(lcModel, "BlobNode::setBlobFromImage(): the picture could not be encoded");
        return;
    }
    if (bytes == m_data)
        return;
    pushOp(new BlobNodeBlobOp(this, bytes), true);
}

// Returns the change group these signals cover, which setBlob_p passes on to notifyNodeChanged and
// emitChangeSignals adds to that of the base.
int BlobNode::emitBlobSignals()
{
    emit blobChanged(m_data);
    emit blobChanged(id(), m_data);
    return ChangeContent;
}

// Files the bytes under the node's title, and does nothing while the node has no document;
// setOwner calls it again for that reason.
void BlobNode::registerImage()
{
    // Decoded when first asked for: a read would otherwise decode every
    // picture of the document, most of which nobody looks at.
    if (DocumentObj* doc = document())
        doc->addEncodedImage(title(), m_data, decodeImage);
}

void BlobNode::readDom(const QDomNode& element, QMap<QUuid, QUuid>*, bool, bool, bool, bool, QList<Node*>*)
{
    QDomElement data;
    // The tag is compared without regard to case, and the last match wins. Without a match the
    // present bytes stay as they are.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName().toLower() == QLatin1String("blobz64"))
            data = child;
    }
    if (data.isNull())
        return;
    const QString text = UIUtil::cdataText(data);
    const QByteArray bytes = UIUtil::compressedBase64ToByteArray(text);
    if (bytes.isEmpty() && !text.trimmed().isEmpty())
        qCWarning(lcModel, "BlobNode::readDom(): the data of blob \"%s\" is damaged or too large",
                  qUtf8Printable(title()));
    // Stored directly, so reading pushes no operation. Damaged data arrives here as empty bytes
    // and leaves the blob empty after the warning.
    setBlob_p(bytes);
}

void BlobNode::setOwner(QObject* owner)
{
    if (!owner)
        return;
    Node::setOwner(owner);
    registerImage();
}

std::unique_ptr<Node> BlobNode::clone() const
{
    auto copy = std::make_unique<BlobNode>();
    copyNodeState(copy.get(), this);
    // The copy belongs to no document: the operation runs at once.
    copy->setBlob(m_data);
    return copy;
}

void BlobNode::appendCreationOps(QList<NodeOp*>& ops)
{
    Node::appendCreationOps(ops);
    ops.append(new BlobNodeBlobOp(this, m_data));
}

void BlobNode::acceptPre(NodeActor* actor)
{
    if (actor)
        actor->preBlob(this);
}

void BlobNode::acceptPost(NodeActor* actor)
{
    if (actor)
        actor->postBlob(this);
}

// The blob signals are emitted whatever groups are asked for.
int BlobNode::emitChangeSignals(int groups)
{
    const int covered = Node::emitChangeSignals(groups);
    return covered | emitBlobSignals();
}

BlobNode* createBlobNode(Node* node)
{
    if (!node)
        return nullptr;
    // The id is made here so that the new child can be looked up after createChild; null is
    // returned if the lookup finds no blob.
    const QUuid id = QUuid::createUuid();
    node->createChild(Node::BlobNodeType, id);
    auto* blob = qobject_cast<BlobNode*>(node->childById(id));
    if (!blob)
        qCWarning(lcModel, "failed to find node by id %s", id.toString().toLocal8Bit().constData());
    return blob;
}

void deleteBlobNode(BlobNode* node)
{
    Node* parent = node ? node->parentNode() : nullptr;
    if (!parent || parent->state() == Node::Zombie)
        return;
    // The handle is kept in a variable so that it lives until the function returns and spans the
    // deletion.
    const OrbelUtil::OperationHandle operation =
        parent->startOperation(QCoreApplication::translate("Orbel::Document::BlobNode", "delete blob"));
    parent->pushDeleteChildOp(node);
}

// Returns the title under which the data can be found, which may be that of an existing blob, or
// an empty string on failure.
QString addBlobToResources(Node* node, const QString& base, const QString& suffix, const QByteArray& data)
{
    if (!node)
        return QString();
    const OrbelUtil::OperationHandle operation =
        node->startOperation(QStringLiteral("add blob %1 to resources").arg(base));
    DocumentObj* doc = node->document();
    Node* resources = doc ? doc->resourcesNode() : nullptr;
    if (!resources) {
        qCWarning(lcModel, "document contains no resources node.");
        return QString();
    }

    QList<BlobNode*> blobs;
    QSet<QString> takenNames;
    const QList<Node*> children = resources->childNodesOfType(Node::BlobNodeType);
    for (Node* child : children) {
        auto* blob = qobject_cast<BlobNode*>(child);
        // Zombies are passed over: their bytes are not reused and their names count as free.
        if (blob && blob->state() != Node::Zombie) {
            blobs.append(blob);
            takenNames.insert(blob->title());
        }
    }
    // In child order: equal bytes are reused, until a blob already carries
    // the name; from there on a numbered name is made.
    QString name = base + QLatin1Char('.') + suffix;
    for (BlobNode* blob : std::as_const(blobs)) {
        if (blob->blob() == data)
            return blob->title();
        if (blob->title() == name) {
            // With "photo.png" and "photo_0.png" taken, the base "photo" gives "photo_1.png".
            for (qsizetype i = 0; takenNames.contains(name); ++i)
                name = QStringLiteral("%1_%2.%3").arg(base).arg(i).arg(suffix);
            break;
        }
    }

    const QUuid id = QUuid::createUuid();
    resources->createChild(Node::BlobNodeType, id);
    Node* created = resources->childById(id);
    auto* blob = qobject_cast<BlobNode*>(created);
    if (!blob) {
        if (!created)
            qCWarning(lcModel, "failed to find node by id %s", id.toString().toLocal8Bit().constData());
        qCWarning(lcModel, "failed to create blob node");
        return QString();
    }
    // The title comes first because pictures are registered under it when the bytes are stored.
    blob->setTitle(name);
    blob->setBlob(data);
    return name;
}

QString addImageToResources(Node* node, const QString& fileName, const QImage& image)
{
    if (!node || image.isNull())
        return QString();
    const QString format = imageFormatForFileName(fileName);
    const QByteArray bytes = encodeImage(image, format);
    if (bytes.isEmpty())
        return QString();
    // Only the last suffix is replaced, by the format really written: "a.b.JPG" becomes "a.b" with
    // "jpg", and a suffix Qt cannot write becomes "png".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    return addBlobToResources(node, base, format.toLower(), bytes);
}

} // namespace Orbel::Document
