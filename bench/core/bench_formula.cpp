/*
 * Times the compiling and the evaluation of 10,000 formulas over a 100 by 100 sheet, where each
 * formula sums up to ten cells of its own row. The test set-up fills the sheet and compiles the
 * formulas once; both benchmarks then work on these shared members. While evaluating, a formula
 * reaches the sheet through the overridden hooks, which turn cell names into indexes.
 */
#include "core/util/formula.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <array>
#include <vector>

using Orbel::Util::Formula;

namespace {

constexpr int Size = 100;
constexpr int Window = 10;

// A grid of data cells addressed like A1 or CV100.
struct Sheet
{
    std::array<std::array<double, Size>, Size> values{};
};

QString columnName(int column)
{
    // Letters count without a zero, hence the minus one: 25 gives Z, 26 gives AA, and 99 gives 99
    // / 26 - 1 = 2 for C and 99 % 26 = 21 for V, so CV.
    return column < 26 ? QString(QChar(u'A' + column))
                       : columnName(column / 26 - 1) + QChar(u'A' + column % 26);
}

// Reads "CV100" into a zero-based row and column; false when it is no cell of the sheet.
bool readCell(QStringView text, int* row, int* column)
{
    qsizetype i = 0;
    int c = 0;
    // The reverse of columnName(), but counted from one: CV gives 3 * 26 + 22 = 100.
    for (; i < text.size() && text.at(i) >= u'A' && text.at(i) <= u'Z'; ++i)
        c = c * 26 + (text.at(i).unicode() - u'A' + 1);
    // Letters alone or digits alone are no cell.
    if (i == 0 || i == text.size())
        return false;
    bool ok = false;
    const int r = text.mid(i).toInt(&ok);
    // Row and column still count from one here. The outputs are written only after this check, so
    // they stay within the sheet's bounds.
    if (!ok || r < 1 || r > Size || c < 1 || c > Size)
        return false;
    *row = r - 1;
    *column = c - 1;
    return true;
}

// A formula cell of the sheet: the hooks a table's formula would override.
class SheetFormula : public Formula
{
public:
    explicit SheetFormula(const Sheet* sheet)
        : m_sheet(sheet)
    {
    }

    bool isCellName(const QString& text) const override
    {
        int row = 0;
        int column = 0;
        return readCell(text, &row, &column);
    }
    double cellValue(const QString& cellName) const override
    {
        int row = 0;
        int column = 0;
        return readCell(cellName, &row, &column) ? m_sheet->values[row][column] : 0.0;
    }
    bool isCellRange(const QString& text) const override
    {
        int row = 0;
        int column = 0;
        const qsizetype colon = text.indexOf(u':');
        // A position of -1 means no colon and 0 means nothing before it; both are refused.
        return colon > 0 && readCell(QStringView(text).left(colon), &row, &column)
            && readCell(QStringView(text).mid(colon + 1), &row, &column);
    }
    QList<double> rangeValues(const QString& rangeText) const override
    {
        const qsizetype colon = rangeText.indexOf(u':');
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        if (colon <= 0 || !readCell(QStringView(rangeText).left(colon), &top, &left)
            || !readCell(QStringView(rangeText).mid(colon + 1), &bottom, &right))
            return {};
        QList<double> values;
        values.reserve((bottom - top + 1) * (right - left + 1));
        // Goes row by row, both ends included: A1:J1 gives ten values. A reversed range such as
        // B1:A1 gives none.
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column)
                values.append(m_sheet->values[row][column]);
        }
        return values;
    }

private:
    // Not owned; the sheet must outlive the formula.
    const Sheet* m_sheet;
};

// Cell (r, c) sums Window cells of row r from column c on.
QString sumFormula(int row, int column)
{
    // The window is cut off at the right edge: row 0, column 0 gives SUM(A1:J1), while column 95
    // ends at 99 instead of 104 and gives SUM(CR1:CV1), five cells.
    const int last = std::min(column + Window - 1, Size - 1);
    return QStringLiteral("SUM(%1%2:%3%2)").arg(columnName(column), QString::number(row + 1), columnName(last));
}

} // namespace

class BenchFormula : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (int row = 0; row < Size; ++row) {
            for (int column = 0; column < Size; ++column)
                m_sheet.values[row][column] = row * 0.5 + column;
        }
        // Reserves the full count, so the vector never has to relocate formulas while it grows.
        m_formulas.reserve(Size * Size);
        for (int row = 0; row < Size; ++row) {
            for (int column = 0; column < Size; ++column) {
                m_formulas.emplace_back(&m_sheet);
                m_formulas.back().setExpression(sumFormula(row, column));
                // A failure in the set-up makes Qt Test skip the benchmarks, so no formula with an
                // error is timed.
                QCOMPARE(m_formulas.back().errorCode(), 0);
            }
        }
    }

    void compileTable()
    {
        QBENCHMARK {
            for (int row = 0; row < Size; ++row) {
                // The measured time includes building the expression text, not the compiling
                // alone.
                for (int column = 0; column < Size; ++column)
                    m_formulas[row * Size + column].setExpression(sumFormula(row, column));
            }
        }
    }

    void recomputeTable()
    {
        // Allocated outside the measured block. Results follow the set-up's order, row * Size +
        // column, on which the two checks below rely.
        std::vector<double> results(Size * Size);
        QBENCHMARK {
            for (std::size_t i = 0; i < m_formulas.size(); ++i)
                results[i] = m_formulas[i].evaluate();
        }
        // Row 0 from column 0: 0 + 1 + ... + 9.
        QCOMPARE(results[0], 45.0);
        // Row 99, last column alone: 49.5 + 99.
        QCOMPARE(results[Size * Size - 1], 148.5);
    }

private:
    // Declared before the formulas that point to it, so it is destroyed after them.
    Sheet m_sheet;
    std::vector<SheetFormula> m_formulas;
};

ORBEL_TEST_GUILESS_MAIN(BenchFormula)
#include "bench_formula.moc"
