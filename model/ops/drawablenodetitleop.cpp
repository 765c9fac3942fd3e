#include "model/ops/drawablenodetitleop.h"

#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeTitleOp::DrawableNodeTitleOp(DrawableNode* node, const QString& title)
    : DrawableNodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change title"))
    , m_title(title)
{
}

DrawableNodeTitleOp::DrawableNodeTitleOp()
{
    setText(defaultText());
}

DrawableNodeTitleOp::~DrawableNodeTitleOp() = default;

int DrawableNodeTitleOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeTitleOp::elementName() const
{
    return QStringLiteral("DrawableNodeTitleOp");
}

QString DrawableNodeTitleOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change title");
}

void DrawableNodeTitleOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeTitleOp(this);
}

int DrawableNodeTitleOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeTitleOp::readDom(const QDomNode& node)
{
    if (!DrawableNodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    m_title = element.attribute(QStringLiteral("val"));
    return true;
}

void DrawableNodeTitleOp::writeAttributes(QXmlStreamWriter* writer) const
{
    DrawableNodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), m_title);
}

void DrawableNodeTitleOp::redoValue(DrawableNode* node)
{
    undoValue(node);
}

void DrawableNodeTitleOp::undoValue(DrawableNode* node)
{
    const QString kept = node->title();
    node->setTitle_p(m_title);
    m_title = kept;
}

} // namespace Orbel::Document
