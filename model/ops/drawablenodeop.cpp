/*
 * Wraps the subclass's value change in the handling of the modified date. Each forward run saves
 * the date afresh, so undo returns to the date before the latest redo, not the first. The saved
 * date is stored after the base attributes.
 */
#include "model/ops/drawablenodeop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/currenttime.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeOp::DrawableNodeOp(DrawableNode* node, const QString& text, bool alreadyApplied)
    : NodeOp(node, text, alreadyApplied)
{
    if (alreadyApplied && node)
        stamp(node);
}

DrawableNodeOp::DrawableNodeOp() = default;

DrawableNodeOp::~DrawableNodeOp() = default;

void DrawableNodeOp::stamp(DrawableNode* node)
{
    // Read before the setter runs, or undo would restore the new stamp.
    m_savedDateModified = node->dateModified();
    node->setDateModified_p(currentLocalDateTime());
}

void DrawableNodeOp::redoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    // Stamped first, so a date that redoValue sets itself is not overwritten.
    stamp(drawable);
    redoValue(drawable);
}

void DrawableNodeOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    drawable->setDateModified_p(m_savedDateModified);
    undoValue(drawable);
}

void DrawableNodeOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("datemodified"), UIUtil::dateTimeToString(m_savedDateModified));
}

bool DrawableNodeOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    // A node that is no element still succeeds once the base accepts it, leaving the saved date
    // untouched.
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("datemodified")))
        return false;
    m_savedDateModified = UIUtil::stringToDateTime(element.attribute(QStringLiteral("datemodified")));
    return true;
}

} // namespace Orbel::Document
