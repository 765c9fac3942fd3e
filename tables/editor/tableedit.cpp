/*
 * A table editor widget: a view on a Table, with a bar above it for the style set, the cell name
 * and the cell text. A selection made in the view becomes m_cursor, which fills the bar and feeds
 * the current... signals, while the formatting setters act through currentCursor().
 * updateEditCache condenses the selected cells into one value and one "uniform" flag per property
 * and signals only what changed. Changes in the table come back through the signals wired in
 * connectTable, refresh that cache where cells are concerned and go out as tableChanged. The
 * methods that edit the table or its cells return early while m_readOnly is set.
 */
#include "tables/editor/tableedit.h"

#include "core/uiutil/colorhelpers.h"
#include "media/icons/icondatabase.h"
#include "model/idea/ideanode.h"
#include "model/settings/documentsettings.h"
#include "model/style/tablestyle.h"
#include "tables/editor/tablecelldelegate.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "widgets/fit/tableviewautoresizer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace Orbel::TableEditUI {

using Orbel::TableLib::CellCoords;
using Orbel::TableLib::CellLook;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;
using Orbel::TableLib::TableCursor;
using Orbel::TableLib::TableSelection;

namespace {

// Without an icon database the result is an empty icon, so the editor can also be built in a
// program that has not set one up.
QIcon menuIcon(const char* name)
{
    if (!Orbel::IconDB::IconDatabase::hasInstance())
        return QIcon();
    return Orbel::IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name));
}

// None stands for any other key press and lets eventFilter go on with its own checks.
enum class ClipboardCommand { None, Copy, Cut, Paste };

// The clipboard command a key press asks for, as QKeyEvent::matches answers
// it. That call builds the platform's binding list afresh each time, which
// made the three questions cost more than the select-all they stood before;
// the platform's bindings do not change while the program runs.
ClipboardCommand clipboardCommandOf(const QKeyEvent& event)
{
    // Filled at the first key press and then kept. A command can have several bindings, such as
    // Ctrl+C and Ctrl+Insert for copy, hence lists and not single sequences.
    static const QList<QKeySequence> copy = QKeySequence::keyBindings(QKeySequence::Copy);
    static const QList<QKeySequence> cut = QKeySequence::keyBindings(QKeySequence::Cut);
    static const QList<QKeySequence> paste = QKeySequence::keyBindings(QKeySequence::Paste);
    // The keypad and group switch modifiers make no difference.
    const int modifiers = event.modifiers().toInt() & ~int(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    // Key and modifiers combine into one number, the form in which a one-chord sequence is stored.
    // The match is exact: Ctrl+Shift+C is not Ctrl+C, while Ctrl+Insert on the keypad matches
    // because the keypad bit was masked out above.
    const QKeySequence pressed(modifiers | event.key());
    if (copy.contains(pressed))
        return ClipboardCommand::Copy;
    if (cut.contains(pressed))
        return ClipboardCommand::Cut;
    if (paste.contains(pressed))
        return ClipboardCommand::Paste;
    return ClipboardCommand::None;
}

} // namespace

// The view and the delegate must exist before setTable, which uses both, and the cursor has no
// table until then. The node may be null; the style set box then stays empty and unconnected.
TableEdit::TableEdit(Orbel::Document::IdeaNode* node, QWidget* parent, bool noAutoResize)
    : QAbstractScrollArea(parent)
    , m_cursor(nullptr)
{
    m_tableSetCombo = new QComboBox(this);
    if (node) {
        if (const Orbel::Document::DocumentSettings* settings = node->documentSettings()) {
            if (const Orbel::Document::TableStyle* style = settings->tableStyle())
                m_tableSetCombo->addItems(style->styleSetNames());
        }
        // Set before the signal is connected, so that showing the node's present index does not
        // write it back to the node.
        m_tableSetCombo->setCurrentIndex(node->tableSetIndex());
        connect(m_tableSetCombo.data(), qOverload<int>(&QComboBox::currentIndexChanged), node,
                &Orbel::Document::IdeaNode::setTableSet);
        // Together with the connection above this keeps node and box in step both ways. It does
        // not run in circles, because the box signals only when its index really changes.
        connect(node, &Orbel::Document::IdeaNode::tableSetChanged, this, &TableEdit::handleTableSetChanged);
    }

    m_cellNameCombo = new QComboBox(this);
    m_cellNameCombo->setEditable(true);
    m_cellValueEdit = new QLineEdit(this);
    // Fires on Return and also when the field loses focus, so the handler has to cope with text
    // nobody changed.
    connect(m_cellValueEdit, &QLineEdit::editingFinished, this, &TableEdit::handleCellLEEditingFinished);

    m_view = new TableView(this);
    m_delegate = new TableCellDelegate(nullptr, m_view);
    m_view->setItemDelegate(m_delegate);
    m_view->setShowGrid(false);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the view's key presses before the view handles them.
    m_view->installEventFilter(this);
    connect(m_view, &QWidget::customContextMenuRequested, this, &TableEdit::handleTableViewContextMenuRequested);
    if (QHeaderView* header = m_view->horizontalHeader()) {
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QWidget::customContextMenuRequested, this, &TableEdit::handleHorizontalHeaderContextMenuRequested);
    }
    if (QHeaderView* header = m_view->verticalHeader()) {
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QWidget::customContextMenuRequested, this, &TableEdit::handleVerticalHeaderContextMenuRequested);
    }

    // The editor has a table from the start, so the queries and setters work before a caller
    // supplies its own.
    setTable(new Table(QUuid::createUuid(), this, QSize(26, 100)));

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_tableSetCombo);
    bar->addWidget(m_cellNameCombo);
    bar->addWidget(m_cellValueEdit);
    layout->addLayout(bar);
    layout->addWidget(m_view);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // Focus given to the editor goes to the view, where the keys are handled.
    setFocusProxy(m_view);

    if (!noAutoResize)
        new UIUtil::TableViewAutoResizer(m_view, false, true, false, true, true, true, true, false, false, 2, 0);

    // Fills the cache for the first table. No outside listener can be connected during
    // construction, so whoever needs the starting values has to ask for them.
    updateEditCache();

    m_undoIcon = menuIcon("undo");
    m_redoIcon = menuIcon("redo");
    m_copyIcon = menuIcon("copy");
    m_cutIcon = menuIcon("cut");
    m_pasteIcon = menuIcon("paste");
    m_deleteIcon = menuIcon("delete");
    m_cellPropertiesIcon = menuIcon("tablecellproperties");
    m_tablePropertiesIcon = menuIcon("tableproperties");
    m_rowAddIcon = menuIcon("tablerowadd");
    m_rowRemoveIcon = menuIcon("tablerowremove");
    m_rowMoveUpIcon = menuIcon("tablerowmoveup");
    m_rowMoveDownIcon = menuIcon("tablerowmovedown");
    m_columnAddIcon = menuIcon("tablecolumnadd");
    m_columnRemoveIcon = menuIcon("tablecolumnremove");
    m_columnMoveLeftIcon = menuIcon("tablecolumnmoveleft");
    m_columnMoveRightIcon = menuIcon("tablecolumnmoveright");

    // Both setSelection and handleSelectionChanged emit this signal, so either way of moving the
    // cursor refreshes the cache.
    connect(this, &TableEdit::cursorPositionChanged, this, &TableEdit::updateEditCache);
}

TableEdit::~TableEdit() = default;

Table* TableEdit::table() const
{
    return m_table.data();
}

// --- The table --------------------------------------------------------------

void TableEdit::connectTable(bool connecting)
{
    Table* t = m_table.data();
    if (!t)
        return;
    if (!connecting) {
        // Drops every connection from this table to this editor at once, so a connection added
        // below needs no counterpart here.
        disconnect(t, nullptr, this, nullptr);
        return;
    }
    // Signal to signal: the table's undo and redo state is passed on unchanged.
    connect(t, &Table::redoAvailableChanged, this, &TableEdit::redoAvailableChanged);
    connect(t, &Table::undoAvailableChanged, this, &TableEdit::undoAvailableChanged);
    // From here to the default alignment, each change can alter what the cache holds for the
    // selected cells, so the slot refreshes it.
    connect(t, &Table::cellChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::cellCoordsChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::cellContentsChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::cellFontChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::cellColorChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::cellBackgroundColorChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::cellAlignmentChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::cellFormulaChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::cellValueChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::defaultFontChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::defaultColorChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::defaultBackgroundColorChanged, this, &TableEdit::handleTableCellChanged);
    connect(t, &Table::defaultAlignmentChanged, this, &TableEdit::handleTableCellChanged);
    // Size, borders and padding are not in the cache, so these changes are only passed on.
    connect(t, &Table::sizeChanged, this, &TableEdit::handleTableChanged);
    connect(t, &Table::borderLineWidthChanged, this, &TableEdit::handleTableChanged);
    connect(t, &Table::cellPaddingChanged, this, &TableEdit::handleTableChanged);
    connect(t, &Table::borderColorChanged, this, &TableEdit::handleTableChanged);
}

void TableEdit::setTable(Table* table)
{
    // Must come first, while m_table still points to the old table; afterwards its signals could
    // no longer be disconnected and would keep reaching this editor.
    connectTable(false);
    m_delegate->setTable(table);
    m_cursor.setTable(table);
    m_table = table;
    m_view->setModel(table);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // setModel gives the view a selection model for the new table, so this connection has to
    // follow it.
    if (QItemSelectionModel* model = m_view->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, &TableEdit::handleSelectionChanged,
                Qt::UniqueConnection);
    // The view and its header stay the same from table to table; without the unique connection a
    // second setTable would make the slot run twice for each click.
    connect(m_view, &QAbstractItemView::clicked, this, &TableEdit::handleItemActivated, Qt::UniqueConnection);
    if (QHeaderView* header = m_view->horizontalHeader())
        connect(header, &QHeaderView::sectionHandleDoubleClicked, this, &TableEdit::onColumnDoubleClicked,
                Qt::UniqueConnection);
    connectTable(true);
}

// Selects the ranges in the view first and then sets the cursor itself. On the way, each change in
// the selection model can run handleSelectionChanged, which sets the cursor to the ranges selected
// so far; the assignment at the end settles it on the whole selection.
void TableEdit::setSelection(const TableSelection& selection)
{
    Table* t = m_table.data();
    if (!t)
        return;
    if (QItemSelectionModel* model = m_view->selectionModel()) {
        model->clearSelection();
        for (const Orbel::TableLib::CellRange& range : selection.ranges()) {
            model->select(QItemSelection(t->modelIndex(range.topLeft), t->modelIndex(range.bottomRight)),
                          QItemSelectionModel::Select);
        }
    }
    // Assigns only the selection part, so the cursor keeps its table. This is also where an empty
    // selection reaches the cursor, since handleSelectionChanged leaves the cursor alone when
    // nothing is selected.
    static_cast<TableSelection&>(m_cursor) = selection;
    emit currentCursorChanged(m_cursor);
    emit currentCursorChanged();
    emit cursorPositionChanged();
}

void TableEdit::selectCursor(const TableCursor& cursor)
{
    // Only the ranges are taken over. They are applied to this editor's table, whichever table the
    // given cursor belongs to.
    setSelection(cursor);
}

void TableEdit::setReadOnly(bool readOnly)
{
    // The flag stops the editing methods here; the view and the value field are told separately
    // because they accept input on their own.
    m_readOnly = readOnly;
    m_view->setReadOnly(readOnly);
    m_cellValueEdit->setReadOnly(readOnly);
    if (m_tableSetCombo)
        m_tableSetCombo->setEnabled(!readOnly);
}

// --- Queries ----------------------------------------------------------------

QFont TableEdit::currentFont() const
{
    return m_cursor.font();
}

QColor TableEdit::currentTextColor() const
{
    return m_cursor.color();
}

QColor TableEdit::currentBackgroundColor() const
{
    return m_cursor.backgroundColor();
}

UIUtil::AlignmentEnum::Alignment TableEdit::currentAlignment() const
{
    return m_cursor.alignment();
}

QFont TableEdit::tableDefaultFont() const
{
    return m_table ? m_table->defaultFont() : QFont();
}

bool TableEdit::canUndo() const
{
    return m_table && m_table->canUndo();
}

bool TableEdit::canRedo() const
{
    return m_table && m_table->canRedo();
}

QString TableEdit::undoText() const
{
    return m_table ? m_table->undoText() : tr("Nothing to undo");
}

QString TableEdit::redoText() const
{
    return m_table ? m_table->redoText() : tr("Nothing to redo");
}

// --- Formatting -------------------------------------------------------------

void TableEdit::setBaseStyle(const QFont& font, const QColor& color)
{
    // Only remembers the style. The table changes when resetBaseStyle makes the font its default.
    m_baseFont = font;
    m_baseColor = color;
    m_baseStyleSet = true;
}

void TableEdit::resetBaseStyle()
{
    if (m_readOnly)
        return;
    // Before the first setBaseStyle there is no font to go back to, and the table keeps its
    // default.
    if (m_baseStyleSet && m_table)
        m_table->setDefaultFont(m_baseFont);
}

void TableEdit::setTableDefaultFont(const QFont& font)
{
    if (m_readOnly)
        return;
    if (m_table)
        m_table->setDefaultFont(font);
}

void TableEdit::setSelectionFont(const QFont& font)
{
    // The formatting setters below share this shape: check for read-only, then one call on the
    // cursor. They leave the cache alone; it is refreshed when the table signals the changed
    // cells.
    if (m_readOnly)
        return;
    currentCursor().setFont(font);
}

void TableEdit::setFontWeight(int weight)
{
    if (m_readOnly)
        return;
    currentCursor().setFontWeight(weight);
}

void TableEdit::setTextColor(const QColor& color)
{
    if (m_readOnly)
        return;
    currentCursor().setColor(color);
}

void TableEdit::setBackgroundColor(const QColor& color)
{
    if (m_readOnly)
        return;
    currentCursor().setBackgroundColor(color);
}

void TableEdit::resetBackgroundColor() {}

void TableEdit::setFontUnderline(bool underline)
{
    if (m_readOnly)
        return;
    currentCursor().setFontUnderline(underline);
}

void TableEdit::setFontItalic(bool italic)
{
    if (m_readOnly)
        return;
    currentCursor().setFontItalic(italic);
}

void TableEdit::setFontPointSize(int points)
{
    if (m_readOnly)
        return;
    currentCursor().setFontPointSize(points);
}

void TableEdit::setFontFamily(const QString& family)
{
    if (m_readOnly)
        return;
    currentCursor().setFontFamily(family);
}

void TableEdit::setAlignment(UIUtil::AlignmentEnum::Alignment alignment)
{
    if (m_readOnly)
        return;
    currentCursor().setAlignment(alignment);
}

void TableEdit::undo()
{
    if (m_readOnly)
        return;
    // With nothing to undo the call has no effect, so a caller need not ask canUndo first.
    if (m_table && m_table->canUndo())
        m_table->undo();
}

void TableEdit::redo()
{
    if (m_readOnly)
        return;
    if (m_table && m_table->canRedo())
        m_table->redo();
}

void TableEdit::commitCurrentEdit()
{
    QMetaObject::invokeMethod(m_view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, this));
}

// Works in three steps: keep the old values, read the new ones from the selection, then signal the
// differences. The value kept is that of the first cell, and the flag tells whether the others
// agree. For point sizes 10, 10 and 12 the cache holds 10 and "not uniform", and if it held a
// uniform 10 before, editFontSizeChanged(10, false) goes out.
void TableEdit::updateEditCache()
{
    // These copies are what the comparisons at the end are made against, so a newly cached value
    // needs one here as well.
    const QString family = m_cachedFontFamily;
    const bool familyUniform = m_fontFamilyUniform;
    const QFont font = m_cachedFont;
    const bool fontUniform = m_fontUniform;
    const int pointSize = m_cachedPointSize;
    const bool pointSizeUniform = m_pointSizeUniform;
    const QColor textColor = m_cachedTextColor;
    const bool textColorUniform = m_textColorUniform;
    const QColor backgroundColor = m_cachedBackgroundColor;
    const bool backgroundColorUniform = m_backgroundColorUniform;
    const bool bold = m_cachedBold;
    const bool boldUniform = m_boldUniform;
    const bool italic = m_cachedItalic;
    const bool italicUniform = m_italicUniform;
    const bool underline = m_cachedUnderline;
    const bool underlineUniform = m_underlineUniform;
    const int alignment = m_cachedAlignment;
    const bool alignmentUniform = m_alignmentUniform;

    // Takes its argument by value because it may replace it: a font without a family gives way to
    // the table's default font as a whole, so size, weight and style then come from the default
    // too.
    const auto takeFont = [this](QFont cellFont) {
        QString cellFamily = UIUtil::primaryFontFamily(cellFont);
        if (cellFamily.isEmpty()) {
            cellFont = tableDefaultFont();
            cellFamily = UIUtil::primaryFontFamily(cellFont);
        }
        m_cachedFont = cellFont;
        m_cachedFontFamily = cellFamily;
        m_cachedPointSize = cellFont.pointSize();
        // Weights above Medium (500) count as bold, so DemiBold at 600 does and Medium does not.
        // The comparison below must use the same limit.
        m_cachedBold = cellFont.weight() > 500;
        // Oblique counts as italic too.
        m_cachedItalic = cellFont.style() != QFont::StyleNormal;
        m_cachedUnderline = cellFont.underline();
    };
    // The flags start true and the comparison only ever lowers them, so this has to run before it.
    const auto allUniform = [this] {
        m_fontFamilyUniform = m_fontUniform = m_pointSizeUniform = m_textColorUniform = m_backgroundColorUniform =
            m_boldUniform = m_italicUniform = m_underlineUniform = m_alignmentUniform = true;
    };

    // With nothing selected the values come from the cursor itself, and there is nothing they
    // could disagree with.
    if (m_cursor.isEmpty()) {
        takeFont(currentFont());
        m_cachedAlignment = currentAlignment();
        m_cachedTextColor = currentTextColor();
        m_cachedBackgroundColor = currentBackgroundColor();
        allUniform();
    } else {
        // The first cell is the one nearest the top-left, as a walk over
        // positions meets it; the others are compared with it only while
        // some value still agrees, and a font shared with the first or the
        // last one compared agrees alike.
        const Table* t = m_table.data();
        // Null when there is no table or the selected positions hold no cell. The cache then keeps
        // its former values, and no signal goes out.
        const TableCell* first = t ? t->firstCellInRanges(m_cursor.ranges()) : nullptr;
        if (first) {
            takeFont(first->font());
            m_cachedTextColor = first->color();
            m_cachedBackgroundColor = first->backgroundColor();
            m_cachedAlignment = first->alignment();
            allUniform();
            // Every cell is read while some value still agrees, and on a
            // sheet of one family and size that is every cell: each is
            // asked no more than what is still open, its font compared at
            // all only while a font value agrees and only when it is no
            // copy of the first or the last font compared.
            const QString cachedFamily = m_cachedFont.family();
            bool fontOpen = true;
            bool colorsOpen = true;
            QFont compared;
            bool comparedAny = false;
            // Compares one cell, or one look shared by many, with the first cell and returns
            // whether anything is still open. The font and the other values close separately: once
            // all font flags are down, only colours and alignment are still compared.
            const auto compare = [&](const QFont& cellFont, const QColor& color, const QColor& backgroundColor,
                                     int alignment) {
                if (fontOpen) {
                    // isCopyOf only asks whether two fonts share their data, which is far cheaper
                    // than comparing them. If the first cell has font A and the next thousand
                    // share font B, B is compared in full once and skipped 999 times; skipping is
                    // right because B has already lowered every flag it can.
                    if (!cellFont.isCopyOf(m_cachedFont) && (!comparedAny || !cellFont.isCopyOf(compared))) {
                        // The same family names the same first family.
                        if (m_fontFamilyUniform && cellFont.family() != cachedFamily
                            && UIUtil::primaryFontFamily(cellFont) != m_cachedFontFamily)
                            m_fontFamilyUniform = false;
                        if (cellFont.pointSize() != m_cachedPointSize)
                            m_pointSizeUniform = false;
                        if (m_fontUniform && cellFont != m_cachedFont)
                            m_fontUniform = false;
                        if ((cellFont.weight() > 500) != m_cachedBold)
                            m_boldUniform = false;
                        if ((cellFont.style() != QFont::StyleNormal) != m_cachedItalic)
                            m_italicUniform = false;
                        if (cellFont.underline() != m_cachedUnderline)
                            m_underlineUniform = false;
                        fontOpen = m_fontFamilyUniform || m_pointSizeUniform || m_fontUniform || m_boldUniform
                                   || m_italicUniform || m_underlineUniform;
                        // Once the last font flag is down no further font is looked at, so there
                        // is nothing to remember.
                        if (fontOpen) {
                            compared = cellFont;
                            comparedAny = true;
                        }
                    }
                }
                if (colorsOpen) {
                    if (m_textColorUniform && color != m_cachedTextColor)
                        m_textColorUniform = false;
                    if (m_backgroundColorUniform && backgroundColor != m_cachedBackgroundColor)
                        m_backgroundColorUniform = false;
                    if (m_alignmentUniform && alignment != m_cachedAlignment)
                        m_alignmentUniform = false;
                    colorsOpen = m_textColorUniform || m_backgroundColorUniform || m_alignmentUniform;
                }
                return fontOpen || colorsOpen;
            };
            // A select-all asks the table's few looks instead of its cells.
            const bool byLooks = t->visitLooksInRanges(m_cursor.ranges(), [&compare](const CellLook& look) {
                return compare(look.font, look.color, look.backgroundColor, look.alignment);
            });
            // False from the table means that it did not answer by looks, so the cells themselves
            // are walked with the same comparison.
            if (!byLooks) {
                t->visitCellsInRanges(m_cursor.ranges(), [&compare](const TableCell* cell) {
                    return compare(cell->font(), cell->color(), cell->backgroundColor(), cell->alignment());
                });
            }
        }
    }

    // The signals wait until all values are settled, so a slot that reads the editor meets no
    // half-updated cache. A changed flag alone is enough: going from a uniform 10 to a mixed 10 is
    // signalled as well.
    if (family != m_cachedFontFamily || familyUniform != m_fontFamilyUniform)
        emit editFontFamilyChanged(m_cachedFontFamily, m_fontFamilyUniform);
    if (font != m_cachedFont || fontUniform != m_fontUniform)
        emit editFontChanged(m_cachedFont, m_fontUniform);
    if (pointSize != m_cachedPointSize || pointSizeUniform != m_pointSizeUniform)
        emit editFontSizeChanged(m_cachedPointSize, m_pointSizeUniform);
    if (textColor != m_cachedTextColor || textColorUniform != m_textColorUniform)
        emit editTextColorChanged(m_cachedTextColor, m_textColorUniform);
    if (backgroundColor != m_cachedBackgroundColor || backgroundColorUniform != m_backgroundColorUniform)
        emit editBackgroundColorChanged(m_cachedBackgroundColor, m_backgroundColorUniform);
    if (bold != m_cachedBold || boldUniform != m_boldUniform)
        emit editFontBoldChanged(m_cachedBold, m_boldUniform);
    if (italic != m_cachedItalic || italicUniform != m_italicUniform)
        emit editFontItalicChanged(m_cachedItalic, m_italicUniform);
    if (underline != m_cachedUnderline || underlineUniform != m_underlineUniform)
        emit editFontUnderlineChanged(m_cachedUnderline, m_underlineUniform);
    if (alignment != m_cachedAlignment || alignmentUniform != m_alignmentUniform)
        emit editAlignmentChanged(m_cachedAlignment, m_alignmentUniform);
}

// --- Selection and the bar --------------------------------------------------------

void TableEdit::handleTableCellChanged()
{
    // Refreshed first, so that listeners to tableChanged already find the new values.
    updateEditCache();
    emit tableChanged();
}

void TableEdit::handleTableChanged()
{
    emit tableChanged();
}

void TableEdit::handleSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    const QItemSelectionModel* model = m_view->selectionModel();
    if (!model) {
        // The argument says whether the selection is empty; without a selection model it is
        // reported as empty.
        emit selectionChanged(true);
        emit selectionChanged();
        return;
    }
    // The view's ranges, never its indexes one by one: selecting a whole
    // sheet stays one range.
    const QItemSelection selection = model->selection();
    const bool empty = selection.isEmpty();
    // When the selection becomes empty the cursor keeps the last selected cells and the bar keeps
    // their text; only the signals that report the selection go out.
    if (!empty) {
        m_cursor = TableCursor(m_table.data(), Table::selectionFromRanges(selection));
        emit currentCursorChanged(m_cursor);
        // Runs updateEditCache through the connection made in the constructor, so the edit...
        // signals come before the current... signals below.
        emit cursorPositionChanged();
    }
    emit currentCursorChanged();
    if (!empty) {
        updateCurrentInUI();
        // Fetched once for all four signals, not by a separate query for each.
        const Orbel::TableLib::TableCursorConst::Formatting current = m_cursor.formatting();
        emit currentFontChanged(current.font);
        emit currentColorChanged(current.color);
        emit currentBackgroundColorChanged(current.backgroundColor);
        emit currentAlignmentChanged(current.alignment);
    }
    emit selectionChanged(empty);
    emit selectionChanged();
}

void TableEdit::updateCurrentInUI()
{
    if (m_cellNameCombo->count() > 0)
        m_cellNameCombo->clear();
    // On an editable box this sets only the text and adds no item, so the list stays empty unless
    // the cell has a name.
    m_cellNameCombo->setCurrentText(m_cursor.toString());
    const Table* t = m_table.data();
    // Stays null for a selection of several cells and for a single position that holds no cell;
    // the value field is then cleared.
    const TableCell* cell = m_cursor.cellCount() == 1 && t ? t->cellAt(m_cursor.topLeft()) : nullptr;
    if (!cell) {
        m_cellValueEdit->clear();
        return;
    }
    m_cellValueEdit->setText(cell->editText());
    if (!cell->name().isEmpty()) {
        m_cellNameCombo->clear();
        m_cellNameCombo->insertItem(0, cell->coords().toString());
        // Inserted at 0 as well, which moves the coordinates down: for a cell B2 named Total the
        // list reads Total, B2, and the name is the one selected.
        m_cellNameCombo->insertItem(0, cell->name());
        m_cellNameCombo->setCurrentIndex(m_cellNameCombo->findText(cell->name(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void TableEdit::handleCellLEEditingFinished()
{
    if (m_readOnly)
        return;
    Table* t = m_table.data();
    if (!t)
        return;
    // One target, one step: the cell the name box names, else the current
    // cell.
    // A range or a list in the box names no single cell (read as an
    // address, "A1:B2" would be A12).
    const QString reference = m_cellNameCombo->currentText();
    const bool single = !reference.contains(QLatin1Char(':')) && !reference.contains(QLatin1Char(','));
    // The cursor's top-left cell is the target unless the name box leads to an existing cell. That
    // is also how text reaches a selected position without a cell: the lookup finds none and the
    // target stays the position itself. With neither a named cell nor a selection there is nowhere
    // to write.
    CellCoords target = m_cursor.topLeft();
    if (const TableCell* named = single ? t->cellByReference(reference) : nullptr)
        target = named->coords();
    else if (m_cursor.isEmpty())
        return;
    const TableCell* cell = t->cellAt(target);
    const QString text = m_cellValueEdit->text();
    // A missing cell counts as empty text. This stops a mere loss of focus from writing the same
    // text again, or from writing empty text where there is no cell.
    if ((cell ? cell->editText() : QString()) == text)
        return;
    t->setData(t->modelIndex(target), text, Qt::DisplayRole);
}

void TableEdit::editSelectedCellName()
{
    if (m_readOnly)
        return;
    // A name belongs to exactly one cell, so a larger or empty selection is refused.
    if (m_cursor.cellCount() != 1)
        return;
    // Null when the position holds no cell yet; the dialog then starts with an empty name, and
    // setSelectedCellName creates the cell if one is entered.
    const TableCell* cell = m_cursor.currentCell();
    auto* dialog = new QInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Edit Cell Name"));
    dialog->setLabelText(tr("Name:"));
    dialog->setTextValue(cell ? cell->name() : QString());
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QInputDialog::textValueSelected, this, &TableEdit::setSelectedCellName);
    // Returns at once. The name arrives later through textValueSelected, which is not emitted on
    // cancel, and the dialog deletes itself when closed.
    dialog->open();
}

void TableEdit::setSelectedCellName(const QString& name)
{
    // The name arrives some time after the dialog was opened, so read-only state and selection are
    // checked again here.
    if (m_readOnly)
        return;
    if (m_cursor.cellCount() != 1)
        return;
    if (TableCell* cell = m_cursor.currentCell()) {
        // An existing cell takes an empty name too, which removes the one it had.
        cell->setName(name);
        updateCurrentInUI();
        return;
    }
    // An empty name is no reason to create a cell.
    if (name.isEmpty() || !m_table)
        return;
    // Making the cell and naming it are one step.
    m_table->beginMacro(tr("Name cell %1").arg(m_cursor.topLeft().toString()));
    if (TableCell* cell = m_table->createCell(m_cursor.topLeft()))
        cell->setName(name);
    // Reached even when createCell returns null, so the macro is always closed.
    m_table->endMacro();
    updateCurrentInUI();
}

void TableEdit::handleItemActivated(const QModelIndex&) {}

void TableEdit::handleTableSetChanged(const QUuid&, int index)
{
    // If the box itself caused the change it already shows this index, and setting it again emits
    // nothing.
    if (m_tableSetCombo)
        m_tableSetCombo->setCurrentIndex(index);
}

// Returning true consumes the key, so the view never sees it; what is not handled here goes on to
// the view.
bool TableEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The clipboard keys act on the selected block, not on the current
    // cell's text as a plain view would; an open cell editor keeps them.
    if (watched == m_view && event->type() == QEvent::KeyPress
        && !m_view->isEditing()) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (clipboardCommandOf(*key)) {
        case ClipboardCommand::Copy:
            editCopy();
            return true;
        case ClipboardCommand::Cut:
            editCut();
            return true;
        case ClipboardCommand::Paste:
            editPaste();
            return true;
        case ClipboardCommand::None:
            break;
        }
        // Only the bare key deletes. Shift+Delete, a cut binding on some platforms, has been
        // answered above.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            editDelete();
            return true;
        }
    }
    // When switched on, Up in the first row and Down in the last are reported with their column,
    // so that a listener can move on beyond the table. With 100 rows this happens in rows 0 and
    // 99; in between, or with a modifier such as Shift, the view handles the key as usual.
    if (watched == m_view && m_emitArrowSignals && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_view->currentIndex();
        // Without a model the last row comes out as -1, which no valid index matches.
        const int rows = m_view->model() ? m_view->model()->rowCount() : 0;
        if (key->key() == Qt::Key_Up && key->modifiers() == Qt::NoModifier && current.isValid() && current.row() == 0) {
            emit arrowUpHitAtTop(current.column());
            return true;
        }
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && current.isValid()
            && current.row() == rows - 1) {
            emit arrowDownHitAtBottom(current.column());
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace Orbel::TableEditUI
