/*
 * Works out one numbering style from a column of written heading numbers. Each text is scanned for
 * its dividers, counted by position, and then split into levels, each of which votes for one kind
 * of number. The winners are written level by level into a style text such as "1.a)", which
 * HeadingIdStyle::parse() turns into the result, so the characters chosen here must be ones that
 * parser understands.
 */
#include "core/util/headingidstyledetection.h"

#include "core/util/headingidstyle.h"
#include "core/util/numberstyle.h"

#include <QList>

#include <algorithm>

namespace Orbel::Util {

namespace {

constexpr char separators[] = { '.', ',', ':', ';', '}', ']', ')', '-', '/' };
constexpr int separatorCount = int(std::size(separators));

// Style counters in the order of the vote; a tie goes to arabic.
enum Vote { Arabic, UpperRoman, LowerRoman, UpperAlpha, LowerAlpha, VoteCount };
// Indexed by Vote, so both lists must keep the same order.
constexpr char voteKeys[VoteCount] = { '1', 'I', 'i', 'A', 'a' };

int separatorIndex(QChar c)
{
    const char latin1 = c.toLatin1();
    for (int i = 0; i < separatorCount; ++i) {
        if (separators[i] == latin1)
            return i;
    }
    return -1;
}

// Only enlarges, filling with zeros, so counts from earlier texts survive.
void grow(QList<int>& counter, qsizetype size)
{
    if (counter.size() < size)
        counter.resize(size, 0);
}

// The index of the count strictly greater than every other, or -1.
int strictWinner(const QList<int>& counts)
{
    int best = -1;
    bool tie = false;
    for (int i = 0; i < counts.size(); ++i) {
        // A new leader clears an earlier tie: 2, 2, 3 gives index 2, while 3, 1, 3 stays tied.
        // Several zeros are a tie too, so a position without votes gives -1.
        if (best < 0 || counts.at(i) > counts.at(best)) {
            best = i;
            tie = false;
        } else if (counts.at(i) == counts.at(best)) {
            tie = true;
        }
    }
    return tie ? -1 : best;
}

bool isArabic(const QString& piece)
{
    return std::all_of(piece.cbegin(), piece.cend(), [](QChar c) { return c.isDigit(); });
}

// A roman numeral as the program writes it (so "IIII" or "VX" are not), in
// upper-case letters.
bool isValidUpperRoman(const QString& piece)
{
    const int number = romanToNumber(piece);
    return number > 0 && numberToRoman(number) == piece;
}

// A valid numeral counts as roman before it counts as a letter: "I" and "C" vote for roman, "B"
// and "IIII" for letters.
Vote classify(const QString& piece)
{
    if (isArabic(piece))
        return Arabic;
    const QString upper = piece.toUpper();
    if (piece == upper)
        return isValidUpperRoman(piece) ? UpperRoman : UpperAlpha;
    // Mixed-case pieces are never valid numerals, as their upper-case form
    // differs from the lower-case one.
    return piece == piece.toLower() && isValidUpperRoman(upper) ? LowerRoman : LowerAlpha;
}

} // namespace

HeadingIdStyle detectHeadingIdStyle(const QStringList& texts)
{
    QList<QList<int>> separatorCounts(separatorCount); // [separator][position]
    QList<QList<int>> styleCounts(VoteCount); // [style][level]

    for (const QString& text : texts) {
        int position = 0;
        for (const QChar c : text) {
            // All counters grow together, even where no divider follows, which keeps them equally
            // long for the read-out below.
            for (QList<int>& counter : separatorCounts)
                grow(counter, position + 1);
            const int separator = separatorIndex(c);
            if (separator >= 0) {
                ++separatorCounts[separator][position];
                ++position;
            }
        }

        QString levels = text;
        for (const char separator : separators)
            levels.replace(QLatin1Char(separator), QLatin1Char('.'));
        const QStringList pieces = levels.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        for (int level = 0; level < pieces.size(); ++level) {
            for (QList<int>& counter : styleCounts)
                grow(counter, level + 1);
            ++styleCounts[classify(pieces.at(level))][level];
        }
    }

    const qsizetype levelCount = styleCounts.first().size();
    const qsizetype positionCount = separatorCounts.first().size();
    QString styleText;
    for (int level = 0; level < levelCount; ++level) {
        QList<int> votes;
        for (const QList<int>& counter : styleCounts)
            votes << counter.at(level);
        const int style = strictWinner(votes);
        styleText += QLatin1Char(style < 0 ? '1' : voteKeys[style]);

        int separator = -1;
        if (level < positionCount) {
            QList<int> counts;
            for (const QList<int>& counter : separatorCounts)
                counts << counter.at(level);
            separator = strictWinner(counts);
        }
        // A tied divider between two positions falls back to ".", since parse() would otherwise
        // read two keys as one piece. The last position may stay without one: "1.2" alone gives
        // "1.1".
        if (separator >= 0)
            styleText += QLatin1Char(separators[separator]);
        else if (level < positionCount - 1)
            styleText += QLatin1Char('.');
    }

    // The text carries no "all" or "drop" prefix, so the default of showing all levels stands.
    // Without texts, no level gets a style.
    HeadingIdStyle style;
    style.parse(styleText);
    return style;
}

} // namespace Orbel::Util
