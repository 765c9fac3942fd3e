// Formulas of a table at three sizes: a recalculation after the first cell
// changes, loading the table's text, and inserting a row at the top, each
// beside a baseline of the same work without the table around it.
//
// Grid: every cell its left neighbour plus a SUM over the five cells above
// (chains a hundred long). Chain: one column, each cell the one above plus
// one (a single chain as long as the table).
#include "bench/tables/tablebench.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QGuiApplication>
#include <QTest>

#include <memory>

using namespace Orbel::TableLib;
using namespace Orbel::Bench;

namespace {

struct Shape
{
    const char* name;
    int rows;
    int columns;
    FormulaOf formula;
};

const Shape shapes[] = {
    { "grid", 50, 50, &gridFormula },   { "grid", 71, 71, &gridFormula },   { "grid", 100, 100, &gridFormula },
    { "chain", 2500, 1, &chainFormula }, { "chain", 5000, 1, &chainFormula }, { "chain", 10000, 1, &chainFormula },
};

QString rowName(const char* work, const Shape& shape)
{
    return QStringLiteral("%1 %2 %3 cells").arg(QLatin1String(work), QLatin1String(shape.name)).arg(shape.rows * shape.columns);
}

} // namespace

class BenchRecalc : public QObject
{
    Q_OBJECT

private slots:
    void recalculation_data()
    {
        QTest::addColumn<int>("shape");
        for (int i = 0; i < int(std::size(shapes)); ++i)
            QTest::newRow(qPrintable(rowName("", shapes[i]).trimmed())) << i;
    }

    // The first cell changes; every formula reads it through its chain.
    void recalculation()
    {
        QFETCH(int, shape);
        const Shape& s = shapes[shape];
        Table table(QUuid(), nullptr, QSize(1, 1));
        fillTable(&table, s.rows, s.columns, s.formula);
        TableCell* first = table.cellAt(0, 0);
        int value = 1;
        QBENCHMARK {
            first->setValue(++value);
        }
        if (!firstRun(rowName("recalculation", s)))
            return;
        const double own = medianMs(7, nullptr, [&] { first->setValue(++value); });

        // The same expressions in the table's calculation order over an array.
        std::vector<double> values(size_t(s.rows) * s.columns, 0.0);
        std::vector<ArrayFormula> formulas;
        std::vector<size_t> places;
        formulas.reserve(table.calculationOrder().size());
        for (const CellCoords& c : table.calculationOrder()) {
            formulas.emplace_back(&values, s.columns);
            formulas.back().setExpression(s.formula(c.row, c.column));
            places.push_back(size_t(c.row) * s.columns + c.column);
        }
        const double baseline = medianMs(7, nullptr, [&] {
            values[0] = ++value;
            for (size_t i = 0; i < formulas.size(); ++i)
                values[places[i]] = formulas[i].evaluate();
        });
        // Both from the same first value: the same last value.
        first->setValue(value);
        QCOMPARE(table.cellAt(s.rows - 1, s.columns - 1)->value().toDouble(),
                 values[size_t(s.rows) * s.columns - 1]);
        reportRatio(rowName("recalculation", s), own, baseline, 5.0);
    }

    void load_data() { recalculation_data(); }

    // The table's text read into a new table, which becomes Active and
    // calculates its formulas.
    void load()
    {
        QFETCH(int, shape);
        const Shape& s = shapes[shape];
        QString text;
        {
            Table source(QUuid(), nullptr, QSize(1, 1));
            fillTable(&source, s.rows, s.columns, s.formula);
            text = source.toXmlString();
        }
        std::unique_ptr<Table> table;
        const auto fresh = [&] { table = std::make_unique<Table>(QUuid(), nullptr, QSize(26, 100)); };
        fresh();
        QBENCHMARK_ONCE {
            table->readFromXmlString(text);
        }
        if (!firstRun(rowName("load", s)))
            return;
        const double own = medianMs(5, fresh, [&] { table->readFromXmlString(text); });
        QCOMPARE(table->cellCount(), s.rows * s.columns);

        std::vector<double> values(size_t(s.rows) * s.columns, 0.0);
        const double baseline = medianMs(5, nullptr, [&] {
            QDomDocument document;
            document.setContent(text);
            for (int r = 0; r < s.rows; ++r) {
                for (int c = 0; c < s.columns; ++c) {
                    if (r == 0 && c == 0)
                        continue;
                    ArrayFormula formula(&values, s.columns);
                    formula.setExpression(s.formula(r, c));
                }
            }
        });
        reportRatio(rowName("load", s), own, baseline, 5.0);
    }

    void insertRow_data() { recalculation_data(); }

    // A row inserted at the top: every cell moves down and every formula
    // follows.
    void insertRow()
    {
        QFETCH(int, shape);
        const Shape& s = shapes[shape];
        std::unique_ptr<Table> table;
        const auto fresh = [&] {
            table = std::make_unique<Table>(QUuid(), nullptr, QSize(1, 1));
            fillTable(table.get(), s.rows, s.columns, s.formula);
        };
        fresh();
        QBENCHMARK_ONCE {
            table->insertRows(0, 1);
        }
        if (!firstRun(rowName("insert row", s)))
            return;
        const double own = medianMs(5, fresh, [&] { table->insertRows(0, 1); });
        QCOMPARE(table->cellAt(s.rows, s.columns - 1)->formula(), QLatin1Char('=') + s.formula(s.rows, s.columns - 1));

        // The same cells moved one by one with their direct setter.
        const double baseline = medianMs(5, [&] {
            fresh();
            table->setItemState(TableItem::Loading);
        }, [&] {
            const QList<TableCell*> cells = table->cells(true);
            for (auto it = cells.crbegin(); it != cells.crend(); ++it)
                (*it)->applyCoords(CellCoords((*it)->row() + 1, (*it)->column()));
        });
        reportRatio(rowName("insert row", s), own, baseline, 3.0);
    }
};

ORBEL_TEST_GUILESS_MAIN(BenchRecalc)
#include "bench_recalc.moc"
