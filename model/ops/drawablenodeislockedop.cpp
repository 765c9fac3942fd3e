#include "model/ops/drawablenodeislockedop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeIsLockedOp::DrawableNodeIsLockedOp(DrawableNode* node, bool locked)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "lock/unlock"))
    , m_value(locked)
{
}

DrawableNodeIsLockedOp::DrawableNodeIsLockedOp()
{
    setText(defaultText());
}

DrawableNodeIsLockedOp::~DrawableNodeIsLockedOp() = default;

int DrawableNodeIsLockedOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeIsLockedOp::elementName() const
{
    return QStringLiteral("DrawableNodeIsLockedOp");
}

QString DrawableNodeIsLockedOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "lock/unlock");
}

void DrawableNodeIsLockedOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeIsLockedOp(this);
}

int DrawableNodeIsLockedOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeIsLockedOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    const QString text = element.attribute(QStringLiteral("val"));
    m_value = UIUtil::stringToBool(text);
    return true;
}

void DrawableNodeIsLockedOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::boolToString(m_value));
}

void DrawableNodeIsLockedOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const bool kept = drawable->isLocked();
    drawable->setIsLocked_p(m_value);
    m_value = kept;
}

void DrawableNodeIsLockedOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
