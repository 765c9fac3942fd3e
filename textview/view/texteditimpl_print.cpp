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
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <unordered_map>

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
    // The page number, or pageNumberMark while a band is made for every
    // page of a chapter at once.
    QString pageNo;
    int pageCount = 0;
    QString chapterId;
    QString chapterTitle;
};

// Stands for the page number in a band that is parsed once and numbered
// per page: a character of the private use area, which no macro value is
// expected to hold (one that does is built page by page instead).
constexpr char16_t pageNumberMark = 0xE000;

QString expandHeaderFooterMacros(const QString& text, const PageMacros& macros)
{
    QString result = BibRefLib::replacePlaceholder(text, QStringLiteral("title"), macros.title);
    result = BibRefLib::replacePlaceholder(result, QStringLiteral("author"), macros.author);
    result = BibRefLib::replacePlaceholder(result, QStringLiteral("pageno"), macros.pageNo);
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

// The header or footer of the pages: parsing a band's HTML with the text
// view's style sheet costs more than drawing it, and the band of one
// chapter differs from page to page only in the page number. So each
// distinct band is parsed and laid out once, its page numbers marked, and
// every page writes its number into the marked places.
class BandDrawer
{
public:
    BandDrawer(const QString& styleSheet, const QSize& size)
        : m_styleSheet(styleSheet)
        , m_size(size)
    {
    }

    // html holds pageNumberMark where the page number goes.
    void draw(QPainter* painter, const QString& html, const QString& pageNo, int top)
    {
        Band* band = bandFor(html);
        if (!band) {
            // Marks where the text does not show them (inside a tag): the
            // band is made for this page alone.
            QString numbered = html;
            numbered.replace(QChar(pageNumberMark), pageNo);
            Band single;
            fill(&single.text, numbered);
            drawAt(painter, &single.text, top);
            return;
        }
        for (QTextCursor& mark : band->marks) {
            const int start = mark.selectionStart();
            mark.insertText(pageNo);
            mark.setPosition(start);
            mark.setPosition(start + int(pageNo.size()), QTextCursor::KeepAnchor);
        }
        drawAt(painter, &band->text, top);
    }

private:
    struct Band
    {
        QTextDocument text;
        // Each selects the page number written last.
        QList<QTextCursor> marks;
    };

    // Bands kept at once; a run with more distinct ones starts again.
    static constexpr qsizetype maxBands = 64;

    void fill(QTextDocument* text, const QString& html) const
    {
        text->setUndoRedoEnabled(false);
        text->setDefaultStyleSheet(m_styleSheet);
        text->setHtml(html);
        text->setPageSize(m_size);
    }

    static void drawAt(QPainter* painter, QTextDocument* text, int top)
    {
        painter->save();
        painter->translate(0, top);
        text->drawContents(painter);
        painter->restore();
    }

    Band* bandFor(const QString& html)
    {
        const auto found = m_bands.find(html);
        if (found != m_bands.end())
            return found->second.get();
        auto band = std::make_unique<Band>();
        fill(&band->text, html);
        const QString mark{QChar(pageNumberMark)};
        for (QTextCursor at = band->text.find(mark); !at.isNull(); at = band->text.find(mark, at))
            band->marks.append(at);
        // Kept empty when not every mark shows: that band is made per page.
        if (band->marks.size() != html.count(QChar(pageNumberMark)))
            band.reset();
        if (qsizetype(m_bands.size()) >= maxBands)
            m_bands.clear();
        return m_bands.emplace(html, std::move(band)).first->second.get();
    }

    const QString m_styleSheet;
    const QSize m_size;
    std::unordered_map<QString, std::unique_ptr<Band>> m_bands;
};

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

    // A value holding the mark would be numbered too: such a run makes its
    // bands page by page.
    const bool markable = !(macros.title + macros.author + chapterIds.join(QString()) + chapterTitles.join(QString())
                                + header.left + header.centre + header.right + footer.left + footer.centre
                                + footer.right)
                               .contains(QChar(pageNumberMark));
    BandDrawer headerBands(styleSheet, body.size());
    BandDrawer footerBands(styleSheet, body.size());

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
        const QString number = QString::number(pageNo);
        macros.pageNo = markable ? QString(QChar(pageNumberMark)) : number;
        macros.chapterId = chapterIds.at(index);
        macros.chapterTitle = chapterTitles.at(index);
        const bool swapped = swap && pageNo % 2 == 0;
        if (header.present && pageNo >= header.startPage)
            headerBands.draw(&painter, bandHtml(header, swapped, macros, headerFont, headerColor, false, headerRule),
                             number, 0);
        if (footer.present && pageNo >= footer.startPage)
            footerBands.draw(&painter, bandHtml(footer, swapped, macros, footerFont, footerColor, footerRule, false),
                             number, body.height() + headerHeight);
        painter.end();
        result.append(picture);
    }
    return result;
}

} // namespace Orbel::TView
