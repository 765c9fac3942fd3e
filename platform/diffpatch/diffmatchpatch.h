#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>

namespace Orbel::DiffPatch {

// Text diff, fuzzy match and patch operations written to behave like the
// published diff-match-patch library, so that patch texts are exchanged with it
// byte for byte. Positions and lengths count UTF-16 code units, as that library
// counts in JavaScript strings. Diffs and patches never split a surrogate pair
// (the library would, and then fail to write the patch text).

// What the operations throw; the message is the published library's where it
// has one for the same failure.
class Error : public std::exception
{
public:
    explicit Error(const QString& message);

    QString message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

enum class Operation { Delete = -1, Equal = 0, Insert = 1 };

// One piece of a diff: text only in the old text, in both, or only in the new one.
struct Diff
{
    Operation operation = Operation::Equal;
    QString text;

    friend bool operator==(const Diff&, const Diff&) = default;
};
using DiffList = QList<Diff>;

// One hunk: edits with a little context around them, placed at start1 in the
// old text (length1 code units) and at start2 in the new text (length2 units).
struct Patch
{
    DiffList diffs;
    qsizetype start1 = 0;
    qsizetype start2 = 0;
    qsizetype length1 = 0;
    qsizetype length2 = 0;

    // The hunk in patch text form: a header line "@@ -a,b +c,d @@" and one
    // line per diff, marked by "-", "+" or a blank, with the text %-encoded.
    QString toString() const;

    friend bool operator==(const Patch&, const Patch&) = default;
};
using PatchList = QList<Patch>;

// What patch_apply gives back: the patched text, and for every patch given
// whether it found its place and was applied.
struct PatchApplyResult
{
    QString text;
    QList<bool> applied;
};

// One object per operation, made with the settings the operation needs.
// Failures throw Error.
class DiffMatchPatch
{
public:
    // The defaults are the ones the program uses for shared text documents.
    struct Settings
    {
        double diffTimeout = 0.01;        // seconds a diff may take; 0 or less: no limit
        int diffEditCost = 4;             // cost of an empty edit, for the efficiency clean-up
        double matchThreshold = 0.5;      // 0.0 exact only ... 1.0 anything matches
        int matchDistance = 1000;         // how far from the expected place a match may lie
        double patchDeleteThreshold = 0.5; // how well a large deletion's text must match
        int patchMargin = 4;              // context around each hunk; below half of matchMaxBits
        int matchMaxBits = 32;            // longest pattern the matcher takes (1 to 32)
    };

    DiffMatchPatch();
    explicit DiffMatchPatch(const Settings& settings);

    const Settings& settings() const { return m_settings; }

    // The differences that turn text1 into text2. With checkLines, long texts
    // are first compared line by line, which is faster and a little coarser.
    // When the time-out runs out the result is still correct, only less minimal.
    DiffList diff_main(const QString& text1, const QString& text2, bool checkLines = true) const;

    // Trades a minimal diff for one that people read more easily: removes
    // short coincidental equalities and moves edits to word and line edges.
    void diff_cleanupSemantic(DiffList& diffs) const;
    // Removes equalities shorter than the edit cost between edits.
    void diff_cleanupEfficiency(DiffList& diffs) const;

    // Where pattern occurs in text, exactly or approximately, nearest to loc;
    // -1 when nothing is close enough. A pattern longer than matchMaxBits throws
    // unless it sits exactly at loc.
    qsizetype match_main(const QString& text, const QString& pattern, qsizetype loc) const;

    // The patches that turn text1 into text2. Throws for a null text.
    PatchList patch_make(const QString& text1, const QString& text2) const;
    // The patches in patch text form, one hunk after the other.
    QString patch_toText(const PatchList& patches) const;
    // Reads a patch text; throws when it is malformed. An empty text gives no patches.
    PatchList patch_fromText(const QString& text) const;
    // Applies the patches to text, each where its context fits best.
    PatchApplyResult patch_apply(const PatchList& patches, const QString& text) const;

private:
    Settings m_settings;
};

} // namespace Orbel::DiffPatch
