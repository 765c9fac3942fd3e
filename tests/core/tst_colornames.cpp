/*
 * Checks the conversions between QColor values and their names, hex text and sort order. A slot
 * ending in _data fills the rows that the slot of the same name reads with QFETCH. The name table
 * is compared with the system's X11 database where one is installed, while fixed rows pin the edge
 * cases. Reading and naming are also chained, from a name to its colour and back.
 */
#include "core/uiutil/colornames.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QColor>
#include <QFile>

using namespace Orbel::UIUtil;

class TestColorNames : public QObject
{
    Q_OBJECT

private slots:
    void listsEveryNameSorted()
    {
        const QStringList names = colorNames();
        // 751 X11 rows and our two greys, each name as written and
        // lower-cased, without repeats.
        QCOMPARE(names.size(), 1014);
        QStringList sorted = names;
        // Case-sensitive order puts capitals before small letters, which is why AliceBlue opens
        // the list and yellowgreen closes it.
        sorted.sort(Qt::CaseSensitive);
        QCOMPARE(names, sorted);
        QCOMPARE(names.first(), QStringLiteral("AliceBlue"));
        QCOMPARE(names.last(), QStringLiteral("yellowgreen"));
        QVERIFY(names.contains(QStringLiteral("GhostWhite")));
        QVERIFY(names.contains(QStringLiteral("ghostwhite")));
        QVERIFY(names.contains(QStringLiteral("ghost white")));
        // The database's last two rows are not in the table.
        QVERIFY(!names.contains(QStringLiteral("light green")));
        // Reading is wider than listing: colorFromName still accepts LightGreen, as the "Qt
        // keyword" row of readsNames_data shows.
        QVERIFY(!names.contains(QStringLiteral("LightGreen")));
    }

    void matchesTheX11Database()
    {
        QFile file(QStringLiteral("/usr/share/X11/rgb.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            QSKIP("no X11 colour database on this machine");
        QList<QPair<QString, QColor>> rows;
        while (!file.atEnd()) {
            // Trimming comes before the split because a leading blank would make an empty first
            // field and shift the three numbers by one.
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('!')))
                continue;
            const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
            // The name is what follows the three numbers and may itself hold blanks: "248 248 255
            // ghost white" splits into five fields, and the last two are joined again.
            rows.append({ fields.mid(3).join(QLatin1Char(' ')),
                          QColor(fields.at(0).toInt(), fields.at(1).toInt(), fields.at(2).toInt()) });
        }
        // takeLast removes the row it returns, so these two checks must run in this order and
        // before the count. After them DarkRed is the last row.
        QCOMPARE(rows.takeLast().first, QStringLiteral("LightGreen"));
        QCOMPARE(rows.takeLast().first, QStringLiteral("light green"));
        QCOMPARE(rows.size(), 751);
        QCOMPARE(rows.first().first, QStringLiteral("snow"));
        QCOMPARE(rows.last().first, QStringLiteral("DarkRed"));

        // Names that differ just in case share one key, and the first row's colour is kept.
        // colorFromName has to give that colour for each spelling.
        QHash<QString, QColor> firstByName;
        for (const auto& row : rows) {
            if (!firstByName.contains(row.first.toLower()))
                firstByName.insert(row.first.toLower(), row.second);
        }
        for (const auto& row : rows)
            QCOMPARE(colorFromName(row.first), firstByName.value(row.first.toLower()));
    }

    void readsNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        const QColor ghostWhite(248, 248, 255);
        QTest::newRow("first row") << "snow" << QColor(255, 250, 250);
        QTest::newRow("last row") << "DarkRed" << QColor(139, 0, 0);
        QTest::newRow("joined") << "GhostWhite" << ghostWhite;
        QTest::newRow("joined lower case") << "ghostwhite" << ghostWhite;
        QTest::newRow("joined upper case") << "GHOSTWHITE" << ghostWhite;
        QTest::newRow("spaced") << "ghost white" << ghostWhite;
        QTest::newRow("numbered") << "gray50" << QColor(127, 127, 127);
        QTest::newRow("dark grey is X11's") << "dark grey" << QColor(169, 169, 169);
        QTest::newRow("light grey is X11's") << "Light Grey" << QColor(211, 211, 211);
        QTest::newRow("hexadecimal") << "#ff8000" << QColor(255, 128, 0);
        QTest::newRow("hexadecimal with alpha") << "#80ff0000" << QColor(255, 0, 0, 128);
        QTest::newRow("hexadecimal, other length") << "#12345" << QColor(0, 0, 0);
        QTest::newRow("Qt keyword") << "LightGreen" << QColor(144, 238, 144);
        QTest::newRow("transparent") << "transparent" << QColor(Qt::transparent);
        QTest::newRow("unknown") << "no such colour" << QColor();
        QTest::newRow("empty") << "" << QColor();
    }
    void readsNames()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = colorFromName(text);
        // Validity is compared by itself because an invalid QColor also holds black. Its RGB value
        // alone could not be told from the valid black expected for "#12345".
        QCOMPARE(color.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(color.rgba(), expected.rgba());
    }

    void namesColors_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The two greys are one-way: 128,128,128 is named dark grey, but that name reads as
        // 169,169,169 in readsNames_data.
        QTest::newRow("our dark grey") << QColor(128, 128, 128) << "dark grey" << "dark grey";
        QTest::newRow("our light grey") << QColor(192, 192, 192) << "light grey" << "light grey";
        QTest::newRow("first row wins") << QColor(248, 248, 255) << "ghost white" << "ghost white";
        QTest::newRow("alpha ignored") << QColor(248, 248, 255, 40) << "ghost white" << "ghost white";
        // colorToName lower-cases the table's spelling and colorToText keeps it.
        QTest::newRow("written in mixed case") << QColor(255, 239, 219) << "antiquewhite1" << "AntiqueWhite1";
        QTest::newRow("black before gray0") << QColor(0, 0, 0) << "black" << "black";
        QTest::newRow("unnamed") << QColor(1, 2, 3) << "#010203" << "#010203";
        // Alpha 0 alone does not give "none": Qt::transparent is black with alpha 0, while white
        // with alpha 0 keeps its name.
        QTest::newRow("transparent") << QColor(Qt::transparent) << "none" << "none";
        QTest::newRow("alpha 0, other channels") << QColor(255, 255, 255, 0) << "white" << "white";
        QTest::newRow("alpha 0, unnamed") << QColor(1, 2, 3, 0) << "#010203" << "#010203";
    }
    void namesColors()
    {
        QFETCH(QColor, color);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(colorToName(color), name);
        QCOMPARE(colorToText(color), text);
    }

    void everyNameReadsBackAsItsColor()
    {
        for (const QString& name : colorNames()) {
            const QColor color = colorFromName(name);
            // Colours are compared, not names, since several names can share a colour: ghostwhite
            // comes back as ghost white.
            QCOMPARE(colorFromName(colorToName(color)).rgb(), color.rgb());
        }
    }

    void writesHexText()
    {
        QCOMPARE(colorToHexText(QColor(255, 0, 128)), QStringLiteral("#ff0080"));
        QCOMPARE(colorToHexText(QColor(255, 0, 128, 7)), QStringLiteral("#ff0080"));
        QCOMPARE(colorToHexText(QColor(Qt::transparent)), QStringLiteral("#000000"));
    }

    void ordersColors_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<bool>("less");
        // The lower channels point the other way, so a comparison by sum or by a later channel
        // would fail this row.
        QTest::newRow("red decides") << QColor(1, 255, 255) << QColor(2, 0, 0) << true;
        QTest::newRow("green next") << QColor(5, 1, 255) << QColor(5, 2, 0) << true;
        QTest::newRow("blue last") << QColor(5, 5, 1) << QColor(5, 5, 2) << true;
        QTest::newRow("greater") << QColor(5, 5, 2) << QColor(5, 5, 1) << false;
        QTest::newRow("alpha ignored") << QColor(5, 5, 5, 0) << QColor(5, 5, 5, 255) << false;
    }
    void ordersColors()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(bool, less);
        QCOMPARE(colorLessThan(a, b), less);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestColorNames)
#include "tst_colornames.moc"
