// What copying, pasting and dropping into an idea's text do to the map, and
// what the content behind a pasted link becomes.
#include "editing/docui/ideatexteditwidget.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/ops/operationhandle.h"
#include "core/ops/rememberedtext.h"
#include "core/uiutil/animatedimage.h"
#include "core/uiutil/binarytext.h"
#include "core/util/textcsv.h"
#include "editing/docui/pastepayloads.h"
#include "editing/textedit/localfiles.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "editing/texteditoptions/texteditvariables.h"
#include "media/images/svgx.h"
#include "media/markup/clipboardfragments.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/settings/documentsettings.h"
#include "model/style/bibstyle.h"
#include "widgets/dialogs/messagebox.h"

#include <QDate>
#include <QFileInfo>
#include <QMap>
#include <QMimeData>
#include <QPicture>

#include <memory>

namespace Orbel::DocUI {

using Document::IdeaNode;
using Document::Node;
using FeatureMan::FeatureManager;
using FeatureMan::Features;
using UIUtil::ButtonAction;
using UIUtil::MessageBox;

namespace {

const QString SvgFormat = QStringLiteral("image/svg");
const QString SvgxFormat = QStringLiteral("image/svgx");

// Pasted SVG is drawn at its own size, but never larger than this.
constexpr int maxSvgSide = 4096;
// A pasted table keeps at most this many rows and columns.
constexpr int maxCsvRows = 1000;
constexpr int maxCsvColumns = 100;

// Either format marks the content as a drawing. insertFromMimeData uses the answer to offer the
// image question and to keep any text that comes with the drawing from being taken for remembered
// text or a quotation.
bool isSvg(const QMimeData* data)
{
    return data->hasFormat(SvgFormat) || data->hasFormat(SvgxFormat);
}

// The drawing is measured first, and a size is passed on only when the longer side is over the
// limit. At 5000 by 300 the call gets 4096; at 800 by 600 it gets 0, which leaves the drawing at
// its own size.
QImage renderSvg(const QByteArray& svg)
{
    const QRect bounds = UIUtil::svgDataToPicture(svg).boundingRect();
    const bool tooLarge = qMax(bounds.width(), bounds.height()) > maxSvgSide;
    return UIUtil::svgDataToImage(svg, tooLarge ? unsigned(maxSvgSide) : 0U);
}

// The text as HTML that shows exactly those characters.
QString escapedHtml(const QString& text)
{
    // Escaping has to come before the line breaks are replaced, or the break tags would be escaped
    // too and show up as text. The two-character line end goes first, because replacing the bare
    // line feed first would leave a stray carriage return before each break.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return html;
}

// QFileInfo::baseName stops at the first dot of the file name, so "/pics/cat.v2.png" gives "cat".
QString baseNameOf(const QString& path)
{
    return QFileInfo(path).baseName();
}

} // namespace

// The slots that run when a question is answered call this again before they write, since the
// state at the time of the paste need not hold any more. When it fails they insert nothing.
bool IdeaTextEditWidget::canTakeContent() const
{
    return m_idea && m_document && !isReadOnly();
}

// Both ends count as inside: with a kept selection from 5 to 9, a cursor at 9 removes it and a
// cursor at 10 leaves it alone. Callers run this just before they insert, so that the new content
// takes the place of the selection.
void IdeaTextEditWidget::removeKeptSelectionAtCursor()
{
    const int position = textCursor().position();
    if (m_keptSelection.hasSelection() && position >= m_keptSelection.selectionStart()
        && position <= m_keptSelection.selectionEnd())
        m_keptSelection.removeSelectedText();
}

// The HTML goes straight to the base class. Sent through this class's own insertFromMimeData, it
// would be sorted once more and could raise the quotation question again for text that has already
// been decided on.
void IdeaTextEditWidget::pasteHtml(const QString& html)
{
    QMimeData data;
    data.setHtml(html);
    TextEditRC::insertFromMimeData(&data);
}

// Both answers get the same payload, and the slots unpack it with value<T>(), which yields an
// empty default when the type differs. So the payload type has to match what both named slots
// expect. The slots are passed as strings, so renaming one still compiles and only fails when the
// question is asked.
void IdeaTextEditWidget::askImageQuestion(const char* ideaSlot, const char* inlineSlot, const QVariant& payload)
{
    MessageBox::question(this, tr("Paste as Image Idea?"),
                         tr("Do you want to paste this image as a separate image idea and insert a reference to "
                            "it here?"),
                         {ButtonAction{QMessageBox::Yes, {}, this, ideaSlot, payload},
                          ButtonAction{QMessageBox::No, {}, this, inlineSlot, payload}},
                         QMessageBox::No);
}

// A picture at the cursor is copied as a picture if data can be made for it; otherwise the normal
// copy follows. The copied text is remembered so that insertFromMimeData can recognise it later
// and paste it back without asking whether it is a quotation.
QMimeData* IdeaTextEditWidget::createMimeDataFromSelection() const
{
    if (textCursor().charFormat().objectType() == QTextFormat::ImageObject) {
        if (QMimeData* picture = mimeDataForContextImage())
            return picture;
    }
    QMimeData* data = TextEditRC::createMimeDataFromSelection();
    if (data && data->hasText())
        OrbelUtil::setRememberedText(data->text());
    return data;
}

// Read-only text refuses everything, copied ideas included. Ideas are checked before the base
// class is asked, because this class handles them itself in pasteNodes.
bool IdeaTextEditWidget::canInsertFromMimeData(const QMimeData* source) const
{
    if (!source || isReadOnly())
        return false;
    if (Document::canReadNodesFromMimeData(source))
        return true;
    return TextEditRC::canInsertFromMimeData(source);
}

void IdeaTextEditWidget::insertMimeData(const QMimeData* data)
{
    if (data)
        insertFromMimeData(data);
}

// The copied ideas are read into a scratch node, and then one of two ways is taken: ideas that are
// not in this document are merged into the map and referenced from the text, while ideas already
// here only get anchors. The result is true even when reading fails, so such data counts as
// handled and is not tried as another format.
bool IdeaTextEditWidget::pasteNodes(const QMimeData* source)
{
    // Read through the checked reader only; a failure leaves the map as it is.
    auto scratch = std::make_unique<Node>();
    QMap<QUuid, QUuid> idMap;
    if (!Document::readNodesFromMimeData(source, scratch.get(), &idMap, 2)) {
        // Ownership is given up to deleteLater on both ways out, so the node goes when control is
        // back in the event loop. The pointers in copied point into this node and must not be used
        // after that.
        scratch.release()->deleteLater();
        return true;
    }
    QList<IdeaNode*> copied;
    for (Node* child : scratch->childNodes()) {
        if (IdeaNode* idea = Document::ideaNodeCast(child))
            copied.append(idea);
    }
    Node* documentNode = m_document->documentNode();
    // idMap leads from original ids to the ids of the copies, so key() searches it backwards and
    // gives a null id when nothing matches. The first copied idea decides for the whole paste. If
    // its original has been deleted from this document since the copy, it is not found either, and
    // the ideas are merged in as new ones.
    const QUuid firstCopiedId = copied.isEmpty() ? QUuid() : idMap.key(copied.first()->id());
    const bool fromElsewhere = !copied.isEmpty()
                               && !Document::ideaNodeCast(documentNode->findDescendantById(firstCopiedId));
    if (fromElsewhere) {
        // The handle lives to the end of this branch, so the merge, the references, the links and
        // the placing all happen while the operation is open.
        const OrbelUtil::OperationHandle operation = m_idea->startOperation(tr("Paste Ideas"));
        const UIUtil::Vec2D at = m_idea->position(m_layer);
        const QList<QUuid> ids = m_document->mergeNodes(scratch.get(), m_layer, at.x, at.y);
        Node* parent = m_idea->parentNode();
        // The merged ideas are looked up among the siblings of this idea, and ids not found there
        // are passed over. Each one found gets a reference in the text. Only reference, image and
        // table ideas are then linked and moved; the others stay where the merge put them.
        for (const QUuid& id : ids) {
            IdeaNode* idea = parent ? Document::ideaNodeCast(parent->childById(id)) : nullptr;
            if (!idea)
                continue;
            insertIdeaReference(idea);
            if (idea->type() == Node::ReferenceIdeaType) {
                // A merged reference idea is linked to the bibliography idea rather than to this
                // one. Without a bibliography idea it stays where it was merged, with no link.
                if (IdeaNode* bibliography = m_idea->bibliographyIdea(m_layer, true)) {
                    idea->placeBeside(bibliography, m_layer);
                    Document::addLinkBetween(parent, m_layer, idea->id(), bibliography->id(), UIUtil::Vec2DList(),
                                             QUuid());
                    idea->placeAfterLastSibling(m_layer);
                    idea->setCollapsed(m_layer, true);
                }
            } else if (idea->type() == Node::ImageIdeaType || idea->type() == Node::TableIdeaType) {
                Document::addLinkBetween(parent, m_layer, idea->id(), m_idea->id(), UIUtil::Vec2DList(), QUuid());
                idea->placeBeside(m_idea, m_layer);
                idea->placeAfterLastSibling(m_layer);
            }
        }
    } else {
        // Ideas of this document: anchors to those that are still here.
        for (IdeaNode* idea : std::as_const(copied)) {
            // The anchor needs the original's id, as the copy's id belongs to the scratch node
            // that is about to go. The title comes from the copy, so it is the one the idea had
            // when it was copied.
            const QUuid id = idMap.key(idea->id());
            if (!Document::ideaNodeCast(documentNode->findDescendantById(id)))
                continue;
            // This is called in each round but can delete only once: after the first removal
            // nothing is selected, so anchors inserted earlier in the loop are not lost.
            removeKeptSelectionAtCursor();
            insertIdeaAnchor(id, idea->title());
        }
    }
    scratch.release()->deleteLater();
    return true;
}

// The clipboard often offers the same content in several formats, so the order of the steps
// decides what is pasted: the first step that fits handles the data and returns. A step moved up
// takes content away from those below it.
void IdeaTextEditWidget::insertFromMimeData(const QMimeData* source)
{
    if (!source || isReadOnly())
        return;
    // With the feature off, the image questions are skipped and a picture falls through to the
    // later steps, in the end to the base class.
    const bool newImageIdeas = FeatureManager::isEnabled(Features::NewImageIdea);
    const bool svg = isSvg(source);

    // 1. Ideas copied from a map.
    if (m_idea && m_document && Document::canReadNodesFromMimeData(source)) {
        pasteNodes(source);
        return;
    }
    // 3. One picture copied from a web page.
    if (source->hasHtml()) {
        const QString html = source->html();
        const QPair<QImage, QString> picture = UIUtil::dataUriImageFromHtmlFragment(html);
        // This is a picture embedded in the HTML itself. The raw bytes go along with the decoded
        // image because pasteImageIdea needs them to tell an animation from a still picture; they
        // are empty if the source has no such format.
        if (!picture.first.isNull() && newImageIdeas) {
            const ImagePastePayload payload{QUrl(picture.second.toHtmlEscaped()), picture.first,
                                            source->data(QStringLiteral("image"))};
            askImageQuestion(SLOT(pasteImageIdea(QVariant)), SLOT(pasteImage(QVariant)),
                             QVariant::fromValue(payload));
            return;
        }
        // When no embedded picture was offered, the fragment may still name an image by its
        // address. That is tried whether or not image ideas are enabled.
        const QPair<QUrl, QString> address = UIUtil::imageUrlFromHtmlFragment(html);
        if (!address.first.isEmpty()) {
            insertUrl(address.first, textCursor());
            return;
        }
    }
    // 4. A web address: the whole text, or the one URL of the data.
    QUrl url;
    if (source->hasText()) {
        const QString text = source->text();
        // Text counts as an address only if it has a scheme and reads the same after parsing,
        // apart from case and spacing. "readme.txt" has no scheme and so stays text.
        const QUrl candidate(text.trimmed(), QUrl::TolerantMode);
        if (candidate.isValid() && !candidate.scheme().isEmpty()
            && candidate.toString().simplified().toLower() == text.simplified().toLower())
            url = candidate;
    }
    // A single URL in the data wins over one found in the text. With several URLs, the list goes
    // to the base class below unless the text itself was an address.
    if (source->hasUrls() && source->urls().size() == 1)
        url = source->urls().constFirst();
    if (url.isValid() && !url.isEmpty()) {
        removeKeptSelectionAtCursor();
        insertUrl(url, textCursor());
        return;
    }
    if (source->hasUrls()) {
        TextEditRC::insertFromMimeData(source);
        return;
    }
    // 5. Text this program copied.
    if ((source->hasText() && !svg && OrbelUtil::isRememberedText(source->text()))
        || (source->hasHtml() && OrbelUtil::isRememberedText(source->html()))) {
        removeKeptSelectionAtCursor();
        TextEditRC::insertFromMimeData(source);
        return;
    }
    // 6. An SVG drawing.
    if (svg && newImageIdeas) {
        // Plain SVG is preferred, and the other format is converted only when it is missing. If no
        // bytes result, the picture step below still gets its chance, while the quotation step
        // stays closed because svg is set.
        const QByteArray bytes = source->hasFormat(SvgFormat) ? source->data(SvgFormat)
                                                              : UIUtil::svgxToSvg(source->data(SvgxFormat));
        if (!bytes.isEmpty()) {
            askImageQuestion(SLOT(pasteSvgImageIdea(QVariant)), SLOT(pasteSvgImage(QVariant)),
                             QVariant::fromValue(SvgPastePayload{source->text(), bytes}));
            return;
        }
    }
    // 7. A picture.
    if (source->hasImage() && newImageIdeas) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (!image.isNull()) {
            // The title travels in the URL field of the payload, from which the slots take the
            // base name. A title "plan.final" therefore arrives as "plan". There are no raw bytes
            // here, only the decoded image.
            const QString title = image.text(QStringLiteral("title"));
            const QString name = title.isEmpty() ? tr("image") : title;
            askImageQuestion(SLOT(pasteImageIdea(QVariant)), SLOT(pasteImage(QVariant)),
                             QVariant::fromValue(ImagePastePayload{QUrl(name), image, QByteArray()}));
            return;
        }
    }
    // 8. Text that may be a quotation.
    Document::DocumentSettings* settings = m_idea ? m_idea->documentSettings() : nullptr;
    // The quotation step needs both features and a bibliography style. If one is missing, the text
    // goes to the base class with whatever formatting it has.
    if ((source->hasHtml() || source->hasText()) && !svg && FeatureManager::isEnabled(Features::NewBibRefIdea)
        && FeatureManager::isEnabled(Features::OfferPasteTextAsQuotation) && settings && settings->bibStyle()) {
        const QString text = source->text();
        TextEditOptionsUI::TextEditSettingsContainer* options = TextEditOptionsUI::textEditSettings();
        // The stored choice decides without a question unless it is AlwaysAsk, and a value that is
        // neither of the two named here pastes plain text. All ways carry only the source's plain
        // text, so formatting is dropped.
        const int behaviour = options ? options->pasteTextBehaviour() : 0;
        if (behaviour == TextEditOptionsUI::AlwaysPasteAsQuotation) {
            // False leaves the stored setting alone, since it already holds this choice.
            pasteTextAsQuotationAndMakeBibRef(false, text);
        } else if (behaviour != TextEditOptionsUI::AlwaysAsk) {
            pasteHtml(escapedHtml(text));
        } else {
            MessageBox::questionWithCheckBox(
                this, tr("Paste Text as Quotation?"),
                tr("Is this text a quotation which you need to provide a bibliographic reference to? "),
                tr("Click [YES] to paste the text in quotation marks and add a placeholder for a bibliographic "
                   "reference or click [NO] to just paste the text.<br>Tick the <b>Do not ask again.</b> checkbox "
                   "below to use this as the default behaviour.<br>You can reset this in the text edit options "
                   "(Tools->Options->Text Edit)."),
                tr("Do not ask again."), Qt::Unchecked,
                {ButtonAction{QMessageBox::Yes, {}, this, SLOT(pasteTextAsQuotationAndMakeBibRef(bool,QVariant)),
                              text},
                 ButtonAction{QMessageBox::No, {}, this, SLOT(pastePlainText(bool,QVariant)), text}},
                QMessageBox::No);
        }
        return;
    }
    // 9. Everything else as the rich-content edit takes it.
    TextEditRC::insertFromMimeData(source);
}

// This is the "No" answer to the image question. The base class is named outright so that an
// override in this class is not taken; pasteImageIdea makes the unqualified call instead.
void IdeaTextEditWidget::pasteImage(const QVariant& payload)
{
    if (!canTakeContent())
        return;
    const auto picture = payload.value<ImagePastePayload>();
    if (!picture.image.isNull())
        TextEditRC::insertImage(picture.image, textCursor(), baseNameOf(picture.url.toString()));
}

void IdeaTextEditWidget::pasteImageIdea(const QVariant& payload)
{
    if (!canTakeContent())
        return;
    // The raw bytes are checked, since a decoded QImage holds only one frame and cannot show that
    // the picture moves. The name comes from the decoded path, so "/pics/my%20cat.png" gives "my
    // cat".
    const auto picture = payload.value<ImagePastePayload>();
    const QString name = baseNameOf(picture.url.path(QUrl::FullyDecoded));
    if (UIUtil::isAnimatedImageData(picture.bytes, QString()))
        insertAnimation(picture.bytes, textCursor(), name);
    else
        insertImage(picture.image, textCursor(), name);
}

// The drawing is rendered only now, after the answer, and a drawing that gives no image inserts
// nothing.
void IdeaTextEditWidget::pasteSvgImage(const QVariant& payload)
{
    if (!canTakeContent())
        return;
    const auto drawing = payload.value<SvgPastePayload>();
    const QImage image = renderSvg(drawing.svg);
    if (!image.isNull())
        TextEditRC::insertImage(image, textCursor(), drawing.text);
}

// The idea receives rendered pixels within the size limit, not the SVG source, and the text that
// came with the drawing goes where file pastes pass the base name.
void IdeaTextEditWidget::pasteSvgImageIdea(const QVariant& payload)
{
    if (!canTakeContent())
        return;
    const auto drawing = payload.value<SvgPastePayload>();
    insertImage(renderSvg(drawing.svg), textCursor(), drawing.text);
}

// The choice is stored before the check, so a ticked box is remembered even if the text can no
// longer be changed.
void IdeaTextEditWidget::pastePlainText(bool doNotAskAgain, const QVariant& text)
{
    if (doNotAskAgain) {
        if (TextEditOptionsUI::TextEditSettingsContainer* options = TextEditOptionsUI::textEditSettings())
            options->setPasteTextBehaviour(TextEditOptionsUI::AlwaysPasteAsText);
    }
    if (canTakeContent())
        pasteHtml(escapedHtml(text.toString()));
}

// This runs both as the "Yes" answer and directly from insertFromMimeData when the setting says
// so. It pastes the quote in the style's form and then adds a web page reference that holds the
// full quote.
void IdeaTextEditWidget::pasteTextAsQuotationAndMakeBibRef(bool doNotAskAgain, const QVariant& text)
{
    if (doNotAskAgain) {
        if (TextEditOptionsUI::TextEditSettingsContainer* options = TextEditOptionsUI::textEditSettings())
            options->setPasteTextBehaviour(TextEditOptionsUI::AlwaysPasteAsQuotation);
    }
    if (!canTakeContent())
        return;
    const QString quote = text.toString();
    Document::DocumentSettings* settings = m_idea->documentSettings();
    const QString pattern = settings && settings->bibStyle() ? settings->bibStyle()->inTextQuoteStyleString()
                                                             : QString();
    const QString escaped = escapedHtml(quote);
    QString html = escaped;
    // Without a style, or with a pattern that lacks the placeholder, the text goes in bare. With
    // the pattern "(%quote%)" the text "to be" becomes "(to be)". Only the quote is escaped; the
    // pattern is used as HTML.
    if (pattern.contains(QLatin1String("%quote%")))
        html = QString(pattern).replace(QLatin1String("%quote%"), escaped);
    pasteHtml(html);

    namespace Bib = BibRefLib::BibUtils;
    BibRefLib::BibRefStruct reference;
    reference.setRefType(Bib::RefWebPage);
    reference.setFieldDate(Bib::FieldAccessDate, QDate::currentDate(), true);
    // The title holds at most the first 20 characters: a quote of 26 is cut to 20 and gets three
    // dots, one of exactly 20 stays whole.
    const QString shortQuote = quote.size() > 20 ? quote.left(20) + QLatin1String("...") : quote;
    reference.setFieldValue(Bib::FieldTitle, tr("Reference to") + QLatin1String(" \"") + shortQuote
                                                 + QLatin1Char('"'),
                            true);
    reference.setFieldValue(Bib::FieldQuote, quote, true);
    insertBibRef(reference);
    emit bibliographyChanged();
}

// The base class is called on purpose. This class's insertUrl would read a local file again and
// could end in the very question whose "No" answer led here.
void IdeaTextEditWidget::pasteUrl(const QVariant& url)
{
    const QUrl address = url.toUrl();
    if (canTakeContent() && address.isValid())
        TextEditRC::insertUrl(address, textCursor());
}

void IdeaTextEditWidget::pasteUrlAsBibRef(const QVariant& url)
{
    if (!canTakeContent())
        return;
    QUrl address = url.toUrl();
    QString page;
    // The argument is either a bare URL or a list of the URL and the page content, in that order.
    // A list that is too short gives empty values, so a missing address ends at the validity
    // check.
    if (url.typeId() == QMetaType::QVariantList) {
        const QVariantList parts = url.toList();
        address = parts.value(0).toUrl();
        page = parts.value(1).toString();
    }
    if (!address.isValid())
        return;
    BibRefLib::BibRefStruct reference;
    reference.setFromWebPage(address, page);
    insertBibRef(reference);
}

void IdeaTextEditWidget::insertUrl(const QUrl& url, const QTextCursor& cursor)
{
    if (isReadOnly())
        return;
    if (!url.isLocalFile()) {
        // Web content is not fetched here: the address becomes a link.
        TextEditRC::insertUrl(url, cursor);
        return;
    }
    // A local file is read at once and its content sorted by onSingleFileDownloaded, which works
    // at the widget's own cursor; that is why the given cursor is set first. A read error is only
    // shown as a status message, and an empty file inserts nothing.
    const TextEditUI::LocalFileRead read = TextEditUI::readLocalFile(url.toLocalFile());
    if (!read.error.isEmpty()) {
        TextEditUI::showStatusMessage(read.error);
        return;
    }
    setTextCursor(cursor);
    onSingleFileDownloaded(url, read.bytes);
}

void IdeaTextEditWidget::insertCsvTable(const QByteArray& data)
{
    QList<QStringList> rows = Util::parseCsvData(data);
    // The line feed that ends the last record starts no row of its own.
    if (!rows.isEmpty() && rows.constLast().isEmpty())
        rows.removeLast();
    bool cut = false;
    // Rows are cut before the widths are looked at, so only rows that are kept can report too many
    // columns. 1200 rows of 120 cells become 1000 rows of 100, with one message for both cuts.
    if (rows.size() > maxCsvRows) {
        rows = rows.mid(0, maxCsvRows);
        cut = true;
    }
    QString html = QStringLiteral("<table>\n");
    // Rows are not padded: a short record simply gives fewer cells. Each cell is escaped, so
    // markup in the file shows as text.
    for (const QStringList& row : std::as_const(rows)) {
        html += QLatin1String("<tr>\n");
        const int columns = int(qMin<qsizetype>(row.size(), maxCsvColumns));
        cut = cut || row.size() > maxCsvColumns;
        for (int column = 0; column < columns; ++column)
            html += QLatin1String("<td>") + escapedHtml(row.at(column)) + QLatin1String("</td>\n");
        html += QLatin1String("</tr>\n");
    }
    html += QLatin1String("</table>\n");
    textCursor().insertHtml(html);
    if (cut)
        TextEditUI::showStatusMessage(tr("The table was cut to %1 rows and %2 columns.")
                                          .arg(maxCsvRows)
                                          .arg(maxCsvColumns));
}

// Content is tried as a picture, then as a table, then as a source for a reference, and what is
// left becomes a plain link. Pictures are known by their bytes whatever the name, tables by the
// suffix.
void IdeaTextEditWidget::onSingleFileDownloaded(const QVariant& cookie, const QByteArray& data)
{
    // The content may come late: the idea may be gone or locked by then.
    if (data.isEmpty() || !canTakeContent())
        return;
    const QUrl url = cookie.toUrl();
    const QString path = url.path(QUrl::FullyDecoded);
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    // The suffix is lowered for the comparison, so "List.CSV" gives "csv"; a path with no dot or
    // with a dot at its end gives none.
    const QString suffix = dot < 0 || dot == path.size() - 1 ? QString() : path.mid(dot + 1).toLower();

    const QImage image = UIUtil::imageFromBytes(data, QString());
    if (!image.isNull() && FeatureManager::isEnabled(Features::NewImageIdea)) {
        askImageQuestion(SLOT(pasteImageIdea(QVariant)), SLOT(pasteImage(QVariant)),
                         QVariant::fromValue(ImagePastePayload{url, image, data}));
        return;
    }
    // A file that parses to no rows is not made into an empty table but goes on to the steps
    // below.
    if (suffix == QLatin1String("csv") && FeatureManager::isEnabled(Features::ImportTableCSV)
        && !Util::parseCsvData(data).isEmpty()) {
        insertCsvTable(data);
        return;
    }
    if (FeatureManager::isEnabled(Features::NewBibRefIdea)) {
        // "Yes" carries the URL and the content read as UTF-8, in the order pasteUrlAsBibRef
        // unpacks them; "No" needs only the URL.
        MessageBox::question(this, tr("Paste Hyperlink as Bibliographic Reference?"),
                             tr("Do you want to paste this hyperlink as bibliographic reference?"),
                             {ButtonAction{QMessageBox::Yes, {}, this, SLOT(pasteUrlAsBibRef(QVariant)),
                                           QVariantList{url, QString::fromUtf8(data)}},
                              ButtonAction{QMessageBox::No, {}, this, SLOT(pasteUrl(QVariant)), url}},
                             QMessageBox::No);
        return;
    }
    TextEditRC::insertUrl(url, textCursor());
}

} // namespace Orbel::DocUI
