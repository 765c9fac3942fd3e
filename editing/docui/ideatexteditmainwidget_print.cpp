// What a text idea's window prints: its text, laid out on the page.
#include "editing/docui/ideatexteditmainwidget.h"
#include "editing/docui/ideatexteditwidget.h"
#include "media/textdocument/textpages.h"
#include "model/document/documentobj.h"
#include "model/settings/documentprintsettings.h"
#include "model/settings/documentsettings.h"

#include <QTextDocument>

#include <memory>

namespace Orbel::DocUI {

QList<QPicture> IdeaTextEditMainWidget::pages(const QRect& pageRect, bool, QProgressDialog*) const
{
    IdeaTextEditWidget* editor = ideaTextEdit();
    if (!editor)
        return {};
    // A copy is paged so that the window's own layout stays as it is; as
    // the editor's child it finds the pictures the editor shows.
    const std::unique_ptr<QTextDocument> copy(editor->document()->clone(editor));
    return UIUtil::textDocumentPages(copy.get(), pageRect, UIUtil::maxPrintedPages);
}

UIUtil::PrintSettings* IdeaTextEditMainWidget::printSettings() const
{
    Document::DocumentSettings* settings = m_document ? m_document->documentSettings() : nullptr;
    return settings ? settings->printSettings().data() : nullptr;
}

QString IdeaTextEditMainWidget::documentName() const
{
    return m_document ? m_document->caption() : QStringLiteral("text");
}

} // namespace Orbel::DocUI
