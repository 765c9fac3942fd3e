/*
 * Swaps a blob node's bytes with those held in m_data, and reads and writes the held bytes as the
 * "val" attribute. Undo simply runs redo again, so the two must alternate for m_data to hold the
 * right side of the change.
 */
#include "model/ops/blobnodeblobop.h"

#include "core/uiutil/binarytext.h"
#include "model/node/blobnode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

BlobNodeBlobOp::BlobNodeBlobOp(Node* node, const QByteArray& data)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "set blob"))
    , m_data(data)
{
}

BlobNodeBlobOp::BlobNodeBlobOp()
{
    setText(defaultText());
}

BlobNodeBlobOp::~BlobNodeBlobOp() = default;

int BlobNodeBlobOp::typeId() const
{
    return TypeId;
}

QString BlobNodeBlobOp::elementName() const
{
    return QStringLiteral("BlobNodeBlobOp");
}

QString BlobNodeBlobOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "set blob");
}

void BlobNodeBlobOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleBlobNodeBlobOp(this);
}

int BlobNodeBlobOp::kindFlags() const
{
    return MinorChange;
}

bool BlobNodeBlobOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    // toElement() gives a null element for a node of another kind; the read then succeeds and
    // m_data stays as it was.
    if (element.isNull())
        return true;
    // Only a missing attribute is an error; an empty one goes on to the conversion.
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    m_data = UIUtil::stringToByteArray(element.attribute(QStringLiteral("val")));
    return true;
}

void BlobNodeBlobOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::byteArrayToString(m_data));
}

void BlobNodeBlobOp::undoOnNode(Node* node)
{
    redoOnNode(node);
}

void BlobNodeBlobOp::redoOnNode(Node* node)
{
    auto* blob = qobject_cast<BlobNode*>(node);
    // On a node of another type nothing is swapped, and m_data keeps its bytes.
    if (!blob)
        return;
    // Held aside first, since the setter replaces the node's bytes.
    const QByteArray kept = blob->blob();
    blob->setBlob_p(m_data);
    m_data = kept;
}

} // namespace Orbel::Document
