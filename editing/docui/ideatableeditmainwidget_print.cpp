// What a table idea's window prints: its table as HTML, laid out on the page.
#include "editing/docui/ideatableeditmainwidget.h"
#include "media/textdocument/textpages.h"
#include "model/document/documentobj.h"
#include "model/settings/documentprintsettings.h"
#include "model/settings/documentsettings.h"

#include <QTextDocument>

namespace Orbel::DocUI {

QList<QPicture> IdeaTableEditMainWidget::pages(const QRect& pageRect, bool, QProgressDialog*) const
{
    // An empty string ends the job with an empty list, so no blank document reaches the layout
    // helper.
    const QString html = printableHtml();
    if (html.isEmpty())
        return {};
    QTextDocument text;
    text.setUndoRedoEnabled(false);
    text.setHtml(html);
    return UIUtil::textDocumentPages(&text, pageRect, UIUtil::maxPrintedPages);
}

// The orientation is written into the document's own print settings, and that same object is
// returned, so later readers of those settings see the turned page too. A missing document,
// document settings or print settings gives null.
UIUtil::PrintSettings* IdeaTableEditMainWidget::printSettings() const
{
    Document::DocumentSettings* settings = m_document ? m_document->documentSettings() : nullptr;
    UIUtil::PrintSettings* print = settings ? settings->printSettings().data() : nullptr;
    if (print)
        print->setPageOrientation(static_cast<UIUtil::PrinterEnums::PageOrientation>(preferredOrientation()));
    return print;
}

QString IdeaTableEditMainWidget::documentName() const
{
    // The weak pointer turns null once the document is destroyed, and the fallback name then takes
    // over.
    return m_document ? m_document->caption() : QStringLiteral("text");
}

void IdeaTableEditMainWidget::logPrintMessage(int level, const QString& text)
{
    emit message(level, text);
}

} // namespace Orbel::DocUI
