/*
 * Checks the functions that pack lists and maps into one line of text and read them back. The
 * formats look alike but differ in the details a caller depends on: the separator, whether an
 * empty part is kept or dropped, what an unreadable part turns into, and what empty text means.
 * Several tests therefore read odd input as well as making a round trip, and some pin down values
 * that do not survive one. The functions are called without any shared setup, so the tests can run
 * in any order.
 */
#include "core/uiutil/listtext.h"
#include "core/uiutil/vec2d.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QUuid>
#include <QVector3D>

using namespace Orbel::UIUtil;

namespace {

const QUuid idA(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
const QUuid idB(QStringLiteral("{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}"));
// The same ids without braces. The formats differ in whether they write braces, so the tests add
// them by hand where they are expected.
const QString textA = QStringLiteral("11111111-2222-3333-4444-555555555555");
const QString textB = QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");

using StringMap = QMap<QString, QString>;
using BoolList = QList<bool>;
using IntList = QList<int>;

} // namespace

class TestListText : public QObject
{
    Q_OBJECT

private slots:
    void readsBoolLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<BoolList>("expected");
        // Splitting empty text gives one empty part, and an empty part reads as false. The result
        // is one value, not an empty list.
        QTest::newRow("empty text is one false") << "" << BoolList{ false };
        QTest::newRow("empty part kept") << "true;;1" << BoolList{ true, false, true };
        QTest::newRow("words") << "false;TRUE;yes" << BoolList{ false, true, false };
        QTest::newRow("as written") << "true;false;false;true" << BoolList{ true, false, false, true };
        QTest::newRow("digits") << "1;0;1;1;0" << BoolList{ true, false, true, true, false };
        // A part that reads as the whole number 1 is true, whatever its spelling: "01", " 1" and
        // "+1" count, while "10", "-1", "2" and "1.0" do not.
        QTest::newRow("other numbers") << "01;10; 1;+1;-1;2;1.0" << BoolList{ true, false, true, true, false, false, false };
        // Words match in any case but only without surrounding spaces, so " true" is false
        // although " 1" above is true.
        QTest::newRow("other cases and spaces") << "True;FALSE; true;true ;falsey" << BoolList{ true, false, false, false, false };
        QTest::newRow("words cut short or run on") << "tru;truee;fals;falsee;t;f" << BoolList{ false, false, false, false, false, false };
        // Empty parts at the ends count too, so n separators always give n + 1 values: ";true;"
        // has two and yields three.
        QTest::newRow("separators at the ends") << ";true;" << BoolList{ false, true, false };
        QTest::newRow("separators only") << ";;" << BoolList{ false, false, false };
        QTest::newRow("leading zeros") << "00;001;1;0" << BoolList{ false, true, true, false };
    }
    void readsBoolLists()
    {
        QFETCH(QString, text);
        QFETCH(BoolList, expected);
        QCOMPARE(stringToBoolList(text), expected);
    }

    void writesBoolLists()
    {
        QCOMPARE(boolListToString({ true, false }), QStringLiteral("true;false"));
        QCOMPARE(boolListToString({}), QString());
        // An empty list does not survive the round trip: it is written as empty text, which reads
        // back as one false.
        QCOMPARE(stringToBoolList(boolListToString({})), BoolList{ false });
    }

    void readsIntLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<IntList>("expected");
        // Dropping the empty part shifts what follows: 3 is the fourth part of the text but lands
        // at index 2. Bool lists keep the position instead.
        QTest::newRow("empty part dropped, unreadable is 0") << "1;;x;3" << IntList{ 1, 0, 3 };
        QTest::newRow("negative") << "-5;7" << IntList{ -5, 7 };
        QTest::newRow("empty") << "" << IntList{};
    }
    void readsIntLists()
    {
        QFETCH(QString, text);
        QFETCH(IntList, expected);
        QCOMPARE(stringToIntList(text), expected);
        // The round trip starts from the expected numbers, not from the text, so only the values
        // have to survive and not the original spelling.
        if (!text.contains(QLatin1Char('x')))
            QCOMPARE(stringToIntList(intListToString(expected)), expected);
    }

    void convertsColorPairs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::newRow("two colours") << "#ff0000;#00ff00" << QColor(255, 0, 0) << QColor(0, 255, 0);
        // An empty part in a pair gives valid black, not an invalid colour.
        QTest::newRow("empty second part") << "#ff0000;" << QColor(255, 0, 0) << QColor(0, 0, 0);
        // A pair needs exactly two parts. With one or three, both colours come back invalid, even
        // if the parts themselves are readable.
        QTest::newRow("one colour") << "#ff0000" << QColor() << QColor();
        QTest::newRow("three colours") << "#ff0000;#00ff00;#0000ff" << QColor() << QColor();
        QTest::newRow("empty") << "" << QColor() << QColor();
    }
    void convertsColorPairs()
    {
        QFETCH(QString, text);
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        const QPair<QColor, QColor> pair = stringToColorPair(text);
        QCOMPARE(pair.first, first);
        QCOMPARE(pair.second, second);
        // Writing is checked only where the text can be reproduced. Invalid colours are left out,
        // and so is black that came from an empty part, since it would not be written as an empty
        // part again.
        if (first.isValid() && second != QColor(0, 0, 0))
            QCOMPARE(colorPairToString(first, second), text);
    }

    void convertsColorLists()
    {
        // Transparent is written by name because #rrggbb has no place for alpha, and #000000 would
        // read back as opaque black.
        QCOMPARE(colorListToString({ QColor(255, 128, 0), QColor(Qt::transparent) }),
                 QStringLiteral("#ff8000;transparent"));
        const QList<QColor> colors =
            stringToColorList(QStringLiteral("ghost white;;#ff8000;no colour;transparent;Navy"));
        // Six parts give four colours: the empty one and "no colour" are dropped, not replaced.
        // Names are accepted with a space, as in "ghost white", and in any case.
        QCOMPARE(colors, (QList<QColor>{ QColor(248, 248, 255), QColor(255, 128, 0),
                                         QColor(Qt::transparent), QColor(0, 0, 128) }));
        QVERIFY(stringToColorList(QString()).isEmpty());
    }

    void convertsFontLists()
    {
        QFont regular(QStringLiteral("DejaVu Sans"));
        regular.setPointSizeF(10);
        QFont bold = regular;
        bold.setWeight(QFont::Bold);
        const QString text = fontListToString({ regular, bold });
        // Each description ends with ";", the last one included, and reading must not make a third
        // font of the empty rest. The fifth field is the weight, 400 for Normal and 700 for Bold.
        QCOMPARE(text, QStringLiteral("DejaVu Sans,10,-1,5,400,0,0,0,0,0;DejaVu Sans,10,-1,5,700,0,0,0,0,0;"));
        const QList<QFont> fonts = stringToFontList(text);
        QCOMPARE(fonts.size(), 2);
        QCOMPARE(fonts.at(0).weight(), int(QFont::Normal));
        QCOMPARE(fonts.at(1).weight(), int(QFont::Bold));
        QCOMPARE(fontListToString({}), QString());
    }

    void readsFontMaps()
    {
        const QMap<QString, QFont> map =
            stringToFontMap(QStringLiteral("title:DejaVu Sans,14,-1,5,700,0,0,0,0,0;body:DejaVu Sans,9,-1,5,400,0,0,0,0,0;broken"));
        // "broken" has no ":" and is left out. QMap sorts its keys, so "body" comes before "title"
        // whatever the order in the text.
        QCOMPARE(map.keys(), (QStringList{ "body", "title" }));
        QCOMPARE(map.value("title").weight(), int(QFont::Bold));
        QCOMPARE(map.value("title").pointSizeF(), 14.0);
        QCOMPARE(map.value("body").weight(), int(QFont::Normal));

        // Without ";" the whole text is one description, name included.
        const QMap<QString, QFont> single =
            stringToFontMap(QStringLiteral("title:DejaVu Sans,14,-1,5,400,0,0,0,0,0"));
        QCOMPARE(single.keys(), QStringList{ "default" });
        QCOMPARE(single.value("default").family(), QStringLiteral("title:DejaVu Sans"));
        QCOMPARE(single.value("default").weight(), int(QFont::Normal));
    }

    void convertsRectAndVectorLists()
    {
        QCOMPARE(rectFListToString({ QRectF(1, 2, 3, 4), QRectF(0.5, 0, 1e-7, 1) }),
                 QStringLiteral("1,2,3,4;0.5,0,1e-07,1"));
        QCOMPARE(vec2DVectorToString({ Vec2D(1, 2), Vec2D(0.1, -3) }), QStringLiteral("1,2;0.1,-3"));
        const QList<Vec2D> vectors = stringToVec2DVector(QStringLiteral("1,2;;x;0.1,-3"));
        // Here empty and unreadable parts stay as zero vectors, so each vector keeps the position
        // it had in the text.
        QCOMPARE(vectors.size(), 4);
        QCOMPARE(vectors.at(0).x, 1.0);
        QCOMPARE(vectors.at(1).x, 0.0);
        QCOMPARE(vectors.at(2).y, 0.0);
        QCOMPARE(vectors.at(3).y, -3.0);
    }

    void convertsXyzLists()
    {
        const QList<QVector3D> values{ QVector3D(0.1f, -2.5f, 3e-9f), QVector3D(1, 2, 3) };
        const QString text = xyzListToString(values);
        // Components are written at float precision: 0.1f appears as 0.1, without the extra digits
        // it would show as a double, and still reads back equal.
        QCOMPARE(text, QStringLiteral("0.1,-2.5,3e-09;1,2,3"));
        QCOMPARE(stringToXyzList(text), values);
        // A part with too few components becomes a zero vector as a whole: "1,2" does not turn
        // into (1, 2, 0).
        QCOMPARE(stringToXyzList(QStringLiteral("1,2;;4,5,6")),
                 (QList<QVector3D>{ QVector3D(0, 0, 0), QVector3D(0, 0, 0), QVector3D(4, 5, 6) }));
        // 1e300 exceeds the range of a float, so the component becomes infinity and not 0.
        QCOMPARE(stringToXyzList(QStringLiteral("1e300,0,0")).first().x(), qInf());
    }

    void convertsImageAlignmentLists()
    {
        // Unlike the words of bool lists, these names are case-sensitive, so "TILED" gives -1 just
        // as an empty part does.
        QCOMPARE(stringToImageAlignmentList(QStringLiteral("centered;;TILED;tiled")), (IntList{ 1, -1, -1, 3 }));
        // 7 has no name and is written as an empty part. Read back, that part would give -1, not
        // 7.
        QCOMPARE(imageAlignmentListToString({ 0, 2, 7, 3 }), QStringLiteral("notaligned;stretched;;tiled"));
        QCOMPARE(stringToImageAlignmentList(QString()), IntList{ -1 });
    }

    void convertsIdentifierLists()
    {
        const QList<QUuid> ids{ idA, QUuid(), idB };
        // This format skips null ids, while the braced one below writes them out. Only the braced
        // list therefore returns with its length unchanged.
        QCOMPARE(uuidListToString(ids), textA + QLatin1Char(',') + textB);
        QCOMPARE(bracedUuidListToString(ids),
                 QLatin1Char('{') + textA + QStringLiteral("};{00000000-0000-0000-0000-000000000000};{") + textB
                     + QLatin1Char('}'));
        QCOMPARE(stringToBracedUuidList(bracedUuidListToString(ids)), ids);
        QCOMPARE(stringToUuidList(uuidListToString(ids)), (QList<QUuid>{ idA, idB }));
        // Braces are accepted on reading although the writer omits them. An empty part is dropped,
        // but unreadable text stays in the list as a null id.
        QCOMPARE(stringToUuidList(QStringLiteral("{") + textA + QStringLiteral("},,junk")),
                 (QList<QUuid>{ idA, QUuid() }));
        QVERIFY(stringToUuidList(QString()).isEmpty());
        QCOMPARE(uuidListToString({}), QString());
    }

    void convertsIdentifierListLists()
    {
        QCOMPARE(uuidListListToString({}), QString());
        // Empty text reads as a list holding one empty list, so a list without any lists does not
        // survive the round trip.
        QCOMPARE(stringToUuidListList(QString()), QList<QList<QUuid>>{ {} });
        const QList<QList<QUuid>> lists{ {}, { idA, idB } };
        const QString text = uuidListListToString(lists);
        QCOMPARE(text, QLatin1Char(';') + textA + QLatin1Char(',') + textB);
        QCOMPARE(stringToUuidListList(text), lists);
    }

    void readsIdentifierMaps()
    {
        const QMap<QString, QUuid> map =
            stringToUuidMap(QStringLiteral("a:") + textA + QStringLiteral(";b:{") + textB + QStringLiteral("};c;a:junk"));
        // "c" has no ":" and is skipped. The second entry for "a" replaces the first, so its
        // unreadable value leaves a null id in place of idA.
        QCOMPARE(map.keys(), (QStringList{ "a", "b" }));
        QCOMPARE(map.value("a"), QUuid());
        QCOMPARE(map.value("b"), idB);
        QCOMPARE(stringToUuidMap(textA), (QMap<QString, QUuid>{ { "default", idA } }));
    }

    void convertsPointMaps()
    {
        const QMap<QUuid, QPointF> points{ { idB, QPointF(0.5, -1) }, { idA, QPointF(1.0 / 3, 2) } };
        const QString text = uuidPointMapToString(points);
        // Entries follow the order of the map's keys, so idA comes first although it was added
        // last.
        QCOMPARE(text, QStringLiteral("{") + textA + QStringLiteral("},0.3333333333333333,2;{") + textB
                     + QStringLiteral("},0.5,-1"));
        QCOMPARE(stringToUuidPointMap(text), points);

        const QMap<QUuid, QPointF> read = stringToUuidPointMap(
            textA + QStringLiteral(",1;") + textA + QStringLiteral(",1,2,3;") + textB + QStringLiteral(",x,y;")
            + textA + QStringLiteral(",4,5;") + textA + QStringLiteral(",6,7"));
        // idA occurs four times and the last entry, 6,7, decides its point. The unreadable x and y
        // of idB count as 0.
        QCOMPARE(read, (QMap<QUuid, QPointF>{ { idA, QPointF(6, 7) }, { idB, QPointF(0, 0) } }));
    }

    void convertsCsvStringLists()
    {
        const QStringList texts{ "plain", "a,b", "-5", "say \"hi\"" };
        for (const QString& separator : { QStringLiteral(","), QStringLiteral(";") })
            QCOMPARE(stringToStringList(stringListToString(texts, separator), separator), texts);
        // "b,c" is quoted because of its comma even though the separator here is ";".
        QCOMPARE(stringListToString({ "a", "b,c" }, QStringLiteral(";")), QStringLiteral("a;\"b,c\""));
        // On reading, each character of the separator text separates on its own, so ",;" splits at
        // commas and semicolons alike. The comma inside the quotes stays.
        QCOMPARE(stringToStringList(QStringLiteral("plain,\"a,b\";c"), QStringLiteral(",;")),
                 (QStringList{ "plain", "a,b", "c" }));
    }

    void joinsAndSplitsStrings()
    {
        // Joining removes the separator from the parts themselves. The text then splits into the
        // same number of parts, but "a;b" comes back as "ab".
        QCOMPARE(joinStrings({ "a;b", "c" }, QStringLiteral(";")), QStringLiteral("ab;c"));
        QCOMPARE(joinStrings({ "a--b", "c" }, QStringLiteral("--")), QStringLiteral("ab--c"));
        QCOMPARE(splitString(QStringLiteral("a;;b"), QStringLiteral(";")), (QStringList{ "a", "", "b" }));
        QCOMPARE(splitString(QString(), QStringLiteral(";")), QStringList{ "" });
    }

    void readsStringMaps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<StringMap>("expected");
        QTest::newRow("two entries") << "a:1;b:2" << StringMap{ { "a", "1" }, { "b", "2" } };
        // Only a ";" marks the text as a list of entries. Without one the whole text, colon
        // included, becomes the value of "default".
        QTest::newRow("no ; is default") << "a:1" << StringMap{ { "default", "a:1" } };
        QTest::newRow("trailing ;") << "a:1;" << StringMap{ { "a", "1" } };
        // An entry is split at its first ":", so the value may contain more of them.
        QTest::newRow("part without : and colon in value") << "x;a:b:c" << StringMap{ { "a", "b:c" } };
        QTest::newRow("later entry wins") << "a:1;a:2" << StringMap{ { "a", "2" } };
        QTest::newRow("lone ;") << ";" << StringMap{};
        QTest::newRow("empty") << "" << StringMap{ { "default", "" } };
    }
    void readsStringMaps()
    {
        QFETCH(QString, text);
        // The alias is needed because the comma in QMap<QString, QString> would split the
        // arguments of this macro.
        QFETCH(StringMap, expected);
        QCOMPARE(stringToStringMap(text), expected);
    }

    void writesStringMaps()
    {
        QCOMPARE(stringMapToString({ { "b", "2" }, { "a", "x:y" } }), QStringLiteral("a:x:y;b:2"));
        QCOMPARE(stringToStringMap(stringMapToString({ { "b", "2" }, { "a", "1" } })),
                 (StringMap{ { "a", "1" }, { "b", "2" } }));
        // One entry has no ";", so it reads back as the default entry.
        QCOMPARE(stringMapToString({ { "a", "1" } }), QStringLiteral("a:1"));
        QCOMPARE(stringToStringMap(QStringLiteral("a:1")), (StringMap{ { "default", "a:1" } }));
        // Read back, this empty text would not give an empty map but one "default" entry with an
        // empty value.
        QCOMPARE(stringMapToString({}), QString());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestListText)
#include "tst_listtext.moc"
