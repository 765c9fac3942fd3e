#pragma once

#include "model/tableinterface.h"
#include "tables/model/cellcoords.h"
#include "tables/model/celllooks.h"
#include "tables/model/tableitem.h"
#include "tables/model/tableproperties.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <utility>

class QDomElement;
class QDomNode;
class QItemSelection;
class QMimeData;
class QUndoCommand;
class QXmlStreamWriter;

class QIODevice;

namespace Orbel::TableLib {

class TableCell;
class TableColumn;
class TableRow;
class TableRowColumn;
class TableCursorConst;
class TableSelection;

// One table: a grid of rows and columns whose cells exist only where
// something was put, with spans, formulas, per-cell formatting and
// table-wide defaults. It is at once the item model of the grid, the root of
// its own item tree (cells, rows and columns are its children) and the
// holder of the table-wide properties.
//
// Every change goes through an undoable operation that runs at once (or is
// pushed on an attached undo stack) and is answered with fine-grained
// signals and a described tableChanged(QString), which the table idea of a
// document records in the document's history.
//
// Lookups are indexed: a cell by its place, by its id and by its name; a
// row or column by its id. The cell list keeps the order in which cells were
// added (formulas that are ready together are evaluated in that order);
// removed cells leave holes that are closed when they are many.
class Table : public Orbel::Document::TableInterface, public TableItem, public TableProperties
{
    Q_OBJECT

public:
    // A new id replaces a null one; the rows and columns of the size are
    // made, and the table becomes Active.
    Table(const QUuid& id, QObject* parent, const QSize& size);
    // 100 rows of 26 columns, a new id, no parent.
    Table();
    ~Table() override;

    // --- Grid and lookups ------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    TableRow* rowAt(int index) const;
    TableColumn* columnAt(int index) const;
    int rowIndex(const QUuid& id) const;
    int columnIndex(const QUuid& id) const;
    int rowHeight(int row) const;
    int columnWidth(int column) const;
    bool isRowVisible(int row) const;
    bool isColumnVisible(int column) const;
    // The cell placed at the position (the first added when several are);
    // a position under another cell's span gives none.
    TableCell* cellAt(int row, int column) const;
    TableCell* cellAt(const CellCoords& coords) const { return cellAt(coords.row, coords.column); }
    // An address first (B3), then a name; null when neither finds a cell.
    TableCell* cellByReference(const QString& reference) const;
    TableCell* cellByName(const QString& name) const;
    // Whether a cell stands at the address.
    bool hasReference(const CellCoords& coords) const;
    TableItem* itemById(const QUuid& id) const;
    int cellCount() const { return int(m_liveCells); }
    bool isEmpty() const override;
    // The cells, in the order they were added, or by row and column.
    QList<TableCell*> cells(bool sorted = false) const;
    // The cells whose coordinates the selection contains, in cell order.
    QList<TableCell*> cellsIn(const TableSelection& selection) const;
    // The cells any of the ranges contains, each once, in cell order. Small
    // ranges are looked up place by place, large ones by a walk over the
    // cells: the cost follows the smaller of the two.
    QList<TableCell*> cellsInRanges(const QList<CellRange>& ranges) const;
    // Calls visit with each cell any of the ranges contains, found as
    // cellsInRanges finds them but in no set order (looked up place by
    // place, a cell where ranges overlap comes more than once), until visit
    // returns false. Questions that a few cells may settle stop there.
    void visitCellsInRanges(const QList<CellRange>& ranges, const std::function<bool(TableCell*)>& visit) const;
    // Of the cells the ranges contain, the one nearest the top-left (by row,
    // then column; the first added of several at one place); null when they
    // contain none. Where one lies near the corner it is found without
    // visiting the others.
    TableCell* firstCellInRanges(const QList<CellRange>& ranges) const;
    // When the ranges hold every cell of the table (a select-all), calls
    // visit with each look the cells have, each once, until visit returns
    // false, and answers true; otherwise visits nothing and answers false.
    // Its cost follows the number of looks, not of cells.
    bool visitLooksInRanges(const QList<CellRange>& ranges,
                            const std::function<bool(const CellLook&)>& visit) const;
    CellRange contentRange(const QList<TableCell*>& cells) const;
    CellCoords topLeftOf(const QList<TableCell*>& cells) const;
    CellCoords lastUsedCoords() const;
    int usedRowCount() const;
    int usedColumnCount() const;
    QList<CellCoords> coordsFromTexts(const QStringList& texts, QStringList& unreadable) const;
    QModelIndex modelIndex(const CellCoords& coords) const;

    // --- Views, drags and the clipboard (table_itemmodel.cpp) ----------------
    // A typed input for the cell, made when missing; false when the cell
    // does not take it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Row numbers from 1 and column letters.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // The four forms of the selection's cells; none when it holds no cell.
    QMimeData* mimeDataOf(const TableSelection& selection) const;
    // Whether the data reads and its cells may land with their top-left at
    // the parent index, or at (row, column) without one: no locked cell in
    // the way, none moved that is locked, none beyond the largest grid.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Lands the cells with their top-left at the parent index (or at row
    // and column without one), as one step.
    // A move from this table deletes its sources here; a move from
    // elsewhere leaves them to the source.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    // Whether the last drop was a move inside this table (whose sources it
    // deleted); asking forgets it.
    bool takeOwnMoveDropped();
    // One index per position of the selection, in its order.
    QModelIndexList modelIndexes(const TableCursorConst& cursor) const;
    static TableSelection selectionFromIndexes(const QModelIndexList& indexes);
    // The same selection from a view's ranges, without listing positions.
    static TableSelection selectionFromRanges(const QItemSelection& ranges);
    // Changes whenever a cell comes, goes, moves or is renamed: a lookup made
    // under the same number still holds.
    quint64 lookupGeneration() const { return m_lookupGeneration; }

    void forgetCell(TableCell* cell);
    void destroyColumn(TableColumn* column);
    void destroyRow(TableRow* row);

    // --- Undo ------------------------------------------------------------
    void execute(QUndoCommand* command) override;
    void beginMacro(const QString& text);
    void endMacro();
    bool canUndo() const;
    bool canRedo() const;
    QString undoText() const;
    QString redoText() const;
    QUndoStack* undoStack() const { return m_undoStack.data(); }
    // The stack every operation is pushed on from now on; none makes the
    // operations run once and go.
    void setUndoStack(QUndoStack* stack);

    // --- Cells -----------------------------------------------------------
    TableCell* createCell(int row, int column);
    TableCell* createCell(const CellCoords& coords) { return createCell(coords.row, coords.column); }
    bool deleteCell(int row, int column);
    bool deleteCell(const CellCoords& coords) { return deleteCell(coords.row, coords.column); }
    void deleteAllCells();
    // The steps the cell operations run; the XML reader adds cells too.
    TableCell* addCell(const QUuid& id, int row, int column);
    void removeCell(const QUuid& id);

    // --- Rows and columns ------------------------------------------------
    // The item model's own commands; false for a parent that is a cell.
    bool insertRows(int at, int count, const QModelIndex& parent = QModelIndex()) override;
    bool insertColumns(int at, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int at, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeColumns(int at, int count, const QModelIndex& parent = QModelIndex()) override;
    void swapRows(int a, int b);
    void swapColumns(int a, int b);
    // Null for a place below 0 or above the count.
    TableRow* insertRow(int at);
    TableColumn* insertColumn(int at);
    bool deleteRow(int index);
    bool deleteColumn(int index);
    TableRow* addRowItem(const QUuid& id, int at);
    TableColumn* addColumnItem(const QUuid& id, int at);
    void removeRowItem(const QUuid& id, int index);
    void removeColumnItem(const QUuid& id, int index);
    void exchangeRows(int a, int b);
    void exchangeColumns(int a, int b);
    void exchangeCells(const CellCoords& first, const CellCoords& second);
    void emitRowColumnSizeChanged(TableRowColumn* item);
    void emitRowColumnVisibilityChanged(TableRowColumn* item);

    // --- Table-wide properties: the direct setters ----------------------
    void applyDefaultFont(const QFont& font);
    void applyDefaultColor(const QColor& color);
    void applyDefaultBackgroundColor(const QColor& color);
    void applyDefaultAlignment(int alignment);
    void applyBorderLineWidth(int width);
    void applyCellPadding(int padding);
    void applyBorderColor(const QColor& color);

    // --- Formulas --------------------------------------------------------
    const QList<CellCoords>& calculationOrder() const { return m_calculationOrder; }
    // Orders the formula cells so that each comes after the cells it reads
    // (ready cells in cell order); false with the reason when a formula
    // reads an address beyond reach, reads itself or the formulas loop.
    std::pair<bool, QString> buildCalculationOrder();
    bool isCellReferenced(const TableCell* cell) const;
    // A pass over the calculation order is about to change its first value:
    // the pass becomes one macro, so that an owner records it as one step.
    void beforeRecalculatedValue();
    // Whether formula references follow inserted or removed rows and
    // columns right now (cells then move without moving their formulas).
    bool isRemappingFormulas() const { return m_remapDepth > 0; }

    // --- Handlers of cell changes -----------------------------------------
    void emitCellDataChanged(TableCell* cell, int role);
    void handleCellChanged(TableCell* cell);
    void handleCellAlignmentChanged(TableCell* cell);
    void handleCellBackgroundColorChanged(TableCell* cell);
    void handleCellColorChanged(TableCell* cell);
    void handleCellFontChanged(TableCell* cell);
    void handleCellBibRefChanged(TableCell* cell);
    void handleCellDisplayTypeChanged(TableCell* cell);
    void handleCellValueTypeChanged(TableCell* cell);
    void handleCellColSpanChanged(TableCell* cell);
    void handleCellRowSpanChanged(TableCell* cell);
    void handleCellValueChanged(TableCell* cell);
    void handleCellFormulaChanged(TableCell* cell);
    void handleCellCoordsChanged(TableCell* cell, const CellCoords& oldCoords);
    void handleCellNameChanged(TableCell* cell, const QString& previousName, const QString& newName);
    void handleCellWordCountChanged(TableCell* cell);
    void handleCellErrorChanged(TableCell* cell);
    // Sums the words of the cells that are not hidden; true on a change.
    bool updateWordCount();
    int wordCount() const override { return m_wordCount; }

    // Bookkeeping the cells call whatever their state: their index entries
    // follow their place, id and name.
    void cellPlaceChanged(TableCell* cell, const CellCoords& oldCoords);
    void cellIdChanged(TableCell* cell, const QUuid& oldId);
    void cellNameStored(TableCell* cell, const QString& oldName);

    // --- XML -------------------------------------------------------------
    QString toXmlString() const override;
    // Throws Util::Exception when the file does not open.
    bool saveToFile(const QString& fileName) const;
    // Throws Util::Exception when the file does not open or parse; the
    // table is then as it was.
    bool loadFromFile(const QString& fileName);
    // Never throws: a text that does not parse reads nothing.
    void readFromXmlString(const QString& text) override;
    void readXml(const QDomNode& node);
    void writeXml(QXmlStreamWriter* writer) const;

    // --- HTML and text ---------------------------------------------------
    QString toHtml() const override;
    bool saveHtml(const QString& fileName) const;
    bool saveHtmlTable(const QString& fileName) const;
    // Throws Util::Exception for a grid of more than MaxTextGridPositions.
    QList<QStringList> toTextGrid() const;
    bool saveCsv(const QString& fileName) const;
    // Replaces the cells by the file's records as texts, growing the grid to
    // them; a file that does not open changes nothing.
    void loadCsv(const QString& fileName);
    void setTextGrid(const QList<QStringList>& rows, bool clearFirst);

    // --- XLSX workbooks ----------------------------------------------------
    // The worksheet names of a workbook in workbook order. Throws
    // Util::Exception when the package does not open or is damaged.
    static QStringList xlsxSheetNames(const QString& fileName);
    // The same over a device holding the package; the name is for messages.
    static QStringList xlsxSheetNames(QIODevice* device, const QString& fileName);
    // Replaces the cells by those of one worksheet (counted from 0) with
    // their values, formulas and cell formats, growing the grid to the
    // sheet; one undoable step. Throws Util::Exception; the whole package
    // is read and checked first, so a failure leaves the table and its
    // history as they were.
    bool importXlsxSheet(const QString& fileName, int sheetIndex);
    bool importXlsxSheet(QIODevice* device, const QString& fileName, int sheetIndex);

    void itemStateChanged(int oldState, int newState) override;

public slots:
    void setSize(const QSize& size);
    void setRowHeight(int row, int oldHeight, int newHeight);
    void setColumnWidth(int column, int oldWidth, int newWidth);
    void setRowHeight(int row, int height);
    void setColumnWidth(int column, int width);
    void setRowVisibility(int row, bool visible);
    void setColumnVisibility(int column, bool visible);
    void setDefaultFont(const QFont& font) override;
    void setDefaultColor(const QColor& color) override;
    void setDefaultBackgroundColor(const QColor& color) override;
    void setDefaultAlignment(Orbel::UIUtil::AlignmentEnum::Alignment alignment) override;
    void setBorderLineWidth(int width) override;
    void setCellPadding(int padding) override;
    void setBorderColor(const QColor& color) override;
    bool checkFormulas();
    void recalculate();
    void redo();
    void undo();

signals:
    void sizeChanged(const QSize& size);
    void defaultFontChanged(const QFont& font);
    void defaultColorChanged(const QColor& color);
    void defaultBackgroundColorChanged(const QColor& color);
    void defaultAlignmentChanged(Orbel::UIUtil::AlignmentEnum::Alignment alignment);
    void borderLineWidthChanged(int width);
    void cellPaddingChanged(int padding);
    void borderColorChanged(const QColor& color);
    void undoAvailableChanged(bool available);
    void redoAvailableChanged(bool available);
    void requestRedo();
    void requestUndo();
    void cellChanged(const Orbel::TableLib::CellCoords& coords, int role);
    void cellNameChanged(const Orbel::TableLib::CellCoords& coords, const QString& name);
    void cellCoordsChanged(const Orbel::TableLib::CellCoords& newCoords, const Orbel::TableLib::CellCoords& oldCoords);
    void cellContentsChanged(const Orbel::TableLib::CellCoords& coords);
    void cellFontChanged(const Orbel::TableLib::CellCoords& coords, const QFont& font);
    void cellColorChanged(const Orbel::TableLib::CellCoords& coords, const QColor& color);
    void cellBackgroundColorChanged(const Orbel::TableLib::CellCoords& coords, const QColor& color);
    void cellAlignmentChanged(const Orbel::TableLib::CellCoords& coords,
                              Orbel::UIUtil::AlignmentEnum::Alignment alignment);
    void cellFormulaChanged(const Orbel::TableLib::CellCoords& coords, const QString& formula);
    void cellBibRefChanged(const Orbel::TableLib::CellCoords& coords);
    void cellValueTypeChanged(const Orbel::TableLib::CellCoords& coords);
    void cellDisplayTypeChanged(const Orbel::TableLib::CellCoords& coords);
    void cellRowSpanChanged(const Orbel::TableLib::CellCoords& coords, int span);
    void cellRowSpanChanged(int row, int column, int span);
    void cellColSpanChanged(const Orbel::TableLib::CellCoords& coords, int span);
    void cellColSpanChanged(int row, int column, int span);
    void cellValueChanged(const Orbel::TableLib::CellCoords& coords, const QVariant& value);
    void tableRowsInserted(int first, int count);
    void tableColsInserted(int first, int count);
    void tableRowsRemoved(int first, int count);
    void tableColsRemoved(int first, int count);
    void tableRowsSwapped(int a, int b);
    void tableColsSwapped(int a, int b);
    void tableRowIndexChanged(int oldIndex, int newIndex);
    void tableColIndexChanged(int oldIndex, int newIndex);
    void tableRowHeightChanged(int row, int height);
    void tableRowVisibilityChanged(int row, bool visible);
    void tableRowHiddenChanged(int row, bool hidden);
    void tableColWidthChanged(int column, int width);
    void tableColVisibilityChanged(int column, bool visible);
    void tableColHiddenChanged(int column, bool hidden);

private:
    // One worksheet read and checked whole, before the table changes.
    struct XlsxSheetContents;
    void replaceCellsWithXlsxSheet(const XlsxSheetContents& contents);
    friend class TableCell;

    bool isActive() const { return itemState() == Active; }
    // contentsChanged or decorationChanged, tableChanged(kind) and the
    // described tableChanged with the cell's address.
    void announce(int kind, const char* text, const TableCell* cell);
    void announceText(const QString& text);
    bool describesChanges() const;
    void deleteCellItem(TableCell* cell);
    void indexCell(TableCell* cell);
    void unindexCell(TableCell* cell);
    // The looks and the rows and columns in use, counted per cell.
    void countCell(TableCell* cell);
    void uncountCell(TableCell* cell);
    void cellLookChanged(TableCell* cell);
    void compactCells();
    TableRowColumn* rowColumnById(const QUuid& id) const;
    // Inserting and removing: the moves, then the item steps, then every
    // formula rewritten for the new places, as one step.
    void insertRowsOrColumns(int at, int count, bool rows);
    void removeRowsOrColumns(int at, int count, bool rows);
    void remapFormulas(int at, int count, bool rows, bool inserted);
    // Rows and columns share their steps, told apart by the flag.
    TableRowColumn* insertRowOrColumn(int at, bool rows);
    bool deleteRowOrColumn(int index, bool rows);
    TableRowColumn* addRowOrColumnItem(const QUuid& id, int at, bool rows);
    void removeRowOrColumnItem(const QUuid& id, int index, bool rows);
    void exchangeRowsOrColumns(int a, int b, bool rows);
    void announceStructure(const char* text, qint64 number);
    // Formula work deferred while the table becomes Active or rewrites its
    // formulas: one order and one pass at the end.
    void settleFormulas();
    void activate();
    void readWithinReset(const QDomNode& node);
    void readSpreadSheet(const QDomElement& element);
    void readCells(const QDomElement& cells);
    void readRowsOrColumns(const QDomElement& element, bool rows);

    QList<TableCell*> m_cells;
    qsizetype m_liveCells = 0;
    // Each place's first cell, and how many cells share a place with an
    // earlier one (only then does losing a place need a search).
    QHash<quint64, TableCell*> m_cellAt;
    qsizetype m_sharedPlaces = 0;
    QHash<QUuid, TableCell*> m_cellIds;
    qsizetype m_sharedIds = 0;
    QHash<QString, TableCell*> m_names;
    CellLooks m_looks;
    // How many cells stand in each row and each column: the first and last
    // keys bound every cell.
    QMap<int, int> m_cellsPerRow;
    QMap<int, int> m_cellsPerColumn;
    QList<TableRow*> m_rows;
    QList<TableColumn*> m_columns;
    QHash<QUuid, TableRowColumn*> m_rowColumnIds;
    QList<CellCoords> m_calculationOrder;
    // The cells of the order, valid while the lookups' number is the one
    // they were found under.
    QList<TableCell*> m_orderCells;
    quint64 m_orderGeneration = 0;
    quint64 m_lookupGeneration = 1;
    QPointer<QUndoStack> m_undoStack;
    int m_wordCount = 0;
    // A pass over the calculation order is running.
    bool m_recalculating = false;
    // The table is becoming Active: formula cells are only noted.
    bool m_activating = false;
    int m_remapDepth = 0;
    // Orders and passes wait for the end of a change of many cells.
    int m_deferFormulas = 0;
    bool m_formulasPending = false;
    // The calculation order no longer fits the cells' places.
    bool m_orderDirty = false;
    // The running pass has opened its macro.
    bool m_recalculationMacroOpen = false;
    // Reads inside a model reset leave the table Loading until it ends.
    int m_readsInReset = 0;
    bool m_activateAfterReset = false;
    bool m_ownMoveDropped = false;
};

// The cells of the list placed at the coordinates (row, column and flag).
TableCell* findCell(const QList<TableCell*>& cells, const CellCoords& coords);

} // namespace Orbel::TableLib
