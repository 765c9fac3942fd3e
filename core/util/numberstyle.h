#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Orbel::Util {

// The integer code of a way to write running numbers (headings, captions).
using NumberStyle = int;

constexpr NumberStyle NumberStyleArabic = 0;
constexpr NumberStyle NumberStyleAlphaLower = 1;
constexpr NumberStyle NumberStyleAlphaUpper = 2;
constexpr NumberStyle NumberStyleRomanLower = 3;
constexpr NumberStyle NumberStyleRomanUpper = 4;
// No style: the answer of every failed lookup; numbers in it are written "?".
constexpr NumberStyle NumberStyleNone = 5;

// Lookups over the table of the five styles. Keys and texts compare exactly.
NumberStyle keyToNumberStyle(char key);
char numberStyleToKey(NumberStyle style); // '\0' for no style
QString numberStyleToString(NumberStyle style); // stored form "1,2,..."; "unknown"
NumberStyle stringToNumberStyle(const QString& text);
QString numberStyleDisplayName(NumberStyle style); // translated
QList<NumberStyle> numberStyleList();
QStringList numberStyleStringList();

// A number written in a style, and read back.
QString numberToString(NumberStyle style, int number);
int stringToNumber(NumberStyle style, const QString& text);

// Bijective base 26: 1 is A, 26 Z, 27 AA; 0 is the empty text, negatives "?".
QString numberToAlpha(int number);
// 1 to 4999 (thousands as repeated M); anything else "?".
QString numberToRoman(int number);
// Upper-case letters to a number. Any character counts by its code minus 64;
// a result beyond the int range saturates at INT_MAX or INT_MIN.
int alphaToNumber(const QString& text);
// Upper-case roman numeral to a number; the order of letters is not checked.
int romanToNumber(const QString& text);

} // namespace Orbel::Util
