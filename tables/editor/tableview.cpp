/*
 * Keeps a table view and its table in step in both directions. Changes of spans, sizes and hidden
 * rows or columns in the table arrive through the connections made in connectTable, and a reset or
 * a new model mirrors the whole layout again. Header resizes travel back as signals, held until
 * the mouse button is released while a header is being dragged. Drags and drops work on the
 * table's own MIME data, and a flag in the table tells startDrag whether a drop has already
 * removed the moved cells.
 */
#include "tables/editor/tableview.h"

#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPointer>

#include <utility>

namespace Orbel::TableEditUI {

using Orbel::TableLib::Table;

TableView::TableView(QWidget* parent)
    : QTableView(parent)
{
    setDragDropMode(QAbstractItemView::DragDrop);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDefaultDropAction(Qt::MoveAction);
    if (QHeaderView* header = horizontalHeader()) {
        // The signal comes for resizes made by code as well as for those made by the user.
        connect(header, &QHeaderView::sectionResized, this, &TableView::handleColumnResized);
        // Mouse events of a header go to its viewport, so the filter has to sit there and not on
        // the header itself.
        header->viewport()->installEventFilter(this);
    }
    if (QHeaderView* header = verticalHeader()) {
        connect(header, &QHeaderView::sectionResized, this, &TableView::handleRowResized);
        header->viewport()->installEventFilter(this);
    }
}

TableView::~TableView() = default;

void TableView::setReadOnly(bool readOnly)
{
    // Also protects the saved edit triggers: a second call with true would otherwise save
    // NoEditTriggers over them, and editing could not be restored.
    if (readOnly == m_readOnly)
        return;
    // Sizes dragged in the headers are edits of the table too.
    for (QHeaderView* header : { horizontalHeader(), verticalHeader() }) {
        // Fixed only stops the user; sizes set by code, such as those coming from the table, still
        // apply.
        if (header)
            header->setSectionResizeMode(readOnly ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    if (readOnly) {
        m_editTriggers = editTriggers();
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setDragDropMode(QAbstractItemView::DragOnly);
        setAcceptDrops(false);
        setDefaultDropAction(Qt::CopyAction);
    } else {
        setEditTriggers(m_editTriggers);
        setDragDropMode(QAbstractItemView::DragDrop);
        setAcceptDrops(true);
        setDefaultDropAction(Qt::MoveAction);
    }
    m_readOnly = readOnly;
}

// Does nothing for a null model or one that is not a Table. Unique connections keep a repeated
// call from delivering a signal twice.
void TableView::connectTable(QAbstractItemModel* model, bool connecting)
{
    auto* table = qobject_cast<Table*>(model);
    if (!table)
        return;
    if (!connecting) {
        // Drops every connection between the two objects, including those the base class made to
        // follow the model, so another model has to be set right after.
        disconnect(table, nullptr, this, nullptr);
        disconnect(this, nullptr, table, nullptr);
        return;
    }
    connect(table, qOverload<int, int, int>(&Table::cellRowSpanChanged), this, &TableView::handleCellRowSpanChanged,
            Qt::UniqueConnection);
    connect(table, qOverload<int, int, int>(&Table::cellColSpanChanged), this, &TableView::handleCellColSpanChanged,
            Qt::UniqueConnection);
    connect(table, &Table::tableRowHiddenChanged, this, &TableView::handleRowHiddenInTableChanged, Qt::UniqueConnection);
    connect(table, &Table::tableColHiddenChanged, this, &TableView::handleColumnHiddenInTableChanged,
            Qt::UniqueConnection);
    connect(table, &Table::modelReset, this, &TableView::handleModelReset, Qt::UniqueConnection);
    connect(table, &Table::tableRowHeightChanged, this, &TableView::handleRowHeightInTableChanged, Qt::UniqueConnection);
    connect(table, &Table::tableColWidthChanged, this, &TableView::handleColumnWidthInTableChanged,
            Qt::UniqueConnection);
    connect(this, &TableView::tableRowHeightChanged, table, qOverload<int, int>(&Table::setRowHeight),
            Qt::UniqueConnection);
    connect(this, &TableView::tableColWidthChanged, table, qOverload<int, int>(&Table::setColumnWidth),
            Qt::UniqueConnection);
    connect(this, &TableView::tableRowVisibilityChanged, table, &Table::setRowVisibility, Qt::UniqueConnection);
    connect(this, &TableView::tableColVisibilityChanged, table, &Table::setColumnVisibility, Qt::UniqueConnection);
}

void TableView::setModel(QAbstractItemModel* model)
{
    QAbstractItemModel* old = this->model();
    if (model == old)
        return;
    if (qobject_cast<Table*>(old)) {
        // Disconnect first: unhiding sections below can make the headers report new sizes, and
        // those must not reach the old table as edits.
        connectTable(old, false);
        // The old table's layout leaves with it.
        clearSpans();
        for (int row = 0; row < old->rowCount(); ++row)
            setRowHidden(row, false);
        for (int column = 0; column < old->columnCount(); ++column)
            setColumnHidden(column, false);
    }
    // Sizes still waiting are keyed by the old model's rows and columns and would hit the wrong
    // ones in the new model.
    m_pendingRowHeights.clear();
    m_pendingColumnWidths.clear();
    QTableView::setModel(model);
    connectTable(model, true);
    // Setting a model emits no modelReset, so the layout is mirrored by a direct call.
    handleModelReset();
}

void TableView::commitData(QWidget* editor)
{
    QTableView::commitData(editor);
    // A widget that is not a cell editor asks to end the open edit. A cell
    // editor's own commit (Tab, Return) is followed by its close, which
    // moves on to the next cell; taking the focus first would lose that.
    const bool cellEditor = editor && editor->parentWidget() == viewport();
    if (!cellEditor && state() == QAbstractItemView::EditingState)
        setFocus(Qt::OtherFocusReason);
}

void TableView::contextMenuEvent(QContextMenuEvent*) {}

void TableView::startDrag(Qt::DropActions supportedActions)
{
    QPointer<Table> table = qobject_cast<Table*>(model());
    if (!table || !selectionModel()) {
        QTableView::startDrag(supportedActions);
        return;
    }
    // Taken before the drag starts, because the selection may have changed by the time the sources
    // are deleted.
    const TableLib::TableSelection dragged = Table::selectionFromRanges(selectionModel()->selection());
    QMimeData* data = table->mimeDataOf(dragged);
    if (!data)
        return;
    if (m_readOnly)
        supportedActions &= Qt::CopyAction;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The preferred action must be one of those offered. With only Copy left and a default of
    // Move, the fallback gives Copy.
    Qt::DropAction preferred = defaultDropAction();
    if (preferred == Qt::IgnoreAction || !(supportedActions & preferred))
        preferred = Qt::CopyAction;
    // Clears a mark left by an earlier drop. A stale one would make a move to another target look
    // like a move within the table, and its source cells would stay.
    table->takeOwnMoveDropped();
    const Qt::DropAction done = execDrag(drag, supportedActions, preferred);
    // The table may have gone while the drag ran its own event loop.
    if (table && done == Qt::MoveAction && !table->takeOwnMoveDropped())
        TableLib::TableCursor(table, dragged).deleteCells();
}

Qt::DropAction TableView::execDrag(QDrag* drag, Qt::DropActions actions, Qt::DropAction preferred)
{
    return drag->exec(actions, preferred);
}

void TableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    // The base class does the scrolling and the drop indicator; its verdict on the event is then
    // replaced by the table's.
    QTableView::dragMoveEvent(event);
    const auto* table = qobject_cast<Table*>(model());
    if (!table)
        return;
    const QModelIndex at = indexAt(event->position().toPoint());
    // Row and column of -1 with a valid index mean a drop onto that cell. The table reads the
    // whole MIME data for this answer, on every move event.
    if (at.isValid() && table->canDropMimeData(event->mimeData(), event->dropAction(), -1, -1, at))
        event->accept();
    else
        event->ignore();
}

void TableView::dropEvent(QDropEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    auto* table = qobject_cast<Table*>(model());
    if (!table) {
        QTableView::dropEvent(event);
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    const Qt::DropAction action = event->dropAction();
    if (at.isValid() && table->dropMimeData(event->mimeData(), action, -1, -1, at)) {
        // This action is what the drag's source gets back from exec, so a Move reported here lets
        // startDrag go on to its deletion check.
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
    // The base dropEvent is not called for a table, so the dragging state is ended and the drop
    // indicator painted over here.
    setState(QAbstractItemView::NoState);
    viewport()->update();
}

bool TableView::eventFilter(QObject* watched, QEvent* event)
{
    // Either header may be null, so each is checked before its viewport is compared.
    const bool onHeader = (horizontalHeader() && watched == horizontalHeader()->viewport())
                          || (verticalHeader() && watched == verticalHeader()->viewport());
    if (onHeader) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_headerDragging = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_headerDragging = false;
            sendPendingSizes();
        }
    }
    // The event is only observed, and the header still handles it.
    return QTableView::eventFilter(watched, event);
}

// Both hashes are emptied before anything is emitted, so a slot that causes another resize cannot
// change the hash being walked.
void TableView::sendPendingSizes()
{
    const QHash<int, int> rows = std::exchange(m_pendingRowHeights, {});
    const QHash<int, int> columns = std::exchange(m_pendingColumnWidths, {});
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        emit tableRowHeightChanged(it.key(), it.value());
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        emit tableColWidthChanged(it.key(), it.value());
}

// The new height comes back through the header as a resize and is sent to the table once more. The
// circle ends there: if the table reports 40 again, the section already has 40 and the header
// emits nothing.
void TableView::handleRowHeightInTableChanged(int row, int height)
{
    setRowHeight(row, height);
}

void TableView::handleColumnWidthInTableChanged(int column, int width)
{
    setColumnWidth(column, width);
}

void TableView::handleRowHiddenInTableChanged(int row, bool hidden)
{
    setRowHidden(row, hidden);
}

void TableView::handleColumnHiddenInTableChanged(int column, bool hidden)
{
    setColumnHidden(column, hidden);
}

void TableView::handleModelReset()
{
    const auto* table = qobject_cast<Table*>(model());
    if (!table)
        return;
    // Qt keeps spans across a reset, and the table's may have gone.
    clearSpans();
    for (const TableLib::TableCell* cell : table->cells()) {
        // Cells of one by one are skipped because Qt warns about a span of a single cell.
        if (cell->rowSpan() != 1 || cell->colSpan() != 1)
            setSpan(cell->row(), cell->column(), cell->rowSpan(), cell->colSpan());
    }
    for (int i = 0; i < table->rowCount(); ++i) {
        setRowHidden(i, !table->isRowVisible(i));
        // A height of zero or less is not applied, and the row keeps the size the view gave it.
        if (table->rowHeight(i) > 0)
            setRowHeight(i, table->rowHeight(i));
    }
    for (int i = 0; i < table->columnCount(); ++i) {
        setColumnHidden(i, !table->isColumnVisible(i));
        if (table->columnWidth(i) > 0)
            setColumnWidth(i, table->columnWidth(i));
    }
}

// setSpan needs both extents, so the other one is read from the view. A cell of 2 rows by 3
// columns whose row span becomes 4 is set to 4 by 3.
void TableView::handleCellRowSpanChanged(int row, int column, int rowSpan)
{
    setSpan(row, column, rowSpan, columnSpan(row, column));
}

void TableView::handleCellColSpanChanged(int row, int column, int colSpan)
{
    setSpan(row, column, QTableView::rowSpan(row, column), colSpan);
}

void TableView::handleRowResized(int row, int, int newSize)
{
    // While the button is down a later size replaces the earlier one for the same row, so a drag
    // from 30 over 31 to 45 sends only 45.
    if (m_headerDragging) {
        m_pendingRowHeights.insert(row, newSize);
        return;
    }
    emit tableRowHeightChanged(row, newSize);
}

void TableView::handleColumnResized(int column, int, int newSize)
{
    // Same rule as for rows; outside a header drag the width goes to the table at once.
    if (m_headerDragging) {
        m_pendingColumnWidths.insert(column, newSize);
        return;
    }
    emit tableColWidthChanged(column, newSize);
}

} // namespace Orbel::TableEditUI
