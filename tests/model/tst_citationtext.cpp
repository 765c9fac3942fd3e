/*
 * Checks three functions for citation text: one tidies spaces, doubled marks and empty pairs, one
 * fills a %name% placeholder, and one gathers neighbouring citation links into groups. Qt Test
 * runs a slot once for each row of the slot with the same name plus _data, and the rows share no
 * state. The grouping slots hand over HTML together with plain text, then reduce the result to
 * short strings such as "L+N:1", so that a row can state it on one line.
 */
#include "model/bibref/citationtext.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>

using namespace Orbel::BibRefLib;

namespace {

// A citation link whose href names it.
QString a(const QString& id, const QString& text)
{
    // Both values go in through one arg call, so a %1 inside the id or text is not taken for a
    // place marker.
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(id, text);
}

// "L+N:1" for a bracketed group of the links L and N.
QStringList describe(const QList<CitationAnchorGroup>& groups)
{
    // Captures ids made of word characters; an anchor without such an href would show up as an
    // empty id in the result.
    static const QRegularExpression href(QStringLiteral("href=\"#(\\w*)\""));
    QStringList result;
    for (const CitationAnchorGroup& group : groups) {
        QStringList ids;
        for (const QString& anchor : group.first)
            ids << href.match(anchor).captured(1);
        result << ids.join(QLatin1Char('+')) + (group.second ? QStringLiteral(":1") : QStringLiteral(":0"));
    }
    return result;
}

} // namespace

class TestCitationText : public QObject
{
    Q_OBJECT

private slots:
    void clean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Read this with the next row: two full stops at the very end survive, while two in the
        // middle are both dropped.
        QTest::newRow("empty brackets, space before comma, final pair kept")
            << "Okafor ( ) , 1998.." << "Okafor, 1998..";
        QTest::newRow("doubled full stop inside") << "B.. C" << "B C";
        QTest::newRow("ellipsis stays") << "Hold... on" << "Hold... on";
        QTest::newRow("emptied brackets go on the next pass") << "( [ ] )" << "";
        QTest::newRow("empty quotes") << "x \"\" y '' z" << "x y z";
        QTest::newRow("empty elements, then their brackets") << "(<i></i>)<b></b><p></p>T" << "T";
        // The quotes must go before the element and the braces can count as empty.
        QTest::newRow("quotes emptied inside an element") << "<i>\"\"</i>{ '' }" << "";
        QTest::newRow("full stop, space, full stop") << "a . . b" << "a b";
        QTest::newRow("space before closers")
            << "a ; b , c ) d } e ] f" << "a; b, c) d} e] f";
        QTest::newRow("space before a full stop stays") << "Ng . Lit." << "Ng . Lit.";
        QTest::newRow("white space simplified") << "  one\t\ntwo  " << "one two";
    }
    void clean()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(cleanCitationText(text), expected);
    }

    void replace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const QString macro = QStringLiteral("%author% (%year%). %title%.");
        QTest::newRow("empty title goes with its full stop") << macro << "title" << "" << "%author% (%year%).";
        // Dropping the year leaves "()", which goes as well; the space before the full stop then
        // stays, as it does in the cleaning rows.
        QTest::newRow("empty year empties the brackets") << macro << "year" << "" << "%author% . %title%.";
        QTest::newRow("value fills every occurrence, case-sensitive")
            << "%title% %Title% %title%" << "title" << "Ode" << "Ode %Title% Ode";
        QTest::newRow("value is not cleaned") << "%x% ( )" << "x" << "v" << "v ( )";
        QTest::newRow("no placeholder, value") << "A  ( )" << "x" << "v" << "A  ( )";
        // Without a placeholder the text comes back untouched, double space and empty brackets
        // included, whether or not the value is empty.
        QTest::newRow("no placeholder, no value") << "A  ( )" << "x" << "" << "A  ( )";
        QTest::newRow("each punctuation mark") << "%x%: %x%/ %x%\\ %x%$ %x%! %x%; z" << "x" << "" << "z";
        QTest::newRow("one mark only") << "%x%,, y" << "x" << "" << ", y";
        // Taken as a regular expression, a+b would also match the "aab" further on.
        QTest::newRow("name is literal, not a pattern")
            << "%a+b%: x %aab%." << "a+b" << "" << "x %aab%.";
        QTest::newRow("name with a bracket") << "%c(d%, rest" << "c(d" << "" << "rest";
    }
    void replace()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(replacePlaceholder(text, name, value), expected);
    }

    void group_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("separators join")
            << "<p>Seen (" + a("L", "Lind 2001") + "; " + a("N", "Nakamura 2003") + ") here.</p>"
            << QStringList{ "L+N:1" };
        // " and " holds more than separators, so the links part, and each is left with a bracket
        // on one side only.
        QTest::newRow("words split")
            << "<p>(" + a("L", "Lind 2001") + " and " + a("N", "Nakamura 2003") + ")</p>"
            << QStringList{ "L:0", "N:0" };
        QTest::newRow("bracket open, then a clause")
            << "<p>As (" + a("L", "Lind") + ", which</p>" << QStringList{ "L:0" };
        // Only white space follows the link, so the opening bracket alone is enough here, unlike
        // in the row before.
        QTest::newRow("bracket open to the end") << "<p>see [" + a("L", "Lind") + "   </p>"
                                                 << QStringList{ "L:1" };
        QTest::newRow("pairs may differ") << "<p>{" + a("L", "Lind") + "]</p>" << QStringList{ "L:1" };
        QTest::newRow("no bracket") << "<p>see " + a("L", "Lind") + ".</p>" << QStringList{ "L:0" };
        QTest::newRow("entities decoded")
            << "<p>(" + a("L", "Lind &amp; Roe") + ", " + a("N", "N&uuml;") + ")</p>"
            << QStringList{ "L+N:1" };
        QTest::newRow("heading anchors are left out")
            << "<a name=\"h\"><h2>Top</h2></a><p>(" + a("L", "Lind") + ")</p>" << QStringList{ "L:1" };
        QTest::newRow("unclosed anchor gives nothing")
            << "<p>" + a("L", "Lind") + " and <a href=\"#N\">Nakamura</p>" << QStringList{};
        QTest::newRow("no anchor") << "<p>plain</p>" << QStringList{};
        QTest::newRow("empty visible text first")
            << "<p>(<a href=\"#E\"></a>" + a("L", "Lind") + "; " + a("N", "Ng") + ")</p>"
            << QStringList{ "E:0", "L+N:1" };
        // The empty link ends its group: L+E has just the opening bracket beside it and N+R just
        // the closing one, so neither counts as bracketed.
        QTest::newRow("empty visible text inside a group")
            << "<p>(" + a("L", "Lind") + "; <a href=\"#E\"></a>" + a("N", "Ng") + "; " + a("R", "Roe") + ")</p>"
            << QStringList{ "L+E:0", "N+R:0" };
    }
    void group()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, expected);
        // The plain text comes from the same HTML, so the visible text of the links can be found
        // in it with entities already decoded.
        const QString plain = QTextDocumentFragment::fromHtml(html).toPlainText();
        const QList<QChar> separators{ QLatin1Char(','), QLatin1Char(';'), QLatin1Char(' ') };
        const QList<QPair<QChar, QChar>> brackets{ { QLatin1Char('('), QLatin1Char(')') },
                                                   { QLatin1Char('{'), QLatin1Char('}') },
                                                   { QLatin1Char('['), QLatin1Char(']') } };
        QCOMPARE(describe(groupCitationAnchors(html, plain, separators, brackets)), expected);
    }

    void groupFallsBackWhenATextIsMissing()
    {
        const QString html = "<p>" + a("L", "Lind") + "; " + a("N", "Ng") + "</p>";
        // Neither link text occurs in the plain text, so each link becomes a group of its own,
        // flagged true although no bracket pairs are given.
        QCOMPARE(describe(groupCitationAnchors(html, QStringLiteral("other text"), { QLatin1Char(';') }, {})),
                 (QStringList{ "L:1", "N:1" }));
        // Without separators, only white space joins.
        QCOMPARE(describe(groupCitationAnchors(html, QStringLiteral("Lind; Ng"), {}, {})),
                 (QStringList{ "L:0", "N:0" }));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
ORBEL_TEST_GUILESS_MAIN(TestCitationText)
#include "tst_citationtext.moc"
