/*
 * Connects the general formula compiler and evaluator to the cells of a table, and rewrites the
 * addresses in an expression when cells move. While compiling, the base class asks the overrides
 * which words are addresses or range lists and reports the references it takes; while evaluating,
 * it asks for their numbers, which come from table look-ups cached per reference text. The range
 * count, the too-large flag, the references and the cache belong to one compilation and are reset
 * together. The rewriting functions need no table: they work on the text, guided by the collected
 * references.
 */
#include "tables/model/tableformula.h"

#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableselection.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace Orbel::TableLib {

namespace {

// ASCII letters only, unlike QChar::isLetter, so that an accented or non-Latin letter never
// becomes part of an address.
bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool isDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9';
}

bool isWordCharacter(QChar c)
{
    return isLetter(c) || isDigit(c);
}

// The positions one list covers, the ranges of a formula summed by the
// caller.
qint64 listPositions(QStringView text)
{
    qint64 total = 0;
    for (QStringView part : text.split(u',', Qt::SkipEmptyParts)) {
        const CellRange range = CellRange::fromString(part);
        // The corners may come in either order, hence the absolute differences. A1:B4 counts 4
        // rows times 2 columns, 8 positions; with C2 added the list counts 9. Overlapping ranges
        // are counted once for each mention.
        const qint64 rows = qAbs(qint64(range.bottomRight.row) - range.topLeft.row) + 1;
        const qint64 columns = qAbs(qint64(range.bottomRight.column) - range.topLeft.column) + 1;
        total += rows * columns;
        // Past the limit the exact sum no longer matters, so the rest of a long list is not
        // parsed.
        if (total > MaxFormulaRangePositions)
            return total;
    }
    return total;
}

} // namespace

bool isReferenceListText(QStringView text)
{
    // ([A-Za-z]+[0-9]+[,:]?)+ over the whole text.
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (n == 0)
        return false;
    while (i < n) {
        const qsizetype letters = i;
        while (i < n && isLetter(text.at(i)))
            ++i;
        if (i == letters)
            return false;
        const qsizetype digits = i;
        while (i < n && isDigit(text.at(i)))
            ++i;
        if (i == digits)
            return false;
        // At most one separator is taken per address. In "A1,,B2" the second comma meets the
        // search for letters and the text is refused, while a single trailing separator passes.
        if (i < n && (text.at(i) == u',' || text.at(i) == u':'))
            ++i;
    }
    return true;
}

TableFormula::TableFormula(Table* table, const QString& expression)
    : m_table(table)
{
    // Done in the body rather than by the base constructor: by now the members are initialized and
    // virtual calls made during compilation reach the overrides of this class.
    setExpression(expression);
}

TableFormula::~TableFormula() = default;

QString TableFormula::failureText() const
{
    if (m_rangeTooLarge)
        return QCoreApplication::translate("Orbel::TableLib::Table", "Range too large");
    return errorText();
}

bool TableFormula::isCellName(const QString& text) const
{
    return isAddressText(text);
}

// Needs a table, which both callers check first. The returned reference points into m_found, so it
// holds only until another entry is appended or the cache is cleared.
const QList<TableCell*>& TableFormula::cellsOf(const QString& text, bool list) const
{
    Found* found = nullptr;
    for (Found& entry : m_found) {
        if (entry.text == text) {
            found = &entry;
            break;
        }
    }
    if (!found) {
        // Generation 0 marks the entry as not yet looked up, which relies on the table's lookup
        // number never being 0. The ranges are parsed here once and survive later refreshes; only
        // the cells are fetched again.
        m_found.append(Found{ text, 0, list ? TableSelection(text).ranges() : QList<CellRange>(), {} });
        found = &m_found.last();
    }
    const quint64 generation = m_table->lookupGeneration();
    if (found->generation != generation) {
        found->generation = generation;
        found->cells.clear();
        if (list) {
            found->cells = m_table->cellsInRanges(found->ranges);
        } else if (TableCell* cell = m_table->cellByReference(text)) {
            found->cells.append(cell);
        }
    }
    return found->cells;
}

double TableFormula::cellValue(const QString& cellName) const
{
    if (!m_table)
        return 0.0;
    const QList<TableCell*>& cells = cellsOf(cellName, false);
    return cells.isEmpty() ? 0.0 : cells.first()->numericValue();
}

// Const, yet it counts: each accepted call adds to the total of the compilation under way, so
// asking twice about the same list charges it twice. Once the total is over the limit, further
// lists are refused too, until clearReferences().
bool TableFormula::isCellRange(const QString& text) const
{
    if (!isReferenceListText(text))
        return false;
    // Refused rather than expanded: the cells a formula reads are listed
    // one by one.
    m_rangePositions += listPositions(text);
    if (m_rangePositions > MaxFormulaRangePositions) {
        m_rangeTooLarge = true;
        return false;
    }
    return true;
}

QList<double> TableFormula::rangeValues(const QString& rangeText) const
{
    QList<double> values;
    if (!m_table)
        return values;
    const QList<TableCell*>& cells = cellsOf(rangeText, true);
    values.reserve(cells.size());
    for (const TableCell* cell : cells)
        values.append(cell->numericValue());
    return values;
}

void TableFormula::noteReference(const QString& text)
{
    // A list searched linearly, not a set, because the order of first appearance has to be kept.
    if (!m_references.contains(text))
        m_references.append(text);
}

void TableFormula::clearReferences()
{
    m_references.clear();
    // Without this reset, the ranges of the previous expression would count against the limit of
    // the next one.
    m_rangePositions = 0;
    m_rangeTooLarge = false;
    m_found.clear();
}

// Walks the expression once from left to right, copying characters and replacing addresses. Output
// is never scanned again, so a mapping that turns A1 into B1 and B1 into C1 does not move the same
// reference twice.
QString rewriteFormulaReferences(const QString& expression, const QStringList& references,
                                 const AddressMapping& mapping)
{
    if (expression.isEmpty() || references.isEmpty())
        return expression;
    // The addresses the compiler took as references; other letter-digit
    // words (LOG10, ATAN2) are names of functions and stay.
    QSet<QString> addresses;
    for (const QString& reference : references) {
        QString words = reference;
        // Turns ranges into plain lists, so A1:B4,C2 yields the three addresses A1, B4 and C2.
        words.replace(QLatin1Char(':'), QLatin1Char(','));
        for (const QString& part : words.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (isAddressText(part))
                addresses.insert(part);
        }
    }
    if (addresses.isEmpty())
        return expression;

    const auto addressText = [](const CellCoords& c) {
        return c.valid && c.row >= 0 && c.column >= 0 ? c.toString() : QStringLiteral("#REF");
    };
    const qsizetype n = expression.size();
    // The address word starting at i, or an empty view.
    const auto wordAt = [&expression, n](qsizetype i) -> QStringView {
        // A word may start only where no letter or digit precedes it, so the A1 inside XA1 is not
        // taken for an address.
        if (i >= n || !isLetter(expression.at(i)) || (i > 0 && isWordCharacter(expression.at(i - 1))))
            return {};
        qsizetype j = i;
        while (j < n && isLetter(expression.at(j)))
            ++j;
        const qsizetype digits = j;
        while (j < n && isDigit(expression.at(j)))
            ++j;
        // A letter after the digits means a longer name, and an opening parenthesis means a
        // function call such as LOG10(.
        if (j == digits || (j < n && (isLetter(expression.at(j)) || expression.at(j) == u'(')))
            return {};
        return QStringView(expression).mid(i, j - i);
    };

    QString out;
    out.reserve(n + 8);
    bool quoted = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = expression.at(i);
        if (c == u'"') {
            // A doubled quote inside a quoted text flips the state twice and leaves it as it was.
            quoted = !quoted;
            out.append(c);
            ++i;
            continue;
        }
        const QStringView word = quoted ? QStringView() : wordAt(i);
        if (word.isEmpty() || !addresses.contains(word.toString())) {
            // Only one character is copied, yet the rest of a rejected word cannot match later,
            // since each of its letters then follows a word character.
            out.append(c);
            ++i;
            continue;
        }
        const qsizetype end = i + word.size();
        const CellCoords first = CellCoords::fromString(word);
        // An address beyond reach already fails the formula; it stays as
        // written.
        const auto moved = [&mapping, &addressText](QStringView text, const CellCoords& address, CornerRole role,
                                                    const CellCoords& other) {
            return address.valid ? addressText(mapping(address, role, other)) : text.toString();
        };
        // A range's two corners move together.
        if (end < n && expression.at(end) == u':') {
            // For A1:B4 at position 0, end is 2, the second corner is read from 3, and scanning
            // resumes at 5. If what follows the colon is not a known address, the first one is
            // mapped as Single and the loop copies the colon.
            const QStringView second = wordAt(end + 1);
            if (!second.isEmpty() && addresses.contains(second.toString())) {
                const CellCoords last = CellCoords::fromString(second);
                out.append(moved(word, first, CornerRole::First, last));
                out.append(u':');
                out.append(moved(second, last, CornerRole::Second, first));
                i = end + 1 + second.size();
                continue;
            }
        }
        out.append(moved(word, first, CornerRole::Single, first));
        i = end;
    }
    return out;
}

QString shiftFormulaReferences(const QString& expression, int rowDelta, int columnDelta)
{
    // Built without a table, just to have the expression compiled and its references collected.
    const TableFormula formula(nullptr, expression);
    return rewriteFormulaReferences(expression, formula.references(),
                                    [rowDelta, columnDelta](const CellCoords& address, CornerRole, const CellCoords&) {
                                        // Widened to 64 bits so that a large offset cannot
                                        // overflow before the bounds check. Rows and columns count
                                        // from 0: B3 moved by one row and one column becomes C4,
                                        // while A1 moved up by one gets row -1 and ends as #REF.
                                        const qint64 row = qint64(address.row) + rowDelta;
                                        const qint64 column = qint64(address.column) + columnDelta;
                                        if (row < 0 || column < 0 || row >= MaxAddressRows
                                            || column >= MaxAddressColumns) {
                                            return CellCoords(-1, -1, false);
                                        }
                                        return CellCoords(int(row), int(column));
                                    });
}

} // namespace Orbel::TableLib
