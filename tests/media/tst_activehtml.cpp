/*
 * Compares the output of removeActiveHtml() with exact strings, so quoting, blanks and letter case
 * count as well as what is removed. QTest runs removal() once for each row of removal_data(), and
 * the columns are fetched by name, so the names in both methods must agree. The body also feeds
 * the expected string back in, so a new row must state a result that a second pass leaves
 * unchanged.
 */
#include "media/markup/activehtml.h"

#include "tests/support/testenvironment.h"

#include <QTest>

using namespace Orbel::UIUtil;

class TestActiveHtml : public QObject
{
    Q_OBJECT

private slots:
    void removal_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("safe");

        // What rich text editing writes comes back byte for byte.
        QTest::newRow("ordinary rich text")
            << "<p style=\" margin-top:0px; -qt-block-indent:0;\" >A <span style=\" font-weight:700;\">bold</span>"
               "<br />word &amp; <a href=\"#{0c1f}\">link</a> <img src=\"img{1}.png\" width=\"20\"/> 1 &lt; 2</p>"
            << "<p style=\" margin-top:0px; -qt-block-indent:0;\" >A <span style=\" font-weight:700;\">bold</span>"
               "<br />word &amp; <a href=\"#{0c1f}\">link</a> <img src=\"img{1}.png\" width=\"20\"/> 1 &lt; 2</p>";
        QTest::newRow("script with content") << "<p>a<script>alert(1)</script>b</p>" << "<p>ab</p>";
        QTest::newRow("script in other case, end tag with blanks")
            << "a<SCRIPT type=x>alert('</p>')</script >b" << "ab";
        // Text in a script is skipped up to an end tag with exactly that name: </scripts> does not
        // count, so x</scripts>y goes as a whole.
        QTest::newRow("end tag that only starts like it")
            << "a<script>x</scripts>y</script>b" << "ab";
        QTest::newRow("script left open") << "a<script>alert(1)" << "a";
        QTest::newRow("style and iframe") << "a<style>p{}</style><iframe src=x>t</iframe>b" << "ab";
        QTest::newRow("lone end tags") << "a</script></style>b" << "ab";
        // These elements lose their tags only. The c between them stays, whereas the content of
        // script, style and iframe goes with the tags.
        QTest::newRow("object and embed tags") << "a<object data=x><param name=y>c</object><embed src=z>b"
                                               << "acb";
        QTest::newRow("meta refresh and base") << "<meta http-equiv=refresh content=0><base href=x>a" << "a";
        // A tag that loses an attribute is written anew, so the values that stay get double
        // quotes: src=x becomes src="x".
        QTest::newRow("event handlers") << "<img src=x onerror=alert(1)><b ONclick=\"y\" class=c>t</b>"
                                        << "<img src=\"x\"><b class=\"c\">t</b>";
        QTest::newRow("handler after a quoted >") << "<img alt=\">\" onerror=alert(1)>" << "<img alt=\">\">";
        QTest::newRow("handler after a slash") << "<img/onerror=alert(1)>" << "<img>";
        QTest::newRow("self-closing kept") << "<img src=x onload=y />" << "<img src=\"x\" />";
        // The slash ends the name src, which leaves it without a value, and the pieces that start
        // with = are dropped. A double quote inside a kept value becomes &quot;, because the value
        // is written between double quotes.
        QTest::newRow("names and values as a browser splits them")
            << "<img src/=\"x\" a='q\"' =b onerror=1 c=d\"e>"
            << "<img src a=\"q&quot;\" c=\"d&quot;e\">";
        QTest::newRow("a stray = cannot give a link its value")
            << "<a href/=javascript:alert(1) onclick=x>t</a>" << "<a href>t</a>";
        QTest::newRow("a handler glued to a quoted value") << "<img a=\"x\"onerror=1>" << "<img a=\"x\">";
        QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">t</a>" << "<a>t</a>";
        QTest::newRow("scheme with references and blanks")
            << "<a href=\"&#x6A;ava&#115;cript&colon;x\">t</a><a href=\" j\tava script:x\">u</a>" << "<a>t</a><a>u</a>";
        QTest::newRow("vbscript and svg link")
            << "<a href='vbscript:x'>t</a><svg><a xlink:href=\"javascript:x\">u</a></svg>"
            << "<a>t</a><svg><a>u</a></svg>";
        QTest::newRow("data pages go, data pictures stay")
            << "<a href=\"data:text/html,x\">t</a><img src=\"data:image/png;base64,AA==\">"
            << "<a>t</a><img src=\"data:image/png;base64,AA==\">";
        // <!--> is already a whole comment. The script after it is therefore an element and goes,
        // while the --> that follows is plain text and stays.
        QTest::newRow("comments go, even abrupt ones")
            << "a<!--><script>alert(1)</script>--><!-- c -->b" << "a-->b";
        QTest::newRow("declarations go") << "<!DOCTYPE html><?xml x?>a" << "a";
        // The first tag runs to the first > and is named scr<script, so it stays. The later
        // </script> is a lone end tag and goes, and ipt> is left as text.
        QTest::newRow("nested names do not rebuild a script")
            << "<scr<script>x</script>ipt>alert(1)</scr<script>x</script>ipt>"
            << "<scr<script>xipt>alert(1)</scr<script>xipt>";
        QTest::newRow("tag left open") << "a<img src=\"x" << "a";
        // Each stray < is written as &lt;. Otherwise the one before the script would meet img once
        // the script is gone and form a new tag.
        QTest::newRow("a stray < cannot join what follows a removed element")
            << "1 < 2<<script>x</script>img src=x onerror=alert(1)>" << "1 &lt; 2&lt;img src=x onerror=alert(1)>";
    }
    void removal()
    {
        QFETCH(QString, html);
        QFETCH(QString, safe);
        QCOMPARE(removeActiveHtml(html), safe);
        // Nothing more goes the second time.
        QCOMPARE(removeActiveHtml(safe), safe);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestActiveHtml)
#include "tst_activehtml.moc"
