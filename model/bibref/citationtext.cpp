/*
 * Tidies citation text, fills its placeholders and groups neighbouring citation links. Filling a
 * placeholder with an empty value leads into the cleaning, which repeats one pass of removals
 * until the text stops changing. Grouping works apart from that: it collects the anchors from the
 * HTML, looks up their visible texts in the plain text to decide which stand together, then goes
 * through the plain text again to see whether each group sits in brackets.
 */
#include "model/bibref/citationtext.h"

#include "media/markup/anchortag.h"

#include <QRegularExpression>

namespace Orbel::BibRefLib {

namespace {

// Removes doubled full stops, keeping an ellipsis and a pair that starts in
// the last three characters.
void removeDoubledFullStops(QString& text)
{
    qsizetype position = 0;
    for (;;) {
        const qsizetype found = text.indexOf(QLatin1String(".."), position);
        if (found < 0)
            return;
        // Stepping two characters on leaves one stop of an ellipsis, which cannot form a pair: in
        // "a...bcde" the search goes on at 3. Near the end, "ab..c" keeps its pair, because 2 is
        // not below 5 - 3.
        if (found >= text.size() - 3 || QStringView(text).mid(found, 3) == QLatin1String("...")) {
            position = found + 2;
            continue;
        }
        // Both stops go, so "ab..cdef" becomes "abcdef". The search resumes at the same index,
        // where the following text has moved up.
        text.remove(found, 2);
        position = found;
    }
}

// One round of removals, ordered so that a step can feed the next: in "(<i></i>)" the element goes
// first, then the brackets it leaves empty. Nesting against that order, as in "<i><b></b></i>",
// needs another round from cleanCitationText().
QString cleaningPass(const QString& input)
{
    static const QRegularExpression emptyBrackets[] = {
        QRegularExpression(QStringLiteral("\\(\\s*\\)")),
        QRegularExpression(QStringLiteral("\\[\\s*\\]")),
        QRegularExpression(QStringLiteral("\\{\\s*\\}")),
    };
    static const QPair<QRegularExpression, QString> spaceBefore[] = {
        { QRegularExpression(QStringLiteral("\\s+,")), QStringLiteral(",") },
        { QRegularExpression(QStringLiteral("\\s+;")), QStringLiteral(";") },
        { QRegularExpression(QStringLiteral("\\s+\\)")), QStringLiteral(")") },
        { QRegularExpression(QStringLiteral("\\s+\\}")), QStringLiteral("}") },
        { QRegularExpression(QStringLiteral("\\s+\\]")), QStringLiteral("]") },
    };
    QString text = input;
    text.remove(QLatin1String("\"\""));
    text.remove(QLatin1String("''"));
    text.remove(QLatin1String("<i></i>"));
    text.remove(QLatin1String("<b></b>"));
    text.remove(QLatin1String("<p></p>"));
    for (const QRegularExpression& expression : emptyBrackets)
        text.remove(expression);
    text.remove(QLatin1String(". ."));
    removeDoubledFullStops(text);
    for (const auto& [expression, replacement] : spaceBefore)
        text.replace(expression, replacement);
    return text;
}

// An empty gap counts as well, so links that touch each other belong together.
bool isGap(QStringView gap, const QList<QChar>& separators)
{
    for (const QChar c : gap) {
        if (!c.isSpace() && !separators.contains(c))
            return false;
    }
    return true;
}

// The nearest character that is not white space, going backwards from
// before the position or forwards from it; a null character when none.
QChar nonSpaceBefore(const QString& text, qsizetype position)
{
    for (qsizetype i = position - 1; i >= 0; --i) {
        if (!text.at(i).isSpace())
            return text.at(i);
    }
    return QChar();
}

QChar nonSpaceFrom(const QString& text, qsizetype position)
{
    for (qsizetype i = position; i < text.size(); ++i) {
        if (!text.at(i).isSpace())
            return text.at(i);
    }
    return QChar();
}

} // namespace

QString cleanCitationText(const QString& text)
{
    // Every step only removes characters, so this ends.
    QString current = text;
    for (;;) {
        QString next = cleaningPass(current);
        if (next == current)
            break;
        current = std::move(next);
    }
    // Simplified once the rounds are over: runs of white space left between words shrink to one
    // space and the ends are trimmed.
    return current.simplified();
}

QString replacePlaceholder(const QString& text, const QString& name, const QString& value)
{
    const QString placeholder = QLatin1Char('%') + name + QLatin1Char('%');
    if (!text.contains(placeholder))
        return text;
    QString result = text;
    if (!value.isEmpty())
        return result.replace(placeholder, value);
    // The name comes from a style macro: it is matched literally.
    const QRegularExpression withPunctuation(QRegularExpression::escape(placeholder)
                                             + QStringLiteral("[:.;,!/\\\\$]"));
    // Has to run before the plain removal, which would leave the mark behind. With an empty
    // volume, "%volume%, %pages%" becomes " %pages%" here, and the cleaning trims the space.
    result.remove(withPunctuation);
    result.remove(placeholder);
    return cleanCitationText(result);
}

QList<CitationAnchorGroup> groupCitationAnchors(const QString& html, const QString& plainText,
                                                const QList<QChar>& separators,
                                                const QList<QPair<QChar, QChar>>& bracketPairs)
{
    // Parallel lists: the text at an index of visible belongs to the element at the same index of
    // anchors.
    QStringList anchors;
    QStringList visible;
    qsizetype position = 0;
    for (;;) {
        const qsizetype start = html.indexOf(QLatin1String("<a"), position);
        if (start < 0)
            break;
        const qsizetype end = html.indexOf(QLatin1String("/a>"), start);
        if (end < 0)
            return {};
        position = end + 3;
        const QString anchor = html.mid(start, position - start);
        // Skipped before either list grows, so their indexes stay in step.
        if (anchor.contains(QLatin1String("<h")))
            continue;
        anchors << anchor;
        visible << UIUtil::AnchorTag(anchor).text;
    }
    if (anchors.isEmpty())
        return {};

    // Returned as soon as a visible text is not found; the ranges gathered up to then are dropped.
    QList<CitationAnchorGroup> fallback;
    for (const QString& anchor : std::as_const(anchors))
        fallback.append({ QStringList{ anchor }, true });

    // Groups as index ranges [first, last] into the anchors.
    QList<QPair<qsizetype, qsizetype>> ranges;
    qsizetype groupStart = 0;
    // Moves only forwards, so links with equal visible texts are matched to successive
    // occurrences.
    qsizetype searchPosition = 0;
    for (qsizetype i = 1; i < anchors.size(); ++i) {
        const QString& lastText = visible.at(i - 1);
        // Nothing to find such an anchor by: its group ends with it.
        if (lastText.isEmpty()) {
            ranges.append({ groupStart, i - 1 });
            groupStart = i;
            continue;
        }
        const qsizetype lastFound = plainText.indexOf(lastText, searchPosition);
        if (lastFound < 0)
            return fallback;
        searchPosition = lastFound + lastText.size();
        const qsizetype ownFound = plainText.indexOf(visible.at(i), searchPosition);
        if (ownFound < 0)
            return fallback;
        // With the separator "," and the links 1, 2 and 3 in "[1, 2] and [3]", the gap ", " joins
        // 1 and 2, while "] and [" closes the range {0, 1} and starts a new one at 2.
        if (!isGap(QStringView(plainText).mid(searchPosition, ownFound - searchPosition), separators)) {
            ranges.append({ groupStart, i - 1 });
            groupStart = i;
        }
    }
    // The last range is still open after the loop. A single anchor never enters the loop and gets
    // {0, 0} here.
    ranges.append({ groupStart, anchors.size() - 1 });

    const auto isOpening = [&bracketPairs](QChar c) {
        for (const auto& pair : bracketPairs) {
            if (pair.first == c)
                return true;
        }
        return false;
    };
    const auto isClosing = [&bracketPairs](QChar c) {
        for (const auto& pair : bracketPairs) {
            if (pair.second == c)
                return true;
        }
        return false;
    };

    QList<CitationAnchorGroup> groups;
    // This search starts again at the beginning of the text and moves on from group to group,
    // separately from searchPosition.
    qsizetype bracketPosition = 0;
    for (const auto& [first, last] : std::as_const(ranges)) {
        CitationAnchorGroup group{ anchors.mid(first, last - first + 1), true };
        const QString& firstText = visible.at(first);
        const QString& lastText = visible.at(last);
        const qsizetype firstFound = plainText.indexOf(firstText, bracketPosition);
        const qsizetype lastFound = firstFound < 0 ? -1 : plainText.indexOf(lastText, firstFound);
        // A group whose texts are not found keeps the initial true and leaves the position where
        // it was.
        if (firstFound >= 0 && lastFound >= 0) {
            const QChar before = nonSpaceBefore(plainText, firstFound);
            if (!before.isNull() && isOpening(before)) {
                const QChar after = nonSpaceFrom(plainText, lastFound + lastText.size());
                // In "[1, 2]" the group is preceded by "[" and followed by "]", which gives true.
                // A text that ends right after the group counts as closed too, but one that begins
                // with the group has no opening mark and gives false.
                group.second = after.isNull() || isClosing(after);
                bracketPosition = lastFound + lastText.size();
            } else {
                group.second = false;
                bracketPosition = firstFound + firstText.size();
            }
        }
        groups.append(group);
    }
    return groups;
}

} // namespace Orbel::BibRefLib
