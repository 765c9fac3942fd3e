/*
 * Filters word lists, edits a first occurrence and sorts text pairs, always on copies, so the
 * caller's data stays unchanged. The list filters keep the input order and take and return the
 * same type, which lets them be chained. Some keep one result for each input, even an empty one,
 * while others drop entries, so positions need not match afterwards.
 */
#include "core/util/stringhelpers.h"

#include <QStringView>

#include <algorithm>

namespace Orbel::Util {

QStringList stripPunctuation(const QStringList& texts)
{
    QStringList result;
    result.reserve(texts.size());
    for (const QString& text : texts) {
        QString kept;
        kept.reserve(text.size());
        // By code point, so that letters outside the basic plane survive whole.
        for (const char32_t c : QStringView(text).toUcs4()) {
            // Combining marks are neither letters nor numbers, so an accent stored as a separate
            // code point is lost. "a-b_c 1" becomes "abc 1".
            if (QChar::isLetterOrNumber(c) || QChar::isSpace(c))
                kept.append(QString::fromUcs4(&c, 1));
        }
        result << kept;
    }
    return result;
}

QStringList firstWords(const QStringList& texts)
{
    QStringList result;
    result.reserve(texts.size());
    for (const QString& text : texts) {
        // Without whitespace the search ends at cend() and the whole text is kept; a text that
        // starts with a space gives an empty one.
        const auto end = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
        result << text.left(end - text.cbegin());
    }
    return result;
}

QStringList keepLongTexts(const QStringList& texts)
{
    QStringList result;
    for (const QString& text : texts) {
        // Counts UTF-16 units, so a single character outside the basic plane has size 2 and stays.
        if (text.size() >= 2)
            result << text;
    }
    return result;
}

QStringList uniqueTexts(const QStringList& texts)
{
    QStringList result = texts;
    result.removeDuplicates();
    return result;
}

QStringList splitIntoWords(const QStringList& texts)
{
    // Joining with a space keeps the last word of one text apart from the first of the next. Only
    // the space character splits, so a tab stays inside a word. "red 2nd" and "x-y blue" give
    // "red" and "blue".
    const QStringList words = texts.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList result;
    for (const QString& word : words) {
        if (word.contains(QLatin1Char('-')) || word.contains(QLatin1Char('_')))
            continue;
        // Safe on every word, because SkipEmptyParts leaves no empty ones.
        const QChar first = word.at(0);
        if (first >= QLatin1Char('0') && first <= QLatin1Char('9'))
            continue;
        result << word;
    }
    return result;
}

QString removeFirstOccurrence(const QString& text, const QString& part)
{
    return replaceFirstOccurrence(text, part, QString());
}

QString replaceFirstOccurrence(const QString& text, const QString& part, const QString& replacement)
{
    const qsizetype at = text.indexOf(part);
    if (at < 0)
        return text;
    QString result = text;
    return result.replace(at, part.size(), replacement);
}

QList<QPair<QString, QString>> sortTextPairs(const QList<QPair<QString, QString>>& pairs, int mode)
{
    using Pair = QPair<QString, QString>;
    QList<Pair> result = pairs;
    switch (mode) {
    case SortByFirstLengthDescending:
        // Texts of equal length keep their input order: lengths 2, 5, 2 become 5, then both 2s as
        // they stood.
        std::stable_sort(result.begin(), result.end(),
                         [](const Pair& a, const Pair& b) { return a.first.size() > b.first.size(); });
        break;
    case SortByFirstThenSecond:
        std::stable_sort(result.begin(), result.end(), [](const Pair& a, const Pair& b) {
            return a.first < b.first || (a.first == b.first && a.second < b.second);
        });
        break;
    default:
        break;
    }
    return result;
}

} // namespace Orbel::Util
