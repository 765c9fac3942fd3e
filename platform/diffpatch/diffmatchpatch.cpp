#include "platform/diffpatch/diffmatchpatch.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Orbel::DiffPatch {

Error::Error(const QString& message)
    : m_message(message)
    , m_what(message.toUtf8())
{
}

namespace {

using Clock = std::chrono::steady_clock;
using Settings = DiffMatchPatch::Settings;

// ---------------------------------------------------------------------------
// String helpers. Ranges follow the clamping rules of JavaScript's substring,
// on which the exchanged patch texts depend.

qsizetype clampIndex(qsizetype i, qsizetype size)
{
    return std::clamp<qsizetype>(i, 0, size);
}

QStringView substring(QStringView s, qsizetype start, qsizetype end)
{
    start = clampIndex(start, s.size());
    end = clampIndex(end, s.size());
    if (start > end)
        std::swap(start, end);
    return s.sliced(start, end - start);
}

// Compares in blocks that grow while they match: long common runs (a text
// and its edited copy) go at memcmp speed, short ones cost a few compares.
qsizetype commonPrefix(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* p = a.utf16();
    const char16_t* q = b.utf16();
    qsizetype i = 0;
    qsizetype block = 8;
    while (block >= 8) {
        if (i + block <= n && std::memcmp(p + i, q + i, size_t(block) * sizeof(char16_t)) == 0) {
            i += block;
            block = std::min<qsizetype>(block * 2, 4096);
        } else {
            block /= 4; // the difference (or the end) lies in this block
        }
    }
    while (i < n && p[i] == q[i])
        ++i;
    return i;
}

qsizetype commonSuffix(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* p = a.utf16() + a.size();
    const char16_t* q = b.utf16() + b.size();
    qsizetype i = 0;
    qsizetype block = 8;
    while (block >= 8) {
        if (i + block <= n
            && std::memcmp(p - i - block, q - i - block, size_t(block) * sizeof(char16_t)) == 0) {
            i += block;
            block = std::min<qsizetype>(block * 2, 4096);
        } else {
            block /= 4;
        }
    }
    while (i < n && p[-i - 1] == q[-i - 1])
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

// JavaScript's indexOf. The searches for context and seeds scan whole long
// texts for short needles; with SSE2 eight places are tested at once for the
// needle's first and last unit.
qsizetype indexOf(QStringView haystack, QStringView needle, qsizetype from = 0)
{
    const qsizetype n = haystack.size();
    const qsizetype m = needle.size();
    from = std::max<qsizetype>(from, 0);
    if (m == 0)
        return std::min(from, n);
    if (from > n - m)
        return -1;
#ifdef __SSE2__
    const char16_t* h = haystack.utf16();
    const char16_t* p = needle.utf16();
    const qsizetype lastStart = n - m;
    const __m128i first = _mm_set1_epi16(short(p[0]));
    const __m128i last = _mm_set1_epi16(short(p[m - 1]));
    qsizetype i = from;
    for (; i + 7 <= lastStart; i += 8) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1));
        auto mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(heads, first), _mm_cmpeq_epi16(tails, last))));
        while (mask != 0) {
            const qsizetype at = i + __builtin_ctz(mask) / 2;
            if (m <= 2 || std::memcmp(h + at + 1, p + 1, size_t(m - 2) * sizeof(char16_t)) == 0)
                return at;
            mask &= mask - 1; // two bits per unit
            mask &= mask - 1;
        }
    }
    for (; i <= lastStart; ++i) {
        if (h[i] == p[0] && std::memcmp(h + i, p, size_t(m) * sizeof(char16_t)) == 0)
            return i;
    }
    return -1;
#else
    return haystack.indexOf(needle, from);
#endif
}

// JavaScript's lastIndexOf for a non-empty needle.
qsizetype lastIndexOf(QStringView text, QStringView needle, qsizetype from)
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

// ---------------------------------------------------------------------------
// Diffs as pieces of the two texts. The algorithms below never copy text:
// every piece of a diff is a range of one text (a deletion of the old one, an
// insertion of the new one, an equality of both), and every piece starts
// where the one before it ends. A clean-up moves boundaries; the public
// functions turn pieces into Diff texts at the end.

struct Piece
{
    Operation op;
    qsizetype start1; // in the old text
    qsizetype start2; // in the new text
    qsizetype length;

    qsizetype end1() const { return op == Operation::Insert ? start1 : start1 + length; }
    qsizetype end2() const { return op == Operation::Delete ? start2 : start2 + length; }
    // Where the piece's text starts in the text it is taken from.
    qsizetype ownStart() const { return op == Operation::Insert ? start2 : start1; }
};
using Pieces = std::vector<Piece>;

struct Texts
{
    QStringView text1;
    QStringView text2;

    // The text a piece of this kind is taken from.
    QStringView own(Operation op) const { return op == Operation::Insert ? text2 : text1; }
    QStringView of(const Piece& piece) const { return own(piece.op).sliced(piece.ownStart(), piece.length); }
};

void append(Pieces& pieces, const Pieces& more)
{
    pieces.insert(pieces.end(), more.begin(), more.end());
}

DiffList toDiffs(const Pieces& pieces, const Texts& texts)
{
    DiffList diffs;
    diffs.reserve(qsizetype(pieces.size()));
    for (const Piece& piece : pieces)
        diffs.append({ piece.op, texts.of(piece).toString() });
    return diffs;
}

// A diff list with the texts it turns into each other, for the clean-ups.
struct PiecedDiffs
{
    QString text1;
    QString text2;
    Pieces pieces;

    explicit PiecedDiffs(const DiffList& diffs)
        : text1(oldText(diffs))
        , text2(newText(diffs))
    {
        pieces.reserve(size_t(diffs.size()));
        qsizetype at1 = 0;
        qsizetype at2 = 0;
        for (const Diff& diff : diffs) {
            pieces.push_back({ diff.operation, at1, at2, diff.text.size() });
            at1 = pieces.back().end1();
            at2 = pieces.back().end2();
        }
    }

    Texts texts() const { return { text1, text2 }; }
};

// Where position loc of the old text lies in the new text.
qsizetype translateIndex(const Pieces& pieces, qsizetype loc)
{
    qsizetype chars1 = 0;
    qsizetype chars2 = 0;
    qsizetype lastChars1 = 0;
    qsizetype lastChars2 = 0;
    const Piece* stop = nullptr;
    for (const Piece& piece : pieces) {
        if (piece.op != Operation::Insert)
            chars1 += piece.length;
        if (piece.op != Operation::Delete)
            chars2 += piece.length;
        if (chars1 > loc) {
            stop = &piece;
            break;
        }
        lastChars1 = chars1;
        lastChars2 = chars2;
    }
    if (stop && stop->op == Operation::Delete)
        return lastChars2; // loc was deleted
    return lastChars2 + (loc - lastChars1);
}

// Number of inserted, deleted or substituted characters.
qsizetype levenshtein(const Pieces& pieces)
{
    qsizetype total = 0;
    qsizetype insertions = 0;
    qsizetype deletions = 0;
    for (const Piece& piece : pieces) {
        switch (piece.op) {
        case Operation::Insert:
            insertions += piece.length;
            break;
        case Operation::Delete:
            deletions += piece.length;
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
void cleanupMerge(Pieces& pieces, const Texts& texts)
{
    if (pieces.empty())
        return;
    Pieces out;
    out.reserve(pieces.size() + 1);
    // The run of edits since the last equality: its deletions are one range
    // of the old text from start1, its insertions one of the new text from start2.
    qsizetype start1 = 0;
    qsizetype start2 = 0;
    qsizetype deleted = 0;
    qsizetype inserted = 0;
    int deleteCount = 0;
    int insertCount = 0;
    Piece single {};

    auto closeRun = [&](Piece equality) {
        const int count = deleteCount + insertCount;
        if (count > 1) {
            if (deleteCount != 0 && insertCount != 0) {
                const qsizetype prefix = commonPrefix(texts.text2.sliced(start2, inserted),
                                                      texts.text1.sliced(start1, deleted));
                if (prefix != 0) {
                    if (!out.empty()) // it ends with the equality before the run
                        out.back().length += prefix;
                    else
                        out.push_back({ Operation::Equal, start1, start2, prefix });
                    start1 += prefix;
                    start2 += prefix;
                    deleted -= prefix;
                    inserted -= prefix;
                }
                const qsizetype suffix = commonSuffix(texts.text2.sliced(start2, inserted),
                                                      texts.text1.sliced(start1, deleted));
                if (suffix != 0) {
                    equality.start1 -= suffix;
                    equality.start2 -= suffix;
                    equality.length += suffix;
                    deleted -= suffix;
                    inserted -= suffix;
                }
            }
            if (deleted != 0)
                out.push_back({ Operation::Delete, start1, start2, deleted });
            if (inserted != 0)
                out.push_back({ Operation::Insert, start1 + deleted, start2, inserted });
            out.push_back(equality);
        } else if (count == 1) {
            out.push_back(single);
            out.push_back(equality);
        } else if (!out.empty() && out.back().op == Operation::Equal) {
            out.back().length += equality.length;
        } else {
            out.push_back(equality);
        }
        deleted = 0;
        inserted = 0;
        deleteCount = 0;
        insertCount = 0;
    };

    for (const Piece& piece : pieces) {
        if (piece.op == Operation::Equal) {
            closeRun(piece);
            continue;
        }
        if (deleteCount + insertCount == 0) {
            start1 = piece.start1;
            start2 = piece.start2;
        }
        if (piece.op == Operation::Insert) {
            ++insertCount;
            inserted += piece.length;
        } else {
            ++deleteCount;
            deleted += piece.length;
        }
        single = piece;
    }
    closeRun({ Operation::Equal, pieces.back().end1(), pieces.back().end2(), 0 }); // the run at the end, if any
    if (out.back().length == 0)
        out.pop_back();
    pieces = std::move(out);

    // A single edit between two equalities slides left when it ends with the
    // equality before it, or right when it starts with the one after it.
    bool changed = false;
    for (qsizetype i = 1; i < qsizetype(pieces.size()) - 1; ++i) {
        Piece& before = pieces[size_t(i - 1)];
        Piece& edit = pieces[size_t(i)];
        const Piece& after = pieces[size_t(i + 1)];
        if (before.op != Operation::Equal || after.op != Operation::Equal)
            continue;
        const QStringView own = texts.own(edit.op);
        const qsizetype at = edit.ownStart();
        if (before.length <= edit.length
            && own.sliced(at + edit.length - before.length, before.length) == own.sliced(at - before.length, before.length)) {
            const Piece moved { edit.op, before.start1, before.start2, edit.length };
            pieces[size_t(i + 1)] = { Operation::Equal, moved.end1(), moved.end2(), before.length + after.length };
            edit = moved;
            pieces.erase(pieces.begin() + (i - 1));
            changed = true;
        } else if (after.length <= edit.length
                   && own.sliced(at, after.length) == own.sliced(at + edit.length, after.length)) {
            before.length += after.length;
            edit.start1 += after.length;
            edit.start2 += after.length;
            pieces.erase(pieces.begin() + (i + 1));
            changed = true;
        }
    }
    if (changed)
        cleanupMerge(pieces, texts);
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

bool endsWithBlankLine(QStringView s)
{
    return s.endsWith(QLatin1String("\n\n")) || s.endsWith(QLatin1String("\n\r\n"));
}

bool startsWithBlankLine(QStringView s)
{
    return s.startsWith(QLatin1String("\n\n")) || s.startsWith(QLatin1String("\n\r\n"))
        || s.startsWith(QLatin1String("\r\n\n")) || s.startsWith(QLatin1String("\r\n\r\n"));
}

// How good the boundary between one and two is for a reader, 6 best, 0 worst:
// text edge, blank line, line break, end of sentence, white space, other
// punctuation, inside a word.
int boundaryScore(QStringView one, QStringView two)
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
void cleanupSemanticLossless(Pieces& pieces, const Texts& texts)
{
    for (qsizetype i = 1; i < qsizetype(pieces.size()) - 1; ++i) {
        const Piece& before = pieces[size_t(i - 1)];
        const Piece& edit = pieces[size_t(i)];
        const Piece& after = pieces[size_t(i + 1)];
        if (before.op != Operation::Equal || after.op != Operation::Equal)
            continue;
        // The equality, the edit and the next equality are one range of the
        // edit's text; only the place of the edit in it changes.
        const QStringView own = texts.own(edit.op);
        const qsizetype length = edit.length;
        const qsizetype origin = edit.ownStart();
        const qsizetype start = origin - before.length;
        const qsizetype end = origin + length + after.length;
        const auto score = [&](qsizetype at) {
            const QStringView moved = own.sliced(at, length);
            return boundaryScore(own.sliced(start, at - start), moved)
                + boundaryScore(moved, own.sliced(at + length, end - at - length));
        };

        // Start from the leftmost position.
        qsizetype at = origin - commonSuffix(own.sliced(start, origin - start), own.sliced(origin, length));
        qsizetype best = at;
        int bestScore = score(at);
        while (length != 0 && at + length < end && own[at] == own[at + length]) {
            ++at;
            const int atScore = score(at);
            // On a tie the later position wins.
            if (atScore >= bestScore) {
                bestScore = atScore;
                best = at;
            }
        }

        const qsizetype shift = best - origin;
        if (shift == 0)
            continue;
        pieces[size_t(i - 1)].length += shift;
        pieces[size_t(i)].start1 += shift;
        pieces[size_t(i)].start2 += shift;
        Piece& next = pieces[size_t(i + 1)];
        next.start1 += shift;
        next.start2 += shift;
        next.length -= shift;
        if (pieces[size_t(i - 1)].length == 0) {
            pieces.erase(pieces.begin() + (i - 1));
            --i;
        }
        if (pieces[size_t(i + 1)].length == 0) {
            pieces.erase(pieces.begin() + (i + 1));
            --i;
        }
    }
}

// Turns an equality into a deletion and an insertion of the same text.
void splitEquality(Pieces& pieces, qsizetype at)
{
    const Piece equality = pieces[size_t(at)];
    pieces[size_t(at)] = { Operation::Delete, equality.start1, equality.start2, equality.length };
    pieces.insert(pieces.begin() + (at + 1),
                  { Operation::Insert, equality.start1 + equality.length, equality.start2, equality.length });
}

// The indexes of the equalities a clean-up may still remove.
class EqualityStack
{
public:
    void push(qsizetype index) { m_indexes.push_back(index); }
    void pop()
    {
        if (!m_indexes.empty())
            m_indexes.pop_back();
    }
    void clear() { m_indexes.clear(); }
    qsizetype top() const { return m_indexes.back(); }
    // Where to go on scanning after a removal: from the last equality kept,
    // or from the start (-1, the scan steps on before reading).
    qsizetype resumeAt() const { return m_indexes.empty() ? -1 : m_indexes.back(); }

private:
    std::vector<qsizetype> m_indexes;
};

void cleanupSemantic(Pieces& pieces, const Texts& texts)
{
    bool changed = false;
    EqualityStack equalities;
    qsizetype lastEquality = 0; // length; 0 for none
    // Lengths of the edits before and after the last equality.
    qsizetype inserted1 = 0;
    qsizetype deleted1 = 0;
    qsizetype inserted2 = 0;
    qsizetype deleted2 = 0;
    for (qsizetype i = 0; i < qsizetype(pieces.size()); ++i) {
        const Piece& piece = pieces[size_t(i)];
        if (piece.op == Operation::Equal) {
            equalities.push(i);
            inserted1 = inserted2;
            deleted1 = deleted2;
            inserted2 = 0;
            deleted2 = 0;
            lastEquality = piece.length;
            continue;
        }
        if (piece.op == Operation::Insert)
            inserted2 += piece.length;
        else
            deleted2 += piece.length;
        // An equality no longer than the edits on both of its sides goes.
        if (lastEquality != 0 && lastEquality <= std::max(inserted1, deleted1)
            && lastEquality <= std::max(inserted2, deleted2)) {
            splitEquality(pieces, equalities.top());
            equalities.pop();
            equalities.pop(); // the one before has to be looked at again
            i = equalities.resumeAt();
            inserted1 = deleted1 = inserted2 = deleted2 = 0;
            lastEquality = 0;
            changed = true;
        }
    }
    if (changed)
        cleanupMerge(pieces, texts);
    cleanupSemanticLossless(pieces, texts);

    // A deletion followed by an insertion that overlap by at least half of
    // either: the overlap becomes an equality.
    for (qsizetype i = 1; i < qsizetype(pieces.size()); ++i) {
        const Piece deletion = pieces[size_t(i - 1)];
        const Piece insertion = pieces[size_t(i)];
        if (deletion.op != Operation::Delete || insertion.op != Operation::Insert)
            continue;
        const QStringView deleted = texts.of(deletion);
        const QStringView inserted = texts.of(insertion);
        const qsizetype overlap1 = commonOverlap(deleted, inserted);
        const qsizetype overlap2 = commonOverlap(inserted, deleted);
        if (overlap1 >= overlap2) {
            if (overlap1 * 2 >= deleted.size() || overlap1 * 2 >= inserted.size()) {
                // The end of the deletion is the start of the insertion.
                const qsizetype kept = deletion.length - overlap1;
                pieces[size_t(i - 1)] = { Operation::Delete, deletion.start1, deletion.start2, kept };
                pieces[size_t(i)] = { Operation::Insert, deletion.start1 + deletion.length, deletion.start2 + overlap1,
                                      insertion.length - overlap1 };
                pieces.insert(pieces.begin() + i,
                              { Operation::Equal, deletion.start1 + kept, deletion.start2, overlap1 });
                ++i;
            }
        } else if (overlap2 * 2 >= deleted.size() || overlap2 * 2 >= inserted.size()) {
            // Reverse overlap: the insertion goes first.
            const qsizetype kept = insertion.length - overlap2;
            pieces[size_t(i - 1)] = { Operation::Insert, deletion.start1, deletion.start2, kept };
            pieces[size_t(i)] = { Operation::Delete, deletion.start1 + overlap2, deletion.start2 + insertion.length,
                                  deletion.length - overlap2 };
            pieces.insert(pieces.begin() + i, { Operation::Equal, deletion.start1, deletion.start2 + kept, overlap2 });
            ++i;
        }
        ++i;
    }
}

void cleanupEfficiency(Pieces& pieces, const Texts& texts, int editCost)
{
    bool changed = false;
    EqualityStack equalities;
    qsizetype lastEquality = 0; // length; 0 for none
    // Whether there is an insertion or a deletion before and after the last equality.
    bool insertBefore = false;
    bool deleteBefore = false;
    bool insertAfter = false;
    bool deleteAfter = false;
    for (qsizetype i = 0; i < qsizetype(pieces.size()); ++i) {
        const Piece& piece = pieces[size_t(i)];
        if (piece.op == Operation::Equal) {
            if (piece.length < editCost && (insertAfter || deleteAfter)) {
                equalities.push(i);
                insertBefore = insertAfter;
                deleteBefore = deleteAfter;
                lastEquality = piece.length;
            } else {
                equalities.clear();
                lastEquality = 0;
            }
            insertAfter = false;
            deleteAfter = false;
            continue;
        }
        if (piece.op == Operation::Delete)
            deleteAfter = true;
        else
            insertAfter = true;
        // <ins>A</ins><del>B</del>X<ins>C</ins><del>D</del> goes, and so does
        // an X shorter than half the edit cost with edits on three of its four sides.
        const int sides = int(insertBefore) + int(deleteBefore) + int(insertAfter) + int(deleteAfter);
        if (lastEquality != 0
            && ((insertBefore && deleteBefore && insertAfter && deleteAfter)
                || (lastEquality * 2 < editCost && sides == 3))) {
            splitEquality(pieces, equalities.top());
            equalities.pop();
            lastEquality = 0;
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
        cleanupMerge(pieces, texts);
}

// ---------------------------------------------------------------------------
// Surrogate pairs.

bool splitsPairAt(QStringView text, qsizetype at)
{
    return text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
}

// Whether some boundary between pieces falls inside a surrogate pair of the
// old or the new text.
bool hasSplitPair(const Pieces& pieces, const Texts& texts)
{
    if (pieces.empty())
        return false;
    const qsizetype origin1 = pieces.front().start1;
    const qsizetype origin2 = pieces.front().start2;
    for (const Piece& piece : pieces) {
        if (piece.length == 0)
            continue;
        if (piece.op != Operation::Insert && piece.start1 > origin1 && splitsPairAt(texts.text1, piece.start1))
            return true;
        if (piece.op != Operation::Delete && piece.start2 > origin2 && splitsPairAt(texts.text2, piece.start2))
            return true;
    }
    return false;
}

// Moves the halves of pairs that a diff split into the edits next to them, so
// that every piece of text is whole (and can be written as UTF-8).
void keepPairsWhole(Pieces& pieces, const Texts& texts)
{
    if (!hasSplitPair(pieces, texts))
        return;

    // The diff as equalities, each followed by the run of edits up to the
    // next one: the gap between the two in both texts.
    struct Equality
    {
        qsizetype start1;
        qsizetype start2;
        qsizetype length;
    };
    const qsizetype end1 = pieces.back().end1();
    const qsizetype end2 = pieces.back().end2();
    std::vector<Equality> equalities { { pieces.front().start1, pieces.front().start2, 0 } };
    bool runIsEmpty = true;
    for (const Piece& piece : pieces) {
        if (piece.op == Operation::Equal) {
            if (!runIsEmpty) {
                equalities.push_back({ piece.start1, piece.start2, 0 });
                runIsEmpty = true;
            }
            equalities.back().length += piece.length;
        } else if (piece.length != 0) {
            runIsEmpty = false;
        }
    }
    const auto runEnd1 = [&](size_t i) { return i + 1 < equalities.size() ? equalities[i + 1].start1 : end1; };
    const auto runEnd2 = [&](size_t i) { return i + 1 < equalities.size() ? equalities[i + 1].start2 : end2; };

    // Both texts have the pair's other half where the equality stops, so the
    // half moves into both sides of the run.
    for (size_t i = 0; i < equalities.size(); ++i) {
        Equality& before = equalities[i];
        if (before.start1 + before.length == runEnd1(i) && before.start2 + before.length == runEnd2(i))
            continue; // no run
        if (before.length != 0 && texts.text1[before.start1 + before.length - 1].isHighSurrogate())
            --before.length;
        if (i + 1 < equalities.size()) {
            Equality& after = equalities[i + 1];
            if (after.length != 0 && texts.text1[after.start1].isLowSurrogate()) {
                ++after.start1;
                ++after.start2;
                --after.length;
            }
        }
    }

    // Runs whose equality between them emptied become one.
    Pieces out;
    qsizetype at1 = pieces.front().start1;
    qsizetype at2 = pieces.front().start2;
    qsizetype deleted = 0;
    qsizetype inserted = 0;
    auto flush = [&] {
        if (deleted != 0)
            out.push_back({ Operation::Delete, at1, at2, deleted });
        at1 += deleted;
        if (inserted != 0)
            out.push_back({ Operation::Insert, at1, at2, inserted });
        at2 += inserted;
        deleted = 0;
        inserted = 0;
    };
    for (size_t i = 0; i < equalities.size(); ++i) {
        const Equality& equality = equalities[i];
        if (equality.length != 0) {
            flush();
            out.push_back({ Operation::Equal, at1, at2, equality.length });
            at1 += equality.length;
            at2 += equality.length;
        }
        deleted += runEnd1(i) - (equality.start1 + equality.length);
        inserted += runEnd2(i) - (equality.start2 + equality.length);
    }
    flush();
    pieces = std::move(out);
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

    Pieces diff(const Texts& texts, bool checkLines) const
    {
        return diff(texts, 0, texts.text1.size(), 0, texts.text2.size(), checkLines);
    }

private:
    // The diff of text1[start1, end1) and text2[start2, end2).
    Pieces diff(const Texts& texts, qsizetype start1, qsizetype end1, qsizetype start2, qsizetype end2,
                bool checkLines) const
    {
        const QStringView text1 = texts.text1.sliced(start1, end1 - start1);
        const QStringView text2 = texts.text2.sliced(start2, end2 - start2);
        const qsizetype prefix = commonPrefix(text1, text2);
        if (prefix == text1.size() && prefix == text2.size()) {
            if (text1.isEmpty())
                return {};
            return { { Operation::Equal, start1, start2, text1.size() } };
        }
        const qsizetype suffix = commonSuffix(text1.sliced(prefix), text2.sliced(prefix));

        Pieces pieces;
        if (prefix != 0)
            pieces.push_back({ Operation::Equal, start1, start2, prefix });
        append(pieces, compute(texts, start1 + prefix, end1 - suffix, start2 + prefix, end2 - suffix, checkLines));
        if (suffix != 0)
            pieces.push_back({ Operation::Equal, end1 - suffix, end2 - suffix, suffix });
        cleanupMerge(pieces, texts);
        return pieces;
    }

    bool timedOut() const { return m_limited && Clock::now() > m_deadline; }

    // The two ranges differ at their first and at their last character.
    Pieces compute(const Texts& texts, qsizetype start1, qsizetype end1, qsizetype start2, qsizetype end2,
                   bool checkLines) const
    {
        const QStringView text1 = texts.text1.sliced(start1, end1 - start1);
        const QStringView text2 = texts.text2.sliced(start2, end2 - start2);
        if (text1.isEmpty())
            return { { Operation::Insert, start1, start2, text2.size() } };
        if (text2.isEmpty())
            return { { Operation::Delete, start1, start2, text1.size() } };

        const bool firstLonger = text1.size() > text2.size();
        const QStringView longText = firstLonger ? text1 : text2;
        const QStringView shortText = firstLonger ? text2 : text1;
        const qsizetype at = indexOf(longText, shortText);
        if (at != -1) {
            // The shorter text sits inside the longer one.
            const qsizetype rest = longText.size() - at - shortText.size();
            if (firstLonger) {
                return { { Operation::Delete, start1, start2, at },
                         { Operation::Equal, start1 + at, start2, shortText.size() },
                         { Operation::Delete, start1 + at + shortText.size(), end2, rest } };
            }
            return { { Operation::Insert, start1, start2, at },
                     { Operation::Equal, start1, start2 + at, shortText.size() },
                     { Operation::Insert, end1, start2 + at + shortText.size(), rest } };
        }
        if (shortText.size() == 1)
            return { { Operation::Delete, start1, start2, text1.size() }, { Operation::Insert, end1, start2, text2.size() } };

        if (const std::optional<HalfMatch> half = halfMatch(text1, text2)) {
            const qsizetype common1 = start1 + half->start1;
            const qsizetype common2 = start2 + half->start2;
            Pieces pieces = diff(texts, start1, common1, start2, common2, checkLines);
            pieces.push_back({ Operation::Equal, common1, common2, half->length });
            append(pieces, diff(texts, common1 + half->length, end1, common2 + half->length, end2, checkLines));
            return pieces;
        }
        if (checkLines && text1.size() > 100 && text2.size() > 100)
            return lineMode(texts, start1, end1, start2, end2);
        return bisect(texts, start1, end1, start2, end2);
    }

    // A common substring: where it starts in each text, and its length.
    struct HalfMatch
    {
        qsizetype start1 = 0;
        qsizetype start2 = 0;
        qsizetype length = 0;
    };

    // A common substring at least half as long as the longer text splits the
    // problem in two. Only worth it (and only used) when the diff is timed:
    // the result may be less than minimal.
    std::optional<HalfMatch> halfMatch(QStringView text1, QStringView text2) const
    {
        if (!m_limited)
            return std::nullopt;
        const bool firstLonger = text1.size() > text2.size();
        const QStringView longText = firstLonger ? text1 : text2;
        const QStringView shortText = firstLonger ? text2 : text1;
        if (longText.size() < 4 || shortText.size() * 2 < longText.size())
            return std::nullopt;

        // Seeds in the second and in the third quarter of the longer text.
        const std::optional<HalfMatch> second = halfMatchAt(longText, shortText, (longText.size() + 3) / 4);
        const std::optional<HalfMatch> third = halfMatchAt(longText, shortText, (longText.size() + 1) / 2);
        std::optional<HalfMatch> best;
        if (!second)
            best = third;
        else if (!third)
            best = second;
        else
            best = second->length > third->length ? second : third;
        if (best && !firstLonger)
            std::swap(best->start1, best->start2);
        return best;
    }

    // The longest common substring that contains the quarter of longText
    // starting at seedStart, when it is at least half as long as longText.
    // Its start1 is in longText.
    static std::optional<HalfMatch> halfMatchAt(QStringView longText, QStringView shortText, qsizetype seedStart)
    {
        const QStringView seed = longText.sliced(seedStart, longText.size() / 4);
        HalfMatch best;
        for (qsizetype j = indexOf(shortText, seed); j != -1; j = indexOf(shortText, seed, j + 1)) {
            const qsizetype ahead = commonPrefix(longText.sliced(seedStart), shortText.sliced(j));
            const qsizetype behind = commonSuffix(longText.first(seedStart), shortText.first(j));
            if (best.length < behind + ahead)
                best = { seedStart - behind, j - behind, behind + ahead };
        }
        if (best.length * 2 >= longText.size())
            return best;
        return std::nullopt;
    }

    // Compares the texts line by line first, then character by character
    // inside each changed block of lines.
    Pieces lineMode(const Texts& texts, qsizetype start1, qsizetype end1, qsizetype start2, qsizetype end2) const
    {
        LineCodes codes;
        const QString chars1 = codes.encode(texts.text1.sliced(start1, end1 - start1), 40000);
        const std::vector<qsizetype> offsets1 = std::move(codes.offsets);
        const QString chars2 = codes.encode(texts.text2.sliced(start2, end2 - start2), 65535);
        const std::vector<qsizetype> offsets2 = std::move(codes.offsets);

        // Each code stands for one line: its range follows from the offsets.
        Pieces pieces;
        for (const Piece& coded : diff({ chars1, chars2 }, false)) {
            const qsizetype from1 = offsets1[size_t(coded.start1)];
            const qsizetype from2 = offsets2[size_t(coded.start2)];
            const qsizetype length = coded.op == Operation::Insert
                ? offsets2[size_t(coded.start2 + coded.length)] - from2
                : offsets1[size_t(coded.start1 + coded.length)] - from1;
            pieces.push_back({ coded.op, start1 + from1, start2 + from2, length });
        }
        cleanupSemantic(pieces, texts);

        // Diff each block of replaced lines again, character by character.
        Pieces out;
        size_t runStart = 0;
        int deleteCount = 0;
        int insertCount = 0;
        qsizetype deleted = 0;
        qsizetype inserted = 0;
        for (size_t k = 0; k <= pieces.size(); ++k) {
            if (k == pieces.size() || pieces[k].op == Operation::Equal) {
                if (deleteCount != 0 && insertCount != 0) {
                    const Piece& first = pieces[runStart];
                    append(out, diff(texts, first.start1, first.start1 + deleted, first.start2, first.start2 + inserted,
                                     false));
                } else {
                    out.insert(out.end(), pieces.begin() + qsizetype(runStart), pieces.begin() + qsizetype(k));
                }
                if (k != pieces.size())
                    out.push_back(pieces[k]);
                runStart = k + 1;
                deleteCount = insertCount = 0;
                deleted = inserted = 0;
            } else if (pieces[k].op == Operation::Delete) {
                ++deleteCount;
                deleted += pieces[k].length;
            } else {
                ++insertCount;
                inserted += pieces[k].length;
            }
        }
        return out;
    }

    // Codes for lines: each distinct line (with its end of line) gets one
    // character, shared by both texts. Code 0 stays unused.
    struct LineCodes
    {
        std::vector<QStringView> lines { QStringView() };
        QHash<QStringView, int> codes;
        std::vector<qsizetype> offsets; // where the line of each code of the last encode starts; and the end

        QString encode(QStringView text, int maxLines)
        {
            QString chars;
            offsets.assign(1, 0);
            qsizetype start = 0;
            while (start < text.size()) {
                qsizetype end = text.indexOf(u'\n', start);
                if (end == -1)
                    end = text.size() - 1;
                QStringView line = text.sliced(start, end + 1 - start);
                const auto known = codes.constFind(line);
                if (known != codes.cend()) {
                    chars += QChar(char16_t(known.value()));
                } else {
                    if (qsizetype(lines.size()) == maxLines)
                        line = text.sliced(start); // out of codes: the rest is one line
                    chars += QChar(char16_t(lines.size()));
                    codes.insert(line, int(lines.size()));
                    lines.push_back(line);
                }
                start += line.size();
                offsets.push_back(start);
            }
            return chars;
        }
    };

    // Myers' O(ND) algorithm: walks the edit graph from both corners at once
    // until the two walks meet on a middle snake, then solves the two halves.
    Pieces bisect(const Texts& texts, qsizetype start1, qsizetype end1, qsizetype start2, qsizetype end2) const
    {
        const qsizetype n1 = end1 - start1;
        const qsizetype n2 = end2 - start2;
        const char16_t* a = texts.text1.utf16() + start1;
        const char16_t* b = texts.text2.utf16() + start2;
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
        const auto split = [&](qsizetype x, qsizetype y) {
            Pieces pieces = diff(texts, start1, start1 + x, start2, start2 + y, false);
            append(pieces, diff(texts, start1 + x, end1, start2 + y, end2, false));
            return pieces;
        };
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
                            return split(x1, y1);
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
                            return split(x1, y1);
                    }
                }
            }
        }
        // Out of time (or no common character at all).
        return { { Operation::Delete, start1, start2, n1 }, { Operation::Insert, end1, start2, n2 } };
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
    Bitap(const Settings& settings, QStringView text, QStringView pattern, qsizetype loc)
        : m_settings(settings)
        , m_text(text)
        , m_pattern(pattern)
        , m_loc(loc)
    {
        // Bit i set for a character that occurs at position m - 1 - i of the pattern.
        const qsizetype m = m_pattern.size();
        for (qsizetype i = 0; i < m; ++i) {
            const char16_t c = m_pattern[i].unicode();
            const quint32 bit = quint32(1) << (m - i - 1);
            if (c < 256)
                m_latin1[c] |= bit;
            else
                m_others[c] |= bit;
        }
    }

    qsizetype find() const
    {
        const qsizetype m = m_pattern.size();
        const qsizetype n = m_text.size();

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
        // Each round's states for positions first ... finish + 1; none is
        // kept outside that window (a state never reached counts as 0).
        std::vector<quint32> lastRd;
        qsizetype lastFirst = 0;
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

            // A match right of loc moves start left, to no further than this.
            const qsizetype first = std::max<qsizetype>(1, std::min(start, 2 * m_loc - finish + 1));
            std::vector<quint32> rd(size_t(finish + 2 - first), 0);
            const auto at = [&](qsizetype j) -> quint32& { return rd[size_t(j - first)]; };
            at(finish + 1) = (quint32(1) << d) - 1;
            const auto last = [&](qsizetype j) {
                return j >= lastFirst && size_t(j - lastFirst) < lastRd.size() ? lastRd[size_t(j - lastFirst)] : 0u;
            };
            for (qsizetype j = finish; j >= start; --j) {
                const quint32 charMatch = j - 1 < n ? maskOf(m_text[j - 1].unicode()) : 0;
                quint32 value = ((at(j + 1) << 1) | 1) & charMatch;
                if (d != 0)
                    value |= (((last(j + 1) | last(j)) << 1) | 1) | last(j + 1);
                at(j) = value;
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
            lastFirst = first;
        }
        return bestLoc;
    }

private:
    quint32 maskOf(char16_t c) const { return c < 256 ? m_latin1[c] : m_others.value(c, 0); }

    double score(qsizetype errors, qsizetype at) const
    {
        const double accuracy = double(errors) / double(m_pattern.size());
        const qsizetype proximity = std::abs(m_loc - at);
        if (m_settings.matchDistance == 0)
            return proximity != 0 ? 1.0 : accuracy;
        return accuracy + double(proximity) / double(m_settings.matchDistance);
    }

    const Settings& m_settings;
    const QStringView m_text;
    const QStringView m_pattern;
    const qsizetype m_loc;
    std::array<quint32, 256> m_latin1 {};
    QHash<char16_t, quint32> m_others;
};

qsizetype matchMain(const Settings& settings, QStringView text, QStringView pattern, qsizetype loc)
{
    loc = clampIndex(loc, text.size());
    if (text == pattern)
        return 0;
    if (text.isEmpty())
        return -1;
    if (substring(text, loc, loc + pattern.size()) == pattern)
        return loc;
    if (pattern.size() > settings.matchMaxBits)
        throw Error(QStringLiteral("diff_match_patch::match_bitap(): Pattern too long for this application."));
    return Bitap(settings, text, pattern, loc).find();
}

// ---------------------------------------------------------------------------
// Patches.

// The text as the patches made so far leave it: the new text up to a point,
// the old text from there on. Context for the next patch comes from it, since
// that is the text the patch will be applied to.
class SplicedText
{
public:
    SplicedText(QStringView head, QStringView tail)
        : m_head(head)
        , m_tail(tail)
    {
    }

    qsizetype size() const { return m_head.size() + m_tail.size(); }
    QChar at(qsizetype i) const { return i < m_head.size() ? m_head[i] : m_tail[i - m_head.size()]; }

    // The text from start to end, clamped and ordered as JavaScript's substring does.
    QString text(qsizetype start, qsizetype end) const
    {
        start = clampIndex(start, size());
        end = clampIndex(end, size());
        if (start > end)
            std::swap(start, end);
        const qsizetype split = m_head.size();
        QString text;
        text.reserve(end - start);
        if (start < split)
            text += m_head.sliced(start, std::min(end, split) - start);
        if (end > split)
            text += m_tail.sliced(std::max(start, split) - split, end - std::max(start, split));
        return text;
    }

    // JavaScript's indexOf for a non-empty pattern.
    qsizetype indexOf(QStringView pattern, qsizetype from) const
    {
        const qsizetype split = m_head.size();
        const qsizetype m = pattern.size();
        if (from < split) {
            const qsizetype found = DiffPatch::indexOf(m_head, pattern, from);
            if (found != -1)
                return found;
            // Across the join: the last m - 1 units of the head with the first m - 1 of the tail.
            const qsizetype zoneStart = std::max(from, split - m + 1);
            if (zoneStart < split && !m_tail.isEmpty()) {
                const QString zone = text(zoneStart, split + m - 1);
                const qsizetype across = DiffPatch::indexOf(zone, pattern);
                if (across != -1)
                    return zoneStart + across;
            }
        }
        const qsizetype found = DiffPatch::indexOf(m_tail, pattern, from - split);
        return found == -1 ? -1 : split + found;
    }

    // Whether text[start, end) occurs nowhere else (JavaScript's indexOf
    // equal to its lastIndexOf).
    bool occursOnce(qsizetype start, qsizetype end) const
    {
        if (start == end)
            return size() == 0;
        const QString pattern = text(start, end);
        const qsizetype first = indexOf(pattern, 0);
        return first == -1 || indexOf(pattern, first + 1) == -1;
    }

private:
    QStringView m_head;
    QStringView m_tail;
};

// Adds context around the patch's edits until they are unique in text (as
// far as the matcher can see), plus the margin.
void addContext(Patch& patch, const SplicedText& text, const Settings& settings)
{
    if (text.size() == 0)
        return;
    const int margin = settings.patchMargin;
    qsizetype padding = 0;
    while (margin > 0) {
        qsizetype start = clampIndex(patch.start2 - padding, text.size());
        qsizetype end = clampIndex(patch.start2 + patch.length1 + padding, text.size());
        if (start > end)
            std::swap(start, end);
        if (end - start >= settings.matchMaxBits - 2 * margin || text.occursOnce(start, end))
            break;
        padding += margin;
    }
    padding += margin;

    qsizetype prefixStart = clampIndex(patch.start2 - padding, text.size());
    const qsizetype prefixEnd = clampIndex(patch.start2, text.size());
    if (prefixStart > 0 && prefixStart < prefixEnd && text.at(prefixStart).isLowSurrogate()
        && text.at(prefixStart - 1).isHighSurrogate())
        --prefixStart; // keep the pair whole
    const QString prefix = text.text(prefixStart, prefixEnd);

    const qsizetype suffixStart = clampIndex(patch.start2 + patch.length1, text.size());
    qsizetype suffixEnd = clampIndex(patch.start2 + patch.length1 + padding, text.size());
    if (suffixEnd > suffixStart && suffixEnd < text.size() && text.at(suffixEnd - 1).isHighSurrogate()
        && text.at(suffixEnd).isLowSurrogate())
        ++suffixEnd;
    const QString suffix = text.text(suffixStart, suffixEnd);

    if (!prefix.isEmpty())
        patch.diffs.prepend({ Operation::Equal, prefix });
    if (!suffix.isEmpty())
        patch.diffs.append({ Operation::Equal, suffix });
    patch.start1 -= prefix.size();
    patch.start2 -= prefix.size();
    patch.length1 += prefix.size() + suffix.size();
    patch.length2 += prefix.size() + suffix.size();
}

// Groups the diff of texts into patches: edits closer than twice the margin
// share a patch.
PatchList makePatches(const Texts& texts, const Pieces& pieces, const Settings& settings)
{
    PatchList patches;
    const qsizetype margin = settings.patchMargin;
    Patch patch;
    qsizetype count1 = 0; // position in the text before the patches
    qsizetype count2 = 0; // position in the text with the patches so far applied
    SplicedText prepatch(QStringView(), texts.text1);
    for (size_t x = 0; x < pieces.size(); ++x) {
        const Piece& piece = pieces[x];
        const qsizetype length = piece.length;
        if (patch.diffs.isEmpty() && piece.op != Operation::Equal) {
            patch.start1 = count1;
            patch.start2 = count2;
        }
        switch (piece.op) {
        case Operation::Insert:
            patch.diffs.append({ piece.op, texts.of(piece).toString() });
            patch.length2 += length;
            break;
        case Operation::Delete:
            patch.length1 += length;
            patch.diffs.append({ piece.op, texts.of(piece).toString() });
            break;
        case Operation::Equal:
            if (length <= 2 * margin && !patch.diffs.isEmpty() && x + 1 != pieces.size()) {
                // A short equality inside a patch.
                patch.diffs.append({ piece.op, texts.of(piece).toString() });
                patch.length1 += length;
                patch.length2 += length;
            } else if (length >= 2 * margin && !patch.diffs.isEmpty()) {
                // A long one ends the patch.
                addContext(patch, prepatch, settings);
                patches.append(patch);
                patch = Patch();
                // From here on the text is the new one up to this point, the old one after it.
                prepatch = SplicedText(texts.text2.first(piece.start2), texts.text1.sliced(piece.start1));
                count1 = count2;
            }
            break;
        }
        if (piece.op != Operation::Insert)
            count1 += length;
        if (piece.op != Operation::Delete)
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

// The first count units of the old text of diffs.
QString oldTextHead(const DiffList& diffs, qsizetype count)
{
    QString head;
    for (const Diff& diff : diffs) {
        if (head.size() >= count)
            break;
        if (diff.operation != Operation::Insert)
            head += QStringView(diff.text).first(std::min(diff.text.size(), count - head.size()));
    }
    return head;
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
            precontext = substring(precontext, precontext.size() - margin, precontext.size()).toString();
            const QString postcontext = oldTextHead(big.diffs, margin);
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

// JavaScript's s.substring(0, from) + s.substring(to), in place where it can be.
void cut(QString& s, qsizetype from, qsizetype to)
{
    from = clampIndex(from, s.size());
    to = clampIndex(to, s.size());
    if (from <= to)
        s.remove(from, to - from);
    else
        s = s.first(from) + s.sliced(to);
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
    const Texts texts { text1, text2 };
    Pieces pieces = Differ(m_settings).diff(texts, checkLines);
    keepPairsWhole(pieces, texts);
    return toDiffs(pieces, texts);
}

void DiffMatchPatch::diff_cleanupSemantic(DiffList& diffs) const
{
    PiecedDiffs pieced(diffs);
    cleanupSemantic(pieced.pieces, pieced.texts());
    keepPairsWhole(pieced.pieces, pieced.texts());
    diffs = toDiffs(pieced.pieces, pieced.texts());
}

void DiffMatchPatch::diff_cleanupEfficiency(DiffList& diffs) const
{
    PiecedDiffs pieced(diffs);
    cleanupEfficiency(pieced.pieces, pieced.texts(), m_settings.diffEditCost);
    keepPairsWhole(pieced.pieces, pieced.texts());
    diffs = toDiffs(pieced.pieces, pieced.texts());
}

qsizetype DiffMatchPatch::match_main(const QString& text, const QString& pattern, qsizetype loc) const
{
    return matchMain(m_settings, text, pattern, loc);
}

PatchList DiffMatchPatch::patch_make(const QString& text1, const QString& text2) const
{
    if (text1.isNull() || text2.isNull())
        throw Error(QStringLiteral("diff_match_patch::patch_make(): Null inputs."));
    const Texts texts { text1, text2 };
    Pieces pieces = Differ(m_settings).diff(texts, true);
    if (pieces.size() > 2) {
        cleanupSemantic(pieces, texts);
        cleanupEfficiency(pieces, texts, m_settings.diffEditCost);
    }
    keepPairsWhole(pieces, texts);
    return makePatches(texts, pieces, m_settings);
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
            startLoc = matchMain(m_settings, current, QStringView(text1).first(maxBits), expected);
            if (startLoc != -1) {
                endLoc = matchMain(m_settings, current, QStringView(text1).last(maxBits),
                                   expected + text1.size() - maxBits);
                if (endLoc == -1 || startLoc >= endLoc)
                    startLoc = -1;
            }
        } else {
            startLoc = matchMain(m_settings, current, text1, expected);
        }
        if (startLoc == -1) {
            result.applied[origins[x]] = false;
            // The later patches expect the text without this one.
            delta -= patch.length2 - patch.length1;
            continue;
        }
        delta = startLoc - expected;
        const QStringView found = endLoc == -1 ? substring(current, startLoc, startLoc + text1.size())
                                               : substring(current, startLoc, endLoc + maxBits);
        if (found == text1) {
            current.replace(startLoc, text1.size(), newText(patch.diffs));
            continue;
        }
        // The text there differs a little: place each edit through a diff of the two.
        const QString text2 = found.toString(); // current changes below
        const Texts texts { text1, text2 };
        Pieces diffs = Differ(m_settings).diff(texts, false);
        if (text1.size() > maxBits
            && double(levenshtein(diffs)) / double(text1.size()) > m_settings.patchDeleteThreshold) {
            // Too different to be the text the large deletion was made for.
            result.applied[origins[x]] = false;
            continue;
        }
        cleanupSemanticLossless(diffs, texts);
        qsizetype index1 = 0;
        qsizetype index2 = 0;
        for (const Diff& mod : patch.diffs) {
            if (mod.operation != Operation::Equal)
                index2 = translateIndex(diffs, index1);
            if (mod.operation == Operation::Insert) {
                current.insert(clampIndex(startLoc + index2, current.size()), mod.text);
            } else if (mod.operation == Operation::Delete) {
                cut(current, startLoc + index2, startLoc + translateIndex(diffs, index1 + mod.text.size()));
            }
            if (mod.operation != Operation::Delete)
                index1 += mod.text.size();
        }
    }
    result.text = substring(current, padding.size(), current.size() - padding.size()).toString();
    return result;
}

} // namespace Orbel::DiffPatch
