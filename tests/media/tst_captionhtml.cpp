/*
 * Checks that captionToHtml() keeps a small set of plain formatting tags and escapes other markup
 * as text. The expected strings are exact, and the kept tags in them are balanced even where the
 * caption's are not.
 */
#include "media/markup/captionhtml.h"

#include "tests/support/testenvironment.h"

#include <QTest>

using namespace Orbel::UIUtil;

class TestCaptionHtml : public QObject
{
    Q_OBJECT

private slots:
    void captions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << "Sales by year" << "Sales by year";
        QTest::newRow("emphasis kept") << "A <b>bold</b> and <I>italic</I> word"
                                       << "A <b>bold</b> and <i>italic</i> word";
        QTest::newRow("all kept tags") << "<em>e</em><strong>s</strong><u>u</u>H<sub>2</sub>x<sup>2</sup>"
                                       << "<em>e</em><strong>s</strong><u>u</u>H<sub>2</sub>x<sup>2</sup>";
        QTest::newRow("script escaped") << "<script>alert(1)</script>"
                                        << "&lt;script&gt;alert(1)&lt;/script&gt;";
        // An attribute turns the tag into text. Its end tag then has nothing open to close, so it
        // is escaped too.
        QTest::newRow("attributes refused") << "<b onclick=\"x()\">b</b>"
                                            << "&lt;b onclick=&quot;x()&quot;&gt;b&lt;/b&gt;";
        QTest::newRow("look-alike tags") << "<br><bdi>x</bdi><style>" << "&lt;br&gt;&lt;bdi&gt;x&lt;/bdi&gt;&lt;style&gt;";
        QTest::newRow("comparison and ampersand") << "a < b & c > d" << "a &lt; b &amp; c &gt; d";
        QTest::newRow("unclosed at end") << "x <b" << "x &lt;b";
        QTest::newRow("stray closing tag") << "a</i> b" << "a&lt;/i&gt; b";
        // An end tag counts only for the innermost open tag. Here </b> meets the open i and is
        // escaped, </i> closes the i, and the b is closed at the end.
        QTest::newRow("crossed tags") << "<b><i>x</b></i>" << "<b><i>x&lt;/b&gt;</i></b>";
        QTest::newRow("left open") << "<b>bold <i>both" << "<b>bold <i>both</i></b>";
        QTest::newRow("empty") << "" << "";
    }

    void captions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, html);
        QCOMPARE(captionToHtml(caption), html);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestCaptionHtml)
#include "tst_captionhtml.moc"
