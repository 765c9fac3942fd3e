/*
 * Edits the body of one idea inside the text view, with a different child widget for each kind of
 * idea. The constructor registers the editor for focus with its view bases, then builds the body
 * through handleIdeaNodeTypeConverted(), which also swaps the body when the idea changes its kind.
 * m_bodyKind records the kind last built for, and the body pointers tell the other methods which
 * widget, if any, there is to ask. Signals of a text or table body are passed on under this
 * editor's own names, so its surroundings need not know which one is inside. refresh() carries
 * font, table and visibility over from the model.
 */
#include "textview/blocks/ideabodyeditor.h"

#include "app/base/container.h"
#include "core/global/ideanodetypes.h"
#include "editing/docui/docuifactory.h"
#include "editing/docui/ideatableeditwidget.h"
#include "editing/docui/docuiwidget.h"
#include "editing/docui/ideatexteditwidget.h"
#include "editing/docui/textedithighlighter.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "tables/model/table.h"
#include "widgets/fit/texteditautoresizer.h"

#include <QAbstractTextDocumentLayout>

#include <QFocusEvent>
#include <QFont>
#include <QTextCursor>
#include <QVBoxLayout>

namespace Orbel::TView {

using Document::IdeaNode;

IdeaBodyEditor::IdeaBodyEditor(QWidget* parent, OrbelBase::Container* container, UIUtil::ResourceContainer* resources,
                               Document::Node* documentNode, const QUuid& ideaId, int layer)
    : IdeaEditorWidget(parent, container, resources, documentNode, ideaId, layer, true)
    , DocMan::DocView(container)
    , EditMan::EditView(container)
    , OpMan::UndoView(container)
    , TextEditRibbonViewHelper(container)
    , TableMan::TableEditView(container)
    , ViewMan::ManagedFocusView(container)
{
    // Without an idea the editor stays an empty shell: nothing is registered and no body is built,
    // which is why the methods below test for both.
    if (!idea())
        return;
    // The block's width from the start: the body's own layout may place the
    // body before the block's layout places this editor, and would lay its
    // text out for a default width first.
    if (parent && parent->width() != width())
        resize(parent->width(), height());
    // Several bases have a function of this name, so each call names its base; an unqualified call
    // would be ambiguous.
    EditMan::EditView::registerFocusWidget(this, this, true);
    OpMan::UndoView::registerFocusWidget(this, this, true);
    RibbonMan::RibbonView::registerFocusWidget(this, this, true);
    TableMan::TableEditView::registerFocusWidget(this, this, true);
    ViewMan::ManagedFocusView::registerFocusWidget(this, this, true);
    // Builds only if m_bodyKind differs from the idea's type, so m_bodyKind must not start out as
    // the type of a real idea. It has to run before refresh(), which works on the body.
    handleIdeaNodeTypeConverted();
    updateColors();
    refresh(EverythingHint);
}

IdeaBodyEditor::~IdeaBodyEditor() = default;

QTextEdit* IdeaBodyEditor::textEdit() const
{
    return m_textBody.data();
}

DocUI::IdeaTextEditWidget* IdeaBodyEditor::textBody() const
{
    return m_textBody.data();
}

DocUI::IdeaTableEditWidget* IdeaBodyEditor::tableBody() const
{
    return m_tableBody.data();
}

// The same test by which refresh() hides the editor; the two have to stay in step.
bool IdeaBodyEditor::shouldBeVisible() const
{
    IdeaNode* bound = idea();
    return bound && bound->isVisible(m_layer) && bound->showInTextView(m_layer);
}

void IdeaBodyEditor::setLayer(int layer)
{
    IdeaEditorWidget::setLayer(layer);
    if (m_textBody)
        m_textBody->setLayer(layer);
    // Embedded views come as plain widgets, and only those that are a DocUIWidget can be told the
    // layer. The table body is made without a layer and is not told.
    if (auto* view = dynamic_cast<DocUI::DocUIWidget*>(embeddedView()))
        view->setLayer(layer);
}

// Does nothing while the kind is unchanged, so a repeated call keeps the body with its cursor and
// selection. Otherwise the old body is taken down first, then the first match wins: an embedded
// view, a hyperlink, a table, a text. Any other kind is left without a body.
void IdeaBodyEditor::handleIdeaNodeTypeConverted()
{
    IdeaNode* bound = idea();
    if (!bound || bound->ideaType() == m_bodyKind)
        return;
    for (QWidget* old : { static_cast<QWidget*>(m_textBody.data()), static_cast<QWidget*>(m_tableBody.data()),
                          m_hyperlinkView.data() }) {
        if (old) {
            // deleteLater() waits for the event loop, so the old body is hidden now or it would
            // stand beside the new one. Deleting it at once would pull it from under any of its
            // own code still on the call stack.
            old->hide();
            old->deleteLater();
        }
    }
    // The old widgets still exist at this point, so the pointers are cleared by hand. Methods such
    // as canImport() choose by whichever pointer is set and would go on asking the old body.
    m_textBody = nullptr;
    m_tableBody = nullptr;
    m_hyperlinkView = nullptr;
    dropEmbeddedViews();
    // Recorded before anything is built and also for kinds that get no body, so the next call for
    // the same kind returns early.
    m_bodyKind = bound->ideaType();
    if (buildEmbeddedView(m_bodyKind))
        return;
    if (m_bodyKind == Document::IdeaNodeTypes::Hyperlink) {
        m_hyperlinkView = DocUI::DocUIFactory::createHyperlinkIdeaEdit(container(), bound, this);
        placeBody(m_hyperlinkView);
        return;
    }
    if (m_bodyKind == Document::IdeaNodeTypes::Table) {
        buildTableBody(bound);
        return;
    }
    // The other kinds bring their own in-place editors; until then their
    // block shows number and title only.
    if (m_bodyKind != Document::IdeaNodeTypes::Text)
        return;
    // The body fills this editor's width, the block's, which the block has
    // before its parts: the text is laid out for it once.
    auto* body = new DocUI::IdeaTextEditWidget(container(), documentObj(), bound, nullptr, m_layer, this,
                                               resourceContainer(), true, width());
    // Set before the connections and before the body is shown, because the handlers look the body
    // up through this pointer.
    m_textBody = body;
    using DocUI::IdeaTextEditWidget;
    using TextEditUI::TextEdit;
    using TextEditUI::TextEditRC;
    // selectionChanged exists without an argument and with a bool; qOverload picks one of each
    // pair, and both are passed on.
    connect(body, &QTextEdit::selectionChanged, this, qOverload<>(&IdeaBodyEditor::selectionChanged));
    connect(body, qOverload<bool>(&TextEdit::selectionChanged), this,
            qOverload<bool>(&IdeaBodyEditor::selectionChanged));
    connect(body, &QTextEdit::textChanged, this, &IdeaBodyEditor::textChanged);
    // Slots run in the order they were connected, so those who listen to textChanged hear of the
    // edit before the view is asked to scroll to it.
    connect(body, &QTextEdit::textChanged, this, &IdeaBodyEditor::handleContentsChanged);
    connect(body, &QTextEdit::cursorPositionChanged, this, &IdeaBodyEditor::handleCursorPositionChanged);
    connect(body, qOverload<const QString&>(&TextEditRC::anchorClicked), this,
            qOverload<const QString&>(&IdeaBodyEditor::anchorClicked));
    connect(body, qOverload<const QString&>(&TextEditRC::anchorDoubleClicked), this,
            qOverload<const QString&>(&IdeaBodyEditor::anchorClicked));
    // Up in the top line and Down in the bottom line leave this body for the neighbouring editor,
    // so the arrow keys can walk through the whole text view.
    connect(body, &TextEdit::arrowUpHitAtTop, this, &IdeaEditorWidget::previousEditor);
    connect(body, &TextEdit::arrowDownHitAtBottom, this, qOverload<int>(&IdeaEditorWidget::nextEditor));
    body->setReportArrowHits(true);
    // The body is as tall as its text; the view scrolls, the body never.
    auto* resizer = new UIUtil::TextEditAutoResizer(body, this, false, true, false, true, 2, 0);
    // The connection belongs to the layout object the document has now; giving the body another
    // document or layout later would need it made again.
    connect(body->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, resizer,
            &UIUtil::TextEditAutoResizer::textEditChanged);
    // The text was laid out as the body was made, hidden, so no size change
    // comes once it shows: the resizer fits it when it shows.
    body->setAccessibleName(tr("Idea Text Editor", "AT"));
    body->setAccessibleDescription(tr("Editor for the idea text", "AD"));
    placeBody(body);
}

// Wires the table to the same outgoing signals as the text body, with tableChanged in the place of
// textChanged. handleContentsChanged() is left out because it looks at the text body only.
void IdeaBodyEditor::buildTableBody(IdeaNode* bound)
{
    auto* body = new DocUI::IdeaTableEditWidget(container(), documentObj(), bound, nullptr, this,
                                                resourceContainer(), true);
    m_tableBody = body;
    using TableEditUI::TableEdit;
    using TableEditUI::TableEditRC;
    connect(body, qOverload<>(&TableEdit::selectionChanged), this, qOverload<>(&IdeaBodyEditor::selectionChanged));
    // A moved table cursor is passed on as a changed selection too, so listeners need only the one
    // signal.
    connect(body, qOverload<>(&TableEdit::currentCursorChanged), this,
            qOverload<>(&IdeaBodyEditor::selectionChanged));
    connect(body, qOverload<bool>(&TableEdit::selectionChanged), this,
            qOverload<bool>(&IdeaBodyEditor::selectionChanged));
    connect(body, &TableEdit::tableChanged, this, &IdeaBodyEditor::textChanged);
    connect(body, &TableEdit::cursorPositionChanged, this, &IdeaBodyEditor::handleCursorPositionChanged);
    connect(body, qOverload<const QString&>(&TableEditRC::anchorClicked), this,
            qOverload<const QString&>(&IdeaBodyEditor::anchorClicked));
    connect(body, qOverload<const QString&>(&TableEditRC::anchorDoubleClicked), this,
            qOverload<const QString&>(&IdeaBodyEditor::anchorClicked));
    connect(body, &TableEdit::arrowUpHitAtTop, this, &IdeaEditorWidget::previousEditor);
    connect(body, &TableEdit::arrowDownHitAtBottom, this, qOverload<int>(&IdeaEditorWidget::nextEditor));
    body->setEmitArrowSignals(true);
    placeBody(body);
}

// Makes the given widget the body that fills this editor. A null widget is ignored, so callers may
// pass on a factory's result unchecked.
void IdeaBodyEditor::placeBody(QWidget* body)
{
    if (!body)
        return;
    // Focus given to the editor lands in the body. The proxy is set anew for each body, since the
    // last one may be about to be deleted.
    setFocusProxy(body);
    // The layout is made once and serves every later body. Its zero margins let the body have the
    // full width the text was laid out for: in an editor 600 wide the body is 600 too, and any
    // margin would force a second layout.
    if (!layout()) {
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
    }
    layout()->addWidget(body);
    body->show();
}

// The hint is not looked at, so every call does the full update. Each part therefore checks for a
// real change before doing anything costly or visible to the user.
void IdeaBodyEditor::refresh(int)
{
    IdeaNode* bound = idea();
    if (!bound)
        return;
    if (m_textBody) {
        Document::DocumentSettings* settings = bound->documentSettings();
        if (settings && settings->textViewStyle()) {
            // Setting the default font lays the whole body out again, also
            // when it is the same (a layer switch refreshes every block).
            const QFont font = Document::defaultTextFont(bound);
            if (m_textBody->document()->defaultFont() != font)
                m_textBody->document()->setDefaultFont(font);
            // With a selection, setTextColor() would recolour the selected text and so change the
            // document. Without one it only sets the colour for what is typed next.
            if (!m_textBody->textCursor().hasSelection())
                m_textBody->setTextColor(m_textBody->textCursor().charFormat().foreground().color());
        }
    }
    // The table widget can outlast the idea's time as a table until the conversion is handled, so
    // the type is checked before the idea is asked for its table.
    if (m_tableBody && bound->ideaType() == Document::IdeaNodeTypes::Table) {
        // The idea may have made its table anew (a paste, a read): show that
        // one, where the user was.
        auto* table = qobject_cast<TableLib::Table*>(bound->ensureTable());
        if (table && table != m_tableBody->table()) {
            // Taken before setTable(), while it still describes what the user had selected, and
            // put back afterwards.
            const TableLib::TableSelection selection = m_tableBody->currentCursor();
            m_tableBody->setTable(table);
            m_tableBody->setSelection(selection);
        }
    }
    // This only hides. An editor whose idea becomes visible again has to be shown by someone else,
    // who can ask shouldBeVisible().
    if (!bound->isVisible(m_layer) || !bound->showInTextView(m_layer))
        hide();
}

void IdeaBodyEditor::handleIdeaNodeContentsChanged()
{
    refresh(BodyHint);
}

void IdeaBodyEditor::handleContentsChanged()
{
    IdeaNode* bound = idea();
    // Marking the text again (a link mended or broken by a change on the
    // map) changes no text: the view stays where the user has it.
    if (const DocUI::TextEditHighlighter* marks = m_textBody ? m_textBody->highlighter() : nullptr;
        marks && marks->isMarking())
        return;
    // Covers changes made from elsewhere to the selected idea; while the user types in the body,
    // handleCursorPositionChanged() does the scrolling. The cursor rectangle is relative to the
    // body and is moved into this editor's coordinates: a cursor at y 40 in a body placed at y 10
    // is reported at 50.
    if (m_textBody && bound && !m_textBody->hasFocus() && bound->isSelected())
        emit ensureVisible(m_textBody->cursorRect().translated(m_textBody->pos()));
}

void IdeaBodyEditor::handleCursorPositionChanged()
{
    // Only a focused text body scrolls the view, so a cursor moved by the program does not pull
    // the user away. The signal below goes out regardless, for a table body as well.
    if (m_textBody && m_textBody->hasFocus())
        emit ensureVisible(m_textBody->cursorRect().translated(m_textBody->pos()));
    emit cursorPositionChanged();
}

void IdeaBodyEditor::handleOnDeactivated()
{
    IdeaEditorWidget::handleOnDeactivated();
    setSafe();
}

void IdeaBodyEditor::handleIdeaNodeEditBodyTextAction(const QUuid&, int)
{
    if (!m_textBody || !idea() || idea()->ideaType() != 1)
        return;
    // textCursor() returns a copy, so moving it has no effect until it is set back. Moving without
    // keeping the anchor also drops any selection, and typing goes on at the end of the text.
    QTextCursor cursor = m_textBody->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_textBody->setTextCursor(cursor);
    m_textBody->setFocus(Qt::OtherFocusReason);
}

void IdeaBodyEditor::focusOutEvent(QFocusEvent* event)
{
    // Opening the menu bar must not count as leaving the body.
    if (event->reason() == Qt::MenuBarFocusReason)
        return;
    IdeaEditorWidget::focusOutEvent(event);
}

void IdeaBodyEditor::clearTextBackgroundColor()
{
    if (m_textBody)
        m_textBody->resetTextBackgroundColor();
}

// The body that is present decides, asked in the order table, image, text. An image view accepts
// any data that is not null, and an editor with none of the three accepts nothing.
bool IdeaBodyEditor::canInsertFromMimeData(const QMimeData* data) const
{
    if (!data)
        return false;
    if (m_tableBody)
        return m_tableBody->canInsertFromMimeData(data);
    if (m_imageView)
        return true;
    return m_textBody && m_textBody->canInsertMimeData(data);
}

bool IdeaBodyEditor::canImport(int importerType) const
{
    // A table takes CSV; a text takes the formats below.
    constexpr int csvImporter = 6;
    // The table answers first and finally. Type 7, for example, is refused by a table although a
    // text takes it, while type 6 suits both.
    if (m_tableBody)
        return importerType == csvImporter;
    if (!m_textBody)
        return false;
    switch (importerType) {
    case csvImporter:
    case 7:
    case 8:
    case 16:
    case 17:
    case 20:
    case 22:
        return true;
    default:
        return false;
    }
}

// Undo runs on the document's one stack, not on one per editor, so steps made here line up with
// those made elsewhere in the document. Without a document there is no stack and the result is
// null.
OrbelUtil::OperationStack* IdeaBodyEditor::operationStack() const
{
    Document::DocumentObj* document = documentObj();
    return document ? document->undoStack() : nullptr;
}

QStringList IdeaBodyEditor::ribbonPages()
{
    IdeaNode* bound = idea();
    // Chosen by the idea's present type rather than by m_bodyKind, so the pages are right even
    // before a conversion has rebuilt the body.
    return bound ? ribbonContexts(bound->ideaType()) : QStringList();
}

} // namespace Orbel::TView
