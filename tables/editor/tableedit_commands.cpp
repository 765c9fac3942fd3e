// The editor's commands on its selection: the clipboard, the structure of
// whole rows and columns, fitting them, the two properties dialogs and the
// context menus that offer them.
#include "tables/editor/tablecellpropertiesdialog.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tablepropertiesdialog.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>

#include <memory>

namespace Orbel::TableEditUI {

using Orbel::TableLib::CellCoords;
using Orbel::TableLib::CellRange;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;
using Orbel::TableLib::TableCursor;

// --- Clipboard ----------------------------------------------------------------

bool TableEdit::canInsertFromMimeDataAt(const QMimeData* data, const CellCoords& cell)
{
    // The table's own drop check decides, asked with the same row, column and index that
    // insertFromMimeDataAt hands to dropMimeData, so the two calls have to change together. A
    // missing table answers no before its model index is needed.
    const Table* t = m_table.data();
    if (!t || m_readOnly)
        return false;
    return t->canDropMimeData(data, Qt::CopyAction, cell.row, cell.column, t->modelIndex(cell));
}

void TableEdit::insertFromMimeDataAt(const QMimeData* data, const CellCoords& cell)
{
    // Tested here as well as in canInsertFromMimeDataAt because that one is virtual: an override
    // that leaves out the read-only test still cannot write through this path.
    if (m_readOnly)
        return;
    Table* t = m_table.data();
    if (!data || !t || !canInsertFromMimeDataAt(data, cell))
        return;
    t->dropMimeData(data, Qt::CopyAction, cell.row, cell.column, t->modelIndex(cell));
}

bool TableEdit::canInsertFromMimeData(const QMimeData* data)
{
    // Only the top left cell counts as the target. With rows 1 to 3 and columns 2 to 4 selected,
    // the question is asked for row 1, column 2, whatever the size of the selection.
    return canInsertFromMimeDataAt(data, m_cursor.topLeft());
}

bool TableEdit::canPaste()
{
    // Asks about the clipboard as it is now, so the answer holds only until its contents change;
    // showContextMenu asks anew for each menu.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && canInsertFromMimeDataAt(data, m_cursor.topLeft());
}

void TableEdit::pasteAt(const CellCoords& cell)
{
    // The clipboard keeps ownership of the data, so it is used within this call and neither stored
    // nor deleted. Data that the table refuses is dropped silently by insertFromMimeDataAt.
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard))
        insertFromMimeDataAt(data, cell);
}

void TableEdit::editPaste()
{
    pasteAt(m_cursor.topLeft());
}

void TableEdit::editCut()
{
    // Without this test a cut in a read-only editor would still replace the clipboard, since
    // editCopy works there and only editDelete refuses.
    if (m_readOnly)
        return;
    // The copy has to come first, because it reads the cells that the delete then changes.
    editCopy();
    editDelete();
}

void TableEdit::editCopy()
{
    const Table* t = m_table.data();
    if (!t)
        return;
    // The block as ranges: a copy of the whole sheet lists no positions.
    QMimeData* data = t->mimeDataOf(m_cursor);
    // With nothing to copy, the function leaves before clear(), so the clipboard keeps what it
    // held.
    if (!data)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    // setMimeData takes ownership of the data, so it must not be deleted here.
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

void TableEdit::editDelete()
{
    if (m_readOnly)
        return;
    currentCursor().deleteCells();
}

// --- Guards and structure -----------------------------------------------------------

bool TableEdit::canAdjustRowToContents()
{
    if (m_readOnly)
        return false;
    // Row commands need whole rows. In a table of 5 rows and 3 columns, rows 1 and 2 across all 3
    // columns pass, while a block 2 columns wide does not. With the whole table selected, this
    // guard and the one for columns both pass.
    const TableCursor cursor = currentCursor();
    return !cursor.isEmpty() && cursor.spansAllColumns();
}

bool TableEdit::canAdjustColumnToContents()
{
    if (m_readOnly)
        return false;
    const TableCursor cursor = currentCursor();
    return !cursor.isEmpty() && cursor.spansAllRows();
}

bool TableEdit::canAddRow()
{
    if (m_readOnly)
        return false;
    // Exactly one whole row is required, unlike for fitting and removing: two whole rows can be
    // fitted or removed, but offer no insertion. The row moves share this condition.
    const TableCursor cursor = currentCursor();
    return !cursor.isEmpty() && cursor.spansAllColumns() && cursor.rowCount() == 1;
}

bool TableEdit::canAddColumn()
{
    if (m_readOnly)
        return false;
    const TableCursor cursor = currentCursor();
    return !cursor.isEmpty() && cursor.spansAllRows() && cursor.columnCount() == 1;
}

bool TableEdit::canRemoveRow()
{
    if (m_readOnly)
        return false;
    // A selection of the whole table is refused, so a removal leaves at least one row. Of 4 rows,
    // rows 0 to 2 may go, rows 0 to 3 may not, and the single row of a one-row table stays.
    const TableCursor cursor = currentCursor();
    return !cursor.isEmpty() && cursor.spansAllColumns() && !cursor.spansAllRows();
}

bool TableEdit::canRemoveColumn()
{
    if (m_readOnly)
        return false;
    // The mirror of canRemoveRow: whole columns, but not all of them, so at least one column
    // remains.
    const TableCursor cursor = currentCursor();
    return !cursor.isEmpty() && cursor.spansAllRows() && !cursor.spansAllColumns();
}

bool TableEdit::canMoveRowUp()
{
    // Goes through the virtual canAddRow, so a subclass that narrows adding rows narrows both row
    // moves too. The row's position plays no part.
    return canAddRow();
}

bool TableEdit::canMoveRowDown()
{
    return canAddRow();
}

bool TableEdit::canMoveColumnLeft()
{
    return canAddColumn();
}

bool TableEdit::canMoveColumnRight()
{
    return canAddColumn();
}

bool TableEdit::canEditCellProperties()
{
    if (m_readOnly)
        return false;
    return !currentCursor().isEmpty();
}

void TableEdit::adjustRowToContents()
{
    if (m_readOnly)
        return;
    // The slot can be called without the menu, so it repeats the guard. The test stands before
    // beginMacro, so that no early return leaves a macro open.
    if (!canAdjustRowToContents())
        return;
    Table* t = m_table.data();
    if (t)
        t->beginMacro(tr("fit rows to contents"));
    // Both ends are included: a selection of rows 2 to 4 resizes three rows, all inside one macro
    // so that they form a single undo step.
    for (int row = m_cursor.topLeft().row; row <= m_cursor.bottomRight().row; ++row)
        m_view->resizeRowToContents(row);
    if (t)
        t->endMacro();
}

void TableEdit::fitColumn(int column)
{
    // The contents' width leaves the text touching the frame lines.
    m_view->resizeColumnToContents(column);
    // The width read here is the one the fit has just set, so the order matters: contents of 80
    // give 83. A repeated fit starts from the contents again, so the margin does not add up.
    m_view->setColumnWidth(column, m_view->columnWidth(column) + 3);
}

void TableEdit::adjustColumnToContents()
{
    if (m_readOnly)
        return;
    if (!canAdjustColumnToContents())
        return;
    Table* t = m_table.data();
    if (t)
        t->beginMacro(tr("fit columns to contents"));
    for (int column = m_cursor.topLeft().column; column <= m_cursor.bottomRight().column; ++column)
        fitColumn(column);
    if (t)
        t->endMacro();
}

void TableEdit::onColumnDoubleClicked(int column)
{
    if (m_readOnly)
        return;
    // Acts on the column passed in, not on the selection, so canAdjustColumnToContents is not
    // asked.
    if (Table* t = m_table.data()) {
        t->beginMacro(tr("fit column to contents"));
        fitColumn(column);
        t->endMacro();
    }
}

void TableEdit::addRow()
{
    // The insertion returns the cursor to select afterwards; selectCursor brings the view's
    // selection in line with the changed structure. The other structure commands follow the same
    // pattern.
    if (canAddRow())
        selectCursor(currentCursor().insertRow());
}

void TableEdit::addColumn()
{
    if (canAddColumn())
        selectCursor(currentCursor().insertColumn());
}

void TableEdit::removeRow()
{
    // Removing rows can leave the old selection pointing past the end, so the cursor that
    // removeRows returns replaces it.
    if (canRemoveRow())
        selectCursor(currentCursor().removeRows());
}

void TableEdit::removeColumn()
{
    if (canRemoveColumn())
        selectCursor(currentCursor().removeColumns());
}

void TableEdit::moveRowUp()
{
    if (canMoveRowUp())
        selectCursor(currentCursor().moveRowUp());
}

void TableEdit::moveRowDown()
{
    if (canMoveRowDown())
        selectCursor(currentCursor().moveRowDown());
}

void TableEdit::moveColumnLeft()
{
    if (canMoveColumnLeft())
        selectCursor(currentCursor().moveColumnLeft());
}

void TableEdit::moveColumnRight()
{
    if (canMoveColumnRight())
        selectCursor(currentCursor().moveColumnRight());
}

// --- Dialogs ----------------------------------------------------------------------------

void TableEdit::cellProperties()
{
    if (m_readOnly)
        return;
    auto* dialog = new TableCellPropertiesDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog receives the cursor as it stands now, before it opens. Since open() returns at
    // once, the dialog lives on the heap and deletes itself when closed.
    dialog->setTableCursor(currentCursor());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

void TableEdit::tableProperties()
{
    if (m_readOnly)
        return;
    auto* dialog = new TablePropertiesDialog(this, false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTable(m_table.data(), QString(), QString());
    dialog->show();
}

// --- Context menus ----------------------------------------------------------------------

void TableEdit::handleTableViewContextMenuRequested(const QPoint& pos)
{
    // The position counts from the viewport, while mapToGlobal counts from the view's outer
    // corner, so visible headers are added. With a header row 24 high and a header column 30 wide,
    // (10, 20) becomes (40, 44) within the view.
    QPoint global = m_view->mapToGlobal(pos);
    if (m_view->horizontalHeader() && m_view->horizontalHeader()->isVisible())
        global.ry() += m_view->horizontalHeader()->height();
    if (m_view->verticalHeader() && m_view->verticalHeader()->isVisible())
        global.rx() += m_view->verticalHeader()->width();
    showContextMenu(global);
}

void TableEdit::handleHorizontalHeaderContextMenuRequested(const QPoint& pos)
{
    const QHeaderView* header = m_view->horizontalHeader();
    const Table* t = m_table.data();
    if (!header || !header->isVisible() || !t)
        return;
    const int column = header->logicalIndexAt(pos);
    // logicalIndexAt gives -1 for a click beyond the last column, and then no menu appears.
    if (column < 0)
        return;
    // A click inside a whole-column selection keeps it.
    if (!m_cursor.containsRange(CellRange(CellCoords(0, column), CellCoords(t->rowCount() - 1, column))))
        m_view->selectColumn(column);
    // The horizontal header begins at the view's top edge but right of the vertical header, so
    // only the x coordinate needs shifting.
    QPoint global = m_view->mapToGlobal(pos);
    if (m_view->verticalHeader() && m_view->verticalHeader()->isVisible())
        global.rx() += m_view->verticalHeader()->width();
    showContextMenu(global);
}

void TableEdit::handleVerticalHeaderContextMenuRequested(const QPoint& pos)
{
    const QHeaderView* header = m_view->verticalHeader();
    const Table* t = m_table.data();
    if (!header || !header->isVisible() || !t)
        return;
    const int row = header->logicalIndexAt(pos);
    if (row < 0)
        return;
    // In a table of 5 columns, a click on row 2 tests the range (2, 0) to (2, 4). If it lies
    // within the selection, several selected rows stay selected and the menu's row commands apply
    // to them all.
    if (!m_cursor.containsRange(CellRange(CellCoords(row, 0), CellCoords(row, t->columnCount() - 1))))
        m_view->selectRow(row);
    QPoint global = m_view->mapToGlobal(pos);
    if (m_view->horizontalHeader() && m_view->horizontalHeader()->isVisible())
        global.ry() += m_view->horizontalHeader()->height();
    // The menu's entries depend on the current cursor, so the row has to be selected before this
    // call.
    showContextMenu(global);
}

void TableEdit::addMenuEntry(QMenu* menu, const QString& text, const QIcon& icon, void (TableEdit::*slot)())
{
    // The slot is a member pointer, so for virtual slots such as editCut the entry runs a
    // subclass's override.
    if (icon.isNull())
        menu->addAction(text, this, slot);
    else
        menu->addAction(icon, text, this, slot);
}

void TableEdit::showContextMenu(const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const TableCursor cursor = currentCursor();
    const bool selected = !cursor.isEmpty();
    if (m_readOnly) {
        if (!selected) {
            // WA_DeleteOnClose acts only when a menu closes; this one is never shown, so it is
            // deleted by hand.
            delete menu;
            return;
        }
        addMenuEntry(menu, tr("&Copy"), m_copyIcon, &TableEdit::editCopy);
        menu->popup(globalPos);
        return;
    }

    bool history = false;
    if (canUndo()) {
        addMenuEntry(menu, tr("&Undo %1").arg(undoText()), m_undoIcon, &TableEdit::undo);
        history = true;
    }
    if (canRedo()) {
        addMenuEntry(menu, tr("&Redo %1").arg(redoText()), m_redoIcon, &TableEdit::redo);
        history = true;
    }
    if (history)
        menu->addSeparator();

    bool clipboard = false;
    if (selected) {
        addMenuEntry(menu, tr("Cu&t"), m_cutIcon, &TableEdit::editCut);
        addMenuEntry(menu, tr("&Copy"), m_copyIcon, &TableEdit::editCopy);
        clipboard = true;
    }
    // Does not depend on the selection test: Paste appears whenever the table accepts the
    // clipboard's data at the cursor's top left.
    if (canPaste()) {
        addMenuEntry(menu, tr("&Paste"), m_pasteIcon, &TableEdit::editPaste);
        clipboard = true;
    }
    if (selected)
        addMenuEntry(menu, tr("&Delete"), m_deleteIcon, &TableEdit::editDelete);
    // Delete needs no flag of its own, because a selection has already set this one through Cut
    // and Copy.
    if (clipboard)
        menu->addSeparator();

    if (selected)
        addMenuEntry(menu, tr("&Format Cells..."), m_cellPropertiesIcon, &TableEdit::cellProperties);
    // The list of cells can be empty although the cursor covers one position; the label then falls
    // back to the cell's address, as it does for a cell without a name.
    if (cursor.cellCount() == 1) {
        const QList<TableCell*> cells = cursor.cells();
        const TableCell* first = cells.isEmpty() ? nullptr : cells.first();
        const QString text = first && !first->name().isEmpty()
                                 ? tr("Edit cell &name (currently '%1')").arg(first->name())
                                 : tr("Define &Name for cell %1").arg(cursor.topLeft().toString());
        addMenuEntry(menu, text, QIcon(), &TableEdit::editSelectedCellName);
        menu->addSeparator();
    }
    addMenuEntry(menu, tr("&Table Properties..."), m_tablePropertiesIcon, &TableEdit::tableProperties);
    menu->addSeparator();

    if (canAdjustRowToContents())
        addMenuEntry(menu, cursor.rowCount() < 2 ? tr("Fit row to contents") : tr("Fit rows to contents"), QIcon(),
                     &TableEdit::adjustRowToContents);
    if (canAdjustColumnToContents())
        addMenuEntry(menu, cursor.columnCount() > 1 ? tr("Fit columns to contents") : tr("Fit column to contents"),
                     QIcon(), &TableEdit::adjustColumnToContents);
    if (canAddRow())
        addMenuEntry(menu, tr("&Add Row"), m_rowAddIcon, &TableEdit::addRow);
    if (canRemoveRow())
        addMenuEntry(menu, cursor.rowCount() > 1 ? tr("&Remove Rows") : tr("&Remove Row"), m_rowRemoveIcon,
                     &TableEdit::removeRow);
    if (canMoveRowUp())
        addMenuEntry(menu, tr("&Move Row Up"), m_rowMoveUpIcon, &TableEdit::moveRowUp);
    if (canMoveRowDown())
        addMenuEntry(menu, tr("M&ove Row Down"), m_rowMoveDownIcon, &TableEdit::moveRowDown);
    if (canAddColumn())
        addMenuEntry(menu, tr("&Add Column"), m_columnAddIcon, &TableEdit::addColumn);
    if (canRemoveColumn())
        addMenuEntry(menu, cursor.columnCount() > 1 ? tr("&Remove Columns") : tr("&Remove Column"),
                     m_columnRemoveIcon, &TableEdit::removeColumn);
    if (canMoveColumnLeft())
        addMenuEntry(menu, tr("&Move Column Left"), m_columnMoveLeftIcon, &TableEdit::moveColumnLeft);
    if (canMoveColumnRight())
        addMenuEntry(menu, tr("M&ove Column Right"), m_columnMoveRightIcon, &TableEdit::moveColumnRight);
    // Custom entries are added before popup(), which returns at once, so that they are part of the
    // menu when it appears.
    addCustomActions(menu, globalPos);
    menu->popup(globalPos);
}

void TableEdit::addCustomActions(QMenu* menu, const QPoint&)
{
    if (!menu)
        return;
    if (!m_customActionTexts.isEmpty())
        menu->addSeparator();
    for (qsizetype i = 0; i < m_customActionTexts.size(); ++i) {
        // The three lists run in parallel by index. An entry is skipped if its receiver or member
        // is absent, or if the receiver has since been destroyed, which turns its QPointer null.
        if (i >= m_customActionReceivers.size() || i >= m_customActionMembers.size() || !m_customActionReceivers.at(i))
            continue;
        // The Latin-1 copy of the signature is a temporary that lives until the end of this
        // statement, long enough for addAction to make the connection.
        menu->addAction(m_customActionTexts.at(i), m_customActionReceivers.at(i).data(),
                        m_customActionMembers.at(i).toLatin1().constData());
    }
}

} // namespace Orbel::TableEditUI
