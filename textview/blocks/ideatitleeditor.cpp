/*
 * Shows and edits the title of one idea in the text view. Text comes from the idea through
 * refresh() and handleNodeTitleChanged() and goes back through setSafe(), which runs when the
 * title loses activation and before the refreshes that a change of style, colour, level or title
 * display causes. Formatting takes another path: the font and colour setters write to the text
 * view style under the idea's heading level, and the style's signals then bring the new look back
 * here. The methods share the edit and the colour last set on it.
 */
#include "textview/blocks/ideatitleeditor.h"

#include "app/base/container.h"
#include "core/global/enums.h"
#include "core/uiutil/colorhelpers.h"
#include "editing/textedit/textedit.h"
#include "media/markup/texteditstyle.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "model/style/textviewstyle.h"
#include "widgets/fit/texteditautoresizer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>

namespace Orbel::TView {

using Document::IdeaNode;

IdeaTitleEditor::IdeaTitleEditor(QWidget* parent, OrbelBase::Container* container,
                                 UIUtil::ResourceContainer* resources, Document::Node* documentNode,
                                 const QUuid& ideaId, int layer)
    : IdeaEditorWidget(parent, container, resources, documentNode, ideaId, layer, true)
    , EditMan::EditView(container)
    , OpMan::UndoView(container)
    , TextEditRibbonViewHelper(container)
    , ViewMan::ManagedFocusView(container)
{
    IdeaNode* bound = idea();
    // Without an idea no edit is made and nothing is registered, which is why the methods below
    // test both m_edit and idea().
    if (!bound)
        return;
    setAccessibleName(tr("accessible name IdeaTitleEditor", "AT"));
    setAccessibleDescription(tr("accessible description IdeaTitleEditor", "AD"));
    if (Document::TextViewStyle* style = textViewStyle()) {
        using Document::TextViewStyle;
        connect(style, &TextViewStyle::includeIdeaTitlesInTextChanged, this,
                &IdeaTitleEditor::handleIncludeIdeaTitlesInTextChanged);
        connect(style, &TextViewStyle::textViewHeadingFontChanged, this,
                &IdeaTitleEditor::handleTextViewHeadingFontChanged);
        connect(style, &TextViewStyle::textViewHeadingColorChanged, this,
                &IdeaTitleEditor::handleTextViewHeadingColorChanged);
        connect(style, &TextViewStyle::ideaTitlesUseColorChanged, this,
                &IdeaTitleEditor::handleIdeaTitlesUseColorChanged);
        connect(style, &TextViewStyle::ideaTitlesUseTextColorChanged, this,
                &IdeaTitleEditor::handleIdeaTitlesUseTextColorChanged);
        connect(style, &TextViewStyle::ideaTitlesUseFillColorChanged, this,
                &IdeaTitleEditor::handleIdeaTitlesUseFillColorChanged);
    }
    // No spell checker exists yet; the title of a reference idea never gets
    // one.
    m_edit = new TextEditUI::TextEdit(nullptr, this, false);
    m_edit->setEmitReturnHit(true);
    m_edit->setReportArrowHits(true);
    m_edit->setAcceptRichText(false);
    m_edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    UIUtil::keepTextLayoutAcrossShows(m_edit);
    // Only the starting state: handleDrawableNodeIsLockedChanged() keeps it in step with the lock
    // afterwards.
    m_edit->setReadOnly(bound->isLocked());
    m_edit->setAccessibleName(tr("Idea Title Editor", "AT"));
    m_edit->setAccessibleDescription(tr("Editor for the idea title", "AD"));
    updateColors();

    using TextEditUI::TextEdit;
    connect(m_edit, &QTextEdit::selectionChanged, this, qOverload<>(&IdeaTitleEditor::selectionChanged));
    connect(m_edit, qOverload<bool>(&TextEdit::selectionChanged), this,
            qOverload<bool>(&IdeaTitleEditor::selectionChanged));
    connect(m_edit, &QTextEdit::textChanged, this, &IdeaTitleEditor::textChanged);
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &IdeaTitleEditor::cursorPositionChanged);
    // Return moves on without a position, while the arrow keys at the text's edge hand theirs on,
    // hence the two overloads of nextEditor.
    connect(m_edit, &TextEdit::returnHit, this, qOverload<>(&IdeaEditorWidget::nextEditor));
    connect(m_edit, &TextEdit::arrowUpHitAtTop, this, &IdeaEditorWidget::previousEditor);
    connect(m_edit, &TextEdit::arrowDownHitAtBottom, this, qOverload<int>(&IdeaEditorWidget::nextEditor));
    // These two actions are bound by slot name, so a renamed or changed slot still compiles and
    // only fails to connect at run time.
    m_edit->addContextMenuAction(tr("&Hide Title"), this, SLOT(hideTitle()));
    m_edit->addContextMenuAction(tr("&Add Sub-Section Idea"), this, SLOT(addSubSectionIdea()));

    auto* resizer = new UIUtil::TextEditAutoResizer(m_edit, this, false, true, false, true, 2, 0);
    // The connection is to the layout of the document the edit has now. Setting new text keeps
    // that document, but giving the edit another one would need the connection made again.
    connect(m_edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, resizer,
            &UIUtil::TextEditAutoResizer::textEditChanged);
    // Fits the size once more after control is back in the event loop. With the resizer as
    // context, the call is dropped if the resizer is gone by then.
    QTimer::singleShot(1, resizer, &UIUtil::TextEditAutoResizer::textEditChanged);
    holdTextEdit(m_edit);

    EditMan::EditView::registerFocusWidget(this, this, true);
    OpMan::UndoView::registerFocusWidget(this, this, true);
    RibbonMan::RibbonView::registerFocusWidget(this, this, true);
    ViewMan::ManagedFocusView::registerFocusWidget(this, this, true);
    refresh(EverythingHint);
}

IdeaTitleEditor::~IdeaTitleEditor() = default;

QTextEdit* IdeaTitleEditor::textEdit() const
{
    return m_edit.data();
}

TextEditUI::TextEdit* IdeaTitleEditor::titleEdit() const
{
    return m_edit.data();
}

// Beyond the base's test, the idea's title flag for this layer must be set, the one that
// hideTitle() clears.
bool IdeaTitleEditor::shouldBeVisible() const
{
    IdeaNode* bound = idea();
    return ideaShownOnLayer() && bound->showTitleInTextView(m_layer);
}

bool IdeaTitleEditor::isLocked() const
{
    return idea() && idea()->isLocked();
}

// The hint is ignored: font, colour, tip, text and visibility are all brought up to date. Text
// typed but not yet stored is replaced by the idea's title, so a caller that must keep it goes
// through commitAndRefresh().
void IdeaTitleEditor::refresh(int)
{
    IdeaNode* bound = idea();
    if (!m_edit || !bound)
        return;
    updateLook(zoomedFont(bound->textViewHeadingFont(m_layer)));
    const QColor color = bound->textViewHeadingColor(m_layer);
    setToolTip(bound->tip());
    // Setting the title lays the edit out anew and puts the cursor at its
    // start: a layer switch refreshes every block. A new font needs no new
    // text: the text follows the edit's font. The text is set before the
    // editor shows: shown, it lays its block out at once, so it shows with
    // its final text, fitted at the show.
    const QString title = bound->title();
    // The shown colour is invalid until the first fill, so that fill is made even for an empty
    // title, which would equal the empty edit. Later, the same colour and text skip the block and
    // the cursor stays where it is.
    if (!m_shownColor.isValid() || color != m_shownColor || m_edit->toPlainText() != title) {
        m_edit->clear();
        // Set on the emptied edit, the colour becomes the format for text inserted next, so it
        // must come before setPlainText().
        m_edit->setTextColor(color);
        m_edit->setPlainText(title);
        m_shownColor = color;
    }
    setVisible(shouldBeVisible());
}

// The order matters, as refresh() takes its text from the idea. With "Plan" stored and "Plans"
// typed, a new heading colour would otherwise put "Plan" back; stored first, "Plans" is what
// refresh() reads.
void IdeaTitleEditor::commitAndRefresh(int hint)
{
    setSafe();
    refresh(hint);
}

// Stores the typed text in the idea. Equal text returns early, so the many calls made by style
// changes and deactivation do not write an unchanged title.
void IdeaTitleEditor::setSafe()
{
    IdeaNode* bound = idea();
    if (!m_edit || !bound)
        return;
    const QString text = m_edit->toPlainText();
    if (text == bound->title())
        return;
    if (text.isEmpty()) {
        // An emptied title is not erased: the map stops showing it.
        bound->setTitleLocation(Global::Enums::TitleInvisible);
        // The idea still has its old title, so this fills the edit again: "Plan" deleted to
        // nothing reads "Plan" once more.
        refresh(EverythingHint);
        return;
    }
    bound->setTitle(text);
}

void IdeaTitleEditor::handleOnActivated()
{
    IdeaEditorWidget::handleOnActivated();
}

// Drops the selection, leaving the cursor in place, and then stores what was typed.
void IdeaTitleEditor::handleOnDeactivated()
{
    IdeaEditorWidget::handleOnDeactivated();
    if (!idea() || !m_edit)
        return;
    QTextCursor cursor = m_edit->textCursor();
    cursor.clearSelection();
    m_edit->setTextCursor(cursor);
    setSafe();
}

void IdeaTitleEditor::handleNodeTitleChanged(const QUuid&, const QString& title)
{
    // After this editor's own setSafe() the edit already holds the title, so the cursor is not
    // disturbed. A title changed elsewhere replaces text typed here and not yet stored.
    if (!m_edit || !idea() || m_edit->toPlainText() == title)
        return;
    // Only the text: setting the font and colours again polishes the edit
    // anew, and the layout holding every block of the view follows.
    m_edit->setPlainText(title);
    setVisible(shouldBeVisible());
}

void IdeaTitleEditor::handleDrawableNodeIsLockedChanged(const QUuid&, bool locked)
{
    if (m_edit)
        m_edit->setReadOnly(locked);
}

void IdeaTitleEditor::handleDrawableNodeTipChanged(const QUuid&, const QString& tip)
{
    setToolTip(tip);
}

// The colour passed in is not used, here or in the similar handlers below: refresh() asks the idea
// for its heading colour on the layer.
void IdeaTitleEditor::handleDrawableNodeTextColorChanged(const QUuid&, const QColor&)
{
    commitAndRefresh(ColorsHint);
}

void IdeaTitleEditor::handleDrawableNodeFillColorChanged(const QUuid&, const QColor&)
{
    commitAndRefresh(ColorsHint);
}

void IdeaTitleEditor::handleIdeaNodeLevelChanged(const QUuid&, int layer, int)
{
    // An idea has a level for each layer, and font and colour follow the level on the layer shown
    // here, so changes on other layers are passed over.
    if (layer == m_layer && m_edit && idea())
        commitAndRefresh(EverythingHint);
}

void IdeaTitleEditor::handleIdeaNodeShowTitleInTextViewChanged(const QUuid&, int layer, bool)
{
    if (layer == m_layer)
        commitAndRefresh(EverythingHint);
}

void IdeaTitleEditor::handleIncludeIdeaTitlesInTextChanged(bool)
{
    // The view switches the flag of every idea it lists in one step; the
    // title follows the flag's change signal.
}

// The level in the signal is not compared with the idea's, so a change to another level's font
// also stores and refreshes this title. Its text is then left alone, as neither colour nor title
// differs.
void IdeaTitleEditor::handleTextViewHeadingFontChanged(int, const QFont&)
{
    commitAndRefresh(FontsHint);
}

void IdeaTitleEditor::handleTextViewHeadingColorChanged(int, const QColor&)
{
    commitAndRefresh(ColorsHint);
}

void IdeaTitleEditor::handleIdeaTitlesUseColorChanged(bool)
{
    commitAndRefresh(ColorsHint);
}

void IdeaTitleEditor::handleIdeaTitlesUseTextColorChanged(bool)
{
    commitAndRefresh(ColorsHint);
}

void IdeaTitleEditor::handleIdeaTitlesUseFillColorChanged(bool)
{
    commitAndRefresh(ColorsHint);
}

// Only the flag is changed here; the title disappears when
// handleIdeaNodeShowTitleInTextViewChanged() answers the change, which stores typed text first.
void IdeaTitleEditor::hideTitle()
{
    if (IdeaNode* bound = idea())
        bound->setShowTitleInTextView(m_layer, false);
}

void IdeaTitleEditor::addSubSectionIdea()
{
    if (IdeaNode* bound = idea())
        bound->addSubSectionIdea(m_layer, 1);
}

// --- Edit view ---

bool IdeaTitleEditor::canPasteMimeData(const QMimeData* data) const
{
    return data && m_edit && idea() && m_edit->canInsertMimeData(data);
}

bool IdeaTitleEditor::hasSelection() const
{
    return m_edit && idea() && !m_edit->textCursor().selectedText().isEmpty();
}

void IdeaTitleEditor::editCopy()
{
    if (!m_edit || !idea())
        return;
    // A part of a title copies the whole title.
    if (m_edit->textCursor().hasSelection())
        m_edit->selectAll();
    // Without a selection copy() leaves the clipboard as it is. After a partial selection the
    // whole title stays selected.
    m_edit->copy();
}

// The data passed in is not read: the edit does the paste itself, as plain text, since a title has
// no formatting of its own.
void IdeaTitleEditor::editPaste(const QMimeData*)
{
    if (m_edit && idea())
        m_edit->editPastePlainText();
}

void IdeaTitleEditor::editCut()
{
    if (m_edit && idea())
        m_edit->cut();
}

void IdeaTitleEditor::editDelete()
{
    if (m_edit && idea())
        m_edit->removeSelectedText();
}

void IdeaTitleEditor::editSelectAll()
{
    if (m_edit && idea())
        m_edit->selectAll();
}

// The style counts heading levels from 0 and the idea from 1, so level 3 reads entry 2. The zoom
// steps that refresh() adds are not in this font, so the setters that change and write it back
// never store the zoom in the style.
QFont IdeaTitleEditor::headingFont() const
{
    IdeaNode* bound = idea();
    Document::TextViewStyle* style = textViewStyle();
    if (!bound || !style)
        return QFont();
    return style->textViewHeadingFont(bound->level(m_layer) - 1);
}

// The font is kept in the style under the level, not in the idea, so headings of the same level
// share it. A locked idea refuses the change, and the setters below rely on this test.
void IdeaTitleEditor::setHeadingFont(const QFont& font)
{
    IdeaNode* bound = idea();
    Document::TextViewStyle* style = textViewStyle();
    if (!bound || !style || isLocked())
        return;
    style->setTextViewHeadingFont(bound->level(m_layer) - 1, font);
}

void IdeaTitleEditor::setHeadingColor(const QColor& color)
{
    IdeaNode* bound = idea();
    Document::TextViewStyle* style = textViewStyle();
    if (!bound || !style || isLocked())
        return;
    style->setTextViewHeadingColor(bound->level(m_layer) - 1, color);
    // These three flags take no level, so they switch for titles of all levels. Each of the four
    // style changes here can signal and run commitAndRefresh() again.
    style->setIdeaTitlesUseColor(true);
    style->setIdeaTitlesUseFillColor(false);
    style->setIdeaTitlesUseTextColor(true);
}

EditMan::FormatValue<QFont> IdeaTitleEditor::currentFont() const
{
    return {headingFont(), true};
}

QString IdeaTitleEditor::currentFontFamily() const
{
    return UIUtil::primaryFontFamily(headingFont());
}

int IdeaTitleEditor::currentFontPointSize() const
{
    return headingFont().pointSize();
}

EditMan::FormatValue<QColor> IdeaTitleEditor::currentTextColor() const
{
    IdeaNode* bound = idea();
    Document::TextViewStyle* style = textViewStyle();
    if (!bound || !style)
        return {QColor(), false};
    return {style->textViewHeadingColor(bound->level(m_layer) - 1), true};
}

// Gives -1 without an idea, else 1 or 0, as the italic and underline states do. QFont::Medium,
// 500, counts as not bold; QFont::DemiBold, 600, as bold.
int IdeaTitleEditor::boldState() const
{
    return idea() ? (headingFont().weight() > 500 ? 1 : 0) : -1;
}

int IdeaTitleEditor::italicState() const
{
    // Oblique counts as italic too, and switching italic off makes either one upright.
    return idea() ? (headingFont().style() != QFont::StyleNormal ? 1 : 0) : -1;
}

int IdeaTitleEditor::underlineState() const
{
    return idea() ? (headingFont().underline() ? 1 : 0) : -1;
}

void IdeaTitleEditor::setTextFont(const QFont& font)
{
    setHeadingFont(font);
}

// Like the setters after it, changes one property of the level's font and writes the whole font
// back, so the other properties are kept.
void IdeaTitleEditor::setTextFontFamily(const QString& family)
{
    QFont font = headingFont();
    font.setFamily(family);
    setHeadingFont(font);
}

void IdeaTitleEditor::setTextBold(bool bold)
{
    QFont font = headingFont();
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    setHeadingFont(font);
}

void IdeaTitleEditor::setTextItalic(bool italic)
{
    QFont font = headingFont();
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    setHeadingFont(font);
}

void IdeaTitleEditor::setTextUnderline(bool underline)
{
    QFont font = headingFont();
    font.setUnderline(underline);
    setHeadingFont(font);
}

void IdeaTitleEditor::setTextPointSize(int size)
{
    // A font sized in pixels, or a size a font does not take, stays as it is.
    QFont font = headingFont();
    if (size <= 0 || font.pointSize() <= 0)
        return;
    font.setPointSize(size);
    setHeadingFont(font);
}

void IdeaTitleEditor::setTextColor(const QColor& color)
{
    setHeadingColor(color);
}

void IdeaTitleEditor::increaseFontSize()
{
    // A font sized in pixels reports -1 points, which gives 0 here and is refused by
    // setTextPointSize().
    setTextPointSize(currentFontPointSize() + 1);
}

void IdeaTitleEditor::decreaseFontSize()
{
    const int size = currentFontPointSize();
    // Stops at one point: 12 becomes 11, but 1 stays 1, since 0 is no valid size.
    setTextPointSize(size - 1 > 0 ? size - 1 : size);
}

void IdeaTitleEditor::setShowParagraphStructure(bool show)
{
    Document::TextViewStyle* style = textViewStyle();
    if (isLocked() || !style)
        return;
    // Stored first, so that whatever reacts to the style's change finds the idea's title up to
    // date.
    setSafe();
    style->setShowParagraphStructure(show);
}

bool IdeaTitleEditor::showParagraphStructure() const
{
    Document::TextViewStyle* style = textViewStyle();
    return style && style->showParagraphStructure();
}

// Undo works on the document's stack, not on the edit's own text history; there is none once the
// document is gone.
OrbelUtil::OperationStack* IdeaTitleEditor::operationStack() const
{
    Document::DocumentObj* document = documentObj();
    return document ? document->undoStack() : nullptr;
}

QStringList IdeaTitleEditor::ribbonPages()
{
    IdeaNode* bound = idea();
    return bound ? ribbonContexts(bound->ideaType()) : QStringList();
}

} // namespace Orbel::TView
