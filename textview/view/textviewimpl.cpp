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

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

namespace Orbel::TView {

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
    connect(m_viewer, &QTextEdit::selectionChanged, this, &TextViewImpl::handleEditorSelectionChanged);
    connect(m_viewer, &QTextEdit::selectionChanged, this, &TextViewImpl::selectionChanged);
    connect(m_viewer, qOverload<const QString&>(&TextEditUI::TextEditRC::hyperlinkClicked), this,
            &TextViewImpl::handleHyperlinkClicked);
    connect(m_viewer, qOverload<const QString&>(&TextEditUI::TextEditRC::anchorClicked), this,
            &TextViewImpl::handleAnchorClicked);
    UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    onDocPtrChanged(nullptr, doc());
    m_viewer->setAcceptRichText(true);
    m_viewer->show();
}

TextViewImpl::~TextViewImpl()
{
    if (m_viewer)
        disconnect(m_viewer, nullptr, this, nullptr);
}

Document::DocumentObj* TextViewImpl::documentObj() const
{
    return Document::DocumentObj::toDocumentObj(doc());
}

QString TextViewImpl::renderHtml(Document::DocumentObj* document)
{
    if (!document)
        return QString();
    // The model's own text of the layer; pictures come from the document's
    // resources, nothing is written anywhere.
    using D = Document::DocumentObj;
    return UIUtil::removeActiveHtml(document->textViewHtml(0, D::LinkAnchors | D::ParagraphHeadings | D::StyleSheet));
}

void TextViewImpl::onDocPtrChanged(DocLib::Doc* oldDoc, DocLib::Doc* newDoc)
{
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
    const QString html = renderHtml(documentObj());
    if (html == m_lastHtml)
        return;
    m_lastHtml = html;
    ++m_renderCount;
    m_viewer->setHtml(html);
}

void TextViewImpl::refresh(bool)
{
    refresh();
}

void TextViewImpl::reload()
{
    if (Document::DocumentObj* document = documentObj())
        connect(document, &Document::DocumentObj::documentChanged, this, &TextViewImpl::documentChanged,
                Qt::UniqueConnection);
}

void TextViewImpl::documentChanged(int flags)
{
    if (!(flags & refreshFlags) || !isVisible() || isMinimized() || visibleRegion().isEmpty())
        return;
    refresh();
}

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
    for (const QPointer<Document::Node>& entry : m_documentNode->selectionEntries()) {
        if (!entry)
            continue;
        m_viewer->scrollToAnchor(entry->id().toString());
        return;
    }
}

void TextViewImpl::handleEditorSelectionChanged()
{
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
    // A heading's anchor sits on its block's format or on its first text.
    for (QTextBlock block = m_viewer->document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        collect(block.charFormat().anchorNames());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() > start && fragment.position() < end)
                collect(fragment.charFormat().anchorNames());
        }
    }
    m_selectionFromViewer = true;
    m_documentNode->clearSelection();
    for (const QUuid& id : std::as_const(ids)) {
        if (Document::Node* idea = m_documentNode->childById(id))
            idea->setSelected(true, false);
    }
    m_selectionFromViewer = false;
}

void TextViewImpl::handleHyperlinkClicked(const QString& link)
{
    UIUtil::openDocumentLink(link, this);
}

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
    for (Document::Node* child : m_documentNode->childNodes()) {
        const Document::IdeaNode* idea = Document::constIdeaNodeCast(child);
        if (idea && idea->ideaType() == 4)
            return true;
    }
    return false;
}

void TextViewImpl::preparePages(const QRect& pageRect)
{
    if (Document::DocumentObj* document = documentObj())
        document->paginateTextView(pageRect, 0);
}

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
