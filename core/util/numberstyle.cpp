/*
 * Converts between numbering styles, their stored forms and the numbers written in them. The style
 * lookups are linear searches over one constant table, and a failed search gives a neutral answer
 * (NumberStyleNone, a zero character or "unknown") instead of an error. numberToString and
 * stringToNumber pick a converter by style; the letter and roman converters work in upper case,
 * and the two dispatchers change the case for the lower-case styles. No state is kept between
 * calls.
 */
#include "core/util/numberstyle.h"

#include <QCoreApplication>

#include <climits>
#include <cstdint>

namespace Orbel::Util {

namespace {

struct NumberStyleRow
{
    const char* name;
    char key;
    const char* example;
    const char* display;
    NumberStyle code;
};

// The row order is the order of both list functions, so entries at the same index in the two lists
// belong together. The example column is also the text that stringToNumberStyle compares with, so
// changing it stops older texts from being recognised.
const NumberStyleRow numberStyleTable[] = {
    {"arabic", '1', "1,2,...", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Arabic (1,2,...)"), NumberStyleArabic},
    {"alphalower", 'a', "a,b,...", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Alphabetic Lower Case (a,b,...)"), NumberStyleAlphaLower},
    {"alphaupper", 'A', "A,B,...", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Alphabetic Upper Case (A,B,...)"), NumberStyleAlphaUpper},
    {"romanlower", 'i', "i,ii,...", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Roman Lower Case (i,ii,...)"), NumberStyleRomanLower},
    {"romanupper", 'I', "I,II,...", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Roman Upper Case (I,II,...)"), NumberStyleRomanUpper},
};

// The pointer refers to the static table and stays valid for the whole run; null means that the
// code has no row, which includes NumberStyleNone.
const NumberStyleRow* rowOf(NumberStyle style)
{
    for (const NumberStyleRow& row : numberStyleTable) {
        if (row.code == style)
            return &row;
    }
    return nullptr;
}

QString question()
{
    return QStringLiteral("?");
}

} // namespace

NumberStyle keyToNumberStyle(char key)
{
    for (const NumberStyleRow& row : numberStyleTable) {
        if (row.key == key)
            return row.code;
    }
    return NumberStyleNone;
}

char numberStyleToKey(NumberStyle style)
{
    const NumberStyleRow* row = rowOf(style);
    // No row has a zero key, so feeding this answer back to keyToNumberStyle gives NumberStyleNone
    // again.
    return row ? row->key : '\0';
}

QString numberStyleToString(NumberStyle style)
{
    const NumberStyleRow* row = rowOf(style);
    return row ? QString::fromLatin1(row->example) : QStringLiteral("unknown");
}

NumberStyle stringToNumberStyle(const QString& text)
{
    for (const NumberStyleRow& row : numberStyleTable) {
        if (text == QLatin1String(row.example))
            return row.code;
    }
    return NumberStyleNone;
}

QString numberStyleDisplayName(NumberStyle style)
{
    const NumberStyleRow* row = rowOf(style);
    // The context must equal the one in the table's QT_TRANSLATE_NOOP entries, otherwise the
    // translation is not found and the English text appears.
    return QCoreApplication::translate("Orbel::Global::Enums", row ? row->display : "unknown");
}

QList<NumberStyle> numberStyleList()
{
    QList<NumberStyle> list;
    for (const NumberStyleRow& row : numberStyleTable)
        list << row.code;
    return list;
}

QStringList numberStyleStringList()
{
    QStringList list;
    for (const NumberStyleRow& row : numberStyleTable)
        list << QString::fromLatin1(row.example);
    return list;
}

QString numberToString(NumberStyle style, int number)
{
    // NumberStyle is a plain int, so the default branch takes NumberStyleNone and any other value
    // without a case.
    switch (style) {
    case NumberStyleArabic:
        return QString::number(number);
    case NumberStyleAlphaLower:
        return numberToAlpha(number).toLower();
    case NumberStyleAlphaUpper:
        return numberToAlpha(number);
    case NumberStyleRomanLower:
        return numberToRoman(number).toLower();
    case NumberStyleRomanUpper:
        return numberToRoman(number);
    default:
        return question();
    }
}

int stringToNumber(NumberStyle style, const QString& text)
{
    switch (style) {
    case NumberStyleArabic:
        return text.toInt(); // 0 when it is not a number
    case NumberStyleAlphaLower:
        // Upper-casing is needed because alphaToNumber weighs character codes: "b" would count 98
        // - 64 = 34 instead of 2.
        return alphaToNumber(text.toUpper());
    case NumberStyleAlphaUpper:
        return alphaToNumber(text);
    case NumberStyleRomanLower:
        return romanToNumber(text.toUpper());
    case NumberStyleRomanUpper:
        return romanToNumber(text);
    default:
        return 0;
    }
}

QString numberToAlpha(int number)
{
    if (number < 0)
        return question();
    QString text;
    unsigned int n = static_cast<unsigned int>(number);
    // Digits come out last first, hence the prepend. Taking 1 off before both the remainder and
    // the division makes the digits run from 1 to 26 with no zero. For 28, 27 % 26 = 1 gives B and
    // 27 / 26 = 1 remains, which gives A: "AB". Zero never enters the loop.
    while (n > 0) {
        text.prepend(QChar(u'A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return text;
}

QString numberToRoman(int number)
{
    if (number < 1 || number > 4999)
        return question();
    int n = number;
    QString text(n / 1000, QLatin1Char('M'));
    n %= 1000;

    auto take = [&](int threshold, const char* letters) {
        if (n >= threshold) {
            text += QLatin1String(letters);
            n -= threshold;
        }
    };
    auto repeat = [&](int unit, QLatin1Char letter) {
        if (n >= unit) {
            text += QString(n / unit, letter);
            n %= unit;
        }
    };

    take(900, "CM");
    take(500, "D");
    take(400, "CD");
    repeat(100, QLatin1Char('C'));
    take(90, "XC");
    take(50, "L");
    take(40, "XL");
    repeat(10, QLatin1Char('X'));
    take(9, "IX");
    take(5, "V");
    take(4, "IV");
    text += QString(n, QLatin1Char('I'));
    return text;
}

int alphaToNumber(const QString& text)
{
    // Each character weighs (code - 64) * 26^(characters after it). Evaluated
    // left to right; once the running value is beyond the int range it can
    // only move further out (|26 * v| outgrows any one character's weight),
    // so the result saturates there.
    std::int64_t value = 0;
    for (QChar c : text) {
        // "AB" runs 1, then 1 * 26 + 2 = 28. The checks below keep the value within the int range
        // before each multiplication, so the 64-bit arithmetic cannot overflow.
        value = value * 26 + (static_cast<std::int64_t>(c.unicode()) - 64);
        if (value > INT_MAX)
            return INT_MAX;
        if (value < INT_MIN)
            return INT_MIN;
    }
    return static_cast<int>(value);
}

int romanToNumber(const QString& text)
{
    int sum = 0;
    const qsizetype length = text.size();
    for (qsizetype k = 0; k < length; ++k) {
        const QChar next = k + 1 < length ? text.at(k + 1) : QChar();
        // A pair needs its second letter; both letters are then consumed.
        auto pair = [&](char16_t second) {
            // Advancing k here, on top of the loop's own step, is what skips the second letter. A
            // failed test leaves k alone, so the callers can try one pair after another. "XCIV"
            // reads as 90 and then 4, giving 94.
            if (k + 1 < length && next == QChar(second)) {
                ++k;
                return true;
            }
            return false;
        };
        int add = 0;
        switch (text.at(k).unicode()) {
        case u'M':
            add = 1000;
            break;
        case u'C':
            add = pair(u'M') ? 900 : pair(u'D') ? 400 : 100;
            break;
        case u'D':
            add = 500;
            break;
        case u'X':
            add = pair(u'C') ? 90 : pair(u'L') ? 40 : 10;
            break;
        case u'L':
            add = 50;
            break;
        case u'V':
            add = 5;
            break;
        case u'I':
            add = pair(u'V') ? 4 : pair(u'X') ? 9 : 1;
            break;
        // An unknown character, a lower-case letter included, adds nothing and reading goes on;
        // this is why stringToNumber upper-cases its text first.
        default:
            break;
        }
        // A long run of letters from a file must not overflow.
        if (sum > INT_MAX - add)
            return INT_MAX;
        sum += add;
    }
    return sum;
}

} // namespace Orbel::Util
