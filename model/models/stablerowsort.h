// The sort of the table models whose rows live in parallel lists: the order
// is found on row numbers and then applied through the model's own row
// exchange, so that every list moves together.
#pragma once

#include <Qt>

#include <functional>

namespace Orbel::Document {

// Sorts the rows 0 to rows - 1 by the comparison (below 0 when the first
// row is smaller, above 0 when it is greater); equal rows keep their
// present order in either direction. The exchange is called at most once
// per row.
void sortRowsStably(int rows, Qt::SortOrder order, const std::function<int(int, int)>& compare,
                    const std::function<void(int, int)>& exchange);

} // namespace Orbel::Document
