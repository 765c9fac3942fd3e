/*
 * Covers functions that turn fonts and colours into CSS and functions that cut or simplify HTML by
 * text search. Most comparisons are with exact strings, so the order of declarations, blanks and
 * letter case are part of what is fixed here. Where the point is how the CSS is understood, the
 * text is loaded into a QTextDocument and the resulting character format is read back. Tests with
 * a _data() partner run once per row; the others stand alone. The tree test builds widgets, so it
 * needs the main that provides an application object.
 */
#include "media/markup/htmlcleanup.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

using namespace Orbel::UIUtil;

namespace {

// The family is named explicitly because the expected strings spell it out. The system's default
// font would differ between machines.
QFont testFont(int pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    return font;
}

} // namespace

class TestHtmlCleanup : public QObject
{
    Q_OBJECT

private slots:
    // An invalid background colour and an empty alignment leave their declarations out, and the
    // last argument 1 leaves out the border style. The text is inserted as it stands: &amp; is not
    // escaped again, so the caller has to pass finished HTML.
    void styledElementPlain()
    {
        QCOMPARE(styledHtmlElement(QStringLiteral("a &amp; b"), testFont(10), Qt::black,
                                   QStringLiteral("span"), QColor(), Qt::Alignment(), 1),
                 QStringLiteral("<span style=\"color:#000000;font-size:10pt;"
                                "font-family:DejaVu Sans;font-weight:400;\">a &amp; b</span>"));
    }

    // The counterpart with every option set. Red 255, green 0 and blue 128 give #ff0080, a
    // transparent background is written as a word, and 0 as the last argument adds the solid
    // border style.
    void styledElementFull()
    {
        QFont font = testFont(12);
        font.setItalic(true);
        font.setWeight(QFont::Bold);
        font.setUnderline(true);
        QCOMPARE(styledHtmlElement(QStringLiteral("x"), font, QColor(255, 0, 128),
                                   QStringLiteral("p"), QColor(Qt::transparent),
                                   Qt::AlignHCenter, 0),
                 QStringLiteral("<p style=\"color:#ff0080;background-color:transparent;"
                                "font-size:12pt;font-family:DejaVu Sans;font-style:italic;"
                                "font-weight:700;text-decoration:underline;text-align:hcenter;"
                                "border-style:solid;\">x</p>"));
    }

    // The style attribute stands between double quotes, so a double quote in the family name must
    // become &quot;. Exactly two plain ones may remain, the pair around the attribute.
    void styledElementKeepsTheAttributeWhole()
    {
        QFont font = testFont(10);
        font.setFamily(QStringLiteral("Odd\" onclick=\"x"));
        const QString html = styledHtmlElement(QStringLiteral("t"), font, Qt::black,
                                               QStringLiteral("span"), QColor(), Qt::Alignment(), 1);
        QVERIFY2(html.contains(QLatin1String("font-family:Odd&quot; onclick=&quot;x;")),
                 qPrintable(html));
        QCOMPARE(html.count(QLatin1Char('"')), 2);
    }

    void cssDeclarations_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QString>("expected");
        QTest::newRow("regular")
            << 400 << false << false
            << "font-family:'DejaVu Sans'; font-weight:normal; font-style:normal; font-size:9pt; "
               "text-decoration:none;";
        // CSS gets just the words normal and bold. The rows fix the boundary: 500 still counts as
        // normal, 600 already as bold.
        QTest::newRow("medium is normal")
            << 500 << false << false
            << "font-family:'DejaVu Sans'; font-weight:normal; font-style:normal; font-size:9pt; "
               "text-decoration:none;";
        QTest::newRow("semi-bold is bold, italic, underlined")
            << 600 << true << true
            << "font-family:'DejaVu Sans'; font-weight:bold; font-style:italic; font-size:9pt; "
               "text-decoration:underline;";
    }
    void cssDeclarations()
    {
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(QString, expected);
        QFont font = testFont(9);
        font.setWeight(QFont::Weight(weight));
        font.setItalic(italic);
        font.setUnderline(underline);
        QCOMPARE(cssFontDeclarations(font), expected);
        // Alpha is not written: a colour with alpha 4 still gives its plain six digits. Full
        // transparency is the case that gets a word of its own.
        QCOMPARE(cssColorDeclaration(QColor(1, 2, 3, 4)), QStringLiteral("color:#010203;"));
        QCOMPARE(cssColorDeclaration(QColor(Qt::transparent)), QStringLiteral("color:transparent;"));
    }

    // Qt's text engine reads the colour both in the form written now and in
    // the quoted form older texts hold, in a style attribute and in a rule.
    void colourReadByTheTextEngine_data()
    {
        QTest::addColumn<QString>("html");
        // The row is built with the function under test, so it follows any change in the written
        // form, while the quoted rows stay literal.
        QTest::newRow("attribute, written form")
            << "<p><span style=\"" + cssColorDeclaration(QColor(255, 0, 128)) + "\">x</span></p>";
        QTest::newRow("attribute, quoted form") << "<p><span style=\"color:'#ff0080';\">x</span></p>";
        QTest::newRow("rule, written form")
            << "<html><head><style>p { " + cssColorDeclaration(QColor(255, 0, 128))
                   + " }</style></head><body><p>x</p></body></html>";
        QTest::newRow("rule, quoted form")
            << "<html><head><style>p { color:'#ff0080'; }</style></head><body><p>x</p></body></html>";
    }
    void colourReadByTheTextEngine()
    {
        QFETCH(QString, html);
        QTextDocument document;
        document.setHtml(html);
        QTextCursor cursor(&document);
        // charFormat() describes the character before the cursor, so step past the x first.
        cursor.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 0, 128));
    }

    // A family from a crafted document must not leave its CSS string, the
    // rule, the style element or the style attribute.
    void hostileFamilyStaysInItsString_data()
    {
        // The second column is what is left of the family once quotes, backslashes, angle
        // brackets, braces, ampersands, semicolons and control characters are dropped. The letters
        // of a removed construct stay: a\27 becomes a27, and &amp; becomes amp. A harmless name
        // passes unchanged.
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("kept");
        QTest::newRow("closes the element") << "x'}</style><script>alert(1)</script><style>"
                                            << "x/stylescriptalert(1)/scriptstyle";
        QTest::newRow("closes the attribute") << "x\" onmouseover=\"y" << "x onmouseover=y";
        QTest::newRow("adds a declaration") << "x';font-size:99pt;'" << "xfont-size:99pt";
        QTest::newRow("escapes and controls") << QString("a\\27\n\tb&amp;{c}") << "a27bampc";
        QTest::newRow("real name") << "DejaVu Sans Mono" << "DejaVu Sans Mono";
    }
    void hostileFamilyStaysInItsString()
    {
        QFETCH(QString, family);
        QFETCH(QString, kept);
        QFont font = testFont(11);
        font.setFamily(family);
        font.setItalic(true);
        const QString declarations = cssFontDeclarations(font);
        QVERIFY2(declarations.startsWith("font-family:'" + kept + "'; font-weight:normal;"),
                 qPrintable(declarations));

        // In a rule of a style element.
        const QString page = "<html><head><style>p { " + declarations
                             + " }</style></head><body><p>t</p></body></html>";
        // A second end tag would mean that the family had closed the style element early.
        QCOMPARE(page.count(QLatin1String("</style>")), 1);
        QTextDocument document;
        document.setHtml(page);
        QCOMPARE(document.toPlainText(), QStringLiteral("t"));
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::NextCharacter);
        // Size and slant stand after the family in the declarations. Reading both back shows that
        // the engine got past the family string and that no size from the name took over.
        QCOMPARE(cursor.charFormat().font().pointSize(), 11);
        QVERIFY(cursor.charFormat().fontItalic());

        // In the style attribute of a heading span.
        const QString heading = "<h1><span style=\"" + declarations + "\">t</span></h1>";
        // Here the declarations sit between double quotes, so the family must not bring in any.
        // The single quotes around it do no harm.
        QCOMPARE(heading.count(QLatin1Char('"')), 2);
        QTextDocument headingDocument;
        headingDocument.setHtml(heading);
        QCOMPARE(headingDocument.toPlainText(), QStringLiteral("t"));
        QTextCursor headingCursor(&headingDocument);
        headingCursor.movePosition(QTextCursor::NextCharacter);
        QVERIFY(headingCursor.charFormat().fontItalic());
    }

    void emptyFormatting_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("each kind")
            << "a<b></b>b<i></i>c<u></u>d<p></p>e<p><br /></p>f" << "abcdef";
        // Bold is handled before italic, each once. The b is not yet empty when its turn comes,
        // and removing the i afterwards leaves <b></b> behind.
        QTest::newRow("italic inside bold leaves the bold")
            << "x<b><i></i></b>y" << "x<b></b>y";
        // The other nesting clears fully: the b goes first, which leaves an empty i for the next
        // step.
        QTest::newRow("bold inside italic goes in order") << "<i><b></b></i>" << "";
        // Headings that hold nothing but a stray </a> go for the numbers 1 and 13, but no longer
        // for 14.
        QTest::newRow("heading links")
            << "<H1></a></H1>t<H13></a></H13><H14></a></H14>" << "t<H14></a></H14>";
        QTest::newRow("case and attributes matter")
            << "<B></B><b class=\"x\"></b><h1></a></h1>" << "<B></B><b class=\"x\"></b><h1></a></h1>";
        QTest::newRow("content stays") << "<b>x</b>" << "<b>x</b>";
    }
    void emptyFormatting()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(removeEmptyFormatting(html), expected);
    }

    void stripAttributes_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        // A head with attributes is rebuilt: names in lower case, values in double quotes and a
        // blank before the closing bracket. A head without attributes, like the second one, is
        // left as it was.
        QTest::newRow("style goes, align stays")
            << "<p style=\"margin:0\" ALIGN=center>a</p><p>b</p>" << "p" << QStringList{ "style" }
            << "<p align=\"center\" >a</p><p>b</p>";
        QTest::newRow("every head")
            << "<p style=\"a\">1</p><p style=\"b\">2</p>" << "p" << QStringList{ "style" }
            << "<p >1</p><p >2</p>";
        // The element name is matched as a prefix, so asking for p also strips pre. Callers must
        // expect that for short names.
        QTest::newRow("prefix meets longer names")
            << "<pre style=\"x\">c</pre>" << "p" << QStringList{ "style" } << "<pre >c</pre>";
        QTest::newRow("several names")
            << "<td width=\"3\" style=\"s\" class=\"c\">" << "td" << QStringList{ "style", "class" }
            << "<td width=\"3\" >";
        // Without a closing bracket the end of the head is unknown, so the text is left alone.
        QTest::newRow("head without close stays")
            << "x<p style=\"a\"" << "p" << QStringList{ "style" } << "x<p style=\"a\"";
        QTest::newRow("nothing to strip still normalises")
            << "<p class='k'>" << "p" << QStringList{ "style" } << "<p class=\"k\" >";
    }
    void stripAttributes()
    {
        QFETCH(QString, html);
        QFETCH(QString, element);
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        QCOMPARE(stripTagAttributes(html, element, names), expected);
    }

    void removeElements_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("head")
            << "<html><head><style>p{}</style></head><body>x</body></html>"
            << "<html><body>x</body></html>";
        QTest::newRow("two elements") << "a<head>1</head>b<head>2</head>c" << "abc";
        QTest::newRow("head with attributes stays")
            << "<head lang=\"en\">1</head>" << "<head lang=\"en\">1</head>";
        // The search for an end tag starts behind the opening tag. The early </head> is passed
        // over and stays, and <head>z</head> goes.
        QTest::newRow("end tag before the opening tag")
            << "x</head>y<head>z</head>w" << "x</head>yw";
        QTest::newRow("only an end tag") << "a</head>b" << "a</head>b";
        QTest::newRow("opening tag without end") << "a<head>b" << "a<head>b";
    }
    void removeElements()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(removeHtmlElements(html, QStringLiteral("head")), expected);
    }

    void removeElementsEndsOnHostileText()
    {
        // End tags in front of opening tags, many times over: must end quickly.
        QString html;
        // The first end tag has no partner and the last opening tag has no end, so both stay. The
        // pairs between them go, which leaves all 2000 x in a row.
        for (int i = 0; i < 2000; ++i)
            html += QStringLiteral("</head>x<head>");
        Orbel::Test::ProcessorTimer timer;
        timer.start();
        const QString result = removeHtmlElements(html, QStringLiteral("head"));
        // Processor time is measured so that a busy machine does not spoil the result. The limit
        // is there to catch a search that loops or starts over too often.
        QVERIFY(timer.elapsed() < 10000);
        QCOMPARE(result, QStringLiteral("</head>") + QString(2000, QLatin1Char('x'))
                             + QStringLiteral("<head>"));
    }

    void removeOpening_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected");
        // Once the first tag is cut, the second stands in its place. The search must look there
        // again and not step past it.
        QTest::newRow("adjacent tags both go") << "<b><b>x" << "b" << "x";
        QTest::newRow("attributes") << "<body style=\"a\">t</body>" << "body" << "t</body>";
        // The name is simply what follows the opening bracket, so /p removes end tags, and the
        // next row removes the document type in the same way.
        QTest::newRow("end tags") << "<p>a</p></p>" << "/p" << "<p>a";
        QTest::newRow("doctype") << "<!DOCTYPE html>\n<p>" << "!DOCTYPE" << "\n<p>";
        // Another prefix match: <br> goes along with <b>. The end tag stays, since a slash follows
        // its bracket.
        QTest::newRow("prefix") << "<br><b>x</b>" << "b" << "x</b>";
        QTest::newRow("no close") << "a<b" << "b" << "a<b";
        QTest::newRow("case matters") << "<B>x" << "b" << "<B>x";
    }
    void removeOpening()
    {
        QFETCH(QString, html);
        QFETCH(QString, tag);
        QFETCH(QString, expected);
        QCOMPARE(removeOpeningTags(html, tag), expected);
    }

    // Runs several clean-up steps on a page as QTextDocument writes it. The document type and the
    // html and body tags go, but the head element stays. Paragraphs lose their style and keep
    // their alignment, which leaves the blank in <p >. The empty paragraph vanishes, and the line
    // breaks on either side of it remain as the double one in the result.
    void bodyContent()
    {
        const QString page = QStringLiteral(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
            "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
            "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
            "p, li { white-space: pre-wrap; }\n</style></head>"
            "<body style=\" font-family:'Sans'; font-size:9pt;\">\n"
            "<p style=\" margin-top:0px;\">Hello</p>\n"
            "<p style=\"-qt-paragraph-type:empty;\"><br /></p>\n"
            "<p align=\"center\" style=\" margin-top:0px;\">World</p></body></html>");
        QCOMPARE(htmlBodyContent(page),
                 QStringLiteral("\n<head><meta name=\"qrichtext\" content=\"1\" />"
                                "<style type=\"text/css\">\np, li { white-space: pre-wrap; }\n"
                                "</style></head>\n<p >Hello</p>\n\n<p align=\"center\" >World</p>"));
    }

    // Items nested several levels deep show that the function goes beyond direct children, and the
    // second top item that it goes on to siblings. The tree owns its items, so nothing is deleted
    // here.
    void expandsWholeTree()
    {
        QTreeWidget tree;
        auto* top = new QTreeWidgetItem(&tree, { QStringLiteral("top") });
        auto* child = new QTreeWidgetItem(top, { QStringLiteral("child") });
        auto* grandChild = new QTreeWidgetItem(child, { QStringLiteral("grandchild") });
        new QTreeWidgetItem(grandChild, { QStringLiteral("leaf") });
        auto* second = new QTreeWidgetItem(&tree, { QStringLiteral("second") });
        new QTreeWidgetItem(second, { QStringLiteral("leaf") });

        expandAllTreeItems(&tree);
        QVERIFY(top->isExpanded() && child->isExpanded() && grandChild->isExpanded());
        QVERIFY(second->isExpanded());
        // A null tree must be accepted without effect; the test passes if the call returns.
        expandAllTreeItems(nullptr);
    }
};

ORBEL_TEST_MAIN(TestHtmlCleanup)
#include "tst_htmlcleanup.moc"
