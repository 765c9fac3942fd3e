/*
 * Changes a title by swapping the held text with the node's, so a single member serves as both the
 * new and the old title.
 */
#include "model/ops/drawablenodetitleop.h"

#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeTitleOp::DrawableNodeTitleOp(DrawableNode* node, const QString& title)
    : TypedNodeOp(node, menuText())
    , m_title(title)
{
}

DrawableNodeTitleOp::DrawableNodeTitleOp()
{
    setText(menuText());
}

DrawableNodeTitleOp::~DrawableNodeTitleOp() = default;

bool DrawableNodeTitleOp::readAttributes(const QDomElement& element)
{
    return readAttribute(element, QStringLiteral("val"), &textAsIs, &m_title);
}

void DrawableNodeTitleOp::writeAttributes(QXmlStreamWriter* writer) const
{
    DrawableNodeOp::writeAttributes(writer);
    // Writes the title held at that moment: after a redo, the old one.
    writer->writeAttribute(QStringLiteral("val"), m_title);
}

void DrawableNodeTitleOp::redoValue(DrawableNode* node)
{
    // The swap is its own inverse.
    undoValue(node);
}

void DrawableNodeTitleOp::undoValue(DrawableNode* node)
{
    // Holding "B" for a node titled "A", redo leaves "B" on the node and "A" here; undo reverses
    // that.
    const QString kept = node->title();
    node->setTitle_p(m_title);
    m_title = kept;
}

} // namespace Orbel::Document
