/*
 * Undoes and redoes a change of one document style by trading the held XML text with the one the
 * style produces now. The style kind, kept as an int, picks the style from the document settings
 * afresh for each trade, so no style pointer is held that could go stale. doUndo() runs the same
 * code as doRedo(). mergeWith() lets a run of changes to one style collapse into a single step.
 */
#include "model/ops/documentstylechangeop.h"

#include "core/uiutil/xmlescape.h"
#include "model/document/documentobj.h"
#include "model/ops/documentopactor.h"
#include "model/settings/documentsettings.h"
#include "model/style/stylebase.h"

#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DocumentStyleChangeOp::DocumentStyleChangeOp(DocumentObj* document, const QString& text, int styleType,
                                             const QString& styleText)
    : DocumentOp(document, text)
    , m_styleType(styleType)
    , m_styleText(styleText)
{
}

DocumentStyleChangeOp::DocumentStyleChangeOp()
{
    setText(defaultText());
}

DocumentStyleChangeOp::~DocumentStyleChangeOp() = default;

bool DocumentStyleChangeOp::mergeWith(const QUndoCommand* other)
{
    // Null or another kind of operation gives a null pointer and so no merge.
    const auto* later = dynamic_cast<const DocumentStyleChangeOp*>(other);
    // No text is taken over. With changes from A to B and B to C, this one holds A; after the
    // merge an undo loads A and holds C for the redo.
    return later && later->documentId() == documentId() && later->m_styleType == m_styleType;
}

void DocumentStyleChangeOp::doRedo(DocumentObj* document)
{
    if (!document)
        return;
    // Checked after the document, so a call without one leaves the flag set for the first real
    // call.
    if (m_alreadyApplied) {
        m_alreadyApplied = false;
        return;
    }
    DocumentSettings* settings = document->documentSettings();
    StyleBase* style = settings ? settings->style(DocumentSettings::StyleType(m_styleType)) : nullptr;
    if (!style)
        return;
    // Read before the load replaces it, since this text is what the next call needs.
    const QString current = style->toXmlString();
    if (current == m_styleText)
        return;
    style->readXmlString(m_styleText);
    m_styleText = current;
}

void DocumentStyleChangeOp::doUndo(DocumentObj* document)
{
    if (document)
        doRedo(document);
}

int DocumentStyleChangeOp::typeId() const
{
    return TypeId;
}

QString DocumentStyleChangeOp::elementName() const
{
    return QStringLiteral("DocumentStyleChangeOp");
}

QString DocumentStyleChangeOp::defaultText() const
{
    return QStringLiteral("change style");
}

void DocumentStyleChangeOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDocumentStyleChangeOp(this);
}

int DocumentStyleChangeOp::kindFlags() const
{
    return PatchChange;
}

bool DocumentStyleChangeOp::readDom(const QDomNode& node)
{
    DocumentOp::readDom(node);
    const QDomElement element = node.toElement();
    if (element.isNull() || !element.hasAttribute(QStringLiteral("style")))
        return false;
    m_styleText = UIUtil::unescapeXmlEntities(element.attribute(QStringLiteral("style")));
    m_styleType = int(DocumentSettings::styleTypesFromString(element.attribute(QStringLiteral("styletype"))));
    return true;
}

void DocumentStyleChangeOp::writeAttributes(QXmlStreamWriter* writer) const
{
    DocumentOp::writeAttributes(writer);
    // Stored as text and turned back by styleTypesFromString(), so the two conversions must match.
    writer->writeAttribute(QStringLiteral("styletype"),
                           DocumentSettings::styleTypesToString(DocumentSettings::StyleTypes::fromInt(m_styleType)));
    // Escaped once more than the writer escapes; read back with the
    // matching unescape.
    writer->writeAttribute(QStringLiteral("style"), UIUtil::escapeXmlEntities(m_styleText));
}

void DocumentStyleChangeOp::writeContent(QXmlStreamWriter*) const
{
}

} // namespace Orbel::Document
