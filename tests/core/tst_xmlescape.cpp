/*
 * Checks the XML text helpers: escaping, unescaping and the removal of characters XML 1.0 cannot
 * hold. Tables fix the results for chosen texts, and a run of random texts then checks that
 * unescaping undoes escaping. The reverse is not expected, because unescaping also reads forms
 * that escaping does not write, such as &apos; and decimal references.
 */
#include "core/uiutil/xmlescape.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QRandomGenerator>

using namespace Orbel::UIUtil;

class TestXmlEscape : public QObject
{
    Q_OBJECT

private slots:
    void escapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("ampersand") << "a & b" << "a &amp; b";
        QTest::newRow("markup") << "<p class=\"x\">" << "&lt;p class=&quot;x&quot;&gt;";
        QTest::newRow("apostrophe stays") << "it's" << "it's";
        // The ampersand of text that looks like an entity is escaped too, or unescaping would turn
        // it into "<" and the text would not come back.
        QTest::newRow("entity text") << "&lt;" << "&amp;lt;";
        QTest::newRow("other characters") << "Grüße\n\t€" << "Grüße\n\t€";
        QTest::newRow("empty") << "" << "";
    }
    void escapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        // Each row is read both ways, so the escaped column must also unescape to exactly the text
        // column.
        QCOMPARE(escapeXmlEntities(text), escaped);
        QCOMPARE(unescapeXmlEntities(escaped), text);
    }

    void unescapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unescaped");
        QTest::newRow("less than") << "a &lt; b" << "a < b";
        QTest::newRow("apostrophe") << "it&apos;s" << "it's";
        QTest::newRow("all five") << "&lt;&gt;&quot;&apos;&amp;" << "<>\"'&";
        // References of one and two decimal digits are resolved, 65 to "A" and 9 to a tab. Those
        // with four digits or in hexadecimal stay as they stand.
        QTest::newRow("decimal references") << "&#65;&#66;" << "AB";
        QTest::newRow("one digit") << "&#9;" << "\t";
        QTest::newRow("four digits stay") << "&#1234;" << "&#1234;";
        QTest::newRow("hexadecimal stays") << "&#x41;" << "&#x41;";
        QTest::newRow("upper case stays") << "&LT;&Amp;" << "&LT;&Amp;";
        QTest::newRow("lone ampersand") << "a & b" << "a & b";
        QTest::newRow("escaped entity text") << "&amp;lt;" << "&lt;";
        // &#38; gives "&", which now stands before "lt;". The result is not read a second time, so
        // it stays "&lt;" and does not become "<".
        QTest::newRow("replacements are not read again") << "&#38;lt;" << "&lt;";
        QTest::newRow("unterminated") << "&lt" << "&lt";
    }
    void unescapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, unescaped);
        QCOMPARE(unescapeXmlEntities(text), unescaped);
    }

    // What an XML 1.0 document cannot hold is dropped, everything else kept.
    void xmlText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << "Grüße €" << "Grüße €";
        QTest::newRow("tab, line feed, carriage return") << "a\tb\nc\rd" << "a\tb\nc\rd";
        QTest::newRow("control characters") << QString::fromUtf16(u"a\u0001b\u001Fc") << "abc";
        // The null character is added as a QChar because a plain string literal would end at it.
        QTest::newRow("nul") << QString(QChar(0)) + "a" << "a";
        QTest::newRow("non-characters") << QString::fromUtf16(u"a\uFFFEb\uFFFF") << "ab";
        QTest::newRow("surrogate pair") << QString::fromUtf16(u"\U0001F600x") << QString::fromUtf16(u"\U0001F600x");
        // Half a surrogate pair is dropped wherever it stands: before another character, at the
        // end or in the middle. The row above shows that a whole pair is kept.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + "x" << "x";
        QTest::newRow("high surrogate at the end") << "x" + QString(QChar(0xD83D)) << "x";
        QTest::newRow("lone low surrogate") << "x" + QString(QChar(0xDE00)) + "y" << "xy";
        QTest::newRow("empty") << "" << "";
    }
    void xmlText()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(toXmlText(text), kept);
        QCOMPARE(isXmlText(text), kept == text);
        QVERIFY(isXmlText(kept));
    }

    void everyTextSurvivesARoundTrip()
    {
        // The letters and signs are those that entities are made of, so random texts can spell
        // "&lt;", "&quot;" or "&#19;" and broken pieces of them, the cases where escaping could go
        // wrong.
        const QString alphabet = QStringLiteral("&;#ltgampquos<>\"'19x ");
        QRandomGenerator random(42);
        for (int i = 0; i < 5000; ++i) {
            QString text;
            // The length runs from 0 to 11, so the empty text is among those tried. The fixed seed
            // gives the same texts on each run.
            const int length = random.bounded(12);
            for (int j = 0; j < length; ++j)
                text += alphabet.at(random.bounded(int(alphabet.size())));
            QCOMPARE(unescapeXmlEntities(escapeXmlEntities(text)), text);
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestXmlEscape)
#include "tst_xmlescape.moc"
