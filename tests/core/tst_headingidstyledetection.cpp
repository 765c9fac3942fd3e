/*
 * Feeds lists of heading numbers to detectHeadingIdStyle and compares the style found at each
 * level with an expected string of keys, one character per level. The rows centre on ambiguous
 * input, chiefly letters that could also be Roman numerals. A final test feeds the detected style
 * back into parseHeadingId, to show that detection and parsing agree.
 */
#include "core/util/headingidstyle.h"
#include "core/util/headingidstyledetection.h"
#include "core/util/numberstyle.h"
#include "tests/support/testenvironment.h"

#include <QTest>

using namespace Orbel::Util;

class TestHeadingIdStyleDetection : public QObject
{
    Q_OBJECT

private slots:
    void detect_data()
    {
        QTest::addColumn<QStringList>("texts");
        // The detected key of each level; deeper levels have no style.
        QTest::addColumn<QString>("keys");

        QTest::newRow("arabic") << QStringList{ "1.", "2.", "3." } << "1";
        QTest::newRow("arabic, two levels") << QStringList{ "1.1", "1.2", "2.1" } << "11";
        QTest::newRow("lower alphabetic") << QStringList{ "a)", "b)", "c)" } << "a";
        QTest::newRow("two lower letters") << QStringList{ "a)", "b)" } << "a";
        QTest::newRow("upper alphabetic") << QStringList{ "A.", "B.", "E.", "F." } << "A";
        // All five texts would also pass as letters; being proper Roman numbers, they are read as
        // Roman.
        QTest::newRow("upper roman I to V") << QStringList{ "I.", "II.", "III.", "IV.", "V." } << "I";
        QTest::newRow("upper roman with repeated letters")
            << QStringList{ "II.", "III.", "VII.", "XX." } << "I";
        QTest::newRow("upper roman, two") << QStringList{ "I.", "II." } << "I";
        QTest::newRow("lower roman") << QStringList{ "i.", "ii.", "iii." } << "i";
        // "IIII" and "VX" use Roman letters but are not canonical numbers, and the single "I" does
        // not outweigh them.
        QTest::newRow("not canonical roman reads as letters") << QStringList{ "IIII", "VX", "I" } << "A";
        QTest::newRow("mixed case is alphabetic") << QStringList{ "Ii", "Vi" } << "a";
        // Deeper levels are judged from the texts that reach them: only "2.a).i" and "2.a).ii" say
        // anything about the third.
        QTest::newRow("mixed levels")
            << QStringList{ "1.", "1.a)", "1.b)", "2.", "2.a)", "2.a).i", "2.a).ii" } << "1ai";
        QTest::newRow("roman then arabic") << QStringList{ "II.1", "II.2", "III.1" } << "I1";
        // One text speaks for each style, so the tie rule alone decides.
        QTest::newRow("tie goes to arabic") << QStringList{ "1", "a" } << "1";
        QTest::newRow("separator tie") << QStringList{ "1.1", "1-1" } << "11";
        QTest::newRow("commas between levels") << QStringList{ "1,a", "2,b", "3,c" } << "1a";
        QTest::newRow("three levels with commas") << QStringList{ "1,a,i", "2,b,ii" } << "1ai";
        QTest::newRow("empty list") << QStringList{} << "";
        QTest::newRow("only separators") << QStringList{ "..", ")" } << "";
    }

    void detect()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, keys);

        const HeadingIdStyle style = detectHeadingIdStyle(texts);
        QString detected;
        for (int level = 0; level < HeadingIdStyle::LevelCount; ++level) {
            const NumberStyle levelStyle = style.levelStyle(level);
            // Collecting stops at the first level without a style. The loop further down then
            // checks that no style follows, so a gap between levels cannot go unnoticed.
            if (levelStyle == NumberStyleNone)
                break;
            detected += QLatin1Char(numberStyleToKey(levelStyle));
        }
        QCOMPARE(detected, keys);
        for (int level = int(keys.size()); level < HeadingIdStyle::LevelCount; ++level)
            QCOMPARE(style.levelStyle(level), NumberStyleNone);
        // Detection looks at keys only and leaves the flag at "all", even for an empty list.
        QVERIFY(style.allLevels());
    }

    // The detected style reads the numbers it was detected from.
    void detectedStyleReadsTheNumbers()
    {
        const QStringList texts{ "I.", "I.a)", "II.", "II.a)", "II.b)", "XIV.c)" };
        const HeadingIdStyle style = detectHeadingIdStyle(texts);
        // XIV reads as 14 and c as 3. Read as letters, XIV would give a quite different number, so
        // this also proves the Roman choice.
        QCOMPARE(style.parseHeadingId(QStringLiteral("XIV.c)")).toString(), QStringLiteral("14.3"));
        QCOMPARE(style.parseHeadingId(QStringLiteral("II.")).toString(), QStringLiteral("2"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestHeadingIdStyleDetection)
#include "tst_headingidstyledetection.moc"
