// The Edit commands on an idea's body, a text or a table: each font or
// paragraph change is one named undo step on the idea, and a locked idea
// refuses it.
#include "textview/blocks/ideabodyeditor.h"

#include "core/global/alignmentenum.h"
#include "editing/docui/ideatableeditwidget.h"
#include "core/global/ideanodetypes.h"
#include "editing/docui/ideatexteditwidget.h"
#include "model/idea/ideanode.h"
#include "model/style/textviewstyle.h"
#include "tables/model/tablecursor.h"

#include <QTextBlock>
#include <QTextCursor>

namespace Orbel::TView {

using Document::IdeaNode;

namespace {
// Names the macro that grouped opens, whichever attribute changes: family, weight, slant,
// underline or size. The subtree commands open their own, more specific macro around it.
const QString changeFontGroup = QStringLiteral("change font");
}

// The gate for changes to the text. It is evaluated afresh on each call, so locking the idea or
// converting it to another type takes effect at the next command. A non-null result also proves
// that idea() is non-null, which the subtree commands rely on.
DocUI::IdeaTextEditWidget* IdeaBodyEditor::editableTextBody() const
{
    IdeaNode* bound = idea();
    // Type 1 pairs with the text body, as 32 does with the table body below. The QPointer yields
    // null once the widget is destroyed, so callers test one pointer for every reason to refuse.
    return bound && !bound->isLocked() && bound->ideaType() == 1 ? m_textBody.data() : nullptr;
}

DocUI::IdeaTableEditWidget* IdeaBodyEditor::editableTableBody() const
{
    IdeaNode* bound = idea();
    return bound && !bound->isLocked() && bound->ideaType() == 32 ? m_tableBody.data() : nullptr;
}

// The idea has one type, so at most one of the two bodies comes back and exactly one of the
// callbacks runs. The template is defined in this source file, so its callers have to live here
// too.
template <typename TextChange, typename TableChange>
void IdeaBodyEditor::grouped(TextChange textChange, TableChange tableChange)
{
    DocUI::IdeaTextEditWidget* text = editableTextBody();
    DocUI::IdeaTableEditWidget* table = editableTableBody();
    // Leaves before beginMacro, so a refused command opens no macro. This also covers an editor
    // with no idea, as both lookups return null then.
    if (!text && !table)
        return;
    // A cell still being typed in is its own step, not part of the format
    // change.
    if (table)
        table->commitCurrentEdit();
    // Cannot be null here, since one of the editable bodies was found. The macro has to be closed
    // on the same node that opened it, so the pointer is fetched once and kept across the
    // callback.
    IdeaNode* bound = idea();
    bound->beginMacro(changeFontGroup);
    if (text)
        textChange(text);
    else
        tableChange(table);
    bound->endMacro();
}

bool IdeaBodyEditor::canPasteMimeData(const QMimeData*) const
{
    // The data is not inspected: the answer depends on the body alone, as in canPaste.
    return canPaste();
}

bool IdeaBodyEditor::canPaste() const
{
    if (m_tableBody)
        return m_tableBody->canPaste();
    return m_textBody && m_textBody->canPasteFromClipboard();
}

bool IdeaBodyEditor::canCut() const
{
    // Tells whether there is a body to act on, not whether something is selected; hasSelection
    // answers that.
    return m_textBody || m_tableBody;
}

bool IdeaBodyEditor::canDelete() const
{
    return m_textBody || m_tableBody;
}

bool IdeaBodyEditor::canSelectAll() const
{
    return m_textBody || m_tableBody;
}

bool IdeaBodyEditor::hasSelection() const
{
    // For a table the selection is its cell cursor, so text marked inside a cell is not looked at
    // here.
    if (m_tableBody)
        return !m_tableBody->currentCursor().isEmpty();
    // An image's copy and paste need no selection.
    if (isImageView())
        return true;
    return m_textBody && !m_textBody->textCursor().selectedText().isEmpty();
}

bool IdeaBodyEditor::isImageView() const
{
    const IdeaNode* bound = idea();
    // The view pointer alone is not enough: the idea's current type has to agree, so a view left
    // over from before a type change does not count.
    return m_imageView && bound && bound->ideaType() == Document::IdeaNodeTypes::Image;
}

bool IdeaBodyEditor::canUseHighlighterPen() const
{
    return m_textBody || m_tableBody;
}

bool IdeaBodyEditor::canFormatText() const
{
    return m_textBody || m_tableBody;
}

void IdeaBodyEditor::editCopy()
{
    if (m_textBody)
        m_textBody->copy();
    else if (m_tableBody)
        m_tableBody->editCopy();
}

void IdeaBodyEditor::editPaste(const QMimeData* data)
{
    // Null data stops the command for both kinds of body, even though the table's paste takes no
    // data argument.
    if (!data)
        return;
    if (m_textBody)
        m_textBody->insertMimeData(data);
    else if (m_tableBody)
        m_tableBody->editPaste();
}

void IdeaBodyEditor::editCut()
{
    if (m_textBody)
        m_textBody->cut();
    else if (m_tableBody)
        m_tableBody->editCut();
}

void IdeaBodyEditor::editDelete()
{
    if (m_textBody)
        m_textBody->removeSelectedText();
    else if (m_tableBody)
        m_tableBody->editDelete();
}

void IdeaBodyEditor::editSelectAll()
{
    if (m_textBody)
        m_textBody->selectAll();
}

// The flag in the result tells the caller whether the value may be shown. Without a text or table
// body it is false and the font is a mere default.
EditMan::FormatValue<QFont> IdeaBodyEditor::currentFont() const
{
    if (m_tableBody)
        return {m_tableBody->currentFont(), true};
    if (!m_textBody)
        return {QFont(), false};
    // The text's format comes from the widget's edit cache, as do the family, size, colour and
    // style states below, so these queries depend on the widget keeping that cache current.
    return {m_textBody->editCache().font, true};
}

QString IdeaBodyEditor::currentFontFamily() const
{
    if (m_tableBody)
        return m_tableBody->cachedFontFamily();
    return m_textBody ? m_textBody->editCache().family : QString();
}

int IdeaBodyEditor::currentFontPointSize() const
{
    if (m_tableBody)
        return m_tableBody->cachedPointSize();
    // -1 stands for no known size. increaseFontSize and decreaseFontSize do arithmetic on this
    // value and have to cope with it.
    return m_textBody ? m_textBody->editCache().size : -1;
}

EditMan::FormatValue<QColor> IdeaBodyEditor::currentTextColor() const
{
    // For a table the flag means that the selected cells agree on the colour, so a mixed selection
    // returns a colour marked as not valid.
    if (m_tableBody)
        return {m_tableBody->cachedTextColor(), m_tableBody->textColorUniform()};
    if (!m_textBody)
        return {QColor(), false};
    return {m_textBody->editCache().color, m_textBody->editCache().colorValid};
}

namespace {

// A table's cached flag as a tool bar state: -1 where the cells differ.
int tableState(bool value, bool uniform)
{
    // Uniformly bold cells give 1, uniformly plain cells give 0, and a mix gives -1 whatever the
    // cached value is. The style state queries below return the same -1 when there is no body.
    return uniform ? int(value) : -1;
}

} // namespace

int IdeaBodyEditor::boldState() const
{
    if (m_tableBody)
        return tableState(m_tableBody->cachedBold(), m_tableBody->boldUniform());
    return m_textBody ? m_textBody->editCache().bold : -1;
}

int IdeaBodyEditor::italicState() const
{
    if (m_tableBody)
        return tableState(m_tableBody->cachedItalic(), m_tableBody->italicUniform());
    return m_textBody ? m_textBody->editCache().italic : -1;
}

int IdeaBodyEditor::underlineState() const
{
    if (m_tableBody)
        return tableState(m_tableBody->cachedUnderline(), m_tableBody->underlineUniform());
    return m_textBody ? m_textBody->editCache().underline : -1;
}

void IdeaBodyEditor::setTextFont(const QFont& font)
{
    // The callbacks capture by reference because grouped runs one of them before it returns; they
    // must not be stored or run later.
    grouped(
        [&](DocUI::IdeaTextEditWidget* body) {
            // setFont fills in the font properties of the format as a whole, so the merge replaces
            // family, size and style together. The family command below sets one property instead.
            QTextCharFormat format;
            format.setFont(font);
            body->mergeCurrentCharFormat(format);
            body->setCurrentFont(font);
        },
        // The chosen font goes to the selected cells, as every other format
        // command does; the editor widget's own font would change nothing
        // the table keeps.
        [&](DocUI::IdeaTableEditWidget* body) { body->setSelectionFont(font); });
}

void IdeaBodyEditor::setTextFontFamily(const QString& family)
{
    grouped(
        [&](DocUI::IdeaTextEditWidget* body) {
            QTextCharFormat format;
            // Merging touches just the properties that are set, so text in 12 point bold keeps its
            // size and weight and changes its family alone. The braces make a list of one family.
            format.setFontFamilies({family});
            body->mergeCurrentCharFormat(format);
            body->setFontFamily(family);
        },
        [&](DocUI::IdeaTableEditWidget* body) { body->setFontFamily(family); });
}

void IdeaBodyEditor::setTextBold(bool bold)
{
    // Worked out once, so the text and the table receive the same weight for the same button
    // state.
    const int weight = bold ? QFont::Bold : QFont::Normal;
    grouped([&](DocUI::IdeaTextEditWidget* body) { body->setFontWeight(weight); },
            [&](DocUI::IdeaTableEditWidget* body) { body->setFontWeight(weight); });
}

void IdeaBodyEditor::setTextItalic(bool italic)
{
    grouped([&](DocUI::IdeaTextEditWidget* body) { body->setFontItalic(italic); },
            [&](DocUI::IdeaTableEditWidget* body) { body->setFontItalic(italic); });
}

void IdeaBodyEditor::setTextUnderline(bool underline)
{
    grouped([&](DocUI::IdeaTextEditWidget* body) { body->setFontUnderline(underline); },
            [&](DocUI::IdeaTableEditWidget* body) { body->setFontUnderline(underline); });
}

void IdeaBodyEditor::setTextPointSize(int size)
{
    // Zero and negative sizes are dropped before a macro is opened. This also catches a step up
    // from an unknown size, where -1 + 1 gives 0.
    if (size <= 0)
        return;
    grouped([&](DocUI::IdeaTextEditWidget* body) { body->setFontPointSize(size); },
            [&](DocUI::IdeaTableEditWidget* body) { body->setFontPointSize(size); });
}

void IdeaBodyEditor::setTextColor(const QColor& color)
{
    // Goes straight to the body instead of through grouped, so no macro is opened here and no
    // pending cell edit is committed first. The background colour below takes the same route.
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->setTextColor(color);
    else if (DocUI::IdeaTableEditWidget* table = editableTableBody())
        table->setTextColor(color);
}

void IdeaBodyEditor::setTextBackgroundColor(const QColor& color)
{
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->applyHighlighterPenColor(color);
    else if (DocUI::IdeaTableEditWidget* table = editableTableBody())
        table->setBackgroundColor(color);
}

void IdeaBodyEditor::resetTextBackgroundColor()
{
    if (!m_textBody)
        return;
    m_textBody->resetTextBackgroundColor();
    // Emitted after the body has been reset, so directly connected slots already find the text
    // without its highlights.
    emit resetAllTextBackgroundColor();
}

void IdeaBodyEditor::increaseFontSize()
{
    // Steps from the cached size: 12 becomes 13. The editable check comes first, so a locked idea
    // does not get as far as the calculation.
    if (editableTextBody() || editableTableBody())
        setTextPointSize(currentFontPointSize() + 1);
}

void IdeaBodyEditor::decreaseFontSize()
{
    const int size = currentFontPointSize();
    // The bound keeps the result at 1 or more: 2 becomes 1, while 1 and the unknown size -1 are
    // left alone.
    if ((editableTextBody() || editableTableBody()) && size >= 2)
        setTextPointSize(size - 1);
}

bool IdeaBodyEditor::isWholeTextSelected() const
{
    if (m_tableBody) {
        const TableLib::TableCursor cursor = m_tableBody->currentCursor();
        // Both directions are needed: a full row spans all columns but not all rows, and is not
        // the whole table.
        return cursor.spansAllRows() && cursor.spansAllColumns();
    }
    if (!m_textBody)
        return false;
    const QTextCursor cursor = m_textBody->textCursor();
    QTextCursor end(m_textBody->document());
    end.movePosition(QTextCursor::End);
    // The selection's start and end are ordered by position, so the direction of dragging does not
    // matter. With the text "abc" the end position is 3 and a selection from 0 to 3 matches. An
    // empty document also counts as wholly selected, since all the positions are 0.
    return cursor.selectionStart() == 0 && cursor.selectionEnd() == end.position();
}

// Gathers the other ideas that a subtree command has to change, on this editor's layer. The result
// is empty without an idea.
QList<IdeaNode*> IdeaBodyEditor::subtreeTextIdeas() const
{
    QList<IdeaNode*> ideas;
    IdeaNode* bound = idea();
    if (!bound)
        return ideas;
    for (const IdeaNode* member : bound->constSubtreeIdeas(m_layer, false)) {
        // The bound idea is left out because the callers format it through its body widget first;
        // including it would apply the change twice. The cast is needed because the subtree is
        // handed out as const nodes while the callers modify them.
        if (member != bound)
            ideas.append(const_cast<IdeaNode*>(member));
    }
    return ideas;
}

// Starts from an editable text idea; from a table or a locked idea the whole subtree is left
// untouched. The other subtree commands have the same rule.
void IdeaBodyEditor::setSubtreeTextFont(const QFont& font)
{
    IdeaNode* bound = idea();
    // This check also covers a null idea, so bound can be used below without a test of its own.
    if (!editableTextBody())
        return;
    bound->beginMacro(QStringLiteral("Change font"));
    // This opens and closes grouped's own macro inside the outer one, so the outer endMacro has to
    // stay after the loop for the members' changes to belong to the same group.
    setTextFont(font);
    for (IdeaNode* member : subtreeTextIdeas()) {
        // The default font and the font of the text are set by separate calls on the node, so both
        // are made for each member.
        member->setDefaultTextFont(font);
        member->setTextFont(font);
    }
    bound->endMacro();
}

void IdeaBodyEditor::setSubtreeTextFontFamily(const QString& family)
{
    IdeaNode* bound = idea();
    if (!editableTextBody())
        return;
    bound->beginMacro(QStringLiteral("Change font family"));
    setTextFontFamily(family);
    // Silences the signals of this editor, not those of the nodes, while the other ideas change.
    // The body's own change comes before it, so its signals still go out.
    const bool blocked = blockSignals(true);
    for (IdeaNode* member : subtreeTextIdeas()) {
        member->setDefaultTextFontFamily(family);
        member->setTextFontFamily(family);
    }
    // Restores the earlier state instead of passing false, so a caller that had already blocked
    // the signals keeps them blocked.
    blockSignals(blocked);
    bound->endMacro();
}

void IdeaBodyEditor::setSubtreeTextPointSize(int size)
{
    IdeaNode* bound = idea();
    // The size is checked here as well as in setTextPointSize, because the members below are set
    // directly and would otherwise receive a zero or negative size.
    if (!editableTextBody() || size <= 0)
        return;
    bound->beginMacro(QStringLiteral("Change font size"));
    setTextPointSize(size);
    for (IdeaNode* member : subtreeTextIdeas()) {
        member->setDefaultTextPointSize(size);
        member->setTextPointSize(size);
    }
    bound->endMacro();
}

void IdeaBodyEditor::resetSubtreeTextBackgroundColor()
{
    IdeaNode* bound = idea();
    if (!editableTextBody())
        return;
    bound->beginMacro(QStringLiteral("Change text background color"));
    // The bound idea is cleared through its widget, which also emits resetAllTextBackgroundColor;
    // the members are cleared on their nodes.
    resetTextBackgroundColor();
    for (IdeaNode* member : subtreeTextIdeas())
        member->clearTextBackground();
    bound->endMacro();
}

bool IdeaBodyEditor::canSetCharVerticalAlignment() const
{
    return m_textBody;
}

int IdeaBodyEditor::charVerticalAlignment() const
{
    return m_textBody ? m_textBody->currentVerticalAlignment() : 0;
}

void IdeaBodyEditor::setCharVerticalAlignment(int alignment)
{
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->setVerticalAlignment(alignment);
}

bool IdeaBodyEditor::canSetTextAlignment() const
{
    return m_textBody || m_tableBody;
}

int IdeaBodyEditor::textAlignment() const
{
    // The table keeps its own alignment type, so it is converted to Qt's flags and callers read
    // one encoding for both bodies. setTextAlignment converts the other way. 0 means that no flag
    // is set.
    if (m_tableBody)
        return static_cast<int>(UIUtil::alignmentToQt(m_tableBody->currentAlignment()));
    return m_textBody ? static_cast<int>(m_textBody->alignment()) : 0;
}

void IdeaBodyEditor::setTextAlignment(int alignment)
{
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->setAlignment(Qt::Alignment(alignment));
    else if (DocUI::IdeaTableEditWidget* table = editableTableBody())
        table->setAlignment(UIUtil::alignmentFromQt(Qt::Alignment(alignment)));
}

bool IdeaBodyEditor::canSetListStyle() const
{
    return m_textBody;
}

void IdeaBodyEditor::setListStyle(int style)
{
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->setListStyle(style);
}

void IdeaBodyEditor::removeListStyle()
{
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->removeList();
}

int IdeaBodyEditor::listStyle() const
{
    return m_textBody ? m_textBody->currentListStyle() : 0;
}

bool IdeaBodyEditor::canAddNote() const
{
    // Asks for the idea's type, not for the widget, so it can be true before a text body exists;
    // editAddNote therefore tests the body itself.
    return idea() && idea()->ideaType() == 1;
}

void IdeaBodyEditor::editAddNote()
{
    if (m_textBody)
        m_textBody->insertNoteInteractively();
}

bool IdeaBodyEditor::canShowParagraphStructure() const
{
    return idea() && idea()->ideaType() == 1;
}

void IdeaBodyEditor::setShowParagraphStructure(bool show)
{
    Document::TextViewStyle* style = textViewStyle();
    // The order matters: canShowParagraphStructure proves that idea() is non-null before isLocked
    // is called on it.
    if (!canShowParagraphStructure() || !style || idea()->isLocked())
        return;
    setSafe();
    // The setting lives in the text view's style, not in this body, so showParagraphStructure
    // reads it back from there.
    style->setShowParagraphStructure(show);
}

bool IdeaBodyEditor::showParagraphStructure() const
{
    Document::TextViewStyle* style = textViewStyle();
    return style && style->showParagraphStructure();
}

} // namespace Orbel::TView

namespace Orbel::TView {

// --- Table view: the table commands reach a table idea's table ---

bool IdeaBodyEditor::canAddRow() const
{
    // Without a table body the answer is false, which turns the command off for other kinds of
    // idea. The queries below follow the same pattern, with the table deciding from its own state.
    return m_tableBody && m_tableBody->canAddRow();
}

bool IdeaBodyEditor::canRemoveRow() const
{
    return m_tableBody && m_tableBody->canRemoveRow();
}

bool IdeaBodyEditor::canMoveRowUp() const
{
    return m_tableBody && m_tableBody->canMoveRowUp();
}

bool IdeaBodyEditor::canMoveRowDown() const
{
    return m_tableBody && m_tableBody->canMoveRowDown();
}

bool IdeaBodyEditor::canAddColumn() const
{
    return m_tableBody && m_tableBody->canAddColumn();
}

bool IdeaBodyEditor::canRemoveColumn() const
{
    return m_tableBody && m_tableBody->canRemoveColumn();
}

bool IdeaBodyEditor::canMoveColumnLeft() const
{
    return m_tableBody && m_tableBody->canMoveColumnLeft();
}

bool IdeaBodyEditor::canMoveColumnRight() const
{
    return m_tableBody && m_tableBody->canMoveColumnRight();
}

bool IdeaBodyEditor::canEditCellProperties() const
{
    return m_tableBody && m_tableBody->canEditCellProperties();
}

bool IdeaBodyEditor::canEditTableProperties() const
{
    // A table body is enough here; unlike the cell query above, the table is not asked.
    return m_tableBody;
}

void IdeaBodyEditor::addRow()
{
    // The matching query is not repeated here; the test just guards against a missing or destroyed
    // table body. The commands below do the same.
    if (m_tableBody)
        m_tableBody->addRow();
}

void IdeaBodyEditor::removeRow()
{
    if (m_tableBody)
        m_tableBody->removeRow();
}

void IdeaBodyEditor::moveRowUp()
{
    if (m_tableBody)
        m_tableBody->moveRowUp();
}

void IdeaBodyEditor::moveRowDown()
{
    if (m_tableBody)
        m_tableBody->moveRowDown();
}

void IdeaBodyEditor::addColumn()
{
    if (m_tableBody)
        m_tableBody->addColumn();
}

void IdeaBodyEditor::removeColumn()
{
    if (m_tableBody)
        m_tableBody->removeColumn();
}

void IdeaBodyEditor::moveColumnLeft()
{
    if (m_tableBody)
        m_tableBody->moveColumnLeft();
}

void IdeaBodyEditor::moveColumnRight()
{
    if (m_tableBody)
        m_tableBody->moveColumnRight();
}

void IdeaBodyEditor::cellProperties()
{
    if (m_tableBody)
        m_tableBody->cellProperties();
}

void IdeaBodyEditor::tableProperties()
{
    if (m_tableBody)
        m_tableBody->tableProperties();
}

} // namespace Orbel::TView
