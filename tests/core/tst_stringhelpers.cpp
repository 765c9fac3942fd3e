/*
 * Table-driven checks of the text list, replacement and pair sorting helpers. Each _data slot
 * fills rows that Qt Test feeds one at a time to the slot of the same name, which fetches the
 * columns by name and compares results. In the list filter table a text column picks the helper to
 * run, so one slot serves five functions. Sort stability also has its own test, on a generated
 * list.
 */
#include "core/util/stringhelpers.h"
#include "tests/support/testenvironment.h"

#include <QTest>

using namespace Orbel::Util;

using Pairs = QList<QPair<QString, QString>>;
// Lets Pairs travel through QVariant as a test column. The alias is needed because the comma in
// the full type would split the macro's argument.
Q_DECLARE_METATYPE(Pairs)

class TestStringHelpers : public QObject
{
    Q_OBJECT

private slots:
    void listFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");

        // Punctuation is removed without leaving a space, so "don't--stop!" becomes "dontstop". A
        // text made only of punctuation stays in the list as an empty string, and the superscript
        // two is kept.
        QTest::newRow("strip punctuation")
            << "strip" << QStringList{ "don't--stop!", "a, b", "...", QString::fromUtf8("Gr\u00FC\u00DFe 2\u00B2") }
            << QStringList{ "dontstop", "a b", "", QString::fromUtf8("Gr\u00FC\u00DFe 2\u00B2") };
        // This character takes two UTF-16 units in a QString, so a check of single units would see
        // surrogates rather than a letter.
        QTest::newRow("strip keeps letters outside the basic plane")
            << "strip" << QStringList{ QString::fromUtf8("\U00020000!") }
            << QStringList{ QString::fromUtf8("\U00020000") };
        // Every input gives one output, and a leading space gives an empty first word.
        QTest::newRow("first words")
            << "first" << QStringList{ "hello world", " lead", "single", "tab\tx", "" }
            << QStringList{ "hello", "", "single", "tab", "" };
        // Two characters is the shortest length that is kept.
        QTest::newRow("long texts") << "long" << QStringList{ "ab", "a", "", "abc" }
                                    << QStringList{ "ab", "abc" };
        // The first occurrence stays in place, and case counts, so "B" is not a duplicate of "b".
        QTest::newRow("unique") << "unique" << QStringList{ "a", "b", "a", "B", "b" }
                                << QStringList{ "a", "b", "B" };
        // Words containing a hyphen, digit or underscore are dropped whole, not cut into pieces,
        // and the double space yields no empty word.
        QTest::newRow("split into words")
            << "split" << QStringList{ "one two", "re-use 3rd", "x_y  z", "" }
            << QStringList{ "one", "two", "z" };
    }

    void listFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);

        // Kept to show that the helpers leave the caller's list unchanged. Any filter name not
        // tested below runs splitIntoWords().
        const QStringList original = input;
        QStringList result;
        if (filter == QLatin1String("strip"))
            result = stripPunctuation(input);
        else if (filter == QLatin1String("first"))
            result = firstWords(input);
        else if (filter == QLatin1String("long"))
            result = keepLongTexts(input);
        else if (filter == QLatin1String("unique"))
            result = uniqueTexts(input);
        else
            result = splitIntoWords(input);
        QCOMPARE(result, expected);
        QCOMPARE(input, original);
    }

    void firstOccurrence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("replaced");
        QTest::addColumn<QString>("removed");

        QTest::newRow("first of two") << "aXbX" << "X" << "Y" << "aYbX" << "abX";
        QTest::newRow("absent") << "abc" << "x" << "Y" << "abc" << "abc";
        QTest::newRow("case-sensitive") << "abc" << "B" << "Y" << "abc" << "abc";
        // An empty part matches at position 0, so the replacement lands in front, while removing
        // it changes nothing.
        QTest::newRow("empty part") << "abc" << "" << "Y" << "Yabc" << "abc";
        QTest::newRow("longer part") << "one two one" << "one" << "1" << "1 two one" << " two one";
    }

    void firstOccurrence()
    {
        QFETCH(QString, text);
        QFETCH(QString, part);
        QFETCH(QString, replacement);
        QFETCH(QString, replaced);
        QFETCH(QString, removed);
        QCOMPARE(replaceFirstOccurrence(text, part, replacement), replaced);
        QCOMPARE(removeFirstOccurrence(text, part), removed);
        // Removing must equal replacing with a null string.
        QCOMPARE(replaceFirstOccurrence(text, part, QString()), removed);
    }

    void sortPairs_data()
    {
        QTest::addColumn<Pairs>("pairs");
        QTest::addColumn<int>("mode");
        QTest::addColumn<Pairs>("expected");

        // Mode 0 compares only the length of the first text: "ab", "xy" and "zz" tie at two and
        // keep their input order.
        QTest::newRow("longest first, stable")
            << Pairs{ { "ab", "1" }, { "abc", "2" }, { "xy", "3" }, { "c", "4" }, { "zz", "5" } } << 0
            << Pairs{ { "abc", "2" }, { "ab", "1" }, { "xy", "3" }, { "zz", "5" }, { "c", "4" } };
        // Mode 1 orders by character code, so "B" comes before "a", and the second text breaks the
        // tie between the two "a" pairs.
        QTest::newRow("by first, then second")
            << Pairs{ { "b", "1" }, { "a", "2" }, { "a", "1" }, { "B", "9" } } << 1
            << Pairs{ { "B", "9" }, { "a", "1" }, { "a", "2" }, { "b", "1" } };
        QTest::newRow("equal pairs keep order")
            << Pairs{ { "a", "1" }, { "a", "1" } } << 1 << Pairs{ { "a", "1" }, { "a", "1" } };
        // A mode other than 0 and 1 returns the input order.
        QTest::newRow("other mode") << Pairs{ { "b", "1" }, { "a", "2" } } << 2
                                    << Pairs{ { "b", "1" }, { "a", "2" } };
        QTest::newRow("empty") << Pairs{} << 0 << Pairs{};
    }

    void sortPairs()
    {
        QFETCH(Pairs, pairs);
        QFETCH(int, mode);
        QFETCH(Pairs, expected);
        QCOMPARE(sortTextPairs(pairs, mode), expected);
    }

    // Texts of equal length stay in input order, told apart by their second text.
    void sortIsStable()
    {
        Pairs pairs;
        // Lengths cycle through 1, 2 and 3 while the second text records the input position, so
        // the result should start with 2, 5, 8.
        for (int i = 0; i < 50; ++i)
            pairs << qMakePair(QString(i % 3 + 1, QLatin1Char('x')), QString::number(i));
        const Pairs sorted = sortTextPairs(pairs, 0);
        for (int i = 1; i < sorted.size(); ++i) {
            QVERIFY(sorted[i - 1].first.size() >= sorted[i].first.size());
            // Compared as numbers, because as text "11" would sort before "2".
            if (sorted[i - 1].first.size() == sorted[i].first.size())
                QVERIFY(sorted[i - 1].second.toInt() < sorted[i].second.toInt());
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestStringHelpers)
#include "tst_stringhelpers.moc"
