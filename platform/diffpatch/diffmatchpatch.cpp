#include "platform/diffpatch/diffmatchpatch.h"

#include "core/util/exception.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

namespace Orbel::DiffPatch {

namespace {

using Clock = std::chrono::steady_clock;
using Settings = DiffMatchPatch::Settings;

// ---------------------------------------------------------------------------
// String helpers with the clamping rules of JavaScript's substring, on which
// the exchanged patch texts depend.

qsizetype clampIndex(qsizetype i, qsizetype size)
{
    return std::clamp<qsizetype>(i, 0, size);
}

QString substring(const QString& s, qsizetype start, qsizetype end)
{
    start = clampIndex(start, s.size());
    end = clampIndex(end, s.size());
    if (start > end)
        std::swap(start, end);
    return s.mid(start, end - start);
}

QString substring(const QString& s, qsizetype start)
{
    return substring(s, start, s.size());
}

// s without [from, to): the text before from joined to the text from to on.
QString cut(const QString& s, qsizetype from, qsizetype to)
{
    return substring(s, 0, from) + substring(s, to);
}

QString insertAt(const QString& s, qsizetype at, const QString& piece)
{
    return substring(s, 0, at) + piece + substring(s, at);
}

qsizetype commonPrefix(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

qsizetype commonSuffix(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

// Length of the longest suffix of a that is also a prefix of b.
qsizetype commonOverlap(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    if (n == 0)
        return 0;
    // Borders of b's first n units followed by a's last n units (the prefix
    // function); the longest border no longer than n is the overlap.
    const QStringView head = b.first(n);
    const QStringView tail = a.last(n);
    std::vector<qsizetype> border(size_t(2 * n), 0);
    auto at = [&](qsizetype i) { return i < n ? head[i] : tail[i - n]; };
    for (qsizetype i = 1; i < 2 * n; ++i) {
        qsizetype k = border[size_t(i - 1)];
        while (k > 0 && at(i) != at(k))
            k = border[size_t(k - 1)];
        if (at(i) == at(k))
            ++k;
        border[size_t(i)] = k;
    }
    qsizetype k = border[size_t(2 * n - 1)];
    while (k > n)
        k = border[size_t(k - 1)];
    return k;
}

// JavaScript's indexOf and lastIndexOf for a non-empty needle.
qsizetype indexOf(const QString& text, const QString& needle, qsizetype from = 0)
{
    return text.indexOf(needle, std::max<qsizetype>(0, from));
}

qsizetype lastIndexOf(const QString& text, const QString& needle, qsizetype from)
{
    from = std::min(from, text.size() - needle.size());
    if (from < 0)
        return -1;
    return text.lastIndexOf(needle, from);
}

QString textOf(const DiffList& diffs, Operation skipped)
{
    QString text;
    for (const Diff& diff : diffs) {
        if (diff.operation != skipped)
            text += diff.text;
    }
    return text;
}

QString oldText(const DiffList& diffs)
{
    return textOf(diffs, Operation::Insert);
}

QString newText(const DiffList& diffs)
{
    return textOf(diffs, Operation::Delete);
}

// Where position loc of the old text lies in the new text.
qsizetype translateIndex(const DiffList& diffs, qsizetype loc)
{
    qsizetype chars1 = 0;
    qsizetype chars2 = 0;
    qsizetype lastChars1 = 0;
    qsizetype lastChars2 = 0;
    const Diff* stop = nullptr;
    for (const Diff& diff : diffs) {
        if (diff.operation != Operation::Insert)
            chars1 += diff.text.size();
        if (diff.operation != Operation::Delete)
            chars2 += diff.text.size();
        if (chars1 > loc) {
            stop = &diff;
            break;
        }
        lastChars1 = chars1;
        lastChars2 = chars2;
    }
    if (stop && stop->operation == Operation::Delete)
        return lastChars2; // loc was deleted
    return lastChars2 + (loc - lastChars1);
}

// Number of inserted, deleted or substituted characters.
qsizetype levenshtein(const DiffList& diffs)
{
    qsizetype total = 0;
    qsizetype insertions = 0;
    qsizetype deletions = 0;
    for (const Diff& diff : diffs) {
        switch (diff.operation) {
        case Operation::Insert:
            insertions += diff.text.size();
            break;
        case Operation::Delete:
            deletions += diff.text.size();
            break;
        case Operation::Equal:
            total += std::max(insertions, deletions);
            insertions = 0;
            deletions = 0;
            break;
        }
    }
    return total + std::max(insertions, deletions);
}

// ---------------------------------------------------------------------------
// Clean-ups.

// Joins neighbours of one kind, factors text common to a deletion and an
// insertion out into the equalities around them, and slides single edits
// over a neighbouring equality when that removes the equality.
void cleanupMerge(DiffList& diffs)
{
    DiffList out;
    out.reserve(diffs.size());
    QString deleted;
    QString inserted;
    int deleteCount = 0;
    int insertCount = 0;
    const Diff* single = nullptr;

    auto closeRun = [&](QString equality) {
        const int count = deleteCount + insertCount;
        if (count > 1) {
            if (deleteCount != 0 && insertCount != 0) {
                const qsizetype prefix = commonPrefix(inserted, deleted);
                if (prefix != 0) {
                    if (!out.isEmpty()) // it ends with the equality before the run
                        out.last().text += inserted.left(prefix);
                    else
                        out.append({ Operation::Equal, inserted.left(prefix) });
                    inserted.remove(0, prefix);
                    deleted.remove(0, prefix);
                }
                const qsizetype suffix = commonSuffix(inserted, deleted);
                if (suffix != 0) {
                    equality.prepend(inserted.right(suffix));
                    inserted.chop(suffix);
                    deleted.chop(suffix);
                }
            }
            if (!deleted.isEmpty())
                out.append({ Operation::Delete, deleted });
            if (!inserted.isEmpty())
                out.append({ Operation::Insert, inserted });
            out.append({ Operation::Equal, equality });
        } else if (count == 1) {
            out.append(*single);
            out.append({ Operation::Equal, equality });
        } else if (!out.isEmpty() && out.last().operation == Operation::Equal) {
            out.last().text += equality;
        } else {
            out.append({ Operation::Equal, equality });
        }
        deleted.clear();
        inserted.clear();
        deleteCount = 0;
        insertCount = 0;
    };

    for (const Diff& diff : diffs) {
        switch (diff.operation) {
        case Operation::Insert:
            ++insertCount;
            inserted += diff.text;
            single = &diff;
            break;
        case Operation::Delete:
            ++deleteCount;
            deleted += diff.text;
            single = &diff;
            break;
        case Operation::Equal:
            closeRun(diff.text);
            break;
        }
    }
    closeRun(QString()); // the run at the end, if any
    if (out.last().text.isEmpty())
        out.removeLast();
    diffs = std::move(out);

    // A single edit between two equalities slides left when it ends with the
    // equality before it, or right when it starts with the one after it.
    bool changed = false;
    for (qsizetype i = 1; i < diffs.size() - 1; ++i) {
        const QString before = diffs[i - 1].text;
        const QString after = diffs[i + 1].text;
        if (diffs[i - 1].operation != Operation::Equal || diffs[i + 1].operation != Operation::Equal)
            continue;
        QString& edit = diffs[i].text;
        if (edit.endsWith(before)) {
            edit = before + edit.left(edit.size() - before.size());
            diffs[i + 1].text = before + after;
            diffs.removeAt(i - 1);
            changed = true;
        } else if (edit.startsWith(after)) {
            diffs[i - 1].text += after;
            edit = edit.mid(after.size()) + after;
            diffs.removeAt(i + 1);
            changed = true;
        }
    }
    if (changed)
        cleanupMerge(diffs);
}

// JavaScript's \s: the characters a slide prefers to stop at as white space.
bool isJsSpace(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0xA0 || u == 0x1680
        || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F
        || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool endsWithBlankLine(const QString& s)
{
    return s.endsWith(QLatin1String("\n\n")) || s.endsWith(QLatin1String("\n\r\n"));
}

bool startsWithBlankLine(const QString& s)
{
    return s.startsWith(QLatin1String("\n\n")) || s.startsWith(QLatin1String("\n\r\n"))
        || s.startsWith(QLatin1String("\r\n\n")) || s.startsWith(QLatin1String("\r\n\r\n"));
}

// How good the boundary between one and two is for a reader, 6 best, 0 worst:
// text edge, blank line, line break, end of sentence, white space, other
// punctuation, inside a word.
int boundaryScore(const QString& one, const QString& two)
{
    if (one.isEmpty() || two.isEmpty())
        return 6;
    const QChar c1 = one.back();
    const QChar c2 = two.front();
    const bool nonAlnum1 = !isAsciiAlnum(c1);
    const bool nonAlnum2 = !isAsciiAlnum(c2);
    const bool space1 = nonAlnum1 && isJsSpace(c1);
    const bool space2 = nonAlnum2 && isJsSpace(c2);
    const bool lineBreak1 = space1 && (c1 == u'\r' || c1 == u'\n');
    const bool lineBreak2 = space2 && (c2 == u'\r' || c2 == u'\n');
    const bool blankLine1 = lineBreak1 && endsWithBlankLine(one);
    const bool blankLine2 = lineBreak2 && startsWithBlankLine(two);
    if (blankLine1 || blankLine2)
        return 5;
    if (lineBreak1 || lineBreak2)
        return 4;
    if (nonAlnum1 && !space1 && space2)
        return 3;
    if (space1 || space2)
        return 2;
    if (nonAlnum1 || nonAlnum2)
        return 1;
    return 0;
}

// Slides each single edit between two equalities to the boundary that reads best.
void cleanupSemanticLossless(DiffList& diffs)
{
    for (qsizetype i = 1; i < diffs.size() - 1; ++i) {
        if (diffs[i - 1].operation != Operation::Equal || diffs[i + 1].operation != Operation::Equal)
            continue;
        QString equality1 = diffs[i - 1].text;
        QString edit = diffs[i].text;
        QString equality2 = diffs[i + 1].text;

        // Start from the leftmost position.
        const qsizetype shift = commonSuffix(equality1, edit);
        if (shift != 0) {
            const QString moved = edit.right(shift);
            equality1.chop(shift);
            edit = moved + edit.left(edit.size() - shift);
            equality2 = moved + equality2;
        }

        QString best1 = equality1;
        QString bestEdit = edit;
        QString best2 = equality2;
        int bestScore = boundaryScore(equality1, edit) + boundaryScore(edit, equality2);
        while (!edit.isEmpty() && !equality2.isEmpty() && edit.front() == equality2.front()) {
            equality1 += edit.front();
            edit = edit.mid(1) + equality2.front();
            equality2.remove(0, 1);
            const int score = boundaryScore(equality1, edit) + boundaryScore(edit, equality2);
            // On a tie the later position wins.
            if (score >= bestScore) {
                bestScore = score;
                best1 = equality1;
                bestEdit = edit;
                best2 = equality2;
            }
        }

        if (diffs[i - 1].text != best1) {
            if (!best1.isEmpty()) {
                diffs[i - 1].text = best1;
            } else {
                diffs.removeAt(i - 1);
                --i;
            }
            diffs[i].text = bestEdit;
            if (!best2.isEmpty()) {
                diffs[i + 1].text = best2;
            } else {
                diffs.removeAt(i + 1);
                --i;
            }
        }
    }
}

// Turns an equality into a deletion and an insertion of the same text.
void splitEquality(DiffList& diffs, qsizetype at)
{
    diffs.insert(at, { Operation::Delete, diffs[at].text });
    diffs[at + 1].operation = Operation::Insert;
}

// The indexes of the equalities a clean-up may still remove.
class EqualityStack
{
public:
    void push(qsizetype index) { m_indexes.append(index); }
    void pop()
    {
        if (!m_indexes.isEmpty())
            m_indexes.removeLast();
    }
    void clear() { m_indexes.clear(); }
    qsizetype top() const { return m_indexes.last(); }
    // Where to go on scanning after a removal: from the last equality kept,
    // or from the start (-1, the scan steps on before reading).
    qsizetype resumeAt() const { return m_indexes.isEmpty() ? -1 : m_indexes.last(); }

private:
    QList<qsizetype> m_indexes;
};

void cleanupSemantic(DiffList& diffs)
{
    bool changed = false;
    EqualityStack equalities;
    QString lastEquality;
    // Lengths of the edits before and after the last equality.
    qsizetype inserted1 = 0;
    qsizetype deleted1 = 0;
    qsizetype inserted2 = 0;
    qsizetype deleted2 = 0;
    for (qsizetype i = 0; i < diffs.size(); ++i) {
        if (diffs[i].operation == Operation::Equal) {
            equalities.push(i);
            inserted1 = inserted2;
            deleted1 = deleted2;
            inserted2 = 0;
            deleted2 = 0;
            lastEquality = diffs[i].text;
            continue;
        }
        if (diffs[i].operation == Operation::Insert)
            inserted2 += diffs[i].text.size();
        else
            deleted2 += diffs[i].text.size();
        // An equality no longer than the edits on both of its sides goes.
        if (!lastEquality.isEmpty() && lastEquality.size() <= std::max(inserted1, deleted1)
            && lastEquality.size() <= std::max(inserted2, deleted2)) {
            splitEquality(diffs, equalities.top());
            equalities.pop();
            equalities.pop(); // the one before has to be looked at again
            i = equalities.resumeAt();
            inserted1 = deleted1 = inserted2 = deleted2 = 0;
            lastEquality.clear();
            changed = true;
        }
    }
    if (changed)
        cleanupMerge(diffs);
    cleanupSemanticLossless(diffs);

    // A deletion followed by an insertion that overlap by at least half of
    // either: the overlap becomes an equality.
    for (qsizetype i = 1; i < diffs.size(); ++i) {
        if (diffs[i - 1].operation != Operation::Delete || diffs[i].operation != Operation::Insert)
            continue;
        const QString deletion = diffs[i - 1].text;
        const QString insertion = diffs[i].text;
        const qsizetype overlap1 = commonOverlap(deletion, insertion);
        const qsizetype overlap2 = commonOverlap(insertion, deletion);
        if (overlap1 >= overlap2) {
            if (overlap1 * 2 >= deletion.size() || overlap1 * 2 >= insertion.size()) {
                diffs.insert(i, { Operation::Equal, insertion.left(overlap1) });
                diffs[i - 1].text = deletion.left(deletion.size() - overlap1);
                diffs[i + 1].text = insertion.mid(overlap1);
                ++i;
            }
        } else if (overlap2 * 2 >= deletion.size() || overlap2 * 2 >= insertion.size()) {
            // Reverse overlap: the insertion goes first.
            diffs.insert(i, { Operation::Equal, deletion.left(overlap2) });
            diffs[i - 1] = { Operation::Insert, insertion.left(insertion.size() - overlap2) };
            diffs[i + 1] = { Operation::Delete, deletion.mid(overlap2) };
            ++i;
        }
        ++i;
    }
}

void cleanupEfficiency(DiffList& diffs, int editCost)
{
    bool changed = false;
    EqualityStack equalities;
    QString lastEquality;
    // Whether there is an insertion or a deletion before and after the last equality.
    bool insertBefore = false;
    bool deleteBefore = false;
    bool insertAfter = false;
    bool deleteAfter = false;
    for (qsizetype i = 0; i < diffs.size(); ++i) {
        if (diffs[i].operation == Operation::Equal) {
            if (diffs[i].text.size() < editCost && (insertAfter || deleteAfter)) {
                equalities.push(i);
                insertBefore = insertAfter;
                deleteBefore = deleteAfter;
                lastEquality = diffs[i].text;
            } else {
                equalities.clear();
                lastEquality.clear();
            }
            insertAfter = false;
            deleteAfter = false;
            continue;
        }
        if (diffs[i].operation == Operation::Delete)
            deleteAfter = true;
        else
            insertAfter = true;
        // <ins>A</ins><del>B</del>X<ins>C</ins><del>D</del> goes, and so does
        // an X shorter than half the edit cost with edits on three of its four sides.
        const int sides = int(insertBefore) + int(deleteBefore) + int(insertAfter) + int(deleteAfter);
        if (!lastEquality.isEmpty()
            && ((insertBefore && deleteBefore && insertAfter && deleteAfter)
                || (lastEquality.size() * 2 < editCost && sides == 3))) {
            splitEquality(diffs, equalities.top());
            equalities.pop();
            lastEquality.clear();
            if (insertBefore && deleteBefore) {
                // Nothing before this point can change any more.
                insertAfter = deleteAfter = true;
                equalities.clear();
            } else {
                equalities.pop();
                i = equalities.resumeAt();
                insertAfter = deleteAfter = false;
            }
            changed = true;
        }
    }
    if (changed)
        cleanupMerge(diffs);
}

// ---------------------------------------------------------------------------
// Surrogate pairs.

bool splitsPair(const QString& before, const QString& after)
{
    return !before.isEmpty() && !after.isEmpty() && before.back().isHighSurrogate()
        && after.front().isLowSurrogate();
}

// Whether some boundary between diffs falls inside a surrogate pair of the
// old or the new text.
bool hasSplitPair(const DiffList& diffs)
{
    const QString* last1 = nullptr;
    const QString* last2 = nullptr;
    for (const Diff& diff : diffs) {
        if (diff.text.isEmpty())
            continue;
        if (diff.operation != Operation::Insert) {
            if (last1 && splitsPair(*last1, diff.text))
                return true;
            last1 = &diff.text;
        }
        if (diff.operation != Operation::Delete) {
            if (last2 && splitsPair(*last2, diff.text))
                return true;
            last2 = &diff.text;
        }
    }
    return false;
}

// Moves the halves of pairs that a diff split into the edits next to them, so
// that every piece of text is whole (and can be written as UTF-8).
void keepPairsWhole(DiffList& diffs)
{
    if (!hasSplitPair(diffs))
        return;

    // The diff as equalities, each followed by the run of edits up to the next one.
    struct Run
    {
        QString deleted;
        QString inserted;
        bool isEmpty() const { return deleted.isEmpty() && inserted.isEmpty(); }
    };
    QStringList equalities { QString() };
    QList<Run> runs { Run() };
    for (const Diff& diff : std::as_const(diffs)) {
        if (diff.operation == Operation::Equal) {
            if (!runs.last().isEmpty()) {
                equalities.append(QString());
                runs.append(Run());
            }
            equalities.last() += diff.text;
        } else if (diff.operation == Operation::Delete) {
            runs.last().deleted += diff.text;
        } else {
            runs.last().inserted += diff.text;
        }
    }

    // Both texts have the pair's other half where the equality stops, so the
    // half moves into both sides of the run.
    for (qsizetype i = 0; i < runs.size(); ++i) {
        Run& run = runs[i];
        if (run.isEmpty())
            continue;
        QString& before = equalities[i];
        if (!before.isEmpty() && before.back().isHighSurrogate()) {
            const QChar high = before.back();
            before.chop(1);
            run.deleted.prepend(high);
            run.inserted.prepend(high);
        }
        if (i + 1 < equalities.size()) {
            QString& after = equalities[i + 1];
            if (!after.isEmpty() && after.front().isLowSurrogate()) {
                const QChar low = after.front();
                after.remove(0, 1);
                run.deleted.append(low);
                run.inserted.append(low);
            }
        }
    }

    // Runs whose equality between them emptied become one.
    DiffList out;
    QString deleted;
    QString inserted;
    auto flush = [&] {
        if (!deleted.isEmpty())
            out.append({ Operation::Delete, deleted });
        if (!inserted.isEmpty())
            out.append({ Operation::Insert, inserted });
        deleted.clear();
        inserted.clear();
    };
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (!equalities[i].isEmpty()) {
            flush();
            out.append({ Operation::Equal, equalities[i] });
        }
        deleted += runs[i].deleted;
        inserted += runs[i].inserted;
    }
    flush();
    diffs = std::move(out);
}

// ---------------------------------------------------------------------------
// The difference algorithm.

class Differ
{
public:
    explicit Differ(const Settings& settings)
        : m_limited(settings.diffTimeout > 0)
    {
        if (m_limited) {
            // A day is as good as forever, and cannot overflow the clock.
            const double seconds = std::min(settings.diffTimeout, 86400.0);
            m_deadline = Clock::now()
                + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        }
    }

    DiffList diff(QString text1, QString text2, bool checkLines) const
    {
        if (text1 == text2) {
            if (text1.isEmpty())
                return {};
            return { { Operation::Equal, text1 } };
        }
        const qsizetype prefixLength = commonPrefix(text1, text2);
        const QString prefix = text1.left(prefixLength);
        text1.remove(0, prefixLength);
        text2.remove(0, prefixLength);
        const qsizetype suffixLength = commonSuffix(text1, text2);
        const QString suffix = text1.right(suffixLength);
        text1.chop(suffixLength);
        text2.chop(suffixLength);

        DiffList diffs = compute(text1, text2, checkLines);
        if (!prefix.isEmpty())
            diffs.prepend({ Operation::Equal, prefix });
        if (!suffix.isEmpty())
            diffs.append({ Operation::Equal, suffix });
        cleanupMerge(diffs);
        return diffs;
    }

private:
    bool timedOut() const { return m_limited && Clock::now() > m_deadline; }

    // text1 and text2 differ at their first and at their last character.
    DiffList compute(const QString& text1, const QString& text2, bool checkLines) const
    {
        if (text1.isEmpty())
            return { { Operation::Insert, text2 } };
        if (text2.isEmpty())
            return { { Operation::Delete, text1 } };

        const bool firstLonger = text1.size() > text2.size();
        const QString& longText = firstLonger ? text1 : text2;
        const QString& shortText = firstLonger ? text2 : text1;
        const qsizetype at = longText.indexOf(shortText);
        if (at != -1) {
            // The shorter text sits inside the longer one.
            const Operation op = firstLonger ? Operation::Delete : Operation::Insert;
            return { { op, longText.left(at) },
                     { Operation::Equal, shortText },
                     { op, longText.mid(at + shortText.size()) } };
        }
        if (shortText.size() == 1)
            return { { Operation::Delete, text1 }, { Operation::Insert, text2 } };

        if (const std::optional<HalfMatch> half = halfMatch(text1, text2)) {
            DiffList diffs = diff(half->prefix1, half->prefix2, checkLines);
            diffs.append({ Operation::Equal, half->common });
            diffs += diff(half->suffix1, half->suffix2, checkLines);
            return diffs;
        }
        if (checkLines && text1.size() > 100 && text2.size() > 100)
            return lineMode(text1, text2);
        return bisect(text1, text2);
    }

    struct HalfMatch
    {
        QString prefix1;
        QString suffix1;
        QString prefix2;
        QString suffix2;
        QString common;
    };

    // A common substring at least half as long as the longer text splits the
    // problem in two. Only worth it (and only used) when the diff is timed:
    // the result may be less than minimal.
    std::optional<HalfMatch> halfMatch(const QString& text1, const QString& text2) const
    {
        if (!m_limited)
            return std::nullopt;
        const bool firstLonger = text1.size() > text2.size();
        const QString& longText = firstLonger ? text1 : text2;
        const QString& shortText = firstLonger ? text2 : text1;
        if (longText.size() < 4 || shortText.size() * 2 < longText.size())
            return std::nullopt;

        // Seeds in the second and in the third quarter of the longer text.
        std::optional<HalfMatch> second = halfMatchAt(longText, shortText, (longText.size() + 3) / 4);
        std::optional<HalfMatch> third = halfMatchAt(longText, shortText, (longText.size() + 1) / 2);
        std::optional<HalfMatch> best;
        if (!second)
            best = std::move(third);
        else if (!third)
            best = std::move(second);
        else
            best = second->common.size() > third->common.size() ? std::move(second) : std::move(third);
        if (!best)
            return std::nullopt;
        if (!firstLonger) {
            std::swap(best->prefix1, best->prefix2);
            std::swap(best->suffix1, best->suffix2);
        }
        return best;
    }

    // The longest common substring that contains the quarter of longText
    // starting at seedStart, when it is at least half as long as longText.
    // Its "1" texts are those of longText.
    static std::optional<HalfMatch> halfMatchAt(const QString& longText, const QString& shortText,
                                                qsizetype seedStart)
    {
        const QString seed = longText.mid(seedStart, longText.size() / 4);
        const QStringView longView(longText);
        const QStringView shortView(shortText);
        HalfMatch best;
        for (qsizetype j = shortText.indexOf(seed); j != -1; j = indexOf(shortText, seed, j + 1)) {
            const qsizetype ahead = commonPrefix(longView.mid(seedStart), shortView.mid(j));
            const qsizetype behind = commonSuffix(longView.first(seedStart), shortView.first(j));
            if (best.common.size() < behind + ahead) {
                best.common = shortText.mid(j - behind, behind + ahead);
                best.prefix1 = longText.left(seedStart - behind);
                best.suffix1 = longText.mid(seedStart + ahead);
                best.prefix2 = shortText.left(j - behind);
                best.suffix2 = shortText.mid(j + ahead);
            }
        }
        if (best.common.size() * 2 >= longText.size())
            return best;
        return std::nullopt;
    }

    // Compares the texts line by line first, then character by character
    // inside each changed block of lines.
    DiffList lineMode(const QString& text1, const QString& text2) const
    {
        QStringList lines { QString() }; // code 0 stays unused
        QHash<QString, int> codes;
        const QString chars1 = linesToChars(text1, 40000, lines, codes);
        const QString chars2 = linesToChars(text2, 65535, lines, codes);

        DiffList diffs = diff(chars1, chars2, false);
        for (Diff& d : diffs) {
            QString text;
            for (const QChar c : std::as_const(d.text))
                text += lines.at(c.unicode());
            d.text = std::move(text);
        }
        cleanupSemantic(diffs);

        // Diff each block of replaced lines again, character by character.
        DiffList out;
        QString deleted;
        QString inserted;
        DiffList pending;
        auto flush = [&] {
            if (!deleted.isEmpty() && !inserted.isEmpty())
                out += diff(deleted, inserted, false);
            else
                out += pending;
            deleted.clear();
            inserted.clear();
            pending.clear();
        };
        for (const Diff& d : std::as_const(diffs)) {
            if (d.operation == Operation::Equal) {
                flush();
                out.append(d);
                continue;
            }
            (d.operation == Operation::Delete ? deleted : inserted) += d.text;
            pending.append(d);
        }
        flush();
        return out;
    }

    // Replaces each line (with its end of line) by one character, a code into lines.
    static QString linesToChars(const QString& text, int maxLines, QStringList& lines,
                                QHash<QString, int>& codes)
    {
        QString chars;
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = text.indexOf(u'\n', start);
            if (end == -1)
                end = text.size() - 1;
            QString line = text.mid(start, end + 1 - start);
            const auto known = codes.constFind(line);
            if (known != codes.cend()) {
                chars += QChar(char16_t(known.value()));
            } else {
                if (lines.size() == maxLines) {
                    // Out of codes: the rest is one line.
                    line = text.mid(start);
                    end = text.size();
                }
                chars += QChar(char16_t(lines.size()));
                codes.insert(line, int(lines.size()));
                lines.append(line);
            }
            start = end + 1;
        }
        return chars;
    }

    // Myers' O(ND) algorithm: walks the edit graph from both corners at once
    // until the two walks meet on a middle snake, then solves the two halves.
    DiffList bisect(const QString& text1, const QString& text2) const
    {
        const qsizetype n1 = text1.size();
        const qsizetype n2 = text2.size();
        const QChar* a = text1.constData();
        const QChar* b = text2.constData();
        const qsizetype maxD = (n1 + n2 + 1) / 2;
        const qsizetype offset = maxD;
        const qsizetype length = 2 * maxD + 2;
        // Furthest x reached on each diagonal k = x - y, forwards and backwards.
        std::vector<qsizetype> forward(size_t(length), -1);
        std::vector<qsizetype> backward(size_t(length), -1);
        forward[size_t(offset + 1)] = 0;
        backward[size_t(offset + 1)] = 0;
        const qsizetype delta = n1 - n2;
        // With an odd delta the forward walk meets the backward one, else the reverse.
        const bool forwardMeets = delta % 2 != 0;
        // Diagonals that left the graph are skipped from then on.
        qsizetype k1Start = 0;
        qsizetype k1End = 0;
        qsizetype k2Start = 0;
        qsizetype k2End = 0;
        for (qsizetype d = 0; d < maxD; ++d) {
            if (timedOut())
                break;

            for (qsizetype k1 = -d + k1Start; k1 <= d - k1End; k1 += 2) {
                const qsizetype i1 = offset + k1;
                qsizetype x1;
                if (k1 == -d || (k1 != d && forward[size_t(i1 - 1)] < forward[size_t(i1 + 1)]))
                    x1 = forward[size_t(i1 + 1)];
                else
                    x1 = forward[size_t(i1 - 1)] + 1;
                qsizetype y1 = x1 - k1;
                while (x1 < n1 && y1 < n2 && y1 >= 0 && a[x1] == b[y1]) {
                    ++x1;
                    ++y1;
                }
                forward[size_t(i1)] = x1;
                if (x1 > n1) {
                    k1End += 2; // off the right edge
                } else if (y1 > n2) {
                    k1Start += 2; // off the bottom edge
                } else if (forwardMeets) {
                    const qsizetype i2 = offset + delta - k1;
                    if (i2 >= 0 && i2 < length && backward[size_t(i2)] != -1) {
                        const qsizetype x2 = n1 - backward[size_t(i2)];
                        if (x1 >= x2)
                            return bisectSplit(text1, text2, x1, y1);
                    }
                }
            }

            for (qsizetype k2 = -d + k2Start; k2 <= d - k2End; k2 += 2) {
                const qsizetype i2 = offset + k2;
                qsizetype x2;
                if (k2 == -d || (k2 != d && backward[size_t(i2 - 1)] < backward[size_t(i2 + 1)]))
                    x2 = backward[size_t(i2 + 1)];
                else
                    x2 = backward[size_t(i2 - 1)] + 1;
                qsizetype y2 = x2 - k2;
                while (x2 < n1 && y2 < n2 && y2 >= 0 && a[n1 - x2 - 1] == b[n2 - y2 - 1]) {
                    ++x2;
                    ++y2;
                }
                backward[size_t(i2)] = x2;
                if (x2 > n1) {
                    k2End += 2;
                } else if (y2 > n2) {
                    k2Start += 2;
                } else if (!forwardMeets) {
                    const qsizetype i1 = offset + delta - k2;
                    if (i1 >= 0 && i1 < length && forward[size_t(i1)] != -1) {
                        const qsizetype x1 = forward[size_t(i1)];
                        const qsizetype y1 = offset + x1 - i1;
                        if (x1 >= n1 - x2)
                            return bisectSplit(text1, text2, x1, y1);
                    }
                }
            }
        }
        // Out of time (or no common character at all).
        return { { Operation::Delete, text1 }, { Operation::Insert, text2 } };
    }

    DiffList bisectSplit(const QString& text1, const QString& text2, qsizetype x, qsizetype y) const
    {
        DiffList diffs = diff(text1.left(x), text2.left(y), false);
        diffs += diff(text1.mid(x), text2.mid(y), false);
        return diffs;
    }

    bool m_limited;
    Clock::time_point m_deadline;
};

// ---------------------------------------------------------------------------
// Fuzzy matching.

// The bitap algorithm: finds pattern in text with at most d errors for
// growing d, scoring each candidate by its errors and its distance from loc.
class Bitap
{
public:
    Bitap(const Settings& settings, const QString& text, const QString& pattern, qsizetype loc)
        : m_settings(settings)
        , m_text(text)
        , m_pattern(pattern)
        , m_loc(loc)
    {
    }

    qsizetype find() const
    {
        const qsizetype m = m_pattern.size();
        const qsizetype n = m_text.size();

        // Bit i set for a character that occurs at position m - 1 - i of the pattern.
        QHash<QChar, quint32> alphabet;
        for (qsizetype i = 0; i < m; ++i)
            alphabet[m_pattern[i]] |= quint32(1) << (m - i - 1);

        // An exact match nearby bounds the score worth looking for.
        double threshold = m_settings.matchThreshold;
        qsizetype exact = indexOf(m_text, m_pattern, m_loc);
        if (exact != -1) {
            threshold = std::min(score(0, exact), threshold);
            exact = lastIndexOf(m_text, m_pattern, m_loc + m);
            if (exact != -1)
                threshold = std::min(score(0, exact), threshold);
        }

        const quint32 matchMask = quint32(1) << (m - 1);
        qsizetype bestLoc = -1;
        qsizetype binMax = m + n;
        std::vector<quint32> lastRd;
        for (qsizetype d = 0; d < m; ++d) {
            // How far from loc a match with d errors can still score well enough.
            qsizetype binMin = 0;
            qsizetype binMid = binMax;
            while (binMin < binMid) {
                if (score(d, m_loc + binMid) <= threshold)
                    binMin = binMid;
                else
                    binMax = binMid;
                binMid = (binMax - binMin) / 2 + binMin;
            }
            binMax = binMid; // the next round cannot reach further
            qsizetype start = std::max<qsizetype>(1, m_loc - binMid + 1);
            const qsizetype finish = std::min(m_loc + binMid, n) + m;

            std::vector<quint32> rd(size_t(finish + 2), 0);
            rd[size_t(finish + 1)] = (quint32(1) << d) - 1;
            auto last = [&](qsizetype j) { return size_t(j) < lastRd.size() ? lastRd[size_t(j)] : 0u; };
            for (qsizetype j = finish; j >= start; --j) {
                const quint32 charMatch = j - 1 < n ? alphabet.value(m_text[j - 1], 0) : 0;
                quint32 value = ((rd[size_t(j + 1)] << 1) | 1) & charMatch;
                if (d != 0)
                    value |= (((last(j + 1) | last(j)) << 1) | 1) | last(j + 1);
                rd[size_t(j)] = value;
                if (value & matchMask) {
                    const double candidate = score(d, j - 1);
                    if (candidate <= threshold) {
                        threshold = candidate;
                        bestLoc = j - 1;
                        if (bestLoc > m_loc)
                            start = std::max<qsizetype>(1, 2 * m_loc - bestLoc); // no further left than that
                        else
                            break; // already left of loc: only worse from here
                    }
                }
            }
            // One more error cannot beat the best match even at loc.
            if (score(d + 1, m_loc) > threshold)
                break;
            lastRd = std::move(rd);
        }
        return bestLoc;
    }

private:
    double score(qsizetype errors, qsizetype at) const
    {
        const double accuracy = double(errors) / double(m_pattern.size());
        const qsizetype proximity = std::abs(m_loc - at);
        if (m_settings.matchDistance == 0)
            return proximity != 0 ? 1.0 : accuracy;
        return accuracy + double(proximity) / double(m_settings.matchDistance);
    }

    const Settings& m_settings;
    const QString& m_text;
    const QString& m_pattern;
    const qsizetype m_loc;
};

// ---------------------------------------------------------------------------
// Patches.

bool occursOnce(const QString& text, const QString& pattern)
{
    if (pattern.isEmpty())
        return text.isEmpty();
    return text.indexOf(pattern) == text.lastIndexOf(pattern);
}

// Adds context around the patch's edits until they are unique in text (as
// far as the matcher can see), plus the margin.
void addContext(Patch& patch, const QString& text, const Settings& settings)
{
    if (text.isEmpty())
        return;
    const int margin = settings.patchMargin;
    QString pattern = substring(text, patch.start2, patch.start2 + patch.length1);
    qsizetype padding = 0;
    while (margin > 0 && !occursOnce(text, pattern)
           && pattern.size() < settings.matchMaxBits - 2 * margin) {
        padding += margin;
        pattern = substring(text, patch.start2 - padding, patch.start2 + patch.length1 + padding);
    }
    padding += margin;

    qsizetype prefixStart = clampIndex(patch.start2 - padding, text.size());
    const qsizetype prefixEnd = clampIndex(patch.start2, text.size());
    if (prefixStart > 0 && prefixStart < prefixEnd && text[prefixStart].isLowSurrogate()
        && text[prefixStart - 1].isHighSurrogate())
        --prefixStart; // keep the pair whole
    const QString prefix = substring(text, prefixStart, prefixEnd);

    const qsizetype suffixStart = clampIndex(patch.start2 + patch.length1, text.size());
    qsizetype suffixEnd = clampIndex(patch.start2 + patch.length1 + padding, text.size());
    if (suffixEnd > suffixStart && suffixEnd < text.size() && text[suffixEnd - 1].isHighSurrogate()
        && text[suffixEnd].isLowSurrogate())
        ++suffixEnd;
    const QString suffix = substring(text, suffixStart, suffixEnd);

    if (!prefix.isEmpty())
        patch.diffs.prepend({ Operation::Equal, prefix });
    if (!suffix.isEmpty())
        patch.diffs.append({ Operation::Equal, suffix });
    patch.start1 -= prefix.size();
    patch.start2 -= prefix.size();
    patch.length1 += prefix.size() + suffix.size();
    patch.length2 += prefix.size() + suffix.size();
}

// Groups the diffs of text1 into patches: edits closer than twice the margin
// share a patch.
PatchList makePatches(const QString& text1, const DiffList& diffs, const Settings& settings)
{
    PatchList patches;
    const qsizetype margin = settings.patchMargin;
    Patch patch;
    qsizetype count1 = 0; // position in the text before the patches
    qsizetype count2 = 0; // position in the text with the patches so far applied
    // Context is taken from the text as the earlier patches leave it, since
    // that is the text the patch will be applied to.
    QString prepatch = text1;
    QString postpatch = text1;
    for (qsizetype x = 0; x < diffs.size(); ++x) {
        const Diff& diff = diffs[x];
        const qsizetype length = diff.text.size();
        if (patch.diffs.isEmpty() && diff.operation != Operation::Equal) {
            patch.start1 = count1;
            patch.start2 = count2;
        }
        switch (diff.operation) {
        case Operation::Insert:
            patch.diffs.append(diff);
            patch.length2 += length;
            postpatch = insertAt(postpatch, count2, diff.text);
            break;
        case Operation::Delete:
            patch.length1 += length;
            patch.diffs.append(diff);
            postpatch = cut(postpatch, count2, count2 + length);
            break;
        case Operation::Equal:
            if (length <= 2 * margin && !patch.diffs.isEmpty() && x + 1 != diffs.size()) {
                // A short equality inside a patch.
                patch.diffs.append(diff);
                patch.length1 += length;
                patch.length2 += length;
            } else if (length >= 2 * margin && !patch.diffs.isEmpty()) {
                // A long one ends the patch.
                addContext(patch, prepatch, settings);
                patches.append(patch);
                patch = Patch();
                prepatch = postpatch;
                count1 = count2;
            }
            break;
        }
        if (diff.operation != Operation::Insert)
            count1 += length;
        if (diff.operation != Operation::Delete)
            count2 += length;
    }
    if (!patch.diffs.isEmpty()) {
        addContext(patch, prepatch, settings);
        patches.append(patch);
    }
    return patches;
}

// Pads the text's edges with margin characters 1, 2, ... and gives the first
// and last patch that much context, so that edits at the edges can match.
// Returns the padding.
QString addPadding(PatchList& patches, qsizetype margin)
{
    QString padding;
    for (qsizetype i = 1; i <= margin; ++i)
        padding += QChar(char16_t(i));
    for (Patch& patch : patches) {
        patch.start1 += margin;
        patch.start2 += margin;
    }

    Patch& first = patches.first();
    if (first.diffs.isEmpty() || first.diffs.first().operation != Operation::Equal) {
        first.diffs.prepend({ Operation::Equal, padding });
        first.start1 -= margin;
        first.start2 -= margin;
        first.length1 += margin;
        first.length2 += margin;
    } else if (margin > first.diffs.first().text.size()) {
        QString& context = first.diffs.first().text;
        const qsizetype extra = margin - context.size();
        context = padding.mid(context.size()) + context;
        first.start1 -= extra;
        first.start2 -= extra;
        first.length1 += extra;
        first.length2 += extra;
    }

    Patch& last = patches.last();
    if (last.diffs.isEmpty() || last.diffs.last().operation != Operation::Equal) {
        last.diffs.append({ Operation::Equal, padding });
        last.length1 += margin;
        last.length2 += margin;
    } else if (margin > last.diffs.last().text.size()) {
        QString& context = last.diffs.last().text;
        const qsizetype extra = margin - context.size();
        context += padding.left(extra);
        last.length1 += extra;
        last.length2 += extra;
    }
    return padding;
}

// Breaks patches whose old text is longer than the matcher takes into
// pieces that each fit. origins[i] tells which given patch piece i comes from.
void splitLongPatches(PatchList& patches, QList<qsizetype>& origins, const Settings& settings)
{
    const qsizetype size = settings.matchMaxBits;
    const qsizetype margin = settings.patchMargin;
    for (qsizetype x = 0; x < patches.size(); ++x) {
        if (patches[x].length1 <= size)
            continue;
        Patch big = patches.takeAt(x);
        const qsizetype origin = origins.takeAt(x);
        --x;
        qsizetype start1 = big.start1;
        qsizetype start2 = big.start2;
        QString precontext;
        while (!big.diffs.isEmpty()) {
            Patch piece;
            bool empty = true;
            piece.start1 = start1 - precontext.size();
            piece.start2 = start2 - precontext.size();
            if (!precontext.isEmpty()) {
                piece.length1 = piece.length2 = precontext.size();
                piece.diffs.append({ Operation::Equal, precontext });
            }
            while (!big.diffs.isEmpty() && piece.length1 < size - margin) {
                const Operation op = big.diffs.first().operation;
                QString text = big.diffs.first().text;
                if (op == Operation::Insert) {
                    // Insertions take no room in the pattern.
                    piece.length2 += text.size();
                    start2 += text.size();
                    piece.diffs.append(big.diffs.takeFirst());
                    empty = false;
                } else if (op == Operation::Delete && piece.diffs.size() == 1
                           && piece.diffs.first().operation == Operation::Equal
                           && text.size() > 2 * size) {
                    // A large deletion goes whole; it is matched by its ends.
                    piece.length1 += text.size();
                    start1 += text.size();
                    empty = false;
                    piece.diffs.append({ op, text });
                    big.diffs.removeFirst();
                } else {
                    text = text.left(size - piece.length1 - margin);
                    piece.length1 += text.size();
                    start1 += text.size();
                    if (op == Operation::Equal) {
                        piece.length2 += text.size();
                        start2 += text.size();
                    } else {
                        empty = false;
                    }
                    piece.diffs.append({ op, text });
                    if (text == big.diffs.first().text)
                        big.diffs.removeFirst();
                    else
                        big.diffs.first().text.remove(0, text.size());
                }
            }
            // The end of this piece is the start of the next one's context.
            precontext = newText(piece.diffs);
            precontext = substring(precontext, precontext.size() - margin);
            const QString postcontext = oldText(big.diffs).left(margin);
            if (!postcontext.isEmpty()) {
                piece.length1 += postcontext.size();
                piece.length2 += postcontext.size();
                if (!piece.diffs.isEmpty() && piece.diffs.last().operation == Operation::Equal)
                    piece.diffs.last().text += postcontext;
                else
                    piece.diffs.append({ Operation::Equal, postcontext });
            }
            if (!empty) {
                ++x;
                patches.insert(x, piece);
                origins.insert(x, origin);
            }
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------

DiffMatchPatch::DiffMatchPatch()
    : DiffMatchPatch(Settings())
{
}

DiffMatchPatch::DiffMatchPatch(const Settings& settings)
    : m_settings(settings)
{
    // The matcher's bit masks have 32 bits; a margin of half the pattern
    // width or more would leave split patches no room for their text.
    m_settings.matchMaxBits = std::clamp(m_settings.matchMaxBits, 1, 32);
    m_settings.patchMargin = std::clamp(m_settings.patchMargin, 0, (m_settings.matchMaxBits - 1) / 2);
}

DiffList DiffMatchPatch::diff_main(const QString& text1, const QString& text2, bool checkLines) const
{
    DiffList diffs = Differ(m_settings).diff(text1, text2, checkLines);
    keepPairsWhole(diffs);
    return diffs;
}

void DiffMatchPatch::diff_cleanupSemantic(DiffList& diffs) const
{
    cleanupSemantic(diffs);
    keepPairsWhole(diffs);
}

void DiffMatchPatch::diff_cleanupEfficiency(DiffList& diffs) const
{
    cleanupEfficiency(diffs, m_settings.diffEditCost);
    keepPairsWhole(diffs);
}

qsizetype DiffMatchPatch::match_main(const QString& text, const QString& pattern, qsizetype loc) const
{
    loc = clampIndex(loc, text.size());
    if (text == pattern)
        return 0;
    if (text.isEmpty())
        return -1;
    if (substring(text, loc, loc + pattern.size()) == pattern)
        return loc;
    if (pattern.size() > m_settings.matchMaxBits) {
        throw Util::Exception(
            QStringLiteral("diff_match_patch::match_bitap(): Pattern too long for this application."));
    }
    return Bitap(m_settings, text, pattern, loc).find();
}

PatchList DiffMatchPatch::patch_make(const QString& text1, const QString& text2) const
{
    if (text1.isNull() || text2.isNull())
        throw Util::Exception(QStringLiteral("diff_match_patch::patch_make(): Null inputs."));
    DiffList diffs = Differ(m_settings).diff(text1, text2, true);
    if (diffs.size() > 2) {
        cleanupSemantic(diffs);
        cleanupEfficiency(diffs, m_settings.diffEditCost);
    }
    keepPairsWhole(diffs);
    return makePatches(text1, diffs, m_settings);
}

PatchApplyResult DiffMatchPatch::patch_apply(const PatchList& patches, const QString& text) const
{
    PatchApplyResult result;
    result.applied = QList<bool>(patches.size(), true);
    if (patches.isEmpty()) {
        result.text = text;
        return result;
    }
    const qsizetype maxBits = m_settings.matchMaxBits;
    PatchList work = patches;
    QList<qsizetype> origins;
    for (qsizetype i = 0; i < patches.size(); ++i)
        origins.append(i);
    const QString padding = addPadding(work, m_settings.patchMargin);
    QString current = padding + text + padding;
    splitLongPatches(work, origins, m_settings);

    // How far the text has moved from where the patches expect it.
    qsizetype delta = 0;
    for (qsizetype x = 0; x < work.size(); ++x) {
        const Patch& patch = work[x];
        const qsizetype expected = patch.start2 + delta;
        const QString text1 = oldText(patch.diffs);
        qsizetype startLoc;
        qsizetype endLoc = -1;
        if (text1.size() > maxBits) {
            // Too long for the matcher: find both ends (a split-off large deletion).
            startLoc = match_main(current, text1.left(maxBits), expected);
            if (startLoc != -1) {
                endLoc = match_main(current, text1.right(maxBits), expected + text1.size() - maxBits);
                if (endLoc == -1 || startLoc >= endLoc)
                    startLoc = -1;
            }
        } else {
            startLoc = match_main(current, text1, expected);
        }
        if (startLoc == -1) {
            result.applied[origins[x]] = false;
            // The later patches expect the text without this one.
            delta -= patch.length2 - patch.length1;
            continue;
        }
        delta = startLoc - expected;
        const QString text2 = endLoc == -1 ? substring(current, startLoc, startLoc + text1.size())
                                           : substring(current, startLoc, endLoc + maxBits);
        if (text1 == text2) {
            current = substring(current, 0, startLoc) + newText(patch.diffs)
                + substring(current, startLoc + text1.size());
            continue;
        }
        // The text there differs a little: place each edit through a diff of the two.
        DiffList diffs = Differ(m_settings).diff(text1, text2, false);
        if (text1.size() > maxBits
            && double(levenshtein(diffs)) / double(text1.size()) > m_settings.patchDeleteThreshold) {
            // Too different to be the text the large deletion was made for.
            result.applied[origins[x]] = false;
            continue;
        }
        cleanupSemanticLossless(diffs);
        qsizetype index1 = 0;
        qsizetype index2 = 0;
        for (const Diff& mod : patch.diffs) {
            if (mod.operation != Operation::Equal)
                index2 = translateIndex(diffs, index1);
            if (mod.operation == Operation::Insert) {
                current = insertAt(current, startLoc + index2, mod.text);
            } else if (mod.operation == Operation::Delete) {
                current = cut(current, startLoc + index2,
                              startLoc + translateIndex(diffs, index1 + mod.text.size()));
            }
            if (mod.operation != Operation::Delete)
                index1 += mod.text.size();
        }
    }
    result.text = substring(current, padding.size(), current.size() - padding.size());
    return result;
}

} // namespace Orbel::DiffPatch
