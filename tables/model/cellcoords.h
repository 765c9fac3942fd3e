#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>

namespace Orbel::TableLib {

// How far tables reach. Addresses read up to XFD1048576 (at most three
// column letters); a table holds at most this many rows, columns and cells.
// Text read from files and the clipboard is kept within these, so that no
// count or product of counts overflows and no input makes the program
// build a grid it cannot hold.
constexpr int MaxColumnLetters = 3;
constexpr int MaxAddressRows = 1048576;
constexpr int MaxAddressColumns = 16384;
constexpr int MaxTableRows = 65536;
constexpr int MaxTableColumns = 16384;
constexpr int MaxTableCells = 1000000;
// A formula whose ranges cover more positions fails ("Range too large").
constexpr qint64 MaxFormulaRangePositions = 100000;
// The largest grid of texts written out at once (CSV, text grids).
constexpr qint64 MaxTextGridPositions = 10000000;

// The bijective base-26 name of a 0-based column: A ... Z, AA ... ZZ, AAA.
QString columnName(int column);

// A cell address: a 0-based row and column and whether it is usable.
struct CellCoords
{
    int row = 0;
    int column = 0;
    bool valid = false;

    CellCoords() = default;
    // Valid when both numbers are at least -1.
    CellCoords(int row, int column)
        : row(row)
        , column(column)
        , valid(row >= -1 && column >= -1)
    {
    }
    CellCoords(int row, int column, bool valid)
        : row(row)
        , column(column)
        , valid(valid)
    {
    }

    friend bool operator==(const CellCoords& a, const CellCoords& b)
    {
        return a.row == b.row && a.column == b.column && a.valid == b.valid;
    }
    friend bool operator!=(const CellCoords& a, const CellCoords& b) { return !(a == b); }
    // Row first, then column; the flag plays no part.
    friend bool operator<(const CellCoords& a, const CellCoords& b)
    {
        return a.row < b.row || (a.row == b.row && a.column < b.column);
    }

    bool samePlace(const CellCoords& other) const { return row == other.row && column == other.column; }

    // The column name followed by the 1-based row: A1, AB10.
    QString toString() const;
    // Letters, then digits; other characters are skipped ($A$1 is A1), and
    // after the first digit letters are skipped too (A1B2 is A12). Valid when
    // both letters and digits were met and the address lies within the
    // reach above; A0 is row -1.
    static CellCoords fromString(QStringView text);
    static CellCoords fromString(const QString& text) { return fromString(QStringView(text)); }
};

// A rectangle of cells from a top-left to a bottom-right address, edges
// included.
struct CellRange
{
    CellCoords topLeft;
    CellCoords bottomRight;
    bool valid = false;

    CellRange() = default;
    // One cell; valid without being recomputed.
    explicit CellRange(const CellCoords& cell)
        : topLeft(cell)
        , bottomRight(cell)
        , valid(true)
    {
    }
    // Validity recomputed.
    CellRange(const CellCoords& topLeft, const CellCoords& bottomRight)
        : topLeft(topLeft)
        , bottomRight(bottomRight)
    {
        updateValidity();
    }

    friend bool operator==(const CellRange& a, const CellRange& b)
    {
        return a.topLeft == b.topLeft && a.bottomRight == b.bottomRight && a.valid == b.valid;
    }
    friend bool operator!=(const CellRange& a, const CellRange& b) { return !(a == b); }

    // Valid when both corners are valid and the bottom-right lies neither
    // above nor left of the top-left.
    void updateValidity();
    // Every address of the range, row by row, each row left to right;
    // nothing for a range whose bottom-right lies above or left of its
    // top-left. Enumerates the area: callers keep to small ranges.
    QList<CellCoords> cells() const;
    // The number of positions cells() lists (0 for an inverted range).
    qint64 positionCount() const;
    // Whether the rectangle holds the other's rectangle, edges included.
    // Corners given the wrong way round are taken as the rectangle they
    // span; an empty rectangle (one row above and one column left of the
    // other corner) contains nothing and is contained by nothing.
    bool contains(const CellRange& other) const;
    bool contains(const CellCoords& cell) const { return contains(CellRange(cell)); }
    CellRange translated(int rows, int columns) const;

    // B3 for a one-cell range, A1:C4 otherwise.
    QString toString() const;
    // A1:C4, or one address for both corners; any other number of ":"
    // parts gives an all-zero range that is not valid. Corners are not
    // reordered.
    static CellRange fromString(QStringView text);
    static CellRange fromString(const QString& text) { return fromString(QStringView(text)); }
};

// A key for a (row, column) place in hashes.
inline quint64 placeKey(int row, int column)
{
    return (quint64(quint32(row)) << 32) | quint32(column);
}

// Texts that have the shape of a cell address as formulas write them:
// ASCII letters followed by ASCII digits and nothing else.
bool isAddressText(QStringView text);

} // namespace Orbel::TableLib

Q_DECLARE_METATYPE(Orbel::TableLib::CellCoords)
Q_DECLARE_METATYPE(Orbel::TableLib::CellRange)
