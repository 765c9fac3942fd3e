#pragma once

#include <QHash>
#include <QTableView>

class QDrag;

namespace Orbel::TableEditUI {

// A table on screen: the table's own item model, with its spans, row
// heights, column widths and hidden rows and columns mirrored in the view,
// and sizes the user sets in the headers handed back to the table, where
// each is one undoable change.
class TableView : public QTableView
{
    Q_OBJECT

public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    void setModel(QAbstractItemModel* model) override;
    // A cell editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Read-only: no cell editors, no drops, and dragged cells are only
    // copied, never moved out.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

protected slots:
    // Ends an open cell edit: taking the focus closes its editor.
    void commitData(QWidget* editor) override;

protected:
    // The editor shows its own menus on custom-menu requests.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The dragged cells leave their place exactly once: a move inside the
    // table is the drop's business, a move elsewhere deletes them here
    // after the drop; nothing is cleared once the drop returned.
    void startDrag(Qt::DropActions supportedActions) override;
    // A drop lands on the cell under the pointer, also where the dragged
    // block covers it (a move by one cell); the table decides.
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs the drag until the drop or its end; the action the target took.
    virtual Qt::DropAction execDrag(QDrag* drag, Qt::DropActions actions, Qt::DropAction preferred);

signals:
    void tableColWidthChanged(int column, int width);
    void tableRowHeightChanged(int row, int height);
    void tableColVisibilityChanged(int column, bool visible);
    void tableRowVisibilityChanged(int row, bool visible);

public slots:
    void handleRowHeightInTableChanged(int row, int height);
    void handleColumnWidthInTableChanged(int column, int width);
    void handleRowHiddenInTableChanged(int row, bool hidden);
    void handleColumnHiddenInTableChanged(int column, bool hidden);
    void handleModelReset();
    void handleCellRowSpanChanged(int row, int column, int rowSpan);
    void handleCellColSpanChanged(int row, int column, int colSpan);
    void handleRowResized(int row, int oldSize, int newSize);
    void handleColumnResized(int column, int oldSize, int newSize);

private:
    void connectTable(QAbstractItemModel* model, bool connecting);
    void sendPendingSizes();

    bool m_readOnly = false;
    QAbstractItemView::EditTriggers m_editTriggers;
    // Sizes a divider drag produced, sent to the table when it ends: the
    // header reports every pixel of the way.
    bool m_headerDragging = false;
    QHash<int, int> m_pendingRowHeights;
    QHash<int, int> m_pendingColumnWidths;
};

} // namespace Orbel::TableEditUI
