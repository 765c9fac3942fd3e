/*
 * Checks the text view style through its public interface: the values it falls back to, how
 * setters adjust what they are given and when they signal, the page area left between header and
 * footer, and the XML it reads and writes. Each test makes its own style object, so the tests do
 * not depend on one another. What they share is the application font, set once before the first of
 * them runs. XML is checked in both directions, by parsing what the style writes and by feeding it
 * small hand-written elements.
 */
#include "model/style/textviewstyle.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QGuiApplication>
#include <QRect>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;

namespace {

// Parses the written XML instead of searching its text, so the order and quoting of attributes do
// not matter. A missing attribute gives the same empty text as an empty one.
QString attributeOf(const TextViewStyle& style, const char* name)
{
    QDomDocument document;
    document.setContent(style.toXmlString());
    return document.documentElement().attribute(QLatin1String(name));
}

QFont fontOfSize(int size)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(size);
    return font;
}

} // namespace

class TestTextViewStyle : public QObject
{
    Q_OBJECT

private slots:
    // The application font is what a heading level past the end of the list falls back to, so it
    // is given a known value first.
    void initTestCase() { QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10)); }

    // The heading lists have nine entries, so 9 is the first level past the end and gives the
    // application font, or black as the color. A negative level still gives a heading font. The
    // paragraph element colors have three entries, so index 3 already gives the grey fallback.
    void perLevelFallbacks()
    {
        const TextViewStyle style;
        QCOMPARE(style.textViewHeadingFont(20), QGuiApplication::font());
        QCOMPARE(style.textViewHeadingFont(9), QGuiApplication::font());
        QCOMPARE(style.textViewHeadingFont(-3).pointSize(), 20);
        QVERIFY(style.textViewHeadingFont(0).bold());
        QCOMPARE(style.textViewHeadingFont(2).pointSize(), 14);
        QCOMPARE(style.textViewHeadingColor(9), QColor(0, 0, 0));
        QCOMPARE(style.paragraphStructureElementColor(3), QColor(0x80, 0x80, 0x80));
        QCOMPARE(style.paragraphStructureElementColor(1), QColor(0xf1, 0xe9, 0x6d));
    }

    void listsNeverGrow_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("changed");
        QTest::newRow("twelve fonts") << 12 << 9;
        QTest::newRow("two fonts") << 2 << 2;
    }
    // Entries are replaced one by one with a signal for each. Of twelve fonts the last three are
    // dropped without a signal; two fonts change the first two levels and leave the other seven as
    // they were.
    void listsNeverGrow()
    {
        QFETCH(int, given);
        QFETCH(int, changed);
        TextViewStyle style;
        QSignalSpy fonts(&style, &TextViewStyle::textViewHeadingFontChanged);
        style.setTextViewHeadingFonts(QList<QFont>(given, fontOfSize(33)));
        QCOMPARE(fonts.size(), changed);
        QCOMPARE(style.textViewHeadingFonts().size(), 9);
    }

    // Repeated names are numbered so that references can tell the levels
    // apart; names that occur once stay as they are.
    void numbersRepeatedLevelTypes_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("a a b") << QStringList{ "a", "a", "b" } << QStringList{ "a 1", "a 2", "b" };
        // Only equal names are counted together. The given "x 1" is a different name from "x" and
        // occurs once, so it is kept even though numbering the first "x" yields the same text.
        QTest::newRow("x x x 1") << QStringList{ "x", "x", "x 1" } << QStringList{ "x 1", "x 2", "x 1" };
        QTest::newRow("no repeats") << QStringList{ "part", "chapter" } << QStringList{ "part", "chapter" };
    }
    void numbersRepeatedLevelTypes()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, stored);
        TextViewStyle style;
        QSignalSpy types(&style, &TextViewStyle::levelTypesChanged);
        style.setLevelTypes(given);
        QCOMPARE(style.levelTypes(), stored);
        QCOMPARE(types.size(), 1);
        // The signal carries the names as given, not the numbered ones that are stored.
        QCOMPARE(types.at(0).at(0).toStringList(), given);
        // The comparison is with the given names: a list with repeats
        // stores and signals again.
        style.setLevelTypes(given);
        QCOMPARE(types.size(), stored == given ? 1 : 2);
        // Handing back the stored names matches what is there, so nothing is signalled in any of
        // the rows.
        style.setLevelTypes(stored);
        QCOMPARE(types.size(), stored == given ? 1 : 2);
    }

    // An index outside the list is ignored without a signal, and reading one gives an empty text.
    // Unlike the heading fonts, this list takes the length it is given: after two names are set,
    // index 5 is outside.
    void levelTypesByIndex()
    {
        TextViewStyle style;
        QSignalSpy types(&style, &TextViewStyle::levelTypeChanged);
        style.setLevelType(9, QStringLiteral("x"));
        style.setLevelType(-1, QStringLiteral("x"));
        QCOMPARE(types.size(), 0);
        style.setLevelTypes({ QStringLiteral("a"), QStringLiteral("b") });
        style.setLevelType(5, QStringLiteral("x"));
        QCOMPARE(types.size(), 0);
        QCOMPARE(style.levelType(5), QString());
        style.setLevelType(1, QStringLiteral("x"));
        QCOMPARE(style.levelTypes(), (QStringList{ "a", "x" }));
    }

    // Levels above 2 read as 2, while -1 comes back unchanged. A level read from XML is limited in
    // the same way and is written out as 2, and setting 7 after reading 7 counts as no change.
    void pageBreakLevelIsClampedOnReading()
    {
        TextViewStyle style;
        style.setInsertPageBreakLevel(5);
        QCOMPARE(style.insertPageBreakLevel(), 2);
        style.setInsertPageBreakLevel(-1);
        QCOMPARE(style.insertPageBreakLevel(), -1);

        TextViewStyle read;
        read.readXmlString(QStringLiteral("<TextViewStyle pagebreaklevel=\"7\"/>"));
        QCOMPARE(read.insertPageBreakLevel(), 2);
        QCOMPARE(attributeOf(read, "pagebreaklevel"), QStringLiteral("2"));
        QSignalSpy levels(&read, &TextViewStyle::insertPageBreakLevelChanged);
        read.setInsertPageBreakLevel(7);
        QCOMPARE(levels.size(), 0);
    }

    // The expected heights follow from the font sizes: a header takes three times its size and a
    // footer twice, and a line adds the size once more. With lines that is 4 * 12 = 48 and 3 * 8 =
    // 24, which leaves 928 of 1000. Text made only of white space takes no room.
    void pageBody_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("headerHeight");
        // Header font 12 points, footer font 8 points, a page 1000 high.
        QTest::newRow("blank texts") << " \t" << "" << false << 1000 << 0;
        QTest::newRow("footer only") << "" << "%pageno%" << false << 1000 - 16 << 0;
        QTest::newRow("footer with a line") << "" << "%pageno%" << true << 1000 - 24 << 0;
        QTest::newRow("header and footer") << "%title%" << "x" << false << 1000 - 36 - 16 << 36;
        QTest::newRow("both with lines") << "%title%" << "x" << true << 1000 - 48 - 24 << 48;
    }
    void pageBody()
    {
        QFETCH(QString, header);
        QFETCH(QString, footer);
        QFETCH(bool, lines);
        QFETCH(int, height);
        QFETCH(int, headerHeight);
        TextViewStyle style;
        // The header text is set on both sides, yet the expected band is counted once.
        style.setHeaderLeft(header);
        style.setHeaderRight(header);
        style.setFooterCentre(footer);
        style.setHeaderFont(fontOfSize(12));
        style.setFooterFont(fontOfSize(8));
        style.setHeaderAddHorizontalLine(lines);
        style.setFooterAddHorizontalLine(lines);
        // Starts at a value that no row expects, so an output that is never written cannot pass
        // for a height of 0.
        int band = -1;
        const QRect body = style.pageBodyRect(QRect(10, 20, 700, 1000), &band);
        // The position and width stay those of the page; only the height shrinks, and the header's
        // share is handed back separately.
        QCOMPARE(body, QRect(10, 20, 700, height));
        QCOMPARE(band, headerHeight);
    }

    // Every attribute is read, a missing one as the empty text; the three
    // per-level lists only change entries that are given.
    void elementWithOnlyNameAndDescription()
    {
        TextViewStyle style;
        // Copied before reading, to show afterwards that the missing attributes left these lists
        // alone.
        const QList<QFont> headingFonts = style.textViewHeadingFonts();
        const QList<QColor> headingColors = style.textViewHeadingColors();
        style.readXmlString(QStringLiteral("<TextViewStyle name=\"n\" description=\"d\"/>"));
        QCOMPARE(style.name(), QStringLiteral("n"));
        QCOMPARE(style.headerStartPage(), 0);
        QCOMPARE(style.labelNumbersMaxLevel(), 0);
        QCOMPARE(style.textViewLineHeight(), 0);
        QCOMPARE(style.insertPageBreakLevel(), 0);
        QVERIFY(!style.includeIdeaTitlesInText());
        QVERIFY(!style.swapHeaderFooterLeftRight());
        QCOMPARE(style.textViewBackgroundColor(), QColor(0, 0, 0));
        QCOMPARE(style.brokenLinkColor(), QColor(0, 0, 0));
        QCOMPARE(style.headerFont(), QFont());
        // An empty text still yields one name, the empty one, not an empty list.
        QCOMPARE(style.levelTypes(), QStringList{ QString() });
        QCOMPARE(style.footerCentre(), QString());
        QCOMPARE(style.inTextDirectRefMacro(), QString());
        QCOMPARE(style.paragraphStructureStyle(), -1);
        QCOMPARE(style.textViewHeadingFonts(), headingFonts);
        QCOMPARE(style.textViewHeadingColors(), headingColors);
        QCOMPARE(style.paragraphStructureElementColors().size(), 3);
    }

    void valueForms()
    {
        TextViewStyle style;
        // The color is written without its alpha value, so the half transparent one set here is
        // read back opaque.
        style.setTextViewTextColor(QColor(10, 20, 30, 128));
        // The semicolon separates the names in the attribute, so one inside a name is dropped on
        // writing: "a;b" and "c" become "ab;c", which reads back as two names.
        style.setLevelTypes({ QStringLiteral("a;b"), QStringLiteral("c") });
        style.setParagraphStructureStyle(4);
        QCOMPARE(attributeOf(style, "leveltypes"), QStringLiteral("ab;c"));
        QCOMPARE(attributeOf(style, "paragraphstructurestyle"), QStringLiteral("underlinedashdot"));
        // The attribute is spelled this way in the XML, and a lookup by any other spelling would
        // find nothing.
        QCOMPARE(attributeOf(style, "brockenlinkcolor"), QStringLiteral("#ff0000"));

        TextViewStyle read;
        read.readXmlString(style.toXmlString());
        QCOMPARE(read.textViewTextColor(), QColor(10, 20, 30));

        // Empty names between separators keep their place, so the levels after them do not move
        // up. Names read from XML are numbered in the same way as those passed to the setter.
        read.readXmlString(QStringLiteral("<TextViewStyle leveltypes=\"a;;b\"/>"));
        QCOMPARE(read.levelTypes(), (QStringList{ "a", "", "b" }));
        read.readXmlString(QStringLiteral("<TextViewStyle leveltypes=\"x;x\"/>"));
        QCOMPARE(read.levelTypes(), (QStringList{ "x 1", "x 2" }));
    }

    // The outer element differs only in case and is not taken for a style. The search goes on
    // inside it, so name and line height come from the inner element.
    void tagCaseMatters()
    {
        TextViewStyle style;
        style.readXmlString(QStringLiteral(
            "<textviewstyle name=\"lower\"><TextViewStyle name=\"inner\" lineheight=\"120\"/></textviewstyle>"));
        QCOMPARE(style.name(), QStringLiteral("inner"));
        QCOMPARE(style.textViewLineHeight(), 120);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTextViewStyle)
#include "tst_textviewstyle.moc"
