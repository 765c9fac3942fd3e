#pragma once

#include "core/util/formula.h"
#include "tables/model/cellcoords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Orbel::TableLib {

class Table;
class TableCell;

// A formula whose names are cells of one table: B3 reads the cell at that
// address (or a cell of that name), SUM(A1:B4,C2) and AVERAGE(...) read
// the cells a list of addresses and ranges covers. Without a table (a
// clipboard cell, or a formula only read or rewritten) every name reads 0.
//
// Compiling collects the names the formula reads (references()). A formula
// whose ranges together cover more than MaxFormulaRangePositions positions
// does not compile: its failure text is "Range too large".
class TableFormula : public Util::Formula
{
public:
    explicit TableFormula(Table* table = nullptr, const QString& expression = QString());
    TableFormula(const TableFormula&) = default;
    TableFormula& operator=(const TableFormula&) = default;
    ~TableFormula() override;

    Table* table() const { return m_table; }
    // The names and lists the compiler met, each once, in its order, as they
    // stand in the upper-cased expression.
    QStringList references() const { return m_references; }
    // The message of the last compilation: "Range too large" when that was
    // the failure, else the compiler's.
    QString failureText() const;

    // One address: letters followed by digits.
    bool isCellName(const QString& text) const override;
    // The number the named cell shows to formulas; 0 for no cell.
    double cellValue(const QString& cellName) const override;
    // Addresses and ranges joined by "," (A1:B4,C2).
    bool isCellRange(const QString& text) const override;
    // The numbers of the existing cells the list covers, each cell once, in
    // the table's cell order.
    QList<double> rangeValues(const QString& rangeText) const override;
    void noteReference(const QString& text) override;
    void clearReferences() override;

private:
    Table* m_table = nullptr;
    QStringList m_references;
    // Positions the ranges of the compilation under way cover, and whether
    // they went over the limit.
    mutable qint64 m_rangePositions = 0;
    mutable bool m_rangeTooLarge = false;
    // The cells each name or list stands for, found under the table's
    // lookup number: evaluating again while no cell came, went or moved
    // looks nothing up.
    struct Found
    {
        QString text;
        quint64 generation = 0;
        QList<CellRange> ranges;
        QList<TableCell*> cells;
    };
    const QList<TableCell*>& cellsOf(const QString& text, bool list) const;
    mutable QList<Found> m_found;
};

// Whether the text has the shape of a list of addresses and ranges:
// ([A-Za-z]+[0-9]+[,:]?)+, the whole text.
bool isReferenceListText(QStringView text);

// The expression with every reference moved by the offsets, as pasting or
// moving a cell moves its formula. A reference moved above the first row or
// left of the first column, or beyond the reach of addresses, becomes
// "#REF", so that the formula no longer compiles.
QString shiftFormulaReferences(const QString& expression, int rowDelta, int columnDelta);

// How an address of a formula moves: the new (row, column) for an address,
// given whether it stands alone or as the first or second corner of a
// range, and the range's other corner.
enum class CornerRole { Single, First, Second };
using AddressMapping = std::function<CellCoords(const CellCoords& address, CornerRole role,
                                                const CellCoords& otherCorner)>;

// The expression with each address that the references name rewritten by
// the mapping. Only whole operands are rewritten: an address inside a longer
// name, a function name or a quoted text stays.
QString rewriteFormulaReferences(const QString& expression, const QStringList& references,
                                 const AddressMapping& mapping);

} // namespace Orbel::TableLib
