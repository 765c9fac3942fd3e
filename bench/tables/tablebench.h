#pragma once

// What the table benchmarks share: tables of formulas like the ones users
// build, processor-time medians, and the printed row beside its baseline,
// ratio and goal.
#include "core/util/formula.h"
#include "core/util/singleton.h"
#include "model/tableinterface.h"
#include "tables/model/cellcoords.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/tablesregistration.h"
#include "tests/support/benchsupport.h"
#include "tests/support/roundtripfixture.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace Orbel::Bench {

// The services a document needs, with table ideas holding real tables.
inline void startDocumentsWithTables()
{
    Orbel::Test::startRoundTripServices();
    Orbel::TableLib::registerTablesLibrary();
}

inline void stopDocumentsWithTables()
{
    Orbel::Document::setTableFactory({});
    flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

// The median processor time of the work over the runs; the set-up before
// each run is not counted.
inline double medianMs(int runs, const std::function<void()>& setUp, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (setUp)
            setUp();
        const double start = processorMilliseconds();
        work();
        times.push_back(processorMilliseconds() - start);
    }
    return median(times);
}

// QtTest runs a benchmark's function more than once; the medians and the
// printed row are made on the first run only.
inline bool firstRun(const QString& row)
{
    static QStringList done;
    if (done.contains(row))
        return false;
    done.append(row);
    return true;
}

inline void reportRatio(const QString& row, double own, double baseline, double goal)
{
    const double ratio = baseline > 0 ? own / baseline : 0.0;
    // Four places: a select-all takes microseconds.
    qInfo("%s: table %.4f ms, baseline %.4f ms, ratio %.2f (goal <= %.1f)%s", qPrintable(row), own, baseline, ratio,
          goal, ratio <= goal ? "" : " OVER THE GOAL");
}

// The formula of a grid cell: its left neighbour plus a SUM over the (up
// to) five cells above; A1 is a number.
inline QString gridFormula(int row, int column)
{
    using Orbel::TableLib::CellCoords;
    QStringList terms;
    if (column > 0)
        terms.append(CellCoords(row, column - 1).toString());
    if (row > 0)
        terms.append(QStringLiteral("SUM(%1:%2)")
                         .arg(CellCoords(std::max(0, row - 5), column).toString(), CellCoords(row - 1, column).toString()));
    return terms.join(QLatin1Char('+'));
}

// A chain down column A: each cell the one above plus one.
inline QString chainFormula(int row, int)
{
    return QStringLiteral("A%1+1").arg(row);
}

using FormulaOf = QString (*)(int row, int column);

// A table of rows x columns whose cells all hold formulas but A1, which
// holds 1; filled while loading and made Active once.
inline void fillTable(Orbel::TableLib::Table* table, int rows, int columns, FormulaOf formulaOf)
{
    using namespace Orbel::TableLib;
    table->setItemState(TableItem::Loading);
    table->setSize(QSize(columns, rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            TableCell* cell = table->createCell(r, c);
            if (r == 0 && c == 0)
                cell->setValueFromText(QStringLiteral("1"));
            else
                cell->setValueFromText(QLatin1Char('=') + formulaOf(r, c));
        }
    }
    table->setItemState(TableItem::Active);
}

// The plain evaluator the table's formulas are measured against: the same
// expressions over an array, as a table's formula would read its cells.
class ArrayFormula : public Orbel::Util::Formula
{
public:
    ArrayFormula(std::vector<double>* values, int columns)
        : m_values(values)
        , m_columns(columns)
    {
    }

    bool isCellName(const QString& text) const override { return Orbel::TableLib::isAddressText(text); }
    double cellValue(const QString& name) const override
    {
        const auto c = Orbel::TableLib::CellCoords::fromString(name);
        return c.valid && c.row >= 0 && c.column < m_columns ? (*m_values)[size_t(c.row) * m_columns + c.column] : 0.0;
    }
    bool isCellRange(const QString& text) const override { return text.contains(u':'); }
    QList<double> rangeValues(const QString& text) const override
    {
        const auto range = Orbel::TableLib::CellRange::fromString(text);
        QList<double> values;
        for (int r = range.topLeft.row; r <= range.bottomRight.row; ++r) {
            for (int c = range.topLeft.column; c <= range.bottomRight.column; ++c)
                values.append((*m_values)[size_t(r) * m_columns + c]);
        }
        return values;
    }

private:
    std::vector<double>* m_values;
    int m_columns;
};

} // namespace Orbel::Bench
