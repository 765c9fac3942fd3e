/*
 * Checks DiffMatchPatch by running diffs, clean-ups, fuzzy matches and patches, and comparing the
 * results with recorded cases or with values written out below. The recorded cases are parsed from
 * JSON once and shared; a data slot turns one named group of them into rows, and its test slot
 * builds the settings from the row, makes the call and compares. Where the exact diff cannot be
 * fixed in advance, the tests rebuild the old and the new text from it and compare those instead.
 * The later tests cover surrogate pairs, the patch text form with its error messages, and the
 * limits on time, pattern length and margin.
 */
#include "platform/diffpatch/diffmatchpatch.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

using Orbel::DiffPatch::Diff;
using Orbel::DiffPatch::DiffList;
using Orbel::DiffPatch::DiffMatchPatch;
using Orbel::DiffPatch::Error;
using Orbel::DiffPatch::Operation;
using Orbel::DiffPatch::PatchList;

namespace {

// Cases written by tools/make-diffpatch-vectors.js from the published library.
const QJsonObject& vectors()
{
    // Loaded at the first call and kept for the whole run. A file that cannot be opened or parsed
    // gives an empty object, which is not reported here: it shows up in addRows() as an empty
    // group.
    static const QJsonObject root = [] {
        QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/diffpatch/vectors.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return root;
}

void addRows(const char* group)
{
    // Declared before the check below, because QVERIFY2 returns only from this helper. A caller
    // such as pairsStayWhole_data() goes on to add rows of its own and needs the column to exist.
    QTest::addColumn<QJsonObject>("vector");
    const QJsonArray cases = vectors().value(QLatin1String(group)).toArray();
    QVERIFY2(!cases.isEmpty(), group);
    for (const QJsonValue& value : cases) {
        const QJsonObject vector = value.toObject();
        QTest::newRow(qPrintable(vector.value(QLatin1String("name")).toString())) << vector;
    }
}

// The program's settings, with the time-out the vector was made with.
DiffMatchPatch kitFor(const QJsonObject& vector)
{
    // The other settings keep their defaults. A vector without "timeout" reads as 0, the value
    // longTexts() uses to run without a time limit.
    DiffMatchPatch::Settings settings;
    settings.diffTimeout = vector.value(QLatin1String("timeout")).toDouble();
    return DiffMatchPatch(settings);
}

// Diffs in the vectors' form, [[operation, text], ...], for readable comparisons.
QByteArray json(const DiffList& diffs)
{
    // The numbers behind Operation go into the output, so renumbering the enumerators would break
    // the comparisons with the vectors.
    QJsonArray array;
    for (const Diff& diff : diffs)
        array.append(QJsonArray { int(diff.operation), diff.text });
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Sends the expected value through the same writer as the actual one, so spacing in the vector
// file does not matter. A value that is missing or not an array becomes [], which equals an empty
// diff list.
QByteArray json(const QJsonValue& value)
{
    return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
}

// Joins what was kept and what was deleted, in order: keep "ab", delete "c", insert "d" gives
// "abc". For a valid diff this is the first text again.
QString oldText(const DiffList& diffs)
{
    QString text;
    for (const Diff& diff : diffs) {
        if (diff.operation != Operation::Insert)
            text += diff.text;
    }
    return text;
}

// The counterpart of oldText(): the same three diffs give "abd", the second text.
QString newText(const DiffList& diffs)
{
    QString text;
    for (const Diff& diff : diffs) {
        if (diff.operation != Operation::Delete)
            text += diff.text;
    }
    return text;
}

// A pair is a high surrogate followed by a low one, so a cut between them leaves one diff ending
// in a high half or another starting with a low half. Looking at both ends is therefore enough,
// provided the input itself has no lone halves. Empty texts are skipped because front() and back()
// need at least one unit.
bool keepsPairsWhole(const DiffList& diffs)
{
    for (const Diff& diff : diffs) {
        if (!diff.text.isEmpty() && (diff.text.front().isLowSurrogate() || diff.text.back().isHighSurrogate()))
            return false;
    }
    return true;
}

// Turns the expected exception into a string that QCOMPARE can show. Only Error is caught; another
// exception type passes through to the test. When nothing is thrown, the fixed text returned makes
// the comparison fail readably.
QString messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& e) {
        return e.message();
    }
    return QStringLiteral("(nothing thrown)");
}

// Needs the compiler to store narrow literals as UTF-8. A character such as U+1F600 then becomes
// two UTF-16 units in the QString.
QString str(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Qt Test runs the private slots as tests and calls the slot with the suffix _data first, then the
// test once for each row, so the two names must be changed together. Each test builds its own
// DiffMatchPatch, and none leaves state behind for another.
class TestDiffPatch : public QObject
{
    Q_OBJECT

private slots:
    // --- the published library's results, byte for byte

    void diffsAndCleanUps_data() { addRows("diff"); }
    void diffsAndCleanUps()
    {
        QFETCH(QJsonObject, vector);
        const DiffMatchPatch dmp = kitFor(vector);
        const DiffList diffs = dmp.diff_main(vector[QLatin1String("text1")].toString(),
                                             vector[QLatin1String("text2")].toString(),
                                             vector[QLatin1String("checklines")].toBool());
        QCOMPARE(json(diffs), json(vector[QLatin1String("diffs")]));

        // The clean-ups change the list in place, so each gets its own copy of the raw diff.
        // Running the second on the result of the first would not be what the vector records.
        DiffList semantic = diffs;
        dmp.diff_cleanupSemantic(semantic);
        QCOMPARE(json(semantic), json(vector[QLatin1String("semantic")]));

        DiffList efficient = diffs;
        dmp.diff_cleanupEfficiency(efficient);
        QCOMPARE(json(efficient), json(vector[QLatin1String("efficiency")]));
    }

    void matches_data() { addRows("match"); }
    void matches()
    {
        QFETCH(QJsonObject, vector);
        // Only the two matching settings come from the vector, so kitFor() is not used. A key
        // missing from the vector would silently read as 0, which is also a valid position.
        DiffMatchPatch::Settings settings;
        settings.matchThreshold = vector[QLatin1String("threshold")].toDouble();
        settings.matchDistance = vector[QLatin1String("distance")].toInt();
        const DiffMatchPatch dmp(settings);
        QCOMPARE(dmp.match_main(vector[QLatin1String("text")].toString(),
                                vector[QLatin1String("pattern")].toString(),
                                vector[QLatin1String("loc")].toInt()),
                 qsizetype(vector[QLatin1String("result")].toInt()));
    }

    void patchTexts_data() { addRows("patch"); }
    void patchTexts()
    {
        QFETCH(QJsonObject, vector);
        const DiffMatchPatch dmp = kitFor(vector);
        const QString text1 = vector[QLatin1String("text1")].toString();
        const QString text2 = vector[QLatin1String("text2")].toString();
        const QString expected = vector[QLatin1String("patch")].toString();

        const PatchList made = dmp.patch_make(text1, text2);
        QCOMPARE(dmp.patch_toText(made), expected);

        // Goes the whole way round: the text is read back, must equal the patches it was made
        // from, must be written identically, and must turn text1 into text2. As text1 is the very
        // text the patches were made for, no patch may be flagged as failed.
        const PatchList read = dmp.patch_fromText(expected);
        QCOMPARE(read, made);
        QCOMPARE(dmp.patch_toText(read), expected);

        const auto applied = dmp.patch_apply(read, text1);
        QCOMPARE(applied.text, text2);
        QCOMPARE(applied.applied, QList<bool>(read.size(), true));
    }

    // Exact and fuzzy placement, failures, large deletions matched by their
    // ends; one flag per patch given, even when it is applied in pieces.
    void applying_data() { addRows("apply"); }
    void applying()
    {
        QFETCH(QJsonObject, vector);
        const DiffMatchPatch dmp = kitFor(vector);
        const PatchList patches = dmp.patch_fromText(vector[QLatin1String("patch")].toString());
        const auto result = dmp.patch_apply(patches, vector[QLatin1String("text")].toString());
        QCOMPARE(result.text, vector[QLatin1String("result")].toString());
        QList<bool> flags;
        for (const QJsonValue& flag : vector[QLatin1String("applied")].toArray())
            flags.append(flag.toBool());
        QCOMPARE(result.applied, flags);
        // The comparison above ties the flags to the vector; this one ties their number to the
        // patches given.
        QCOMPARE(result.applied.size(), patches.size());
    }

    // Long texts with edits far apart: the context of a patch must be unique
    // in the whole text as the patches before it leave it.
    void longTexts_data()
    {
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QString>("patch"); // the published library's, made without a time-out

        QString paragraphs;
        for (int i = 0; i < 5000; ++i)
            paragraphs += QStringLiteral("<p>Paragraph %1: some words of the idea.</p>\n").arg(i);
        const qsizetype half = paragraphs.size() / 2;
        // The text has 233890 units, so the insertion is at 116945. Paragraphs differ only in
        // their numbers, so the context has grown to 16 units on each side to reach one: the patch
        // starts at 116929, written as 116930 because headers count from 1, and covers 32 old and
        // 33 new units.
        QTest::newRow("one character in 230 KB")
            << paragraphs << QString(paragraphs).insert(half, u'x')
            << "@@ -116930,32 +116930,33 @@\n e words of the i\n+x\n dea.%3C/p%3E%0A%3Cp%3EPara\n";
        // The deleted text contains a whole paragraph number and is unique already, so 4 units of
        // context on each side are enough. The replacement starts at 116895, the patch at 116891,
        // and its length is 4 + 100 + 4 = 108.
        QTest::newRow("100 characters replaced in 230 KB")
            << paragraphs
            << QString(paragraphs).replace(half - 50, 100, QStringLiteral("The replacement ").repeated(7).left(100))
            << "@@ -116892,108 +116892,108 @@\n f th\n-e idea.%3C/p%3E%0A%3Cp%3EParagraph 2511: some words of the "
               "idea.%3C/p%3E%0A%3Cp%3EParagraph 2512: some words of the idea\n+The replacement The replacement "
               "The replacement The replacement The replacement The replacement The \n .%3C/p\n";

        // "abcdefgh" around the second insertion also occurs where the first
        // insertion meets the old text, so the second patch takes more context.
        QString filler;
        for (int i = 0; i < 2000; ++i)
            filler += QStringLiteral("<p>Paragraph %1</p>\n").arg(i);
        // The second header starts at 42899 on both sides, because the 4 units inserted by the
        // first patch are already counted; in text1 alone the place would be 42895. Its context is
        // 12 units before the "!" and 8 after.
        QTest::newRow("context counts what the patch before inserted")
            << "start efgh " + filler + " abcdefgh end" << "start abcdefgh " + filler + " abcd!efgh end"
            << "@@ -1,14 +1,18 @@\n start \n+abcd\n efgh %3Cp%3E\n"
               "@@ -42899,20 +42899,21 @@\n 99%3C/p%3E%0A abcd\n+!\n efgh end\n";
    }
    void longTexts()
    {
        QFETCH(QString, text1);
        QFETCH(QString, text2);
        QFETCH(QString, patch);
        DiffMatchPatch::Settings settings;
        // With a time limit the diff could stop early on a slow machine, and the expected patch
        // text would no longer be the only right one.
        settings.diffTimeout = 0;
        const DiffMatchPatch dmp(settings);
        const PatchList patches = dmp.patch_make(text1, text2);
        QCOMPARE(dmp.patch_toText(patches), patch);
        const auto applied = dmp.patch_apply(patches, text1);
        QVERIFY(applied.text == text2);
        QCOMPARE(applied.applied, QList<bool>(patches.size(), true));
    }

    // --- surrogate pairs

    // The published library splits pairs here and then cannot write the patch.
    void pairsStayWhole_data()
    {
        addRows("splitPairs");
        // The two emoji are D83D DE00 and D83D DE01. Compared unit by unit, D83D would count as
        // common text and only the second halves would be replaced.
        QTest::newRow("emoji sharing their first half")
            << QJsonObject { { "text1", str("a\U0001F600b") }, { "text2", str("a\U0001F601b") } };
        // Unit by unit, the common start runs up to the D83D of the middle emoji and the common
        // end begins at the last DE00. The deletion would then be DE01 D83D, two halves of
        // different pairs.
        QTest::newRow("emoji deleted between emoji")
            << QJsonObject { { "text1", str("x\U0001F600\U0001F601\U0001F600y") },
                             { "text2", str("x\U0001F600\U0001F600y") } };
    }
    void pairsStayWhole()
    {
        QFETCH(QJsonObject, vector);
        const DiffMatchPatch dmp;
        const QString text1 = vector[QLatin1String("text1")].toString();
        const QString text2 = vector[QLatin1String("text2")].toString();

        const DiffList diffs = dmp.diff_main(text1, text2);
        QVERIFY2(keepsPairsWhole(diffs), json(diffs).constData());
        QCOMPARE(oldText(diffs), text1);
        QCOMPARE(newText(diffs), text2);

        // High halves would be written as ED A0 to ED AF and low halves as ED B0 to ED BF plus a
        // third byte, so the two prefixes below cover both kinds.
        const QString patchText = dmp.patch_toText(dmp.patch_make(text1, text2));
        // Pairs are written as 4-byte UTF-8; never as the 3-byte codes of a lone half.
        QVERIFY2(!patchText.contains(QLatin1String("%ED%A")) && !patchText.contains(QLatin1String("%ED%B")),
                 qPrintable(patchText));
        const PatchList read = dmp.patch_fromText(patchText);
        QCOMPARE(dmp.patch_toText(read), patchText);
        const auto applied = dmp.patch_apply(read, text1);
        QCOMPARE(applied.text, text2);
        QVERIFY(!applied.applied.contains(false));
    }

    void contextDoesNotCutAPair()
    {
        // The margin would start the context on the second half of the third emoji.
        const QString text1 = str("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600xyzabc");
        // The Q goes in at unit 13, after five emoji of 2 units each and "xyz". The third emoji is
        // units 4 and 5, so the context starts at 4, written as 5, and has 9 + 3 = 12 units.
        // Header numbers count UTF-16 units, not characters or bytes.
        const QString text2 = str("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600xyzQabc");
        const DiffMatchPatch dmp;
        QCOMPARE(dmp.patch_toText(dmp.patch_make(text1, text2)),
                 QStringLiteral("@@ -5,12 +5,13 @@\n %F0%9F%98%80%F0%9F%98%80%F0%9F%98%80xyz\n+Q\n abc\n"));
    }

    void loneSurrogatesAreKept()
    {
        // Not valid UTF-16, but nothing is lost on the way through a patch text.
        const QString text1 = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
        const QString text2 = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("c");
        const DiffMatchPatch dmp;
        const QString patchText = dmp.patch_toText(dmp.patch_make(text1, text2));
        // D800 is written as the three bytes ED A0 80, which strict UTF-8 forbids. The reader has
        // to accept them too, or the next comparison would lose the unit.
        QCOMPARE(patchText, QStringLiteral("@@ -1,3 +1,3 @@\n a%ED%A0%80\n-b\n+c\n"));
        QCOMPARE(dmp.patch_apply(dmp.patch_fromText(patchText), text1).text, text2);
    }

    // --- the patch text form

    void readsHeadersAndEscapes_data()
    {
        QTest::addColumn<QString>("patchText");
        QTest::addColumn<QString>("written"); // as patch_toText writes it back
        QTest::addColumn<qsizetype>("start1");
        QTest::addColumn<qsizetype>("length1");
        QTest::addColumn<QString>("deleted");

        // A missing length means 1, and the writer leaves it out again. The 3 in the header counts
        // from 1, so start1 is 2.
        QTest::newRow("length 1 without comma")
            << "@@ -3 +3 @@\n-x\n+y\n" << "@@ -3 +3 @@\n-x\n+y\n" << qsizetype(2) << qsizetype(1) << "x";
        // With length 0 the number is not lowered by one: start1 is 0, not -1.
        QTest::newRow("length 0 is a position")
            << "@@ -0,0 +1,2 @@\n+ab\n" << "@@ -0,0 +1,2 @@\n+ab\n" << qsizetype(0) << qsizetype(0) << "";
        // Escapes are written back in upper case, while # and + come back bare. The length stays 4
        // although "é#+" has 3 units: the number is kept as read, not worked out from the text.
        QTest::newRow("escapes in any case, reserved ones too")
            << "@@ -1,4 +1 @@\n-%c3%a9%23%2B\n+x\n" << "@@ -1,4 +1 @@\n-%C3%A9#+\n+x\n"
            << qsizetype(0) << qsizetype(4) << str("é#+");
        QTest::newRow("unescaped text taken as it is")
            << str("@@ -1,2 +1 @@\n-é€\n+x\n") << "@@ -1,2 +1 @@\n-%C3%A9%E2%82%AC\n+x\n"
            << qsizetype(0) << qsizetype(2) << str("é€");
        QTest::newRow("blank lines skipped")
            << "@@ -1 +1 @@\n\n-x\n\n+y\n\n" << "@@ -1 +1 @@\n-x\n+y\n" << qsizetype(0) << qsizetype(1) << "x";
    }
    void readsHeadersAndEscapes()
    {
        QFETCH(QString, patchText);
        QFETCH(QString, written);
        QFETCH(qsizetype, start1);
        QFETCH(qsizetype, length1);
        QFETCH(QString, deleted);
        const DiffMatchPatch dmp;
        const PatchList patches = dmp.patch_fromText(patchText);
        // A failed QCOMPARE leaves the test, so first() below is not reached with an empty list.
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().start1, start1);
        QCOMPARE(patches.first().length1, length1);
        // No row has unchanged text, so oldText() yields exactly the deleted part.
        QCOMPARE(oldText(patches.first().diffs), deleted);
        QCOMPARE(dmp.patch_toText(patches), written);
    }

    void emptyPatchTextHasNoPatches()
    {
        const DiffMatchPatch dmp;
        // A text without content is valid and means no patches, unlike the lone line feed in
        // malformedPatchTextsThrow_data(), which is an error.
        QVERIFY(dmp.patch_fromText(QString()).isEmpty());
        QCOMPARE(dmp.patch_toText({}), QString());
        const auto result = dmp.patch_apply({}, QStringLiteral("same"));
        QCOMPARE(result.text, QStringLiteral("same"));
        QVERIFY(result.applied.isEmpty());
    }

    void malformedPatchTextsThrow_data()
    {
        QTest::addColumn<QString>("patchText");
        QTest::addColumn<QString>("message");
        // What follows this prefix is the line that could not be read, without its line feed:
        // "bad\n" reports "bad", and a lone "\n" reports nothing after the prefix.
        const QString invalid = QStringLiteral("diff_match_patch::patch_fromText(): Invalid patch string: ");
        QTest::newRow("no header") << "bad\n" << invalid + "bad";
        QTest::newRow("only a line feed") << "\n" << invalid;
        // Lines end at the line feed alone, so the carriage return stays in the header line and
        // makes it invalid.
        QTest::newRow("windows line ends") << "@@ -1 +1 @@\r\n-a\r\n" << invalid + "@@ -1 +1 @@\r";
        QTest::newRow("header without lengths' numbers") << "@@ -a +1 @@\n" << invalid + "@@ -a +1 @@";
        // The number does not fit in 32 bits and must be refused, not wrapped round to some other
        // position.
        QTest::newRow("number too large") << "@@ -99999999999 +1 @@\n-a\n" << invalid + "@@ -99999999999 +1 @@";
        // One bad header fails the whole text; the valid patch before it is not returned.
        QTest::newRow("second header broken") << "@@ -1 +1 @@\n-a\n@@ x\n" << invalid + "@@ x";
        QTest::newRow("escape not hexadecimal") << "@@ -1 +1 @@\n-%ZZ\n" << invalid + "-%ZZ";
        QTest::newRow("escape cut short") << "@@ -1 +1 @@\n-a%4\n" << invalid + "-a%4";
        QTest::newRow("UTF-8 cut short") << "@@ -1 +1 @@\n-%C3\n" << invalid + "-%C3";
        // C0 AF is a two-byte spelling of "/", which UTF-8 allows only as the single byte 2F.
        QTest::newRow("UTF-8 overlong") << "@@ -1 +1 @@\n-%C0%AF\n" << invalid + "-%C0%AF";
        // This message shows the text after the mode character, already decoded: "x%25" appears as
        // "x%".
        QTest::newRow("unknown mode")
            << "@@ -1,3 +1,3 @@\n a\n*x%25\n c\n"
            << "diff_match_patch::patch_fromText() Invalid patch mode '*' in: x%";
        // The text decodes to "%2 %1". A message put together by chained QString::arg() calls
        // could take these for its own placeholders, so they must come out unchanged.
        QTest::newRow("mode text with a placeholder")
            << "@@ -1 +1 @@\n?%252 %251\n" << "diff_match_patch::patch_fromText() Invalid patch mode '?' in: %2 %1";
    }
    void malformedPatchTextsThrow()
    {
        QFETCH(QString, patchText);
        QFETCH(QString, message);
        const DiffMatchPatch dmp;
        QCOMPARE(messageOf([&] { dmp.patch_fromText(patchText); }), message);
    }

    void nullInputsThrow()
    {
        const DiffMatchPatch dmp;
        const QString message = QStringLiteral("diff_match_patch::patch_make(): Null inputs.");
        // One null side is enough, whichever it is, and both give the same message.
        QCOMPARE(messageOf([&] { dmp.patch_make(QString(), QStringLiteral("x")); }), message);
        QCOMPARE(messageOf([&] { dmp.patch_make(QStringLiteral("x"), QString()); }), message);
        // Empty is not null.
        QVERIFY(dmp.patch_make(QLatin1String(""), QLatin1String("")).isEmpty());
    }

    // --- limits

    void timeOutGivesACoarseValidDiff_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::newRow("one long line") << false;
        QTest::newRow("many lines") << true;
    }
    void timeOutGivesACoarseValidDiff()
    {
        QFETCH(bool, lines);
        // Unrelated texts: a complete diff would take minutes.
        QRandomGenerator random(42);
        // Draws the letters a to t and, in the row with lines, a line feed for about one unit in
        // 20. The fixed seed gives the same texts on every run, and the second call continues the
        // sequence, so the two texts differ.
        auto randomText = [&](qsizetype size) {
            QString text;
            for (qsizetype i = 0; i < size; ++i)
                text += lines && random.bounded(20) == 0 ? QChar(u'\n') : QChar(u'a' + random.bounded(20));
            return text;
        };
        const QString text1 = randomText(60000);
        const QString text2 = randomText(60000);
        DiffMatchPatch::Settings settings;
        settings.diffTimeout = 0.05;
        const DiffMatchPatch dmp(settings);

        // Started only now, so that making the texts is not counted.
        Orbel::Test::ProcessorTimer timer;
        timer.start();
        const DiffList diffs = dmp.diff_main(text1, text2);
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        // How far the diff gets depends on the speed of the machine, so its shape is not compared;
        // it only has to lead back to both texts.
        QCOMPARE(oldText(diffs), text1);
        QCOMPARE(newText(diffs), text2);
    }

    void patternsLongerThanTheBitLimit()
    {
        const DiffMatchPatch dmp;
        // The first two patterns each have an X where the text has a small letter, so neither
        // occurs exactly. The first can only be found at 3 by the fuzzy search, which also has to
        // bridge the distance from the expected place 0.
        const QString text = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGH");
        // 32 units are matched fuzzily ...
        QCOMPARE(dmp.match_main(text, QStringLiteral("3456789abcdefghijklmnopqrstuvwXy"), 0), qsizetype(3));
        // ... 33 are not, unless they sit exactly at the expected place.
        QCOMPARE(messageOf([&] { dmp.match_main(text, QStringLiteral("3456789abcdefghijklmnopqrstuvwxXz"), 0); }),
                 QStringLiteral("diff_match_patch::match_bitap(): Pattern too long for this application."));
        // These 33 units are an exact copy of the text at 3, and 3 is the expected place, so the
        // length limit does not come into play.
        QCOMPARE(dmp.match_main(text, text.mid(3, 33), 3), qsizetype(3));
    }

    void wideMarginsDoNotHang()
    {
        // A margin of half the pattern width or more would leave a split patch no room.
        DiffMatchPatch::Settings settings;
        settings.patchMargin = 40;
        settings.matchMaxBits = 64;
        const DiffMatchPatch dmp(settings);
        // settings() returns the values in use, not those passed in: 64 has become 32, and the
        // margin of 40 has become at most 15.
        QCOMPARE(dmp.settings().matchMaxBits, 32);
        QVERIFY(dmp.settings().patchMargin * 2 < 32);
        // The deletion of 100 units is far longer than the 32 a pattern may have, so applying it
        // needs the handling of oversized patches. It still counts as one patch and gets one flag.
        const QString text1 = QString(200, u'a') + QString(100, u'b') + QString(200, u'c');
        const QString text2 = QString(200, u'a') + QString(200, u'c');
        const auto result = dmp.patch_apply(dmp.patch_make(text1, text2), text1);
        QCOMPARE(result.text, text2);
        QCOMPARE(result.applied, QList<bool> { true });
    }
};

// The class with Q_OBJECT is declared in a source file, so the output of moc has to be included
// after it, as the line below does.
ORBEL_TEST_GUILESS_MAIN(TestDiffPatch)
#include "tst_diffpatch.moc"
