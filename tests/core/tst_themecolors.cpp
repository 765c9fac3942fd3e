/*
 * Checks a table of theme colours with slots 0 to 24: the values it gives before and after the
 * start-up colours are set, the two text forms of a colour, and the replacement of placeholders in
 * text such as SVG. Qt Test runs the test functions in the order they are declared, and each one
 * finds the table as the earlier ones left it. Moving, inserting or running a single function can
 * therefore change what the others see.
 */
#include "core/uiutil/themecolors.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QColor>

using namespace Orbel::UIUtil;

namespace {

// One call of setThemeColor: the slot and the text handed to it. Text with eight digits has the
// alpha first, so #80F7B280 is the colour F7B280 with alpha 80.
struct StartUpColor
{
    int slot;
    const char* text;
};

// The colours the start-up sets, in the order it sets them.
const StartUpColor startUpTable[] = {
    { 1, "#F7B280" },  { 0, "#80F7B280" }, { 2, "#F7B280" },  { 3, "#F7B280" },
    { 4, "#FAD3B7" },  { 5, "#FAD3B7" },   { 7, "#47474d" },  { 6, "#000000" },
    { 8, "#000000" },  { 9, "#000000" },   { 10, "#000000" }, { 13, "#000000" },
    { 14, "#47474d" }, { 15, "#B3A9A2" },  { 12, "#ffffff" }, { 11, "#F7B280" },
    { 16, "#000000" }, { 17, "#595857" },  { 24, "#efefef" },
};

} // namespace

// The table is process-wide and never emptied, so the slots run in order:
// first the untouched table, then the start-up colours, then changes.
class TestThemeColors : public QObject
{
    Q_OBJECT

private slots:
    // Samples both ends of the table, slots 0 and 24, and two slots between them.
    void beforeAnySetEverySlotIsBlack_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("first") << 0;
        QTest::newRow("standard") << 1;
        QTest::newRow("white background") << 12;
        QTest::newRow("last") << 24;
    }

    void beforeAnySetEverySlotIsBlack()
    {
        QFETCH(int, slot);
        QCOMPARE(themeColor(slot), QColor(Qt::black));
        QCOMPARE(themeColorName(slot), QStringLiteral("black"));
        QCOMPARE(themeColorRgbName(slot), QStringLiteral("#000000"));
    }

    void beforeAnySetPlaceholdersBecomeBlack()
    {
        // Placeholders are filled with the name form of the colour, "black", not with "#000000".
        // They must be spelled exactly as here, BACKDROUND included.
        QCOMPARE(replaceThemePlaceholders(QStringLiteral("a[THEMESTANDARDENABLED]b[THEMEWHITEBACKDROUNDCOLOR]")),
                 QStringLiteral("ablackbblack"));
    }

    void startUpColorsLeaveOtherSlotsInvalid()
    {
        // These values stay in the table, and the expectations of the later tests rest on them.
        for (const StartUpColor& row : startUpTable)
            setThemeColor(row.slot, QString::fromLatin1(row.text));
        // Slots 18 to 23 do not occur in the start-up table. They read as black only while the
        // table is untouched; once other slots have been set, they give an invalid colour.
        for (int slot = 18; slot <= 23; ++slot)
            QVERIFY2(!themeColor(slot).isValid(), qPrintable(QString::number(slot)));
    }

    void startUpColors_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("name");
        // The name form uses a colour's name where it has one, as in "white", and lower-case hex
        // otherwise. The RGB form is hex in every row.
        QTest::addColumn<QString>("rgbName");

        const QColor accent(0xf7, 0xb2, 0x80);
        const QColor light(0xfa, 0xd3, 0xb7);
        // The alpha shows only in the QColor; both text forms drop it.
        QTest::newRow("0 accent with alpha") << 0 << QColor(0xf7, 0xb2, 0x80, 0x80) << "#f7b280" << "#f7b280";
        for (int slot : { 1, 2, 3, 11 })
            QTest::addRow("%d accent", slot) << slot << accent << "#f7b280" << "#f7b280";
        for (int slot : { 4, 5 })
            QTest::addRow("%d light accent", slot) << slot << light << "#fad3b7" << "#fad3b7";
        for (int slot : { 6, 8, 9, 10, 13, 16 })
            QTest::addRow("%d black", slot) << slot << QColor(Qt::black) << "black" << "#000000";
        for (int slot : { 7, 14 })
            QTest::addRow("%d dark grey", slot) << slot << QColor(0x47, 0x47, 0x4d) << "#47474d" << "#47474d";
        QTest::newRow("12 white") << 12 << QColor(Qt::white) << "white" << "#ffffff";
        QTest::newRow("15 warm grey") << 15 << QColor(0xb3, 0xa9, 0xa2) << "#b3a9a2" << "#b3a9a2";
        QTest::newRow("17 grey") << 17 << QColor(0x59, 0x58, 0x57) << "#595857" << "#595857";
        QTest::newRow("24 light grey") << 24 << QColor(0xef, 0xef, 0xef) << "#efefef" << "#efefef";
    }

    void startUpColors()
    {
        QFETCH(int, slot);
        QFETCH(QColor, color);
        QFETCH(QString, name);
        QFETCH(QString, rgbName);
        QCOMPARE(themeColor(slot), color);
        QCOMPARE(themeColorName(slot), name);
        QCOMPARE(themeColorRgbName(slot), rgbName);
    }

    void placeholdersAreReplacedEverywhereAndCaseSensitively()
    {
        const QString text = QStringLiteral(
            "<svg fill=\"[THEMESTANDARDENABLED]\" stroke=\"[THEMESTANDARDENABLED]\">"
            "<rect fill=\"[THEMEWHITEBACKDROUNDCOLOR]\"/><rect fill=\"[THEMEWHITEBACKDROUNDCOLOR]\"/>"
            "<rect fill=\"[themestandardenabled]\"/></svg>");
        QCOMPARE(replaceThemePlaceholders(text),
                 QStringLiteral("<svg fill=\"#f7b280\" stroke=\"#f7b280\">"
                                "<rect fill=\"white\"/><rect fill=\"white\"/>"
                                "<rect fill=\"[themestandardenabled]\"/></svg>"));
    }

    void namedAndTransparentColors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rgbName");
        // The text is matched whatever its capitals, and the name comes back in lower case with a
        // blank between the words.
        QTest::newRow("table name in capitals") << "GhostWhite" << "ghost white" << "#f8f8ff";
        QTest::newRow("hex of a table colour") << "#ff0000" << "red" << "#ff0000";
        // Transparent has a name of its own, while its RGB form is the same as that of black.
        QTest::newRow("transparent") << "#transparent" << "none" << "#000000";
        // Text that cannot be read as a colour gives black instead of leaving the previous row's
        // colour in the slot.
        QTest::newRow("unreadable text") << "no such colour" << "black" << "#000000";
    }

    void namedAndTransparentColors()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, rgbName);
        // Slot 20 is not among the start-up colours, so these writes leave the values checked
        // elsewhere alone.
        setThemeColor(20, text);
        QCOMPARE(themeColorName(20), name);
        QCOMPARE(themeColorRgbName(20), rgbName);
    }

    void slotOutsideTheTableIsIgnored()
    {
        // The message has to be announced before the call that causes it, and the test fails if it
        // does not come.
        QTest::ignoreMessage(QtWarningMsg, "setThemeColor(): no theme colour 25");
        setThemeColor(25, QStringLiteral("#123456"));
        QTest::ignoreMessage(QtWarningMsg, "setThemeColor(): no theme colour -1");
        setThemeColor(-1, QStringLiteral("#123456"));
        // Reading outside the table gives black, not the invalid colour of an unset slot.
        QCOMPARE(themeColor(25), QColor(Qt::black));
        QCOMPARE(themeColorRgbName(-1), QStringLiteral("#000000"));
        // The last slot still has its start-up colour, so the rejected writes did not spill into
        // it.
        QCOMPARE(themeColorRgbName(24), QStringLiteral("#efefef"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestThemeColors)
#include "tst_themecolors.moc"
