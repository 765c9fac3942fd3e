// The table as HTML, as a grid of texts and as CSV, and filled from texts.
#include "tables/io/tablehtml.h"

#include "core/global/alignmentenum.h"
#include "core/uiutil/colorhelpers.h"
#include "core/uiutil/valuetext.h"
#include "core/util/exception.h"
#include "core/util/textcsv.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableproperties.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/tableslog.h"

#include <QHash>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <vector>

namespace Orbel::TableLib {

namespace {

// A CSS string: quoted, with quotes, backslashes and control characters
// escaped, so that no family name ends the declaration or the attribute.
QString cssString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(u'"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A bare quote would end the string and a bare backslash would start an escape, so each
        // gets a backslash in front.
        if (u == u'"' || u == u'\\') {
            out.append(u'\\');
            out.append(c);
        } else if (u < 0x20 || u == 0x7f) {
            // The space ends the hexadecimal escape. A line feed followed by "b" becomes
            // backslash, "a", space, "b"; without the space CSS would read "ab" as one number.
            out.append(QStringLiteral("\\%1 ").arg(int(u), 0, 16));
        } else {
            out.append(c);
        }
    }
    out.append(u'"');
    return out;
}

// Both ends are inclusive. The fields are 64 bits wide because a row near the int limit plus its
// span would overflow an int.
struct Rect
{
    qint64 top, left, bottom, right;
};

// The rectangles that spanning cells cover besides their own place, in the
// cells' row-then-column order. A spanning cell whose own place an earlier
// one covers covers nothing itself.
std::vector<Rect> spanRectangles(const QList<TableCell*>& sorted)
{
    std::vector<Rect> effective;
    // Holds indices rather than pointers, since the vector of rectangles may move its elements
    // when it grows.
    std::vector<size_t> active;
    for (const TableCell* cell : sorted) {
        if (!((cell->rowSpan() > 1 || cell->colSpan() > 1) && cell->rowSpan() > 0))
            continue;
        const qint64 row = cell->row();
        const qint64 column = cell->column();
        // Relies on the cells being sorted by row: a rectangle that ended above this row can cover
        // none of the cells still to come. Unsorted input would drop rectangles too early.
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&effective, row](size_t i) { return effective[i].bottom < row; }),
                     active.end());
        // Also catches a second spanning cell at the same place, as each rectangle includes its
        // own cell's place; the first in the list wins.
        const bool covered = std::any_of(active.begin(), active.end(), [&effective, row, column](size_t i) {
            const Rect& r = effective[i];
            return r.top <= row && row <= r.bottom && r.left <= column && column <= r.right;
        });
        if (covered)
            continue;
        // A cell in row 2, column 1 with a row span of 3 and a column span of 1 gives top 2, left
        // 1, bottom 4, right 1. The own place is inside; tableToHtml takes it out again for the
        // top row.
        effective.push_back(
            { row, column, row + cell->rowSpan() - 1, column + std::max(cell->colSpan(), 1) - 1 });
        active.push_back(effective.size() - 1);
    }
    return effective;
}

} // namespace

// The smallest block around all cells that are not blank, spans included: a single cell in row 1,
// column 1 with a column span of 3 gives columns 1 to 3. Blank cells do not count, so cells may
// lie outside the range and callers have to skip them.
CellRange contentRangeOf(const QList<TableCell*>& cells)
{
    // The starting corners are reversed, so the first counted cell sets all four sides. If none
    // counts they stay reversed, and callers test the range's valid flag before using it.
    qint64 top = INT_MAX, left = INT_MAX, bottom = INT_MIN, right = INT_MIN;
    for (const TableCell* cell : cells) {
        if (!cell || cell->isBlank())
            continue;
        top = std::min<qint64>(top, cell->row());
        left = std::min<qint64>(left, cell->column());
        bottom = std::max<qint64>(bottom, qint64(cell->row()) + cell->rowSpan() - 1);
        right = std::max<qint64>(right, qint64(cell->column()) + cell->colSpan() - 1);
    }
    // The sums are 64 bits wide and the coordinates are ints, so an end beyond the int limit is
    // cut to it instead of wrapping to a negative number.
    const auto clampInt = [](qint64 v) { return int(std::clamp<qint64>(v, INT_MIN, INT_MAX)); };
    return CellRange(CellCoords(clampInt(top), clampInt(left)), CellCoords(clampInt(bottom), clampInt(right)));
}

QString TableCell::toHtml() const
{
    // A hidden cell gives a bare empty cell: neither its text nor its colours and font go into the
    // HTML, while its column is still held.
    if (m_isHidden)
        return QStringLiteral("<td>&nbsp;</td>");
    QString style;
    style += QStringLiteral("color:%1; ").arg(UIUtil::colorToString(m_color));
    if (m_backgroundColor.isValid())
        style += QStringLiteral("background-color:%1; ").arg(UIUtil::colorToString(m_backgroundColor));
    style += QStringLiteral("font-size:%1pt; ").arg(m_font.pointSize());
    style += QStringLiteral("font-family:%1; ").arg(cssString(UIUtil::primaryFontFamily(m_font)));
    // Oblique fonts count as italic too.
    if (m_font.style() != QFont::StyleNormal)
        style += QStringLiteral("font-style:italic; ");
    // 500 is Qt's medium weight, so medium stays normal and demi-bold (600) and above become bold.
    if (m_font.weight() > 500)
        style += QStringLiteral("font-weight:bold; ");
    if (m_font.underline())
        style += QStringLiteral("text-decoration:underline; ");
    style += m_frameStyle == FrameNone ? QStringLiteral("border-style:none") : QStringLiteral("border-style:solid");
    // Two layers of quoting meet here. cssString protects the CSS string, and the HTML escape then
    // turns its quotes into entities, so that they do not end the style attribute; a browser
    // undoes the second layer before it reads the CSS.
    QString html = QStringLiteral("<td style=\"") + style.toHtmlEscaped() + u'"';
    // A span of 1 is the HTML default and is left out.
    if (m_rowSpan != 1)
        html += QStringLiteral(" rowspan=%1").arg(m_rowSpan);
    if (m_colSpan != 1)
        html += QStringLiteral(" colspan=%1").arg(m_colSpan);
    const QString horizontal = UIUtil::horizontalAlignmentToCss(m_alignment);
    if (!horizontal.isEmpty())
        html += QStringLiteral(" align=%1").arg(horizontal);
    const QString vertical = UIUtil::verticalAlignmentToCss(m_alignment);
    if (!vertical.isEmpty())
        html += QStringLiteral(" valign=%1").arg(vertical);
    html += u'>' + displayText().toHtmlEscaped() + QStringLiteral("</td>");
    return html;
}

// Writes the block of contentRangeOf row by row. Null properties are allowed and give a padding of
// 4, a border of 1 and light gray. A cell under another cell's span is not written, since the
// spanning cell takes its place in the HTML grid.
QString tableToHtml(const TableProperties* properties, const QList<TableCell*>& cells)
{
    // Works on a sorted copy, so the caller's list keeps its order. Null entries must go first, as
    // the comparison below reads coordinates from both sides.
    QList<TableCell*> sorted;
    sorted.reserve(cells.size());
    for (TableCell* cell : cells) {
        if (cell)
            sorted.append(cell);
    }
    // Stable, so that cells at the same place stay in list order and the first one can win further
    // down.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TableCell* a, const TableCell* b) { return a->coords() < b->coords(); });

    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"%1\" border=\"%2\" "
                                  "style=\"border-style:solid; border-color:%3;\" width=\"100%\"> \n")
                       .arg(properties ? properties->cellPadding() : 4)
                       .arg(properties ? properties->borderLineWidth() : 1)
                       .arg(UIUtil::colorToString(properties ? properties->borderColor() : QColor(Qt::lightGray)));
    const CellRange range = contentRangeOf(sorted);
    // Without content the table is still closed properly, only without rows.
    if (!range.valid) {
        html += QStringLiteral("</table>\n");
        return html;
    }

    const std::vector<Rect> spans = spanRectangles(sorted);
    // An index sorted by top row lets the loop below pick up each span once, when its first row is
    // reached, without moving the rectangles.
    std::vector<size_t> byTop(spans.size());
    for (size_t i = 0; i < byTop.size(); ++i)
        byTop[i] = i;
    std::sort(byTop.begin(), byTop.end(), [&spans](size_t a, size_t b) { return spans[a].top < spans[b].top; });

    const qint64 area = range.positionCount();
    // Two distant cells can span a huge block. Above the limit a run of empty places becomes one
    // cell, so that the output no longer grows with the width of the gaps.
    const bool compact = area > MaxTextGridPositions;
    if (compact) {
        qCWarning(lcTables, "Table HTML: %lld places between the cells; empty runs are written as one cell each",
                  qlonglong(area));
    }
    const qint64 left = range.topLeft.column;
    const qint64 right = range.bottomRight.column;
    // For a run of five empty places this writes five cells, or a single one with colspan 5 in
    // compact form.
    const auto writeEmpty = [&html, compact](qint64 count) {
        if (count <= 0)
            return;
        if (compact && count > 1) {
            html += QStringLiteral("<td colspan=%1>&nbsp;</td>\n").arg(count);
            return;
        }
        for (qint64 i = 0; i < count; ++i)
            html += QStringLiteral("<td>&nbsp;</td>\n");
    };

    // Row by row: the spans that reach the row give the columns it covers,
    // and the row's cells come in order from the sorted list, so that the
    // work follows the cells and spans, not the area between them.
    std::vector<size_t> active;
    size_t nextSpan = 0;
    std::vector<std::pair<qint64, qint64>> covered;
    std::vector<const TableCell*> rowCells;
    qsizetype cursor = 0;
    for (qint64 row = range.topLeft.row; row <= range.bottomRight.row; ++row) {
        // "Up to this row" rather than "in this row": a blank spanning cell above the range is not
        // part of it, but its span may reach in and has to be active from the first row on.
        while (nextSpan < byTop.size() && spans[byTop[nextSpan]].top <= row)
            active.push_back(byTop[nextSpan++]);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&spans, row](size_t i) { return spans[i].bottom < row; }),
                     active.end());
        // The columns covered in this row besides the spanning cells' own
        // places, merged and in order.
        covered.clear();
        for (size_t i : active) {
            const Rect& r = spans[i];
            // In its top row a span leaves out its own cell, which is still to be written. A cell
            // in column 1 spanning three columns covers 2 to 3 in its first row and 1 to 3 in the
            // rows below.
            const qint64 from = r.top == row ? r.left + 1 : r.left;
            // A span over rows only covers nothing in its top row.
            if (from <= r.right)
                covered.emplace_back(from, r.right);
        }
        std::sort(covered.begin(), covered.end());
        std::vector<std::pair<qint64, qint64>> merged;
        for (const auto& interval : covered) {
            // Joins intervals that overlap or touch: 1 to 2 and 3 to 4 become 1 to 4. The loop
            // below looks only at the next interval, so they have to be in order and apart.
            if (!merged.empty() && interval.first <= merged.back().second + 1)
                merged.back().second = std::max(merged.back().second, interval.second);
            else
                merged.push_back(interval);
        }
        // The row's cells by column, the first of the list at each place.
        rowCells.clear();
        // The cursor only moves forward through the sorted list, so all rows together pass each
        // cell once. What is skipped here are blank cells above the range.
        while (cursor < sorted.size() && sorted.at(cursor)->row() < row)
            ++cursor;
        for (; cursor < sorted.size() && sorted.at(cursor)->row() == row; ++cursor) {
            const TableCell* cell = sorted.at(cursor);
            // Blank cells can lie left or right of the range; written, they would shift the row.
            if (!cell->coords().valid || cell->column() < left || cell->column() > right)
                continue;
            // Equal places are neighbours after the sort, so comparing with the last one taken is
            // enough to drop duplicates.
            if (!rowCells.empty() && rowCells.back()->column() == cell->column())
                continue;
            rowCells.push_back(cell);
        }

        html += QStringLiteral("<tr>\n");
        size_t nextCovered = 0;
        size_t nextCell = 0;
        qint64 column = left;
        // Each pass takes one of three steps, and each moves the column on: jump over a covered
        // interval, write a cell, or fill a gap. With columns 0 to 5, a cell in 0 and 3 to 4
        // covered, it writes the cell, two empty places, jumps to 5 and writes one more empty
        // place.
        while (column <= right) {
            if (nextCovered < merged.size() && merged[nextCovered].first <= column) {
                column = std::max(column, merged[nextCovered].second + 1);
                ++nextCovered;
                // Cells under the span are passed over here; left in the queue, they would stand
                // behind the current column and the gap below could no longer be measured.
                while (nextCell < rowCells.size() && rowCells[nextCell]->column() < column)
                    ++nextCell;
                continue;
            }
            if (nextCell < rowCells.size() && rowCells[nextCell]->column() == column) {
                html += rowCells[nextCell]->toHtml();
                html += u'\n';
                ++nextCell;
                ++column;
                continue;
            }
            // The gap ends at the next covered interval, the next cell or the right edge,
            // whichever comes first. The two branches above have ruled out that one of them starts
            // at this column, so the gap is at least one place wide.
            qint64 end = right + 1;
            if (nextCovered < merged.size())
                end = std::min(end, merged[nextCovered].first);
            if (nextCell < rowCells.size())
                end = std::min<qint64>(end, rowCells[nextCell]->column());
            writeEmpty(end - column);
            column = end;
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n");
    return html;
}

// Writes from A1 to the last cell, blank cells included, so rows and columns before the first text
// come out as empty fields. Spans play no part: every visible place gets its field.
QString cellsToCsv(const QList<TableCell*>& cells, const QList<TableRow*>& rows, const QList<TableColumn*>& columns)
{
    int lastRow = 0;
    int lastColumn = 0;
    QHash<quint64, const TableCell*> atPlace;
    // Runs backwards because a later insert replaces an earlier one: the first cell of the list at
    // a place is inserted last and stays.
    for (auto it = cells.crbegin(); it != cells.crend(); ++it) {
        const TableCell* cell = *it;
        if (!cell)
            continue;
        lastRow = std::max(lastRow, cell->row());
        lastColumn = std::max(lastColumn, cell->column());
        if (cell->coords().valid)
            atPlace.insert(placeKey(cell->row(), cell->column()), cell);
    }
    // Checked before the text is built, with 64-bit factors so that the product does not overflow.
    // Indices start at 0: last row 9 and last column 4 make 50 places.
    if ((qint64(lastRow) + 1) * (qint64(lastColumn) + 1) > MaxTextGridPositions)
        throw Util::Exception(Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "The table is too large to save as %1"))
                                  .arg(QStringLiteral("CSV")));
    QString text;
    QStringList fields;
    for (int i = 0; i <= lastRow; ++i) {
        // The index in the list is taken as the row number. Rows beyond the end of the list, or
        // with a null entry, count as visible; columns are treated the same way.
        if (i < rows.size() && rows.at(i) && !rows.at(i)->visible())
            continue;
        fields.clear();
        for (int j = 0; j <= lastColumn; ++j) {
            if (j < columns.size() && columns.at(j) && !columns.at(j)->visible())
                continue;
            const TableCell* cell = atPlace.value(placeKey(i, j));
            // A missing cell still adds an empty field, or the rest of the record would move to
            // the left.
            fields.append(cell ? cell->displayText() : QString());
        }
        text += Util::joinCsvFields(fields, QStringLiteral(","));
        text += u'\n';
    }
    return text;
}

// --- Table ------------------------------------------------------------------------

CellRange Table::contentRange(const QList<TableCell*>& cells) const
{
    return contentRangeOf(cells);
}

QString Table::toHtml() const
{
    return tableToHtml(this, m_cells);
}

namespace {

void writeTextFile(const QString& fileName, const QString& text)
{
    // QSaveFile writes beside the target and replaces it only on commit, so a failed save leaves
    // an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Util::Exception(Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table",
                                                          "Failed to open file '%1' for writing (reason: '%2')"))
                                  .arg(fileName, file.errorString()));
    }
    QTextStream stream(&file);
    // Has to be set before the first text, since the mark goes at the very start of the output.
    stream.setGenerateByteOrderMark(true);
    stream << text;
    // The text may still sit in the stream's buffer; only after the flush does the status tell
    // whether it all reached the file.
    stream.flush();
    // After a stream error commit is not called, and the unfinished file is dropped with the
    // object.
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        throw Util::Exception(
            Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "Failed to write file '%1' (reason: '%2')"))
                .arg(fileName, file.errorString()));
    }
}

} // namespace

// Never answers false: failures come as Util::Exception from writeTextFile. The same holds for
// saveHtmlTable and saveCsv.
bool Table::saveHtml(const QString& fileName) const
{
    writeTextFile(fileName, QStringLiteral("<html><body>\n") + toHtml() + QStringLiteral("</body></html>\n"));
    return true;
}

bool Table::saveHtmlTable(const QString& fileName) const
{
    writeTextFile(fileName, toHtml());
    return true;
}

namespace {

// The display texts from A1 to the last cell, each row equally long. Visibility is not asked for,
// so hidden rows and columns are included, unlike in cellsToCsv. The format serves only the error
// message.
QList<QStringList> textGrid(const Table* table, const QString& format)
{
    // Starting at 0 means that a table without cells still gives a grid of one row with one empty
    // text.
    int lastRow = 0;
    int lastColumn = 0;
    const QList<TableCell*> all = table->cells();
    for (const TableCell* cell : all) {
        lastRow = std::max(lastRow, cell->row());
        lastColumn = std::max(lastColumn, cell->column());
    }
    if ((qint64(lastRow) + 1) * (qint64(lastColumn) + 1) > MaxTextGridPositions) {
        throw Util::Exception(
            Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "The table is too large to save as %1")).arg(format));
    }
    QList<QStringList> grid(lastRow + 1, QStringList(lastColumn + 1));
    for (const TableCell* cell : all) {
        // Negative coordinates have no place in the grid and would index outside it.
        if (cell->row() < 0 || cell->column() < 0)
            continue;
        // The first cell at a place, as cellAt answers.
        if (table->cellAt(cell->coords()) == cell)
            grid[cell->row()][cell->column()] = cell->displayText();
    }
    return grid;
}

} // namespace

QList<QStringList> Table::toTextGrid() const
{
    return textGrid(this, tr("text"));
}

bool Table::saveCsv(const QString& fileName) const
{
    // Built before the file is opened, so a table that is too large throws without touching the
    // file.
    const QList<QStringList> grid = textGrid(this, QStringLiteral("CSV"));
    QString text;
    for (const QStringList& row : grid) {
        text += Util::joinCsvFields(row, QStringLiteral(","));
        text += u'\n';
    }
    writeTextFile(fileName, text);
    return true;
}

void Table::loadCsv(const QString& fileName)
{
    const QList<QStringList> records = Util::readCsvFile(fileName, -1);
    // A file without records leaves the table as it is; the old cells are not cleared.
    if (records.isEmpty())
        return;
    // The file replaces the cells and the grid grows to hold it.
    qsizetype width = 0;
    // Records may differ in length; the longest one sets the width.
    for (const QStringList& record : records)
        width = std::max(width, record.size());
    // Limited while still in the wide type, so that the cast to int cannot cut off high bits. The
    // width counts columns, the height rows.
    const QSize needed(int(std::min<qsizetype>(width, MaxTableColumns)),
                       int(std::min<qsizetype>(records.size(), MaxTableRows)));
    beginMacro(tr("open CSV file"));
    // Only grows: 10 columns and 20 rows with a file of 3 columns and 50 rows become 10 columns
    // and 50 rows. It comes before the fill, so the grid already has room for the texts.
    setSize(QSize(std::max(columnCount(), needed.width()), std::max(rowCount(), needed.height())));
    setTextGrid(records, true);
    endMacro();
}

// Puts the texts in from A1. Without clearFirst existing cells stay, and only those that get a
// text change.
void Table::setTextGrid(const QList<QStringList>& rows, bool clearFirst)
{
    // A model reset, not blocked signals: views follow, and the change is
    // announced once.
    beginResetModel();
    setItemState(Loading);
    if (clearFirst)
        deleteAllCells();
    bool warned = false;
    const qsizetype rowLimit = std::min<qsizetype>(rows.size(), MaxAddressRows);
    for (qsizetype i = 0; i < rowLimit; ++i) {
        const QStringList& texts = rows.at(i);
        const qsizetype columnLimit = std::min<qsizetype>(texts.size(), MaxAddressColumns);
        for (qsizetype j = 0; j < columnLimit; ++j) {
            const QString& text = texts.at(j);
            // An empty text creates no cell, and without clearFirst it does not blank an existing
            // one either.
            if (text.isEmpty())
                continue;
            TableCell* cell = cellAt(int(i), int(j));
            // The limit stops new cells only. The loop goes on instead of ending, because later
            // texts may belong to cells that exist already and can still be set.
            if (!cell && m_liveCells >= MaxTableCells) {
                if (!warned)
                    qCWarning(lcTables, "Table: more than %d cells; the rest of the texts are not read",
                              MaxTableCells);
                warned = true;
                continue;
            }
            if (!cell)
                cell = createCell(int(i), int(j));
            if (cell)
                cell->setValue(text);
        }
    }
    // The reset ends before the signals go out, so that listeners asking the model find it
    // settled. They still run in the Loading state, as Active is set last.
    endResetModel();
    emit contentsChanged();
    emit tableChanged(1);
    emit tableChanged(tr("Contents added"));
    setItemState(Active);
}

} // namespace Orbel::TableLib
