/*
 * Implements the undo step that replaces an idea's whole text. It keeps a single body and
 * exchanges it with the idea's on every application, so redo simply forwards to undo.
 */
#include "model/ops/textnodetextop.h"

#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

TextNodeTextOp::TextNodeTextOp(IdeaNode* idea, const QString& html)
    : TypedNodeOp(idea, menuText())
    , m_text(html)
{
}

TextNodeTextOp::TextNodeTextOp()
{
    setText(menuText());
}

TextNodeTextOp::~TextNodeTextOp() = default;

bool TextNodeTextOp::readAttributes(const QDomElement& element)
{
    return readAttribute(element, QStringLiteral("val"), &textAsIs, &m_text);
}

void TextNodeTextOp::writeAttributes(QXmlStreamWriter* writer) const
{
    DrawableNodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), m_text);
}

void TextNodeTextOp::redoValue(DrawableNode* node)
{
    undoValue(node);
}

void TextNodeTextOp::undoValue(DrawableNode* node)
{
    IdeaNode* idea = ideaNodeCast(node);
    if (!idea)
        return;
    // Saved before setText_p overwrites it; the held body then becomes what the next undo or redo
    // puts back.
    const QString kept = idea->text();
    idea->setText_p(m_text);
    m_text = kept;
}

} // namespace Orbel::Document
