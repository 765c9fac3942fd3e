// Small text tools: word-list filters, first-occurrence edits and a pair sort.
// Comparisons are case-sensitive and by UTF-16 code unit.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Orbel::Util {

// Each text with every character removed that is neither a letter or digit
// nor whitespace.
QStringList stripPunctuation(const QStringList& texts);
// Each text cut before its first whitespace character.
QStringList firstWords(const QStringList& texts);
// Only the texts of two or more characters.
QStringList keepLongTexts(const QStringList& texts);
// Each text at its first occurrence only.
QStringList uniqueTexts(const QStringList& texts);
// The words of all texts (split at spaces), without words that contain "-" or
// "_" or begin with a digit.
QStringList splitIntoWords(const QStringList& texts);

QString removeFirstOccurrence(const QString& text, const QString& part);
// An empty part occurs at the start, so the replacement goes in front.
QString replaceFirstOccurrence(const QString& text, const QString& part, const QString& replacement);

enum TextPairSortMode {
    SortByFirstLengthDescending = 0,
    SortByFirstThenSecond = 1,
};

// A stable sort of the pairs by the mode; any other mode leaves them unchanged.
QList<QPair<QString, QString>> sortTextPairs(const QList<QPair<QString, QString>>& pairs, int mode);

} // namespace Orbel::Util
