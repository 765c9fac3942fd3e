/*
 * Undoes and redoes a change of the print settings by trading two XML texts: the one held here and
 * the one the settings produce now. doRedo() does the trade and doUndo() simply calls it, so the
 * calls must alternate for the direction to be right. The first doRedo() changes nothing, as the
 * operation is made after the change. The held text also travels through the "style" attribute
 * when a history is written and read.
 */
#include "model/ops/documentprintsettingschangeop.h"

#include "core/uiutil/xmlescape.h"
#include "model/document/documentobj.h"
#include "model/ops/documentopactor.h"
#include "model/settings/documentprintsettings.h"
#include "model/settings/documentsettings.h"

#include <QDomElement>
#include <QDomNode>
#include <QPointer>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DocumentPrintSettingsChangeOp::DocumentPrintSettingsChangeOp(DocumentObj* document, const QString& text,
                                                             const QString& settingsText)
    : DocumentOp(document, QStringLiteral("change print settings"))
    , m_settingsText(settingsText)
{
    setText(text);
}

DocumentPrintSettingsChangeOp::DocumentPrintSettingsChangeOp()
{
    setText(defaultText());
}

DocumentPrintSettingsChangeOp::~DocumentPrintSettingsChangeOp() = default;

bool DocumentPrintSettingsChangeOp::mergeWith(const QUndoCommand*)
{
    return false;
}

void DocumentPrintSettingsChangeOp::doRedo(DocumentObj* document)
{
    // The first call, made when the operation is pushed, only clears the flag. Trading here would
    // put the old settings back at once.
    if (m_alreadyApplied) {
        m_alreadyApplied = false;
        return;
    }
    if (!document)
        return;
    DocumentSettings* settings = document->documentSettings();
    const QPointer<DocumentPrintSettings> printSettings = settings ? settings->printSettings() : nullptr;
    if (!printSettings)
        return;
    // Taken before the load below overwrites it. If the held text is A and the settings are at B,
    // the settings get A and B is held for the next call.
    const QString current = printSettings->toXmlString();
    if (current == m_settingsText)
        return;
    printSettings->fromXmlString(m_settingsText);
    m_settingsText = current;
}

void DocumentPrintSettingsChangeOp::doUndo(DocumentObj* document)
{
    if (document)
        doRedo(document);
}

int DocumentPrintSettingsChangeOp::typeId() const
{
    return TypeId;
}

QString DocumentPrintSettingsChangeOp::elementName() const
{
    return QStringLiteral("DocumentPrintSettingsChangeOp");
}

QString DocumentPrintSettingsChangeOp::defaultText() const
{
    return QStringLiteral("change print settings");
}

void DocumentPrintSettingsChangeOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDocumentPrintSettingsChangeOp(this);
}

int DocumentPrintSettingsChangeOp::kindFlags() const
{
    return PatchChange;
}

bool DocumentPrintSettingsChangeOp::readDom(const QDomNode& node)
{
    DocumentOp::readDom(node);
    const QDomElement element = node.toElement();
    // Without this text there is nothing to trade; readRecursive() leaves out an operation that
    // returns false here.
    if (element.isNull() || !element.hasAttribute(QStringLiteral("style")))
        return false;
    m_settingsText = UIUtil::unescapeXmlEntities(element.attribute(QStringLiteral("style")));
    return true;
}

void DocumentPrintSettingsChangeOp::writeAttributes(QXmlStreamWriter* writer) const
{
    DocumentOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("style"), UIUtil::escapeXmlEntities(m_settingsText));
}

void DocumentPrintSettingsChangeOp::writeContent(QXmlStreamWriter*) const
{
}

} // namespace Orbel::Document
