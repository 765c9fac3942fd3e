/*
 * Checks a heading number such as "1.2.3": held as a list of integer levels with an optional
 * QUuid, it is edited, ordered, and turned into text and back. HeadingId reads plain digits by
 * itself, while HeadingIdStyle gives nine levels a key such as "1", "a" or "I" and formats or
 * parses by those keys. In the table-driven tests, Qt Test runs X_data first and then X once per
 * row, so QFETCH must name the columns with the names and types X_data declared. The test
 * functions share no state, and the last one joins both directions in a round trip.
 */
#include "core/util/headingid.h"
#include "core/util/headingidstyle.h"
#include "tests/support/testenvironment.h"

#include <QUuid>
#include <QtTest>

using namespace Orbel::Util;

// Qt Test finds the tests through the meta-object of the private slots, so a function moved out of
// that section silently stops running. A slot ending in _data is not run as a test of its own but
// fills the table for the slot it is named after.
class TestHeadingId : public QObject
{
    Q_OBJECT

private slots:
    void headingIdFromText_data();
    void headingIdFromText();
    void headingIdEditing();
    void headingIdOrdering();
    void headingIdIdentityComesFirst();
    void levelsDiffer_data();
    void levelsDiffer();
    void styleTextRead_data();
    void styleTextRead();
    void styleTextWrittenReadsBack_data();
    void styleTextWrittenReadsBack();
    void styleLevelAccess();
    void format_data();
    void format();
    void parseHeadingId_data();
    void parseHeadingId();
    void formatThenParseReadsBack();
};

void TestHeadingId::headingIdFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("levels");
    QTest::newRow("dots") << "1.2.3" << QList<int>{1, 2, 3};
    // A divider at the end opens no further level: "4.5." has two levels, not a third one of 0.
    QTest::newRow("trailing dot") << "4.5." << QList<int>{4, 5};
    QTest::newRow("mixed dividers") << "1,2:3;4}5)6/7" << QList<int>{1, 2, 3, 4, 5, 6, 7};
    // A piece that is not a number still takes its place as 0, so the levels after it keep their
    // depth.
    QTest::newRow("letter reads 0") << "2,b" << QList<int>{2, 0};
    // Style texts do divide at "]" and "-", but number texts do not. The whole of "1]2-3" is
    // therefore one piece, and since it is not a number it becomes the single level 0.
    QTest::newRow("bracket and dash do not divide") << "1]2-3" << QList<int>{0};
    QTest::newRow("empty") << "" << QList<int>{};
}

void TestHeadingId::headingIdFromText()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, levels);
    const HeadingId id(text);
    QCOMPARE(id, HeadingId(levels));
    // Text carries levels only, so an id read from it has a null QUuid.
    QVERIFY(id.id().isNull());
    // Null means having no levels. A level of 0 counts as a level, so "1]2-3", read as {0}, is not
    // null.
    QCOMPARE(id.isNull(), levels.isEmpty());
}

void TestHeadingId::headingIdEditing()
{
    HeadingId id(QList<int>{1, 2});
    QCOMPARE(id.toString(), QStringLiteral("1.2"));
    // Only the deepest level counts up: 1.2 becomes 1.3, with no carry into the level above.
    id.incrementLast();
    QCOMPARE(id, HeadingId(QList<int>{1, 3}));
    id.append(7);
    QCOMPARE(id.levelCount(), 3);
    // Levels are counted from 0, so index 2 is the third one, the 7 just appended.
    QCOMPARE(id.level(2), 7);
    id.removeLast();
    id.removeLast();
    id.removeLast();
    QVERIFY(id.isNull());
    QCOMPARE(id.toString(), QString());

    // Editing an empty number changes nothing.
    id.incrementLast();
    id.removeLast();
    QVERIFY(id.isNull());
    QVERIFY(HeadingId(QList<int>{}).isNull());
}

// Levels are compared from the first one down, and the first difference decides. A number that is
// the beginning of another sorts before it, giving 1.2, 1.2.1, 1.3. All ids are null here, so
// nothing but the levels can decide.
void TestHeadingId::headingIdOrdering()
{
    const HeadingId a(QList<int>{1, 2});
    const HeadingId b(QList<int>{1, 2, 1});
    const HeadingId c(QList<int>{1, 3});

    QVERIFY(a < b);
    QVERIFY(b < c);
    QVERIFY(a < c);
    QVERIFY(!(b < a));
    QVERIFY(c > b);
    QVERIFY(b > a);
    QVERIFY(!(a > b));
    QVERIFY(a >= a);
    QVERIFY(!(a > a));
    // std::sort needs a strict order; a number that came out less than itself would break that
    // contract.
    QVERIFY(!(a < a));
    QVERIFY(c >= a);
    QVERIFY(!(a >= c));

    // The input is out of order on purpose and includes an empty number, which must come first.
    QList<HeadingId> list{c, HeadingId(QList<int>{2}), b, HeadingId(), a};
    std::sort(list.begin(), list.end());
    QCOMPARE(list, (QList<HeadingId>{HeadingId(), a, b, c, HeadingId(QList<int>{2})}));
}

// The QUuid is compared before the levels: 9 sorts before 1 here because its id ends in 1 and the
// other in 2.
void TestHeadingId::headingIdIdentityComesFirst()
{
    HeadingId first(QList<int>{9});
    HeadingId second(QList<int>{1});
    first.setId(QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000001}")));
    second.setId(QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000002}")));
    QVERIFY(first < second);
    QVERIFY(second > first);

    HeadingId same(QList<int>{9});
    // The levels are the same, but a null id against a set one is enough to make two numbers
    // unequal.
    QVERIFY(same != first);
    same = first;
    QCOMPARE(same, first);
    QCOMPARE(same.id(), first.id());
    QVERIFY(!same.isNull());
}

// levelsDiffer answers whether one and the same heading has been renumbered. It compares levels
// only where both ids match, and numbers with different ids never count as differing, whatever
// their levels.
void TestHeadingId::levelsDiffer_data()
{
    const QUuid a(QStringLiteral("{00000000-0000-0000-0000-00000000000a}"));
    const QUuid b(QStringLiteral("{00000000-0000-0000-0000-00000000000b}"));
    QTest::addColumn<QUuid>("firstId");
    QTest::addColumn<QList<int>>("firstLevels");
    QTest::addColumn<QUuid>("secondId");
    QTest::addColumn<QList<int>>("secondLevels");
    QTest::addColumn<bool>("differ");
    QTest::addColumn<bool>("unequal");

    QTest::newRow("same number") << a << QList<int>{1, 2} << a << QList<int>{1, 2} << false << false;
    QTest::newRow("other last level") << a << QList<int>{1, 2} << a << QList<int>{1, 3} << true << true;
    QTest::newRow("one level more") << a << QList<int>{1, 2} << a << QList<int>{1, 2, 1} << true << true;
    // Two null ids count as the same id, so the levels are compared here as well.
    QTest::newRow("empty against a number") << QUuid() << QList<int>{} << QUuid() << QList<int>{2} << true
                                            << true;
    QTest::newRow("other ids, other levels") << a << QList<int>{1} << b << QList<int>{2} << false << true;
    // Equal levels under different ids show the two questions apart: levelsDiffer is false while
    // != is true.
    QTest::newRow("other ids, same levels") << a << QList<int>{1} << b << QList<int>{1} << false << true;
    QTest::newRow("null id against an id") << QUuid() << QList<int>{1} << a << QList<int>{3} << false << true;
}

void TestHeadingId::levelsDiffer()
{
    QFETCH(QUuid, firstId);
    QFETCH(QList<int>, firstLevels);
    QFETCH(QUuid, secondId);
    QFETCH(QList<int>, secondLevels);
    QFETCH(bool, differ);
    QFETCH(bool, unequal);
    HeadingId first(firstLevels);
    first.setId(firstId);
    HeadingId second(secondLevels);
    second.setId(secondId);

    QCOMPARE(first.levelsDiffer(second), differ);
    // The answer must not depend on which side asks.
    QCOMPARE(second.levelsDiffer(first), differ);
    // Unlike the test above, != also counts a change of id.
    QCOMPARE(first != second, unequal);
}

void TestHeadingId::styleTextRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allLevels");
    // The lists hold raw style values: 0 for key "1", 1 for "a", 2 for "A", 3 for "i", 4 for "I",
    // and 5 for a level in no style.
    QTest::addColumn<QList<int>>("styles");
    QTest::newRow("document default") << "all,1.1.1.1.1.1.1.1.1" << true
                                      << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("drop, nine levels") << "drop,A.i.1.1.1.1.1.1.1" << false
                                       << QList<int>{2, 3, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("drop, two levels") << "drop,A.i" << false
                                      << QList<int>{2, 3, 5, 5, 5, 5, 5, 5, 5};
    // Without "all" or "drop" in front, the flag stays true and the first piece is already the key
    // of level 0.
    QTest::newRow("no prefix") << "1.a" << true << QList<int>{0, 1, 5, 5, 5, 5, 5, 5, 5};
    QTest::newRow("other dividers") << "all,I)a]i-A/1:1;1}" << true
                                    << QList<int>{4, 1, 3, 2, 0, 0, 0, 5, 5};
    // An unknown key uses up its level without setting a style, so "I" still lands on the third
    // level.
    QTest::newRow("unknown keys") << "all,2.x.I" << true << QList<int>{5, 5, 4, 5, 5, 5, 5, 5, 5};
    // A comma is a divider like the others. As "1" is neither "all" nor "drop", it is read as a
    // key and not as a prefix.
    QTest::newRow("two levels divided by a comma") << "1,a)" << true
                                                   << QList<int>{0, 1, 5, 5, 5, 5, 5, 5, 5};
    // Ten keys are given; the tenth, "A", is dropped and does not overwrite the "a" of the ninth
    // level.
    QTest::newRow("more than nine levels") << "all,1.1.1.1.1.1.1.1.a.A" << true
                                           << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 1};
    // U+0406 is a Cyrillic letter that looks like "I". It must not be taken for the Roman key, and
    // it still uses up its level.
    QTest::newRow("non-Latin-1 key") << QString::fromUtf8("all,\u0406.1") << true
                                     << QList<int>{5, 0, 5, 5, 5, 5, 5, 5, 5};
    QTest::newRow("empty") << "" << true << QList<int>{5, 5, 5, 5, 5, 5, 5, 5, 5};
}

void TestHeadingId::styleTextRead()
{
    QFETCH(QString, text);
    QFETCH(bool, allLevels);
    QFETCH(QList<int>, styles);
    const HeadingIdStyle style(text);
    QCOMPARE(style.allLevels(), allLevels);
    QList<int> read;
    for (int level = 0; level < HeadingIdStyle::LevelCount; ++level)
        read << style.levelStyle(level);
    QCOMPARE(read, styles);
}

void TestHeadingId::styleTextWrittenReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("keys");
    QTest::newRow("document default") << "all,1.1.1.1.1.1.1.1.1" << "all,1.1.1.1.1.1.1.1.1"
                                      << "1.1.1.1.1.1.1.1.1";
    QTest::newRow("drop") << "drop,A.i.1.1.1.1.1.1.1" << "drop,A.i.1.1.1.1.1.1.1"
                          << "A.i.1.1.1.1.1.1.1";
    // Writing brings the text to one form: dots between keys and nine keys in all, however few
    // were read.
    QTest::newRow("other dividers become dots") << "all,I)a)" << "all,I.a.?.?.?.?.?.?.?"
                                                << "I.a.?.?.?.?.?.?.?";
    // Levels in no style are written "?", never a null character.
    QTest::newRow("levels in no style") << "drop,A.i" << "drop,A.i.?.?.?.?.?.?.?"
                                        << "A.i.?.?.?.?.?.?.?";
    QTest::newRow("default style") << "" << "all,?.?.?.?.?.?.?.?.?" << "?.?.?.?.?.?.?.?.?";
}

void TestHeadingId::styleTextWrittenReadsBack()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(QString, keys);
    const HeadingIdStyle style(text);
    QCOMPARE(style.toString(), written);
    QCOMPARE(style.levelKeys(), keys);
    QVERIFY(!written.contains(QChar(0)));

    // The written form must be stable: reading it and writing it again gives the same text. This
    // works for "?" because it is an unknown key and reads back as no style.
    const HeadingIdStyle again(written);
    QCOMPARE(again.toString(), written);
    QCOMPARE(again.allLevels(), style.allLevels());
    for (int level = 0; level < HeadingIdStyle::LevelCount; ++level)
        QCOMPARE(again.levelStyle(level), style.levelStyle(level));
}

void TestHeadingId::styleLevelAccess()
{
    HeadingIdStyle style(QStringLiteral("all,1.1.1.1.1.1.1.1.a"));
    QCOMPARE(style.levelStyle(8), NumberStyleAlphaLower);
    // A level deeper than the ninth is answered with the style of the ninth.
    QCOMPARE(style.levelStyle(20), NumberStyleAlphaLower);

    style.setLevelStyle(1, NumberStyleRomanUpper);
    // Setting is stricter than reading. Index 9 and index -1 are ignored rather than moved to the
    // nearest level, so the ninth key stays "a" below.
    style.setLevelStyle(9, NumberStyleRomanUpper);
    style.setLevelStyle(-1, NumberStyleRomanUpper);
    QCOMPARE(style.toString(), QStringLiteral("all,1.I.1.1.1.1.1.1.a"));

    // Parsing onto a style keeps the levels the text does not reach.
    style.parse(QStringLiteral("drop,A"));
    QCOMPARE(style.toString(), QStringLiteral("drop,A.I.1.1.1.1.1.1.a"));
    // One piece leaves the flag alone.
    style.parse(QStringLiteral("i"));
    QCOMPARE(style.toString(), QStringLiteral("drop,i.I.1.1.1.1.1.1.a"));
}

void TestHeadingId::format_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<bool>("noTrailingDot");
    QTest::addColumn<bool>("allLevels");
    QTest::addColumn<QString>("text");
    const QString standard = QStringLiteral("all,1.1.1.1.1.1.1.1.1");
    QTest::newRow("default all") << standard << QList<int>{1, 2, 3} << false << true << "1.2.3.";
    // With allLevels false, only the deepest level is written.
    QTest::newRow("default last") << standard << QList<int>{1, 2, 3} << false << false << "3.";
    QTest::newRow("roman and letters") << "all,I.a.1" << QList<int>{1, 2, 3} << false << true
                                       << "I.b.3.";
    // The flag in the style counts too: "drop" gives just "3." although the argument asks for all
    // levels. All levels appear only when both agree.
    QTest::newRow("drop style") << "drop,I.a.1" << QList<int>{1, 2, 3} << false << true << "3.";
    // Letters count in base 26 without a zero: 28 is 26 + 2, hence "ab".
    QTest::newRow("letters 28") << "all,1.a" << QList<int>{2, 28} << false << true << "2.ab.";
    QTest::newRow("no trailing dot") << "all,1.a" << QList<int>{2, 28} << true << true << "2.ab";
    QTest::newRow("empty number") << "all,1.a" << QList<int>{} << false << true << "";
    // The tenth level borrows the ninth key, "a", so its 5 is written "e".
    QTest::newRow("deeper than nine") << "all,1.1.1.1.1.1.1.1.a"
                                      << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 5} << false << true
                                      << "1.1.1.1.1.1.1.1.a.e.";
    // Letters have no sign for 0, so the level leaves neither text nor dot. A negative value gives
    // "?" instead, as does a Roman 0.
    QTest::newRow("letters 0 is empty") << "all,a" << QList<int>{0} << false << true << "";
    QTest::newRow("letters negative") << "all,a" << QList<int>{-1} << false << true << "?.";
    QTest::newRow("roman 0") << "all,1.i" << QList<int>{1, 0} << false << true << "1.?.";
    QTest::newRow("no style") << "" << QList<int>{1, 2} << false << true << "?.?.";
}

void TestHeadingId::format()
{
    QFETCH(QString, style);
    QFETCH(QList<int>, levels);
    QFETCH(bool, noTrailingDot);
    QFETCH(bool, allLevels);
    QFETCH(QString, text);
    QCOMPARE(HeadingIdStyle(style).format(HeadingId(levels), noTrailingDot, allLevels), text);
}

void TestHeadingId::parseHeadingId_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("levels");
    QTest::newRow("roman, letters, arabic") << "all,I.a.1" << "IV.b.12" << QList<int>{4, 2, 12};
    QTest::newRow("parenthesis") << "all,1.a" << "2)c" << QList<int>{2, 3};
    QTest::newRow("dash does not divide") << "all,1.1" << "1-2" << QList<int>{0};
    // Parsing stops after nine levels although formatting writes deeper ones, so a number with ten
    // levels does not survive a round trip.
    QTest::newRow("at most nine levels") << "all,1.1.1.1.1.1.1.1.1" << "1.2.3.4.5.6.7.8.9.10"
                                         << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Text at a level without a style cannot be read, but the level is kept as 0.
    QTest::newRow("level in no style reads 0") << "all,1" << "3.4" << QList<int>{3, 0};
    QTest::newRow("empty") << "all,1" << "" << QList<int>{};
}

void TestHeadingId::parseHeadingId()
{
    QFETCH(QString, style);
    QFETCH(QString, text);
    QFETCH(QList<int>, levels);
    QCOMPARE(HeadingIdStyle(style).parseHeadingId(text), HeadingId(levels));
}

void TestHeadingId::formatThenParseReadsBack()
{
    const HeadingIdStyle style(QStringLiteral("all,I.a.i.A.1.1.1.1.1"));
    // The values exercise longer forms: 27 is 26 + 1, "aa"; 53 is 2 * 26 + 1, "BA"; 1994 needs the
    // subtractive Roman pairs CM, XC and IV.
    const HeadingId id(QList<int>{12, 27, 1994, 53, 7});
    const QString written = style.format(id, false, true);
    QCOMPARE(written, QStringLiteral("XII.aa.mcmxciv.BA.7."));
    // The dot at the end of the written text must not add a level, or the numbers would differ.
    QCOMPARE(style.parseHeadingId(written), id);
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it,
// at the end.
ORBEL_TEST_GUILESS_MAIN(TestHeadingId)
#include "tst_headingid.moc"
