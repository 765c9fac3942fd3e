/*
 * Converts between address texts such as B7 and row and column pairs counted from 0, and does
 * arithmetic on rectangles of cells. Reading goes through CellCoords::fromString, which
 * upper-cases the text for readAddress; a range is split at its colon and each side read the same
 * way. Writing fills a buffer from its end, with columnLettersBefore shared by column names and
 * full addresses. Bad input is reported through the valid flag of the result. Range arithmetic is
 * done in 64 bits because corners may lie anywhere in int.
 */
#include "tables/model/cellcoords.h"

#include <algorithm>

namespace Orbel::TableLib {

namespace {

bool isAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Reads the upper-cased text; see CellCoords::fromString.
CellCoords readAddress(QStringView text)
{
    int letters = 0;
    qint64 columnNumber = 0; // bijective base 26, 1 for A
    QString digits;
    bool lettersSeen = false;
    bool digitsSeen = false;
    // Characters that fit neither branch are skipped, so $B$7 reads as B7. Digits count only after
    // a letter, and letters after the first digit are ignored.
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!digitsSeen && c >= u'A' && c <= u'Z') {
            lettersSeen = true;
            // Counted on: more letters than allowed make the address
            // invalid, and the number stays small.
            if (++letters <= MaxColumnLetters)
                columnNumber = columnNumber * 26 + (c - u'A' + 1);
        } else if (lettersSeen && ch.isNumber()) {
            digitsSeen = true;
            // A longer digit part cannot read as a row within reach.
            if (digits.size() <= 16)
                digits.append(ch);
            else
                digits = QStringLiteral("x");
        }
    }
    // Without digits the row stays -1 and the result invalid, but the column is kept: C gives
    // column 2.
    CellCoords coords(-1, 0, false);
    if (letters > 0)
        coords.column = letters <= MaxColumnLetters ? int(columnNumber - 1) : 0;
    if (!digitsSeen)
        return coords;
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    // Zero is let through: A0 becomes row -1 and can still be valid.
    if (ok && number >= 0 && number <= MaxAddressRows)
        coords.row = int(number - 1);
    // The column needs its own check, since a permitted number of letters can still name a column
    // beyond the limit.
    coords.valid = lettersSeen && digitsSeen && ok && number >= 0 && number <= MaxAddressRows
                   && letters <= MaxColumnLetters && coords.column < MaxAddressColumns;
    return coords;
}

// Writes the column's letters just before end (a column has at most seven);
// where they begin.
char16_t* columnLettersBefore(char16_t* end, int column)
{
    qint64 c = column;
    for (;;) {
        *--end = char16_t(u'A' + c % 26);
        if (c < 26)
            return end;
        c = c / 26 - 1;
    }
}

} // namespace

QString columnName(int column)
{
    // Below A there is no name; the one character keeps texts readable.
    if (column < 0)
        return QString(QChar(u'@'));
    char16_t text[8];
    const char16_t* begin = columnLettersBefore(text + 8, column);
    return QString(reinterpret_cast<const QChar*>(begin), text + 8 - begin);
}

QString CellCoords::toString() const
{
    if (column < 0)
        return columnName(column) + QString::number(qint64(row) + 1);
    // Made in one buffer: the name box shows an address for every selection.
    char16_t text[32];
    char16_t* begin = text + 32;
    const qint64 number = qint64(row) + 1;
    // Row and sign are split so that negative rows print too: row -3 becomes -2. Digits, sign and
    // letters go in from right to left, at most 18 characters.
    quint64 digits = number < 0 ? quint64(-number) : quint64(number);
    do {
        *--begin = char16_t(u'0' + digits % 10);
        digits /= 10;
    } while (digits != 0);
    if (number < 0)
        *--begin = u'-';
    begin = columnLettersBefore(begin, column);
    return QString(reinterpret_cast<const QChar*>(begin), text + 32 - begin);
}

CellCoords CellCoords::fromString(QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        // The common case, upper case already, needs no copy.
        const bool hasLower = std::any_of(text.begin(), text.end(),
                                          [](QChar c) { return c.unicode() >= u'a' && c.unicode() <= u'z'; });
        if (!hasLower)
            return readAddress(text);
        return readAddress(text.toString().toUpper());
    }
    // Upper-casing other scripts can make ASCII letters (dotless i).
    const QString upper = text.toString().toUpper();
    return readAddress(upper);
}

// The flag is stored, so changing a corner has no effect on it until this runs. Equal corners pass
// as a single cell.
void CellRange::updateValidity()
{
    valid = topLeft.valid && bottomRight.valid && bottomRight.row >= topLeft.row
            && bottomRight.column >= topLeft.column;
}

// Both corners are included, so rows 2 to 4 count as three. Reversed corners give 0, and the valid
// flags are not consulted.
qint64 CellRange::positionCount() const
{
    const qint64 rows = qint64(bottomRight.row) - topLeft.row + 1;
    const qint64 columns = qint64(bottomRight.column) - topLeft.column + 1;
    return rows > 0 && columns > 0 ? rows * columns : 0;
}

QList<CellCoords> CellRange::cells() const
{
    QList<CellCoords> list;
    const qint64 count = positionCount();
    if (count <= 0)
        return list;
    list.reserve(count);
    // Row by row, left to right. The 64-bit counters let the loop end even when the last row is
    // INT_MAX.
    for (qint64 r = topLeft.row; r <= bottomRight.row; ++r) {
        for (qint64 c = topLeft.column; c <= bottomRight.column; ++c)
            list.append(CellCoords(int(r), int(c)));
    }
    return list;
}

namespace {

// A rectangle as QRect takes corners: normalised, or empty when the
// second corner lies one row above and one column left of the first.
struct Span
{
    qint64 left = 0;
    qint64 top = 0;
    qint64 right = 0;
    qint64 bottom = 0;
    bool empty = false;
};

Span spanOf(const CellRange& range)
{
    const qint64 x1 = range.topLeft.column;
    const qint64 y1 = range.topLeft.row;
    const qint64 x2 = range.bottomRight.column;
    const qint64 y2 = range.bottomRight.row;
    Span span;
    // C3 to B2 is empty, while C3 to A1 is normalised to A1 to C3. The edges are filled in either
    // way, so callers must test empty first.
    span.empty = x2 == x1 - 1 && y2 == y1 - 1;
    span.left = std::min(x1, x2);
    span.right = std::max(x1, x2);
    span.top = std::min(y1, y2);
    span.bottom = std::max(y1, y2);
    return span;
}

} // namespace

// Edges count as inside, so a non-empty range contains itself. Corner order does not matter, nor
// do the valid flags.
bool CellRange::contains(const CellRange& other) const
{
    const Span outer = spanOf(*this);
    const Span inner = spanOf(other);
    if (outer.empty || inner.empty)
        return false;
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top
           && inner.bottom <= outer.bottom;
}

CellRange CellRange::translated(int rows, int columns) const
{
    // Each corner is clamped by itself, so a range pushed against the int limit shrinks: rows
    // INT_MAX - 1 and INT_MAX moved down by one both end at INT_MAX.
    const auto move = [rows, columns](const CellCoords& c) {
        const qint64 row = qint64(c.row) + rows;
        const qint64 column = qint64(c.column) + columns;
        const int r = int(std::clamp<qint64>(row, INT_MIN, INT_MAX));
        const int col = int(std::clamp<qint64>(column, INT_MIN, INT_MAX));
        return CellCoords(r, col);
    };
    return CellRange(move(topLeft), move(bottomRight));
}

QString CellRange::toString() const
{
    if (topLeft == bottomRight)
        return topLeft.toString();
    return topLeft.toString() + QLatin1Char(':') + bottomRight.toString();
}

// A lone address becomes both corners. Corners stay in the order written, and an empty side, as in
// A1:, gives an invalid corner.
CellRange CellRange::fromString(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return CellRange(CellCoords::fromString(text), CellCoords::fromString(text));
    const QStringView first = text.left(colon);
    const QStringView second = text.mid(colon + 1);
    if (second.contains(u':'))
        return CellRange(CellCoords(0, 0, false), CellCoords(0, 0, false));
    return CellRange(CellCoords::fromString(first), CellCoords::fromString(second));
}

// Stricter in form than fromString: the whole text must be ASCII letters followed by digits, so
// $B$7 fails. Size limits are not checked here, so a passing text may still read as invalid.
bool isAddressText(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isAsciiLetter(text.at(i).unicode()))
        ++i;
    if (i == 0 || i == n)
        return false;
    while (i < n && isAsciiDigit(text.at(i).unicode()))
        ++i;
    return i == n;
}

} // namespace Orbel::TableLib
