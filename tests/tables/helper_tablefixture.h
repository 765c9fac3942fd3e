// A table of 20 rows of 8 columns for a test, with an undo stack attached on
// request, and cells put in by address as a user types them.
#pragma once

#include "tables/model/table.h"

#include <QString>
#include <QUndoStack>

#include <memory>

namespace Orbel::TableLib {
class TableCell;
}

namespace Orbel::Test {

struct TableFixture
{
    TableFixture();
    ~TableFixture();

    // Operations are kept on a stack from now on.
    void attachStack();
    // The cell at the address (made when missing) given the typed input.
    Orbel::TableLib::TableCell* put(const QString& address, const QString& input);
    // The edit text at the address; empty without a cell.
    QString textAt(const QString& address) const;
    double valueAt(const QString& address) const;

    std::unique_ptr<QUndoStack> stack;
    std::unique_ptr<Orbel::TableLib::Table> table;
};

} // namespace Orbel::Test
