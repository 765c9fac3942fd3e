/*
 * Checks how HTML is cut at its headings into parallel lists of titles, fonts, colours, bodies and
 * levels, and how a font or a colour is read from CSS text and from a span. Qt Test runs the
 * private slots as tests, and a slot whose name ends in _data fills the table for the slot it is
 * named after, which then runs once for each row. Columns and QFETCH calls meet by name and type,
 * so a change to one needs the same change to the other. The tests share no state.
 */
#include "media/markup/htmlheadingsplit.h"
#include "tests/support/testenvironment.h"

#include <QTest>

using namespace Orbel::UIUtil;

class TestHtmlHeadingSplit : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QStringList>("bodies");

        // The closing body and html tags are dropped from the last body, while its own text comes
        // out whole: yz, not y.
        QTest::newRow("two levels, last character kept")
            << "<html><body>\n<h1>A</h1>x<h2>B</h2>yz</body></html>" << QStringList{"A", "B"}
            << QList<int>{1, 2} << QStringList{"x", "yz"};
        // The h1 at offset 0 is not cut out: everything up to the h2 becomes one item, titled with
        // its plain text, Ax, and with the heading markup still in its body. The other rows have a
        // newline or other text in front of their first heading, which puts it past offset 0.
        QTest::newRow("heading at the very start is no split point")
            << "<h1>A</h1>x<h2>B</h2>y" << QStringList{"Ax", "B"} << QList<int>{1, 2}
            << QStringList{"<h1>A</h1>x", "y"};
        // With two h1 there is no single top item, so one with a blank title and an empty body
        // comes first at level 1, and each heading moves one level down: h1 to 2, h2 to 3. With
        // one h1, as in the first row, the levels stay as the tags give them.
        QTest::newRow("two h1 give a root item")
            << "\n<h1>A</h1>a<h1>B</h1>b<h2>C</h2>c" << QStringList{" ", "A", "B", "C"}
            << QList<int>{1, 2, 2, 3} << QStringList{"", "a", "b", "c"};
        // Text in front of the first heading gets an item of its own, titled with its first ten
        // characters and three dots. It takes level 1 beside the h1, which is not moved down here.
        QTest::newRow("leading text")
            << "Introduction text<h1>A</h1>x" << QStringList{"Introducti...", "A"}
            << QList<int>{1, 1} << QStringList{"Introduction text", "x"};
        // Headings without an h1 among them give no items, yet split() still expects the call to
        // return true, so a caller sees this case only by the empty lists.
        QTest::newRow("no h1") << "\n<h2>A</h2>x<h3>B</h3>y" << QStringList() << QList<int>()
                               << QStringList();
        QTest::newRow("heading with attributes stays in the body")
            << "\n<h1>A</h1>x<h2 class=\"c\">B</h2>y" << QStringList{"A"} << QList<int>{1}
            << QStringList{"x<h2 class=\"c\">B</h2>y"};
        // A heading that holds only a space is skipped and the text after it joins the body before
        // it: x and y become xy, and no text is lost.
        QTest::newRow("empty heading adds no item")
            << "\n<h1>A</h1>x<h2> </h2>y<h2>C</h2>z" << QStringList{"A", "C"} << QList<int>{1, 2}
            << QStringList{"xy", "z"};
        QTest::newRow("upper-case tags")
            << "\n<H1>A</H1>x<H2>B</H2>y" << QStringList{"A", "B"} << QList<int>{1, 2}
            << QStringList{"x", "y"};
        QTest::newRow("missing end tag ends at the next heading")
            << "\n<h1>A x<h2>B</h2>y" << QStringList{"A x", "B"} << QList<int>{1, 2}
            << QStringList{"", "y"};
        QTest::newRow("last heading without end tag")
            << "\n<h1>A</h1>x<h2>B" << QStringList{"A", "B"} << QList<int>{1, 2}
            << QStringList{"x", ""};
    }
    void split()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, levels);
        QFETCH(QStringList, bodies);

        // Each list starts with an old entry, so the comparisons pass only if the function clears
        // what the caller hands in.
        QStringList gotTitles{"stale"};
        QList<QFont> fonts{QFont()};
        QList<QColor> colors{QColor()};
        QStringList gotBodies{"stale"};
        QList<int> gotLevels{9};
        QVERIFY(splitHtmlAtHeadings(html, gotTitles, fonts, colors, gotBodies, gotLevels));
        QCOMPARE(gotTitles, titles);
        QCOMPARE(gotLevels, levels);
        QCOMPARE(gotBodies, bodies);
        // Fonts and colours belong to titles by index, so there must be one for each title, even
        // where a heading sets no style.
        QCOMPARE(fonts.size(), titles.size());
        QCOMPARE(colors.size(), titles.size());
    }

    void manyUnclosedHeadings()
    {
        // No heading here has an end tag, so each title must stop where the next heading starts.
        // The h1 and 2000 h2 make 2001 items; the loop counts from 0, so the last one is T1999.
        QString html = QStringLiteral("\n<h1>Top");
        for (int i = 0; i < 2000; ++i)
            html += QStringLiteral("<h2>T%1").arg(i);
        QStringList titles;
        QList<QFont> fonts;
        QList<QColor> colors;
        QStringList bodies;
        QList<int> levels;
        QVERIFY(splitHtmlAtHeadings(html, titles, fonts, colors, bodies, levels));
        QCOMPARE(titles.size(), 2001);
        QCOMPARE(titles.last(), QStringLiteral("T1999"));
    }

    void headingFontAndColour()
    {
        const QString html = QStringLiteral(
            "\n<h1><span style=\"font-family:'DejaVu Serif', serif;font-size:10.5pt;"
            "font-weight:700;font-style:italic;color:#ff0000\">A</span></h1>x");
        QStringList titles;
        QList<QFont> fonts;
        QList<QColor> colors;
        QStringList bodies;
        QList<int> levels;
        splitHtmlAtHeadings(html, titles, fonts, colors, bodies, levels);
        // QCOMPARE leaves the function when it fails, so a split that finds no heading stops here,
        // before first() is called on the other lists.
        QCOMPARE(titles, QStringList{"A"});
        QCOMPARE(fonts.first().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(fonts.first().pointSizeF(), 10.5);
        QCOMPARE(fonts.first().weight(), QFont::Bold);
        QVERIFY(fonts.first().italic());
        QCOMPARE(colors.first(), QColor(Qt::red));
    }

    void fontFromCss_data()
    {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("family");
        // A value streamed into a row must have exactly the type of its column, hence 9.0 and not
        // 9 in the rows below.
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");

        // The base font: "Base", 9 pt, normal.
        QTest::newRow("nothing") << "" << "Base" << 9.0 << -1 << 400 << false << false;
        QTest::newRow("quoted family list")
            << "font-family:'DejaVu Serif', serif" << "DejaVu Serif" << 9.0 << -1 << 400 << false
            << false;
        QTest::newRow("double-quoted family")
            << "font-family:\"Arial\"" << "Arial" << 9.0 << -1 << 400 << false << false;
        QTest::newRow("fractional points")
            << "font-size:10.5pt" << "Base" << 10.5 << -1 << 400 << false << false;
        QTest::newRow("number without unit")
            << "font-size:12" << "Base" << 12.0 << -1 << 400 << false << false;
        // A QFont holds its size in points or in pixels, and the getter for the unit not in use
        // returns -1. This row therefore expects -1 points, and the rows in points expect -1
        // pixels.
        QTest::newRow("pixels") << "font-size:16px" << "Base" << -1.0 << 16 << 400 << false << false;
        QTest::newRow("size keyword ignored")
            << "font-size:large" << "Base" << 9.0 << -1 << 400 << false << false;
        QTest::newRow("weight 700") << "font-weight:700" << "Base" << 9.0 << -1 << 700 << false
                                    << false;
        QTest::newRow("weight 400 after bold base")
            << "font-weight:400;font-size:9pt" << "Base" << 9.0 << -1 << 400 << false << false;
        QTest::newRow("weight 600") << "font-weight:600" << "Base" << 9.0 << -1 << 600 << false
                                    << false;
        QTest::newRow("weight bold") << "font-weight:bold" << "Base" << 9.0 << -1 << 700 << false
                                     << false;
        QTest::newRow("weight not understood")
            << "font-weight:heavy" << "Base" << 9.0 << -1 << 400 << false << false;
        QTest::newRow("italic and underline")
            << "font-style:italic;text-decoration:underline" << "Base" << 9.0 << -1 << 400 << true
            << true;
        // Both names follow a space, so neither is recognised and the base font comes back
        // unchanged.
        QTest::newRow("names with spaces do not match")
            << " font-size:20pt; font-weight:700" << "Base" << 9.0 << -1 << 400 << false << false;
    }
    void fontFromCss()
    {
        QFETCH(QString, css);
        QFETCH(QString, family);
        QFETCH(double, pointSize);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(bool, underline);

        QFont base(QStringLiteral("Base"));
        base.setPointSize(9);
        const QFont font = Orbel::UIUtil::fontFromCss(css, base);
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSizeF(), pointSize);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(int(font.weight()), weight);
        QCOMPARE(font.italic(), italic);
        QCOMPARE(font.underline(), underline);
    }

    void cssPropertyValue_data()
    {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("found") << "color:red;font-size:12pt" << "font-size" << "12pt";
        // The blank stays part of the value, so code that uses the value has to cope with it;
        // spanReaders_data() expects blue from such a span.
        QTest::newRow("space after colon kept") << "color: red;font-size:12pt" << "color"
                                                << " red";
        QTest::newRow("space before name") << "color:red; font-size:12pt" << "font-size" << "";
        QTest::newRow("case-sensitive") << "Color:red" << "color" << "";
        QTest::newRow("name alone skipped") << "color;color:blue" << "color" << "blue";
        QTest::newRow("first wins") << "color:red;color:blue" << "color" << "red";
        // A value ends at the next colon as well as at a semicolon, which cuts this one short.
        QTest::newRow("value ends at a colon")
            << "background:url(http://x)" << "background" << "url(http";
        QTest::newRow("absent") << "color:red" << "font-size" << "";
    }
    void cssPropertyValue()
    {
        QFETCH(QString, css);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QCOMPARE(Orbel::UIUtil::cssPropertyValue(css, name), value);
    }

    void spanReaders_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<QColor>("color");
        // The default size depends on the machine, so it is asked for here and not written as a
        // number.
        const int defaultSize = QFont().pointSize();
        QTest::newRow("first span")
            << "<h1><span style=\"font-size:20pt;color:#00ff00\">A</span>"
               "<span style=\"font-size:30pt;color:red\">B</span></h1>"
            << 20 << QColor(Qt::green);
        QTest::newRow("colour with space") << "<h1><span style=\"color: blue\">A</span></h1>"
                                           << defaultSize << QColor(Qt::blue);
        QTest::newRow("no span") << "<h1>A</h1>" << defaultSize << QColor();
        // The style could be read, but the span is never closed, so the result is the same as
        // without a span: default size and invalid colour.
        QTest::newRow("not well-formed")
            << "<h1><span style=\"font-size:20pt;color:red\">A</h1>" << defaultSize << QColor();
    }
    void spanReaders()
    {
        QFETCH(QString, markup);
        QFETCH(int, pointSize);
        QFETCH(QColor, color);
        QCOMPARE(fontFromHtmlSpan(markup).pointSize(), pointSize);
        QCOMPARE(colorFromHtmlSpan(markup), color);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestHtmlHeadingSplit)
#include "tst_htmlheadingsplit.moc"
