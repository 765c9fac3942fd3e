// Printing the text view: the text as the view reads it, laid out once and
// drawn page by page, with the style's header and footer on each page.
#include "media/markup/htmlcleanup.h"
#include "media/textdocument/textpages.h"
#include "model/bibref/citationtext.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/settings/documentprintsettings.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "textview/view/texteditimpl.h"

#include <QCoreApplication>
#include <QPainter>
#include <QProgressDialog>
#include <QTextDocument>

namespace Orbel::TView {

using Document::IdeaNode;

namespace {

constexpr int logWarning = 8;

Document::TextViewStyle* textViewStyleOf(Document::DocumentObj* document)
{
    Document::DocumentSettings* settings = document ? document->documentSettings() : nullptr;
    return settings ? settings->textViewStyle() : nullptr;
}

// What the macros of one page's header and footer stand for, each already
// HTML text: a title like "<img src=...>" prints as written and loads
// nothing.
struct PageMacros
{
    QString title;
    QString author;
    int pageNo = 0;
    int pageCount = 0;
    QString chapterId;
    QString chapterTitle;
};

QString expandHeaderFooterMacros(const QString& text, const PageMacros& macros)
{
    QString result = BibRefLib::replacePlaceholder(text, QStringLiteral("title"), macros.title);
    result = BibRefLib::replacePlaceholder(result, QStringLiteral("author"), macros.author);
    result = BibRefLib::replacePlaceholder(result, QStringLiteral("pageno"), QString::number(macros.pageNo));
    result = BibRefLib::replacePlaceholder(result, QStringLiteral("nopages"), QString::number(macros.pageCount));
    result = BibRefLib::replacePlaceholder(result, QStringLiteral("chapterid"), macros.chapterId);
    return BibRefLib::replacePlaceholder(result, QStringLiteral("chaptertitle"), macros.chapterTitle);
}

struct BandTexts
{
    QString left;
    QString centre;
    QString right;
    int startPage = 1;
    bool present = false;
};

BandTexts bandTexts(const QString& left, const QString& centre, const QString& right, int startPage)
{
    BandTexts band{left.trimmed(), centre.trimmed(), right.trimmed(), startPage, false};
    band.present = !band.left.isEmpty() || !band.centre.isEmpty() || !band.right.isEmpty();
    if (band.present) {
        for (QString* cell : {&band.left, &band.centre, &band.right}) {
            if (cell->isEmpty())
                *cell = QStringLiteral("&nbsp;");
        }
    }
    return band;
}

QString bandHtml(const BandTexts& band, bool swap, const PageMacros& macros, const QFont& font, const QColor& color,
                 bool ruleAbove, bool ruleBelow)
{
    const QString& left = swap ? band.right : band.left;
    const QString& right = swap ? band.left : band.right;
    QString html = QStringLiteral("<html>\n<head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                  "charset=utf-8\" /><style type=\"text/css\">%1</style></head><body>\n")
                       .arg(QStringLiteral("table { %1 %2 }\n")
                                .arg(UIUtil::cssFontDeclarations(font), UIUtil::cssColorDeclaration(color)));
    if (ruleAbove)
        html += QStringLiteral("<hr>\n");
    html += QStringLiteral("<table border=0 cellpadding=0 cellspacing=0 width=100%>\n<tr>\n");
    html += QStringLiteral("<td align=\"left\">") + expandHeaderFooterMacros(left, macros) + QStringLiteral("</td>\n");
    html += QStringLiteral("<td align=\"center\">") + expandHeaderFooterMacros(band.centre, macros)
            + QStringLiteral("</td>\n");
    html += QStringLiteral("<td align=\"right\">") + expandHeaderFooterMacros(right, macros)
            + QStringLiteral("</td>\n");
    html += QStringLiteral("</tr>\n</table>\n");
    if (ruleBelow)
        html += QStringLiteral("<hr>\n");
    return html + QStringLiteral("</body></html>\n");
}

void drawBand(QPainter* painter, const QString& html, const QString& styleSheet, const QSize& size, int top)
{
    QTextDocument band;
    band.setUndoRedoEnabled(false);
    band.setDefaultStyleSheet(styleSheet);
    band.setHtml(html);
    band.setPageSize(size);
    painter->save();
    painter->translate(0, top);
    band.drawContents(painter);
    painter->restore();
}

} // namespace

bool TextEditImpl::needsPagePreparation() const
{
    if (!m_documentNode)
        return false;
    for (Document::Node* child : m_documentNode->childNodes()) {
        const IdeaNode* idea = Document::constIdeaNodeCast(child);
        if (!idea)
            continue;
        if (idea->isOfType(Document::Node::ImageIdeaType, true))
            return true;
        if (idea->ideaType() == 4 && idea->showInTextView(m_currentLayer))
            return true;
    }
    const Document::TextViewStyle* style = textViewStyleOf(documentObj());
    if (!style)
        return false;
    for (const QString& text : {style->headerLeft(), style->headerCentre(), style->headerRight(), style->footerLeft(),
                                style->footerCentre(), style->footerRight()}) {
        if (text.contains(QLatin1String("chaptertitle")) || text.contains(QLatin1String("chapterid")))
            return true;
    }
    return false;
}

void TextEditImpl::preparePages(const QRect& pageRect)
{
    Document::DocumentObj* document = documentObj();
    if (!document)
        return;
    const Document::TextViewStyle* style = textViewStyleOf(document);
    if ((style ? style->pageBodyRect(pageRect) : pageRect).height() <= 0)
        return;
    document->paginateTextView(pageRect, m_currentLayer);
}

UIUtil::PrintSettings* TextEditImpl::printSettings() const
{
    Document::DocumentObj* document = documentObj();
    Document::DocumentSettings* settings = document ? document->documentSettings() : nullptr;
    return settings ? settings->printSettings().data() : nullptr;
}

QString TextEditImpl::documentName() const
{
    const DocLib::Doc* document = doc();
    return document ? document->caption() : QString();
}

void TextEditImpl::logPrintMessage(int level, const QString& text)
{
    emitLogMessage(level, text);
}

QList<QPicture> TextEditImpl::pages(const QRect& pageRect, bool withAllTitles, QProgressDialog* progress)
{
    QList<QPicture> result;
    // Events run between pages: whatever they close is checked after each.
    const QPointer<TextEditImpl> self(this);
    const QPointer<Document::DocumentObj> document(documentObj());
    const QPointer<QProgressDialog> dialog(progress);
    if (!document || !m_documentNode)
        return result;
    if (dialog)
        dialog->setLabelText(tr("Printing..."));
    const Document::TextViewStyle* style = textViewStyleOf(document);
    QRect body = pageRect;
    int headerHeight = 0;
    if (style)
        body = style->pageBodyRect(pageRect, &headerHeight);
    if (body.width() <= 0 || body.height() <= 0) {
        logPrintMessage(logWarning, tr("Nothing printed: the page has no room for text between its header and "
                                       "footer (%1 x %2 pixels).")
                                        .arg(body.width())
                                        .arg(body.height()));
        return result;
    }
    const BandTexts header = style ? bandTexts(style->headerLeft(), style->headerCentre(), style->headerRight(),
                                               style->headerStartPage())
                                   : BandTexts{};
    const BandTexts footer = style ? bandTexts(style->footerLeft(), style->footerCentre(), style->footerRight(),
                                               style->footerStartPage())
                                   : bandTexts(QString(), QStringLiteral("<i>%pageno%</i>"), QString(), 1);

    using D = Document::DocumentObj;
    QTextDocument text;
    document->fillTextDocument(&text, m_currentLayer, body.size(),
                               D::ParagraphHeadings | (withAllTitles ? D::AllIdeaTitles : 0u));
    text.setPageSize(body.size());
    int pageCount = text.pageCount();
    if (pageCount > UIUtil::maxPrintedPages) {
        logPrintMessage(logWarning, tr("Only the first %1 of %2 pages are printed.").arg(UIUtil::maxPrintedPages).arg(pageCount));
        pageCount = UIUtil::maxPrintedPages;
    }

    // Each page's chapter: the last chapter head that starts on it or
    // before; pages before the first head belong to the first.
    QList<const IdeaNode*> chapters(pageCount, nullptr);
    if (header.present || footer.present) {
        const int layer = m_currentLayer;
        const auto* layered = qobject_cast<const Document::LayeredNode*>(m_documentNode.data());
        const bool validLayer = layered && layer >= 0 && layer < layered->layerCount();
        int next = 0;
        const IdeaNode* previous = nullptr;
        for (Document::NodeVectorIterator it = IdeaNode::centralIdeaIterator(layer, m_documentNode); !it.atEnd();
             it.next(0)) {
            IdeaNode* central = Document::ideaNodeCast(it.currentNode());
            if (!central || !central->showInTextView(layer))
                continue;
            for (Document::DrawableNode* node : central->subtreeNodes(layer, false)) {
                const IdeaNode* idea = Document::constIdeaNodeCast(node);
                if (!idea || !idea->showInTextView(layer))
                    continue;
                if (validLayer && !idea->isCentral(layer) && idea->level(layer) > 2)
                    continue;
                if (previous) {
                    for (; next < pageCount && next < idea->pageNumber() - 1; ++next)
                        chapters[next] = previous;
                }
                if (next < pageCount)
                    chapters[next] = idea;
                previous = idea;
            }
        }
        for (; previous && next < pageCount; ++next)
            chapters[next] = previous;
    }

    PageMacros macros;
    macros.title = document->title().toHtmlEscaped();
    macros.author = document->author().toHtmlEscaped();
    macros.pageCount = pageCount;
    QList<QString> chapterIds(pageCount);
    QList<QString> chapterTitles(pageCount);
    for (int index = 0; index < pageCount; ++index) {
        if (const IdeaNode* chapter = chapters.at(index)) {
            chapterIds[index] = chapter->headingIdString(m_currentLayer).toHtmlEscaped();
            chapterTitles[index] = chapter->title().toHtmlEscaped();
        }
    }
    chapters.clear();
    const QString styleSheet = document->textViewStyleSheet(false);
    const bool swap = style && style->swapHeaderFooterLeftRight();
    const QFont headerFont = style ? style->headerFont() : QFont();
    const QColor headerColor = style ? style->headerColor() : QColor(Qt::black);
    const QFont footerFont = style ? style->footerFont() : QFont();
    const QColor footerColor = style ? style->footerColor() : QColor(Qt::black);
    const bool headerRule = style && style->headerAddHorizontalLine();
    const bool footerRule = style && style->footerAddHorizontalLine();
    const QFont bodyFont = style ? style->textViewTextFont() : QFont();

    if (dialog)
        dialog->setMaximum(pageCount);
    for (int index = 0; index < pageCount; ++index) {
        if (dialog) {
            dialog->setValue(index + 1);
            QCoreApplication::processEvents();
            if (!self || !dialog || dialog->wasCanceled() || !document || documentObj() != document)
                break;
        }
        const int pageNo = index + 1;
        QPicture picture;
        picture.setBoundingRect(pageRect);
        QPainter painter(&picture);
        painter.setFont(bodyFont);
        UIUtil::drawTextPage(&painter, &text, body.translated(0, headerHeight), index);
        macros.pageNo = pageNo;
        macros.chapterId = chapterIds.at(index);
        macros.chapterTitle = chapterTitles.at(index);
        const bool swapped = swap && pageNo % 2 == 0;
        if (header.present && pageNo >= header.startPage)
            drawBand(&painter,
                     bandHtml(header, swapped, macros, headerFont, headerColor, false, headerRule), styleSheet,
                     body.size(), 0);
        if (footer.present && pageNo >= footer.startPage)
            drawBand(&painter,
                     bandHtml(footer, swapped, macros, footerFont, footerColor, footerRule, false), styleSheet,
                     body.size(), body.height() + headerHeight);
        painter.end();
        result.append(picture);
    }
    return result;
}

} // namespace Orbel::TView
