/*
 * Keeps a selection as a list of cell ranges together with the corners of their bounding box. Each
 * added range passes through appendAndNormalise, which replaces the list by a single range as soon
 * as the ranges fill the box without a gap. That test, and the questions whether a range is
 * contained or the selection is rectangular, rest on rangesCover, a sweep down the rows over
 * compressed columns.
 */
#include "tables/model/tableselection.h"

#include "tables/tableslog.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <vector>

namespace Orbel::TableLib {

namespace {

// A rectangle as CellRange::contains sees it: corners in either order; an
// empty one (the second corner one row above and one column left of the
// first) holds nothing.
bool normalisedSpan(const CellRange& range, qint64* top, qint64* left, qint64* bottom, qint64* right)
{
    // Widened first, so that the subtraction of 1 below cannot overflow at the smallest int.
    const qint64 x1 = range.topLeft.column;
    const qint64 y1 = range.topLeft.row;
    const qint64 x2 = range.bottomRight.column;
    const qint64 y2 = range.bottomRight.row;
    // Both corners must be off by one: from row 0, column 0 to row -1, column -1 is empty, but to
    // row 0, column -1 it spans columns -1 to 0.
    if (x2 == x1 - 1 && y2 == y1 - 1)
        return false;
    *left = std::min(x1, x2);
    *right = std::max(x1, x2);
    *top = std::min(y1, y2);
    *bottom = std::max(y1, y2);
    return true;
}

// Coverage counts over column segments with range additions and the
// smallest count of all segments.
class MinCoverTree
{
public:
    explicit MinCoverTree(int size)
        : m_size(size)
        , m_min(size_t(4) * size_t(std::max(size, 1)), 0)
        , m_add(m_min.size(), 0)
    {
    }

    void add(int from, int to, int delta) { add(1, 0, m_size - 1, from, to, delta); }
    int minimum() const { return m_min[1]; }

private:
    void add(size_t node, int low, int high, int from, int to, int delta)
    {
        // A single segment is either outside the span or wholly inside it, so the recursion ends
        // before a leaf would be split.
        if (to < low || high < from)
            return;
        if (from <= low && high <= to) {
            m_min[node] += delta;
            m_add[node] += delta;
            return;
        }
        const int middle = low + (high - low) / 2;
        add(node * 2, low, middle, from, to, delta);
        add(node * 2 + 1, middle + 1, high, from, to, delta);
        // An addition to a whole node stays in its m_add and is not pushed down. The minimum of a
        // node includes its own additions but not those of its ancestors, so it is rebuilt from
        // the children plus m_add.
        m_min[node] = std::min(m_min[node * 2], m_min[node * 2 + 1]) + m_add[node];
    }

    int m_size;
    std::vector<int> m_min;
    std::vector<int> m_add;
};

} // namespace

// For rows 0 to 1 and columns 0 to 2, take one range over both rows in columns 0 to 1 and one over
// row 0 in column 2. The edges 0, 2, 3 give two segments. At row 0 both counts are 1; at row 1 the
// second drops to 0, so the answer is false.
bool rangesCover(const QList<CellRange>& ranges, qint64 top, qint64 left, qint64 bottom, qint64 right)
{
    // An area without rows or columns counts as covered, even by an empty list.
    if (bottom < top || right < left)
        return true;

    struct Clipped
    {
        qint64 top, left, bottom, right;
    };
    std::vector<Clipped> clipped;
    clipped.reserve(size_t(ranges.size()));
    for (const CellRange& range : ranges) {
        qint64 t = 0, l = 0, b = 0, r = 0;
        if (!normalisedSpan(range, &t, &l, &b, &r))
            continue;
        // Clipping drops what lies outside the area and keeps all edges between left and right +
        // 1.
        t = std::max(t, top);
        l = std::max(l, left);
        b = std::min(b, bottom);
        r = std::min(r, right);
        if (t <= b && l <= r)
            clipped.push_back({ t, l, b, r });
    }
    if (clipped.empty())
        return false;

    // Column segments between every edge; a sweep down the rows keeps how
    // often each segment is covered.
    std::vector<qint64> edges{ left, right + 1 };
    for (const Clipped& c : clipped) {
        edges.push_back(c.left);
        edges.push_back(c.right + 1);
    }
    std::sort(edges.begin(), edges.end());
    // Equal edges would form segments without width. One between two copies of right + 1 would
    // never be covered and would make the answer false.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const int segments = int(edges.size()) - 1;
    const auto segmentOf = [&edges](qint64 column) {
        return int(std::lower_bound(edges.begin(), edges.end(), column) - edges.begin());
    };

    struct Event
    {
        qint64 row;
        int from;
        int to;
        int delta;
    };
    std::vector<Event> events;
    events.reserve(clipped.size() * 2);
    for (const Clipped& c : clipped) {
        const int from = segmentOf(c.left);
        // The edge at right + 1 starts the segment after the range, so the one before it is the
        // last that the range covers.
        const int to = segmentOf(c.right + 1) - 1;
        events.push_back({ c.top, from, to, 1 });
        // Bounds are inclusive, so coverage ends on the row below the range.
        events.push_back({ c.bottom + 1, from, to, -1 });
    }
    // The order within a row does not matter, since all events of a row are applied before the
    // minimum is read.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.row < b.row; });

    MinCoverTree tree(segments);
    qint64 row = top;
    size_t next = 0;
    while (row <= bottom) {
        while (next < events.size() && events[next].row <= row) {
            tree.add(events[next].from, events[next].to, events[next].delta);
            ++next;
        }
        if (tree.minimum() <= 0)
            return false;
        if (next >= events.size())
            break;
        // The counts cannot change between two events, so the sweep jumps straight to the next
        // one. A gap at the top is still found, because the first check is made at the row top
        // itself.
        row = events[next].row;
    }
    return true;
}

TableSelection::TableSelection(const CellCoords& cell)
{
    CellRange range(cell, cell);
    appendAndNormalise(range);
}

TableSelection::TableSelection(const QString& text)
{
    // Ranges are added one by one, so selections read from text are merged just like those built
    // by calls.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        addRange(CellRange::fromString(part));
}

TableSelection::~TableSelection() = default;

void TableSelection::addCell(const CellCoords& cell)
{
    CellRange range(cell);
    range.valid = true;
    addRange(range);
}

void TableSelection::addRange(const CellRange& range)
{
    // Only a range inside a single stored one is dropped here; one covered by several together is
    // still appended.
    for (const CellRange& stored : std::as_const(m_ranges)) {
        if (stored.contains(range))
            return;
    }
    appendAndNormalise(range);
}

void TableSelection::appendAndNormalise(const CellRange& range)
{
    m_ranges.append(range);

    int minRow = INT_MAX;
    int minColumn = INT_MAX;
    int maxRow = INT_MIN;
    int maxColumn = INT_MIN;
    for (const CellRange& r : std::as_const(m_ranges)) {
        minRow = std::min(minRow, r.topLeft.row);
        minColumn = std::min(minColumn, r.topLeft.column);
        maxRow = std::max(maxRow, r.bottomRight.row);
        maxColumn = std::max(maxColumn, r.bottomRight.column);
    }
    m_topLeft = CellCoords(minRow, minColumn);
    m_bottomRight = CellCoords(maxRow, maxColumn);

    if (m_ranges.size() == 1 && m_ranges.first().topLeft == m_topLeft && m_ranges.first().bottomRight == m_bottomRight) {
        // Already the one rectangle; only its flag is made as a collapse
        // makes it.
        m_ranges.first().updateValidity();
        return;
    }
    // When the box has gaps the ranges stay separate, but the new corners are kept, so
    // boundingRange is right in both cases. Rows 0 and 1 over the same columns become one range;
    // an L shape stays as it is.
    if (!rangesCover(m_ranges, m_topLeft.row, m_topLeft.column, m_bottomRight.row, m_bottomRight.column))
        return;
    m_ranges.clear();
    m_ranges.append(CellRange(m_topLeft, m_bottomRight));
}

bool TableSelection::contains(const CellCoords& cell) const
{
    const CellRange single(cell);
    // One cell cannot be split between ranges, so asking each range alone is enough, unlike in
    // containsRange, where several may cover the area jointly.
    return std::any_of(m_ranges.begin(), m_ranges.end(), [&single](const CellRange& r) { return r.contains(single); });
}

bool TableSelection::containsRange(const CellRange& range) const
{
    // The corners must be in order; if the second lies above or left of the first, rangesCover
    // sees an empty area and returns true.
    return rangesCover(m_ranges, range.topLeft.row, range.topLeft.column, range.bottomRight.row,
                       range.bottomRight.column);
}

bool TableSelection::isRectangular() const
{
    if (m_ranges.isEmpty())
        return false;
    return rangesCover(m_ranges, m_topLeft.row, m_topLeft.column, m_bottomRight.row, m_bottomRight.column);
}

unsigned int TableSelection::cellCount() const
{
    qint64 sum = 0;
    for (const CellRange& r : m_ranges) {
        // Corners are inclusive, hence the + 1: rows 2 to 4 and columns 1 to 2 give 3 * 2 = 6
        // cells, and the empty form gives 0.
        const qint64 columns = qint64(r.bottomRight.column) - r.topLeft.column + 1;
        const qint64 rows = qint64(r.bottomRight.row) - r.topLeft.row + 1;
        sum += columns * rows;
        if (sum >= qint64(UINT_MAX))
            return UINT_MAX;
    }
    return sum < 0 ? 0u : unsigned(sum);
}

int TableSelection::columnCount() const
{
    if (m_ranges.isEmpty())
        return 0;
    int left = INT_MAX;
    int right = INT_MIN;
    for (const CellRange& r : m_ranges) {
        left = std::min(left, r.topLeft.column);
        right = std::max(right, r.bottomRight.column);
    }
    // Counts the span from the leftmost to the rightmost column, gaps included: columns 0 to 1 and
    // column 5 give 6. The 64-bit difference is clamped because a span over the whole int range
    // does not fit an int.
    return int(std::clamp<qint64>(qint64(right) - left + 1, INT_MIN, INT_MAX));
}

int TableSelection::rowCount() const
{
    if (m_ranges.isEmpty())
        return 0;
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (const CellRange& r : m_ranges) {
        top = std::min(top, r.topLeft.row);
        bottom = std::max(bottom, r.bottomRight.row);
    }
    return int(std::clamp<qint64>(qint64(bottom) - top + 1, INT_MIN, INT_MAX));
}

CellRange TableSelection::boundingRange() const
{
    return CellRange(m_topLeft, m_bottomRight);
}

QList<CellCoords> TableSelection::cellCoords() const
{
    QList<CellCoords> list;
    qint64 total = 0;
    for (const CellRange& r : m_ranges) {
        total += r.positionCount();
        // Checked before cells() builds the list, so an oversized range costs no memory. The range
        // that passes the limit is left out whole, and later ones are not tried even if they are
        // small.
        if (total > MaxTextGridPositions) {
            qCWarning(lcTables, "TableSelection::cellCoords(): the selection covers more than %lld positions; "
                                "only the first ranges are listed",
                      qlonglong(MaxTextGridPositions));
            break;
        }
        list.append(r.cells());
    }
    return list;
}

QString TableSelection::toString() const
{
    if (m_ranges.size() == 1)
        return m_ranges.first().toString();
    QStringList parts;
    parts.reserve(m_ranges.size());
    for (const CellRange& r : m_ranges)
        parts.append(r.toString());
    // The comma is what the text constructor splits at; an empty selection gives an empty text,
    // which is read back as no ranges.
    return parts.join(QLatin1Char(','));
}

TableSelection TableSelection::translated(int rows, int columns) const
{
    TableSelection moved;
    for (const CellRange& r : m_ranges)
        moved.addRange(r.translated(rows, columns));
    return moved;
}

} // namespace Orbel::TableLib
