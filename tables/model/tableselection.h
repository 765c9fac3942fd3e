#pragma once

#include "tables/model/cellcoords.h"

#include <QList>
#include <QString>

namespace Orbel::TableLib {

// A set of cells of a table: the ranges in the order they were added and
// the corners that bound them all. It holds no table; it is geometry only.
//
// A range that a stored range already contains is not stored again, and
// ranges that together fill their bounding rectangle exactly collapse into
// that one rectangle. Whether they fill it is decided from the ranges'
// edges, never cell by cell, so a selection of the whole sheet costs no more
// than one of a cell.
class TableSelection
{
public:
    // Empty, both corners at A1 and not valid.
    TableSelection() = default;
    // The one cell, as a range whose validity follows the cell's.
    explicit TableSelection(const CellCoords& cell);
    // Ranges joined by ","; empty parts are skipped.
    explicit TableSelection(const QString& text);
    TableSelection(const TableSelection&) = default;
    TableSelection& operator=(const TableSelection&) = default;
    virtual ~TableSelection();

    // The cell as a valid one-cell range, then as addRange.
    virtual void addCell(const CellCoords& cell);
    // Nothing when a stored range contains the range; else appended and
    // the selection normalised.
    virtual void addRange(const CellRange& range);

    const QList<CellRange>& ranges() const { return m_ranges; }
    CellCoords topLeft() const { return m_topLeft; }
    CellCoords bottomRight() const { return m_bottomRight; }
    bool isEmpty() const { return m_ranges.isEmpty(); }

    bool contains(const CellCoords& cell) const;
    // Whether every cell of the range is contained; a range without cells
    // is.
    bool containsRange(const CellRange& range) const;
    // Whether the ranges fill the bounding rectangle; false when empty.
    bool isRectangular() const;
    // The sum of the ranges' areas (overlaps count twice), at most the
    // largest unsigned int.
    unsigned int cellCount() const;
    int columnCount() const;
    int rowCount() const;
    CellRange boundingRange() const;
    // Every position of every range in order, overlaps repeated. The list
    // grows with the area: callers ask cellCount() first.
    QList<CellCoords> cellCoords() const;
    // "A1:B2,C3"; empty for an empty selection.
    QString toString() const;
    // A new selection of the ranges moved, each added as addRange adds.
    TableSelection translated(int rows, int columns) const;

private:
    void appendAndNormalise(const CellRange& range);

    QList<CellRange> m_ranges;
    CellCoords m_topLeft;
    CellCoords m_bottomRight;
};

// Whether the union of the ranges (each taken as the rectangle
// CellRange::contains sees) holds every position of the rectangle from
// (top, left) to (bottom, right). A rectangle without positions is held.
bool rangesCover(const QList<CellRange>& ranges, qint64 top, qint64 left, qint64 bottom, qint64 right);

} // namespace Orbel::TableLib
