/*
 * Sorts row numbers first, without touching the model, then moves the real rows into that order by
 * pairwise exchanges.
 */
#include "model/models/stablerowsort.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Orbel::Document {

void sortRowsStably(int rows, Qt::SortOrder order, const std::function<int(int, int)>& compare,
                    const std::function<void(int, int)>& exchange)
{
    if (rows < 2)
        return;
    std::vector<int> sorted(static_cast<std::size_t>(rows));
    std::iota(sorted.begin(), sorted.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;
    std::stable_sort(sorted.begin(), sorted.end(), [&](int first, int second) {
        const int comparison = compare(first, second);
        return ascending ? comparison < 0 : comparison > 0;
    });
    // at[i] is the original row now at position i, where[r] the position of
    // original row r.
    std::vector<int> at(sorted.size());
    std::iota(at.begin(), at.end(), 0);
    std::vector<int> where = at;
    // Each pass puts the right row at one position for good. For the sorted order 2, 0, 1 it
    // exchanges positions 0 and 2, giving 2, 1, 0, then 1 and 2, giving 2, 0, 1; the last position
    // already fits.
    for (int position = 0; position < rows; ++position) {
        const int wanted = sorted[std::size_t(position)];
        const int from = where[std::size_t(wanted)];
        if (from == position)
            continue;
        exchange(position, from);
        const int displaced = at[std::size_t(position)];
        at[std::size_t(from)] = displaced;
        where[std::size_t(displaced)] = from;
        at[std::size_t(position)] = wanted;
        where[std::size_t(wanted)] = position;
    }
}

} // namespace Orbel::Document
