/*
 * Shows layer 0 of the document as read-only rich text and keeps its selection in step with the
 * document's. The model's HTML is stripped of active content, its heading anchors become block
 * states, and after loading two maps link heading blocks and idea ids in both directions.
 * Selecting text selects the ideas whose headings or captions it covers, while a selection made in
 * the document scrolls the viewer to its idea. Document changes are gathered into one refresh on
 * the next event loop turn. Printing works on a copy of the viewer's text.
 */
#include "textview/view/textviewimpl.h"

#include "app/base/container.h"
#include "core/uiutil/mousecursorhandle.h"
#include "media/icons/icondatabase.h"
#include "media/markup/activehtml.h"
#include "media/textdocument/textpages.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentprintsettings.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "textview/view/textviewer.h"
#include "widgets/links/documentlinks.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace Orbel::TView {

namespace {

// The model writes each heading as <a name="{id}"><p style="...">...</p></a>;
// here it becomes <p style="-qt-user-state:N;...">...</p>, N the heading's
// index in ids. Anything else, caption anchors included, is left as it is.
QString headingAnchorsToStates(const QString& html, QList<QUuid>& ids)
{
    static constexpr QLatin1String open("<a name=\"{");
    static constexpr QLatin1String paragraph("\"><p style=\"");
    static constexpr QLatin1String close("</p></a>");
    static constexpr qsizetype idAt = 9; // after <a name="
    // The length of a UUID in text form with its braces, 36 + 2. The paragraph part must therefore
    // start 47 characters after the anchor does, 9 for the tag's beginning and 38 for the id.
    static constexpr qsizetype idLength = 38;
    QString result;
    result.reserve(html.size());
    const QStringView text(html);
    qsizetype from = 0;
    for (qsizetype at = html.indexOf(open); at >= 0; at = html.indexOf(open, at + 1)) {
        const qsizetype styleAt = at + idAt + idLength;
        if (!text.mid(styleAt).startsWith(paragraph))
            continue;
        const QUuid id = QUuid::fromString(text.mid(at + idAt, idLength));
        const qsizetype end = html.indexOf(close, styleAt);
        // A malformed id or a missing end leaves the anchor in place: from has not moved, so the
        // text goes out later with the next piece copied.
        if (id.isNull() || end < 0)
            continue;
        result += text.mid(from, at - from);
        // The state is the index the id gets in the append that follows, so the first heading
        // carries 0. Reversing the two steps would shift every heading to its neighbour's id.
        result += QStringLiteral("<p style=\"-qt-user-state:%1;").arg(ids.size());
        ids.append(id);
        const qsizetype inner = styleAt + paragraph.size();
        result += text.mid(inner, end + 4 - inner); // through </p>
        // Skips the closing anchor tag too, since its opening tag was not copied.
        from = end + close.size();
        // The loop searches from at + 1, so one less than from lets it find a heading that follows
        // directly.
        at = from - 1;
    }
    result += text.mid(from);
    return result;
}

} // namespace

// Takes the id in three forms: "#h{id}", "#{id}" and "#id" without braces. The letter h is no
// hexadecimal digit, so dropping it cannot cut into a bare id. Text that is no UUID gives a null
// id, which callers have to check.
QUuid ideaIdFromAnchor(const QString& href)
{
    if (href.size() < 3 || !href.startsWith(QLatin1Char('#')))
        return QUuid();
    QString rest = href.mid(1);
    if (rest.startsWith(QLatin1Char('h')))
        rest = rest.mid(1);
    if (!rest.startsWith(QLatin1Char('{')))
        rest = QLatin1Char('{') + rest + QLatin1Char('}');
    return QUuid::fromString(rest);
}

TextViewImpl::TextViewImpl(QWidget* parent, const char* name, Qt::WindowFlags flags, OrbelBase::Container* container,
                           QObject* document)
    : DocWindowMan::DocViewFrame(parent, name && *name ? name : "tview", flags, container, true)
    , TextView(container)
    , DocLib::DocContainer(qobject_cast<DocLib::Doc*>(document), viewUseKind)
    , EditMan::EditView(container)
    , ViewMan::ManagedFocusView(container)
{
    TextView::registerFocusWidget(this, this, true);
    EditMan::EditView::registerFocusWidget(this, this, true);
    ViewMan::ManagedFocusView::registerFocusWidget(this, this, true);
    if (IconDB::IconDatabase::hasInstance())
        m_icon = IconDB::IconDatabase::Instance()->pixmap(QStringLiteral("textview"));
    m_viewer = new TextViewer(this, documentObj());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_viewer);
    setFocusProxy(m_viewer);
    m_viewer->setReadOnly(true);
    // Slots run in the order they were connected, so the document's selection is already updated
    // when the view's own selectionChanged goes out.
    connect(m_viewer, &QTextEdit::selectionChanged, this, &TextViewImpl::handleEditorSelectionChanged);
    connect(m_viewer, &QTextEdit::selectionChanged, this, &TextViewImpl::selectionChanged);
    connect(m_viewer, qOverload<const QString&>(&TextEditUI::TextEditRC::hyperlinkClicked), this,
            &TextViewImpl::handleHyperlinkClicked);
    connect(m_viewer, qOverload<const QString&>(&TextEditUI::TextEditRC::anchorClicked), this,
            &TextViewImpl::handleAnchorClicked);
    UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    // Loads the first text. The viewer has to exist by now, because without it onDocPtrChanged
    // stops before it connects or renders anything.
    onDocPtrChanged(nullptr, doc());
    m_viewer->setAcceptRichText(true);
    m_viewer->show();
}

// The viewer is a child widget and is deleted only in the base class's destructor, after this
// class's members are gone. Cutting its connections here keeps a late signal from reaching them.
TextViewImpl::~TextViewImpl()
{
    if (m_viewer)
        disconnect(m_viewer, nullptr, this, nullptr);
}

Document::DocumentObj* TextViewImpl::documentObj() const
{
    return Document::DocumentObj::toDocumentObj(doc());
}

// Without a document the result is empty and headingIds is left as it was. Otherwise entry N of
// headingIds belongs to the paragraph whose user state is N, so the list is only of use with the
// HTML of the same call.
QString TextViewImpl::renderHtml(Document::DocumentObj* document, QList<QUuid>* headingIds)
{
    if (!document)
        return QString();
    // The model's own text of the layer; pictures come from the document's
    // resources, nothing is written anywhere.
    using D = Document::DocumentObj;
    QList<QUuid> ids;
    const QString html = headingAnchorsToStates(
        UIUtil::removeActiveHtml(document->textViewHtml(0, D::LinkAnchors | D::ParagraphHeadings | D::StyleSheet)),
        ids);
    if (headingIds)
        *headingIds = std::move(ids);
    return html;
}

void TextViewImpl::onDocPtrChanged(DocLib::Doc* oldDoc, DocLib::Doc* newDoc)
{
    // The old node and the old document are let go before the new ones are connected, so the view
    // follows one document at a time. This happens even when the new document is null.
    if (m_documentNode)
        disconnect(m_documentNode, nullptr, this, nullptr);
    if (Document::DocumentObj* previous = Document::DocumentObj::toDocumentObj(oldDoc))
        disconnect(previous, nullptr, this, nullptr);
    Document::DocumentObj* current = Document::DocumentObj::toDocumentObj(newDoc);
    m_documentNode = current ? current->documentNode() : nullptr;
    if (!current || !m_viewer)
        return;
    Document::DocumentSettings* settings = current->documentSettings();
    if (Document::TextViewStyle* style = settings ? settings->textViewStyle() : nullptr) {
        m_viewer->setFont(style->textViewTextFont());
        m_viewer->setCurrentFont(style->textViewTextFont());
        m_viewer->setTextColor(style->textViewTextColor());
    }
    if (m_documentNode)
        connect(m_documentNode, &Document::Node::selectionChanged, this,
                &TextViewImpl::handleDocumentSelectionChanged, Qt::UniqueConnection);
    connect(current, &Document::DocumentObj::documentChanged, this, &TextViewImpl::documentChanged,
            Qt::UniqueConnection);
    refresh();
}

void TextViewImpl::refresh()
{
    if (!m_viewer)
        return;
    UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    QList<QUuid> headings;
    const QString html = renderHtml(documentObj(), &headings);
    // Setting the same HTML again would cost a full layout and lose the reader's cursor and
    // selection.
    if (html == m_lastHtml)
        return;
    m_lastHtml = html;
    ++m_renderCount;
    m_viewer->setHtml(html);
    // Block numbers hold only for the text just set, so both maps are built anew with it.
    m_ideaByHeadingBlock.clear();
    m_headingBlockByIdea.clear();
    m_ideaByHeadingBlock.reserve(headings.size());
    m_headingBlockByIdea.reserve(headings.size());
    for (QTextBlock block = m_viewer->document()->begin(); block.isValid(); block = block.next()) {
        const int index = block.userState();
        // Blocks that are no headings have Qt's default state of -1 and drop out here.
        if (index < 0 || index >= headings.size())
            continue;
        const QUuid& id = headings.at(index);
        m_ideaByHeadingBlock.insert(block.blockNumber(), id);
        m_headingBlockByIdea.insert(id, block.blockNumber());
    }
}

void TextViewImpl::scrollToIdea(const QUuid& id)
{
    if (!m_viewer)
        return;
    const auto heading = m_headingBlockByIdea.constFind(id);
    if (heading == m_headingBlockByIdea.cend()) {
        // A table's or picture's caption keeps its anchor.
        m_viewer->scrollToAnchor(id.toString());
        return;
    }
    QTextDocument* text = m_viewer->document();
    const QTextBlock block = text->findBlockByNumber(*heading);
    QAbstractTextDocumentLayout* layout = text->documentLayout();
    if (!block.isValid() || !layout)
        return;
    // Lays the text out up to the block.
    const QRectF bounds = layout->blockBoundingRect(block);
    const QTextLayout* lines = block.layout();
    // Aims at the heading's first line of text where the block has been laid out into lines, and
    // at the top of its bounds otherwise.
    const qreal top = lines && lines->lineCount() > 0 ? lines->position().y() + lines->lineAt(0).y() : bounds.top();
    QScrollBar* bar = m_viewer->verticalScrollBar();
    const int value = qRound(top);
    // The layout may have reached only part of the text, and a scroll bar cuts a value down to its
    // maximum: with a range up to 3200, a heading at 5000 would be missed.
    if (bar->maximum() < value)
        layout->documentSize(); // finishes the layout, and the bar's range follows
    bar->setValue(value);
}

void TextViewImpl::refresh(bool)
{
    refresh();
}

// Restores the connection that disconnectDocument cuts, and renders nothing itself. The unique
// connection makes a repeated call harmless.
void TextViewImpl::reload()
{
    if (Document::DocumentObj* document = documentObj())
        connect(document, &Document::DocumentObj::documentChanged, this, &TextViewImpl::documentChanged,
                Qt::UniqueConnection);
}

// A widget can count as visible while none of it shows, for example when its parent clips it away;
// the empty visible region tells that case.
bool TextViewImpl::isShown() const
{
    return isVisible() && !isMinimized() && !visibleRegion().isEmpty();
}

void TextViewImpl::documentChanged(int flags)
{
    if (!(flags & refreshFlags) || !isShown())
        return;
    // One edit of the map reports several changes: the
    // text is written out and set once for them all, on the next turn.
    if (std::exchange(m_refreshQueued, true))
        return;
    QTimer::singleShot(0, this, [this] {
        // Cleared before refreshing, so that a change arriving from then on queues a turn of its
        // own.
        m_refreshQueued = false;
        // Asked again, since the view may have been hidden between the change and this turn.
        if (isShown())
            refresh();
    });
}

// Cuts the document's own signals only; those of its document node stay connected.
void TextViewImpl::disconnectDocument()
{
    if (Document::DocumentObj* document = documentObj())
        disconnect(document, nullptr, this, nullptr);
}

QAbstractScrollArea* TextViewImpl::scrollArea() const
{
    return m_viewer;
}

QString TextViewImpl::viewName() const
{
    return tr("Text View");
}

QPixmap TextViewImpl::viewPixmap() const
{
    return m_icon;
}

DocLib::Doc* TextViewImpl::importTargetDocument() const
{
    return doc();
}

void TextViewImpl::setText(const QString& text)
{
    if (m_viewer)
        m_viewer->setText(text);
}

void TextViewImpl::editCopy()
{
    if (m_viewer)
        m_viewer->copy();
}

void TextViewImpl::editSelectAll()
{
    if (m_viewer)
        m_viewer->selectAll();
}

void TextViewImpl::handleDocumentSelectionChanged()
{
    // The view's own selection from the text scrolls nothing.
    if (m_selectionFromViewer)
        return;
    if (!m_documentNode || !m_viewer)
        return;
    // Only the first entry that still exists is scrolled to, as the viewer can go to just one
    // place.
    for (const QPointer<Document::Node>& entry : m_documentNode->selectionEntries()) {
        if (!entry)
            continue;
        scrollToIdea(entry->id());
        return;
    }
}

void TextViewImpl::handleEditorSelectionChanged()
{
    // Losing the text selection, as a plain click does, leaves the document's selection alone.
    if (!m_viewer || !m_documentNode || !m_viewer->textCursor().hasSelection())
        return;
    // The ideas whose heading anchors lie in the selected text: the anchor
    // names the text's formats carry (a selection's HTML leaves them out).
    const QTextCursor selection = m_viewer->textCursor();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    QList<QUuid> ids;
    const auto collect = [&ids](const QStringList& names) {
        for (const QString& name : names) {
            const QUuid id = QUuid::fromString(name);
            if (!id.isNull() && !ids.contains(id))
                ids.append(id);
        }
    };
    // A heading is known by its block; a caption's anchor sits on its
    // block's format or on its first text.
    for (QTextBlock block = m_viewer->document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const QUuid heading = m_ideaByHeadingBlock.value(block.blockNumber());
        if (!heading.isNull() && !ids.contains(heading))
            ids.append(heading);
        collect(block.charFormat().anchorNames());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Keeps fragments that share at least one character with the selection. One covering 5
            // up to 10 is out when the selection starts at 10.
            if (fragment.position() + fragment.length() > start && fragment.position() < end)
                collect(fragment.charFormat().anchorNames());
        }
    }
    // Clearing and selecting below make the document node report changes, and without this flag
    // handleDocumentSelectionChanged would scroll the text while the user is selecting in it.
    m_selectionFromViewer = true;
    m_documentNode->clearSelection();
    for (const QUuid& id : std::as_const(ids)) {
        // An id the document node does not find is passed over.
        if (Document::Node* idea = m_documentNode->childById(id))
            idea->setSelected(true, false);
    }
    m_selectionFromViewer = false;
}

void TextViewImpl::handleHyperlinkClicked(const QString& link)
{
    UIUtil::openDocumentLink(link, this);
}

// m_selectionFromViewer stays unset here, so the selection change reported by the document node
// also scrolls the text to the clicked idea. A link without a valid id keeps the current
// selection.
void TextViewImpl::handleAnchorClicked(const QString& href)
{
    const QUuid id = ideaIdFromAnchor(href);
    if (id.isNull() || !m_documentNode)
        return;
    m_documentNode->clearSelection();
    if (Document::Node* idea = m_documentNode->childById(id))
        idea->setSelected(true, false);
}

// --- Printing ---

QList<QPicture> TextViewImpl::pages(const QRect& pageRect, bool, QProgressDialog*) const
{
    if (!m_viewer)
        return {};
    // The viewer's pictures come from the document's resources: a copy
    // owned by the viewer finds them the same way.
    const std::unique_ptr<QTextDocument> copy(m_viewer->document()->clone(m_viewer));
    return UIUtil::textDocumentPages(copy.get(), pageRect, UIUtil::maxPrintedPages);
}

bool TextViewImpl::needsPagePreparation() const
{
    if (!m_documentNode)
        return false;
    // Looks at the direct children of the document node only, and one idea of type 4 is enough.
    for (Document::Node* child : m_documentNode->childNodes()) {
        const Document::IdeaNode* idea = Document::constIdeaNodeCast(child);
        if (idea && idea->ideaType() == 4)
            return true;
    }
    return false;
}

void TextViewImpl::preparePages(const QRect& pageRect)
{
    // Layer 0 is the layer renderHtml writes, so the pagination and the text shown go by the same
    // one.
    if (Document::DocumentObj* document = documentObj())
        document->paginateTextView(pageRect, 0);
}

// Null when there is no document or it has no settings, so callers have to check.
UIUtil::PrintSettings* TextViewImpl::printSettings() const
{
    Document::DocumentObj* document = documentObj();
    Document::DocumentSettings* settings = document ? document->documentSettings() : nullptr;
    return settings ? settings->printSettings().data() : nullptr;
}

QString TextViewImpl::documentName() const
{
    const DocLib::Doc* document = doc();
    return document ? document->caption() : QString();
}

void TextViewImpl::logPrintMessage(int level, const QString& text)
{
    emitLogMessage(level, text);
}

} // namespace Orbel::TView
