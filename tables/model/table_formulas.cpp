// The calculation order of the formula cells and recalculation.
#include "tables/model/table.h"

#include "tables/model/tablecell.h"

#include <QSet>

#include <functional>
#include <queue>
#include <vector>

namespace Orbel::TableLib {

// Works out the order in which formula cells must be evaluated and runs passes over that order.
// buildCalculationOrder() fills two parallel lists, coordinates and cell pointers, and
// recalculate() walks them, rebuilding first when m_orderDirty is set. While m_deferFormulas is
// above zero, settleFormulas() does nothing; once it is back to zero, one call covers everything
// noted in m_formulasPending. itemStateChanged() does the same job when the table becomes Active,
// after bringing the word count up to date.
std::pair<bool, QString> Table::buildCalculationOrder()
{
    m_calculationOrder.clear();
    m_orderCells.clear();
    m_orderDirty = false;

    // One node per cell in cell order; a formula cell waits for the places
    // it reads that hold a cell, each place once.
    struct Node
    {
        TableCell* cell;
        int waiting = 0;
    };
    std::vector<Node> nodes;
    nodes.reserve(size_t(m_liveCells));
    // From the key of a place to the indexes of the nodes that read it; each entry matches one
    // count in that node's waiting.
    QHash<quint64, std::vector<int>> waitersOf;
    bool anyFormula = false;
    QSet<quint64> places;
    for (TableCell* cell : std::as_const(m_cells)) {
        if (!cell)
            continue;
        const int index = int(nodes.size());
        nodes.push_back(Node{ cell });
        if (cell->valueType() != TableCell::ValueFormula)
            continue;
        anyFormula = true;
        QStringList undefined;
        const QList<CellCoords> resolved = coordsFromTexts(cell->referencedCells(), undefined);
        const QString address = cell->coords().toString();
        // The first formula cell with an undefined reference ends the build, so later cells are
        // not looked at and the order stays empty.
        if (!undefined.isEmpty()) {
            const QString message =
                undefined.size() == 1
                    ? tr("Formula in cell %1 depends on undefined cell %2. Cannot continue.").arg(address, undefined.first())
                    : tr("Formula in cell %1 depends on undefined cells %2. Cannot continue.")
                          .arg(address, undefined.join(QLatin1Char(',')));
            cell->markFormulaError(-1, message);
            return { false, message };
        }
        if (resolved.contains(cell->coords())) {
            const QString message = tr("Formula in cell %1 depends on itself. Cannot continue.").arg(address);
            cell->markFormulaError(-1, message);
            return { false, message };
        }
        places.clear();
        for (const CellCoords& coords : resolved) {
            // An empty place has no node that could release the reader, so waiting for it would
            // look like a loop.
            if (!hasReference(coords))
                continue;
            const quint64 key = placeKey(coords.row, coords.column);
            if (places.contains(key))
                continue;
            places.insert(key);
            waitersOf[key].push_back(index);
            ++nodes.back().waiting;
        }
    }
    if (nodes.empty() || !anyFormula)
        return { true, QString() };

    // Among the nodes whose places are all placed, the first in cell order
    // goes next.
    std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].waiting == 0)
            ready.push(int(i));
    }
    // Placed holds the places whose waiters were released, ordered the places already in the
    // result. With A1 "=B1", B1 "=C1" and C1 holding 5, in that cell order, waiting starts as 1,
    // 1, 0. C1 is taken first, then B1, then A1, and the result is B1, A1.
    QSet<quint64> placed;
    QSet<quint64> ordered;
    size_t done = 0;
    while (!ready.empty()) {
        const int index = ready.top();
        ready.pop();
        ++done;
        const CellCoords coords = nodes[size_t(index)].cell->coords();
        const quint64 key = placeKey(coords.row, coords.column);
        // Where several cells share a place, the one that cellAt() finds enters the order,
        // whichever node was taken.
        const TableCell* atPlace = cellAt(coords);
        if (atPlace && atPlace->valueType() == TableCell::ValueFormula && !ordered.contains(key)) {
            ordered.insert(key);
            m_calculationOrder.append(coords);
            m_orderCells.append(const_cast<TableCell*>(atPlace));
        }
        if (placed.contains(key))
            continue;
        placed.insert(key);
        const auto waiters = waitersOf.constFind(key);
        if (waiters == waitersOf.constEnd())
            continue;
        for (int waiter : *waiters) {
            if (--nodes[size_t(waiter)].waiting == 0)
                ready.push(waiter);
        }
    }
    m_orderGeneration = m_lookupGeneration;
    // Cells on a loop, and cells that read from one, never get down to zero. For A1 "=B1" and B1
    // "=A1", done stays 0 of 2. Formula cells placed before that remain in the order.
    if (done < nodes.size())
        return { false, tr("Formulas on this table are creating a logical loop. Cannot continue.") };
    return { true, QString() };
}

// A formula may refer to a cell by address or by name, so both texts are looked for; an unnamed
// cell is looked for by address only.
bool Table::isCellReferenced(const TableCell* cell) const
{
    if (!cell)
        return false;
    const QString address = cell->coords().toString();
    const QString name = cell->name();
    for (const TableCell* other : m_cells) {
        if (!other || other->valueType() != TableCell::ValueFormula)
            continue;
        const QStringList& referenced = other->referencedCells();
        if (referenced.contains(address) || (!name.isEmpty() && referenced.contains(name)))
            return true;
    }
    return false;
}

// Opens the macro at the first call within a pass and not again until recalculate() has closed it,
// so a pass without such a call opens none.
void Table::beforeRecalculatedValue()
{
    if (!m_recalculating || m_recalculationMacroOpen)
        return;
    m_recalculationMacroOpen = true;
    beginMacro(tr("recalculate"));
}

void Table::recalculate()
{
    // One pass over the order: the values it changes start no pass of
    // their own.
    if (m_recalculating)
        return;
    if (m_orderDirty && !buildCalculationOrder().first)
        return;
    if (m_calculationOrder.isEmpty())
        return;
    m_recalculating = true;
    m_recalculationMacroOpen = false;
    // The pass runs over its own copies, so a rebuild of the member lists during evaluate() does
    // not disturb the loop.
    const QList<CellCoords> order = m_calculationOrder;
    // The cells found when the order was made, while no cell has come, gone
    // or moved since; else each looked up again. A pass changes values only.
    const QList<TableCell*> cells = m_orderGeneration == m_lookupGeneration ? m_orderCells : QList<TableCell*>();
    for (qsizetype i = 0; i < order.size(); ++i) {
        TableCell* cell = cells.isEmpty() ? cellAt(order.at(i)) : cells.at(i);
        if (cell && cell->valueType() == TableCell::ValueFormula)
            cell->evaluate();
    }
    m_recalculating = false;
    if (m_recalculationMacroOpen) {
        m_recalculationMacroOpen = false;
        endMacro();
    }
}

// Stops at the first formula that fails its check; a table without formula cells passes.
bool Table::checkFormulas()
{
    bool ok = true;
    for (TableCell* cell : std::as_const(m_cells)) {
        if (!ok)
            break;
        if (cell && cell->valueType() == TableCell::ValueFormula)
            ok = cell->checkFormula();
    }
    return ok;
}

// Callers lower m_deferFormulas before calling; inside an outer bulk change the call returns and
// the pending flag stays set for the outer one.
void Table::settleFormulas()
{
    if (m_deferFormulas > 0 || !(m_formulasPending || m_orderDirty))
        return;
    m_formulasPending = false;
    if (buildCalculationOrder().first)
        recalculate();
}

void Table::itemStateChanged(int, int newState)
{
    if (newState != Active)
        return;
    // The end of a bulk load: the words, then one calculation order for all
    // formula cells (they were only noted as they became Active) and one
    // pass over it.
    if (updateWordCount())
        emit wordCountChanged();
    if (m_formulasPending || m_orderDirty) {
        m_formulasPending = false;
        buildCalculationOrder();
    }
    recalculate();
}

// Hidden cells do not count. The result tells callers whether the sum changed, so that they signal
// only then.
bool Table::updateWordCount()
{
    int sum = 0;
    for (const TableCell* cell : std::as_const(m_cells)) {
        if (cell && !cell->isHidden())
            sum += cell->wordCount();
    }
    if (sum == m_wordCount)
        return false;
    m_wordCount = sum;
    return true;
}

} // namespace Orbel::TableLib
