/*
 * Wraps a bare table, without document or idea, whose cells are written and read by address text.
 */
#include "tests/tables/helper_tablefixture.h"

#include "tables/model/tablecell.h"

using namespace Orbel::TableLib;

namespace Orbel::Test {

TableFixture::TableFixture()
    : table(std::make_unique<Table>(QUuid(), nullptr, QSize(8, 20)))
{
}

TableFixture::~TableFixture()
{
    // The table goes first: the stack's operations hold no cell.
    table.reset();
    stack.reset();
}

// The fixture owns the stack and the table gets a plain pointer to it. Cells put in before this
// call are not on the stack.
void TableFixture::attachStack()
{
    stack = std::make_unique<QUndoStack>();
    table->setUndoStack(stack.get());
}

TableCell* TableFixture::put(const QString& address, const QString& input)
{
    TableCell* cell = table->createCell(CellCoords::fromString(address));
    cell->setValueFromText(input);
    return cell;
}

QString TableFixture::textAt(const QString& address) const
{
    const TableCell* cell = table->cellAt(CellCoords::fromString(address));
    return cell ? cell->editText() : QString();
}

// Gives 0.0 for a missing cell and also for a value that does not convert to a number.
double TableFixture::valueAt(const QString& address) const
{
    const TableCell* cell = table->cellAt(CellCoords::fromString(address));
    return cell ? cell->value().toDouble() : 0.0;
}

} // namespace Orbel::Test
