/*
 * Checks conversion between numbers and Roman or letter numerals in both directions, first through
 * the direct converters and then through the calls that pick a converter by style number. Numbers
 * that a style cannot express become "?", while the Roman and letter readers give odd or overlong
 * text a partial or clamped value instead of rejecting it. The last test ties the style constants
 * to their key characters, list labels and display names.
 */
#include "core/util/numberstyle.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <climits>

using namespace Orbel::Util;

class TestNumberStyle : public QObject
{
    Q_OBJECT

private slots:
    void romanMatchesReferenceList();
    void romanBeyondReference_data();
    void romanBeyondReference();
    void romanReadsUnvalidatedOrder_data();
    void romanReadsUnvalidatedOrder();
    void alphaColumnLetters_data();
    void alphaColumnLetters();
    void alphaReadsBack();
    void alphaSaturatesBeyondIntRange_data();
    void alphaSaturatesBeyondIntRange();
    void romanSaturatesOnLongText();
    void numberToStringByStyle_data();
    void numberToStringByStyle();
    void stringToNumberByStyle_data();
    void stringToNumberByStyle();
    void tableLookups();
};

void TestNumberStyle::romanMatchesReferenceList()
{
    // Reference numerals made by an independent routine (greedy value table).
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/numberstyle/roman-1-3999.txt"));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    int expectedNumber = 0;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        // A blank line also fails here, because splitting it does not give two fields.
        QCOMPARE(fields.size(), 2);
        const int number = fields.at(0).toInt();
        const QString numeral = QString::fromLatin1(fields.at(1));
        // The numbers must run 1, 2, 3 and so on, so a skipped or repeated line fails at that
        // line.
        QCOMPARE(number, ++expectedNumber);
        QCOMPARE(numberToRoman(number), numeral);
        QCOMPARE(romanToNumber(numeral), number);
        QCOMPARE(numberToString(NumberStyleRomanLower, number), numeral.toLower());
        QCOMPARE(stringToNumber(NumberStyleRomanLower, numeral.toLower()), number);
    }
    // An empty file never enters the loop and a cut one leaves it early without an error, so the
    // final count needs its own check.
    QCOMPARE(expectedNumber, 3999);
}

void TestNumberStyle::romanBeyondReference_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("numeral");
    QTest::newRow("4000") << 4000 << "MMMM";
    // 4000 + 900 + 90 + 9 is the largest number that gets a numeral; the writer gives "?" from
    // 5000 on.
    QTest::newRow("4999") << 4999 << "MMMMCMXCIX";
    QTest::newRow("5000") << 5000 << "?";
    QTest::newRow("0") << 0 << "?";
    QTest::newRow("negative") << -3 << "?";
}

void TestNumberStyle::romanBeyondReference()
{
    QFETCH(int, number);
    QFETCH(QString, numeral);
    QCOMPARE(numberToRoman(number), numeral);
    // "?" marks a failure and is not a numeral. Read back it would count 0, which is not the 5000
    // or -3 that went in.
    if (numeral != QLatin1String("?"))
        QCOMPARE(romanToNumber(numeral), number);
}

void TestNumberStyle::romanReadsUnvalidatedOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("IIII") << "IIII" << 4;
    // V before X is not a subtracting pair, so both letters add up: 5 + 10 = 15.
    QTest::newRow("VX") << "VX" << 15;
    QTest::newRow("pair letter last") << "XI" << 11;
    QTest::newRow("C alone at the end") << "MC" << 1100;
    // The unknown character adds nothing and does not stop the scan: 10 + 0 + 5 = 15.
    QTest::newRow("other characters count 0") << "X?V" << 15;
    QTest::newRow("lower case counts 0") << "xv" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestNumberStyle::romanReadsUnvalidatedOrder()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(romanToNumber(text), number);
}

void TestNumberStyle::alphaColumnLetters_data()
{
    // Column letters as spreadsheets name them, computed independently.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("letters");
    // The letters A to Z weigh 1 to 26 in base 26 and there is no zero digit. So 0 is the empty
    // text, 26 is still one letter, and 27 becomes 1 * 26 + 1, "AA".
    QTest::newRow("0") << 0 << "";
    QTest::newRow("1") << 1 << "A";
    QTest::newRow("26") << 26 << "Z";
    QTest::newRow("27") << 27 << "AA";
    QTest::newRow("28") << 28 << "AB";
    QTest::newRow("52") << 52 << "AZ";
    QTest::newRow("53") << 53 << "BA";
    QTest::newRow("702") << 702 << "ZZ";
    QTest::newRow("703") << 703 << "AAA";
    // X, F and D weigh 24, 6 and 4: 24 * 676 + 6 * 26 + 4 = 16384.
    QTest::newRow("16384") << 16384 << "XFD";
    QTest::newRow("18278") << 18278 << "ZZZ";
    QTest::newRow("475254") << 475254 << "ZZZZ";
    QTest::newRow("INT_MAX") << INT_MAX << "FXSHRXW";
}

void TestNumberStyle::alphaColumnLetters()
{
    QFETCH(int, number);
    QFETCH(QString, letters);
    QCOMPARE(numberToAlpha(number), letters);
    QCOMPARE(alphaToNumber(letters), number);
    QCOMPARE(numberToString(NumberStyleAlphaUpper, number), letters);
    QCOMPARE(numberToString(NumberStyleAlphaLower, number), letters.toLower());
    // This has to go through the lower case style, because alphaToNumber() gives lower case
    // letters other weights.
    QCOMPARE(stringToNumber(NumberStyleAlphaLower, letters.toLower()), number);
}

void TestNumberStyle::alphaReadsBack()
{
    // Three-letter texts end at 18278, so this range covers every text of one to three letters and
    // the first ones of four.
    for (int n = 1; n <= 20000; ++n)
        QCOMPARE(alphaToNumber(numberToAlpha(n)), n);
    // The 28 values near INT_MAX have seven letters, where an overflow is closest. A step of 37
    // shares no factor with 26, so every last letter occurs.
    for (int offset = 0; offset <= 1000; offset += 37)
        QCOMPARE(alphaToNumber(numberToAlpha(INT_MAX - offset)), INT_MAX - offset);
    QCOMPARE(numberToAlpha(-1), QStringLiteral("?"));
}

void TestNumberStyle::alphaSaturatesBeyondIntRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    // Seven letters can still fit, so clamping must depend on the value reached and not on the
    // length of the text.
    QTest::newRow("seven letters that fit") << "AAAAAAA" << 321272407;
    // The text for INT_MAX ends in W; X is one more, 2147483648, which no longer fits an int.
    QTest::newRow("one past INT_MAX") << "FXSHRXX" << INT_MAX;
    QTest::newRow("seven Z") << "ZZZZZZZ" << INT_MAX;
    QTest::newRow("a long CSV cell") << QString(300, QLatin1Char('Q')) << INT_MAX;
    // "!" has code 33 and weighs 33 - 64 = -31, so the sum grows downwards and clamps at the lower
    // end.
    QTest::newRow("characters below A") << "!!!!!!!!" << INT_MIN;
    QTest::newRow("at signs weigh nothing") << QString(300, QLatin1Char('@')) << 0;
    // A letter weighs its code minus 64, which makes a 33 and b 34: 33 * 26 + 34 = 892.
    QTest::newRow("lower case by code") << "ab" << 892;
}

void TestNumberStyle::alphaSaturatesBeyondIntRange()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(alphaToNumber(text), number);
}

void TestNumberStyle::romanSaturatesOnLongText()
{
    // Three million times 1000 is 3000000000, above the INT_MAX of 2147483647.
    QCOMPARE(romanToNumber(QString(3000000, QLatin1Char('M'))), INT_MAX);
}

void TestNumberStyle::numberToStringByStyle_data()
{
    // The styles are plain numbers here: 0 is Arabic, 1 and 2 are lower and upper case letters, 3
    // and 4 lower and upper case Roman, 5 is none. That allows rows for numbers outside the list,
    // such as 9 and -1.
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("arabic") << 0 << 1234567 << "1234567";
    QTest::newRow("arabic negative") << 0 << -12 << "-12";
    QTest::newRow("upper alpha 28") << 2 << 28 << "AB";
    QTest::newRow("lower alpha 28") << 1 << 28 << "ab";
    // Zero has a letter form, the empty text, whereas a negative number gives "?". In the Roman
    // styles zero gives "?" too.
    QTest::newRow("lower alpha 0") << 1 << 0 << "";
    QTest::newRow("lower alpha -1") << 1 << -1 << "?";
    QTest::newRow("lower roman 1994") << 3 << 1994 << "mcmxciv";
    QTest::newRow("upper roman 0") << 4 << 0 << "?";
    QTest::newRow("upper roman 5000") << 4 << 5000 << "?";
    QTest::newRow("no style") << 5 << 3 << "?";
    QTest::newRow("unknown style") << 9 << 3 << "?";
    QTest::newRow("negative style") << -1 << 3 << "?";
}

void TestNumberStyle::numberToStringByStyle()
{
    QFETCH(int, style);
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(numberToString(style, number), text);
}

void TestNumberStyle::stringToNumberByStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("arabic") << 0 << "42" << 42;
    QTest::newRow("arabic negative") << 0 << "-12" << -12;
    // The whole text must be a number; the leading 1 is not used on its own.
    QTest::newRow("arabic not a number") << 0 << "1a" << 0;
    QTest::newRow("lower alpha ab") << 1 << "ab" << 28;
    // The lower case style accepts either case, so "AB" is 1 * 26 + 2 = 28. The upper case style
    // does not convert its input, so in the next row "ab" is weighed by character code.
    QTest::newRow("lower alpha given upper") << 1 << "AB" << 28;
    QTest::newRow("upper alpha given lower") << 2 << "ab" << 892;
    QTest::newRow("lower roman xix") << 3 << "xix" << 19;
    QTest::newRow("upper roman 4999") << 4 << "MMMMCMXCIX" << 4999;
    QTest::newRow("upper roman given lower") << 4 << "xix" << 0;
    QTest::newRow("no style") << 5 << "12" << 0;
}

void TestNumberStyle::stringToNumberByStyle()
{
    QFETCH(int, style);
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(stringToNumber(style, text), number);
}

void TestNumberStyle::tableLookups()
{
    QCOMPARE(keyToNumberStyle('I'), NumberStyleRomanUpper);
    QCOMPARE(keyToNumberStyle('i'), NumberStyleRomanLower);
    QCOMPARE(keyToNumberStyle('a'), NumberStyleAlphaLower);
    QCOMPARE(keyToNumberStyle('A'), NumberStyleAlphaUpper);
    QCOMPARE(keyToNumberStyle('1'), NumberStyleArabic);
    QCOMPARE(keyToNumberStyle('2'), NumberStyleNone);
    // The null character stands for no style in both directions, as the reverse lookup further
    // down confirms.
    QCOMPARE(keyToNumberStyle('\0'), NumberStyleNone);

    const QStringList stored = numberStyleStringList();
    QCOMPARE(stored,
             QStringList({"1,2,...", "a,b,...", "A,B,...", "i,ii,...", "I,II,..."}));
    QCOMPARE(numberStyleList(), QList<NumberStyle>({0, 1, 2, 3, 4}));
    // Each listed style must come back from its label and from its key, so no two of them may
    // share either one.
    for (NumberStyle style : numberStyleList()) {
        QCOMPARE(stringToNumberStyle(numberStyleToString(style)), style);
        QCOMPARE(keyToNumberStyle(numberStyleToKey(style)), style);
    }
    QCOMPARE(stringToNumberStyle(QStringLiteral("A,B,...")), NumberStyleAlphaUpper);
    QCOMPARE(stringToNumberStyle(QStringLiteral("a,b")), NumberStyleNone);
    // A label must match as a whole and in letter case; this mixture of the two Roman labels
    // matches neither.
    QCOMPARE(stringToNumberStyle(QStringLiteral("I,ii,...")), NumberStyleNone);
    QCOMPARE(numberStyleToString(7), QStringLiteral("unknown"));
    QCOMPARE(numberStyleToKey(NumberStyleNone), '\0');

    QCOMPARE(numberStyleDisplayName(NumberStyleAlphaLower),
             QStringLiteral("Alphabetic Lower Case (a,b,...)"));
    QCOMPARE(numberStyleDisplayName(NumberStyleNone), QStringLiteral("unknown"));
}

ORBEL_TEST_GUILESS_MAIN(TestNumberStyle)
#include "tst_numberstyle.moc"
