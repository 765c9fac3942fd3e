/*
 * Checks the word counters against each other and against QTextDocument. Fixed texts pin the
 * numbers first; then the scan in countWords is held to countWordsAtBoundaries over ranges of
 * characters and over random texts. The two HTML counters may answer -1, which leaves the body to
 * a document; any other answer must equal the boundary count of the plain text QTextDocument makes
 * of the same HTML. The HTML tests therefore check two things, whether a body is taken at all and
 * whether its count is right.
 */
#include "core/util/wordcount.h"
#include "tests/support/testenvironment.h"

#include <QTest>
#include <QTextDocument>

#include <random>

namespace {

// The contexts every tried character (at @) is put in: one of each way a
// character takes part in a word.
const QStringList contexts = { QStringLiteral("@"),       QStringLiteral("@@"),     QStringLiteral("a@"),
                               QStringLiteral("@a"),      QStringLiteral("a@a"),    QStringLiteral("1@"),
                               QStringLiteral("@1"),      QStringLiteral("1@1"),    QStringLiteral("_@"),
                               QStringLiteral("@_"),      QStringLiteral("a_@"),    QStringLiteral("@'a"),
                               QStringLiteral("a'@"),     QStringLiteral("@.1"),    QStringLiteral("1.@"),
                               QStringLiteral("\u65e5@"), QStringLiteral("@\u65e5"), QStringLiteral("a @"),
                               QStringLiteral("@\u00e9"), QStringLiteral("\u00b7@"), QStringLiteral("@\u0301") };

QString inContext(QString context, const QString& character)
{
    return context.replace(QLatin1Char('@'), character);
}

// The words of the plain text a document makes of an HTML text.
int documentWords(const QString& html)
{
    // This is the yardstick for both HTML counters. The document resolves tags, references and
    // white space, so only the boundary finder's count of the finished text is left to compare.
    QTextDocument document;
    document.setHtml(html);
    return Orbel::Util::countWordsAtBoundaries(document.toPlainText());
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. The helpers at the end are private but no slots, so they are not run as
// tests.
class TestWordCount : public QObject
{
    Q_OBJECT

private slots:
    void countsWordsInEveryScript_data()
    {
        // The column names and types have to match the QFETCH calls in the test, since a fetch
        // looks its column up by name and checks the type at run time.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");

        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("only spaces and punctuation") << QStringLiteral("  , ; -- ...  ") << 0;
        QTest::newRow("comma and spaces") << QStringLiteral("one, two,  three") << 3;
        // U+2029 and U+2028 part words just as the line feed does, so the four words stay four
        // although no space stands between them.
        QTest::newRow("lines and paragraphs") << QStringLiteral("one\ntwo\u2029three\u2028four") << 4;
        QTest::newRow("apostrophe inside a word") << QStringLiteral("don't stop") << 2;
        QTest::newRow("hyphen splits") << QStringLiteral("e-mail") << 2;
        // A full stop or comma between digits does not end the word: "3.14", "and" and "1,000"
        // make three. The "--" and "..." of the punctuation row have no letters or digits beside
        // them and count nothing.
        QTest::newRow("numbers with separators") << QStringLiteral("3.14 and 1,000") << 3;
        QTest::newRow("underscore joins") << QStringLiteral("snake_case") << 1;
        QTest::newRow("French, composed accents") << QStringLiteral("naïve café") << 2;
        // The combining diaeresis belongs to the letter before it. If it ended a word, this row
        // would give two instead of one.
        QTest::newRow("French, decomposed accent") << QStringLiteral("nai\u0308ve") << 1;
        QTest::newRow("German") << QStringLiteral("Größe und Maße") << 3;
        QTest::newRow("Russian") << QStringLiteral("Привет, мир") << 2;
        QTest::newRow("Greek") << QStringLiteral("Γειά σου κόσμε") << 3;
        QTest::newRow("Arabic") << QStringLiteral("مرحبا بالعالم") << 2;
        QTest::newRow("Hebrew") << QStringLiteral("שלום עולם") << 2;
        QTest::newRow("Hindi, vowel signs inside words") << QStringLiteral("हिन्दी भाषा") << 2;
        // Hangul is counted by its spaces, two words here, unlike the Chinese rows below, where
        // each ideograph is a word of its own.
        QTest::newRow("Korean") << QStringLiteral("한국어 텍스트") << 2;
        QTest::newRow("Chinese, a word per character") << QStringLiteral("我爱你中国") << 5;
        // One Latin word, four ideographs and another Latin word: 1 + 4 + 1 = 6.
        QTest::newRow("Chinese among Latin") << QStringLiteral("Orbel 思维导图 map") << 6;
        // The three bold letters take two UTF-16 code units each. A counter that went by single
        // units would see surrogates instead of letters and could miss the first word.
        QTest::newRow("letters outside the basic plane") << QStringLiteral("𝐀𝐁𝐂 def") << 2;
        QTest::newRow("emoji is no word") << QStringLiteral("😀 smile") << 1;
    }

    void countsWordsInEveryScript()
    {
        QFETCH(QString, text);
        QFETCH(int, words);
        // Both counters are held to the same fixed number. The later tests only compare the two
        // with each other, and would not notice if both were wrong in the same way.
        QCOMPARE(Orbel::Util::countWords(text), words);
        QCOMPARE(Orbel::Util::countWordsAtBoundaries(text), words);
    }

    // The scan that counts most texts without the boundary finder gives the
    // finder's count for every character of the planes it knows, in every
    // context that tells how a character joins words.
    void scanEqualsTheBoundaryFinderForEveryCharacter_data()
    {
        // The range runs from "from" up to but not including "to", so the first row tries U+0001
        // to U+00FF and leaves out the null character.
        QTest::addColumn<uint>("from");
        QTest::addColumn<uint>("to");
        QTest::addColumn<uint>("step");
        QTest::newRow("ASCII and Latin-1") << 0x1U << 0x100U << 1U;
        QTest::newRow("Latin extended, Greek, Cyrillic") << 0x100U << 0x600U << 1U;
        QTest::newRow("general punctuation") << 0x2000U << 0x2070U << 1U;
        QTest::newRow("CJK symbols") << 0x3000U << 0x3040U << 1U;
        // The range starts 16 characters before the ideographs at U+4E00 and runs past their end
        // at U+9FFF, so a limit in the scan that is off by one shows up. The two rows below
        // overlap their blocks in the same way.
        QTest::newRow("CJK ideographs") << 0x4DF0U << 0xA010U << 1U;
        QTest::newRow("mathematical letters") << 0x1D3F0U << 0x1D810U << 1U;
        QTest::newRow("pictographs and emoji") << 0x1F2F0U << 0x1FA10U << 1U;
    }

    void scanEqualsTheBoundaryFinderForEveryCharacter()
    {
        QFETCH(uint, from);
        QFETCH(uint, to);
        QFETCH(uint, step);
        for (char32_t code = from; code < to; code += step) {
            // Half of a surrogate pair is no character, so it is not turned into a text of its
            // own.
            if (QChar::isSurrogate(code))
                continue;
            // Above U+FFFF this string holds two code units, so the contexts also check that the
            // scan reads pairs whole.
            const QString character = QString::fromUcs4(&code, 1);
            for (const QString& context : contexts) {
                const QString text = inContext(context, character);
                // Only agreement is asked for here, not a particular number. QFAIL leaves the
                // function, so a row reports its first mismatch and tries no further characters.
                if (Orbel::Util::countWords(text) != Orbel::Util::countWordsAtBoundaries(text))
                    QFAIL(qPrintable(QStringLiteral("U+%1 in \"%2\": %3 words, the finder finds %4")
                                         .arg(uint(code), 4, 16, QLatin1Char('0'))
                                         .arg(text)
                                         .arg(Orbel::Util::countWords(text))
                                         .arg(Orbel::Util::countWordsAtBoundaries(text))));
            }
        }
    }

    // Random texts of known and unknown characters mixed.
    void scanEqualsTheBoundaryFinderOnRandomTexts_data()
    {
        QTest::addColumn<unsigned>("seed");
        // Each seed is a row of its own, so a failure names the seed to repeat. The generator's
        // sequence is fixed by the standard, but the distributions' results may differ between
        // standard libraries.
        for (const unsigned seed : { 1U, 2U, 3U, 4U })
            QTest::addRow("seed %u", seed) << seed;
    }

    void scanEqualsTheBoundaryFinderOnRandomTexts()
    {
        QFETCH(unsigned, seed);
        // The order matters: the test below cuts this list after its first 22 entries, which end
        // with U+0301. A character inserted before that point pushes another one out of the even
        // rounds.
        const QList<char32_t> alphabet = { 'a',     'Z',     '0',     '9',     ' ',     '\t',    '\n',    '.',
                                           ',',     ';',     ':',     '\'',    '_',     '-',     '"',     '&',
                                           0xE9,    0xDF,    0xB7,    0xA0,    0xAD,    0x301,   0x3B1,   0x416,
                                           0x5D0,   0x627,   0x2019,  0x2018,  0x2024,  0x2027,  0x200D,  0x2028,
                                           0x30A2,  0x3042,  0x65E5,  0x672C,  0xAC00,  0x1D49C, 0x1F4A1, 0x1F3FB,
                                           0x1F1E9, 0x1F1EA, 0x2460,  0xB2,    0xFF0E,  0x3001 };
        std::mt19937 random(seed);
        // A text has 1 to 12 characters, so the empty text never comes up here; the fixed rows
        // cover it.
        std::uniform_int_distribution<int> length(1, 12);
        std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
        // Every other text is of the first characters alone, which the scan
        // counts without the finder.
        for (int round = 0; round < 20000; ++round) {
            QString text;
            const int limit = round % 2 == 0 ? 22 : int(alphabet.size());
            for (int n = length(random); n > 0; --n) {
                // Even rounds fold the index into the first 22 entries. With 46 entries the
                // indexes 0, 22 and 44 all give 'a', and 1, 23 and 45 give 'Z', so these two come
                // up slightly more often than the rest. Odd rounds use the index as drawn.
                const char32_t code = alphabet.at(round % 2 == 0 ? pick(random) % limit : pick(random));
                text += QString::fromUcs4(&code, 1);
            }
            if (Orbel::Util::countWords(text) != Orbel::Util::countWordsAtBoundaries(text))
                QFAIL(qPrintable(QStringLiteral("\"%1\": %2 words, the finder finds %3")
                                     .arg(text)
                                     .arg(Orbel::Util::countWords(text))
                                     .arg(Orbel::Util::countWordsAtBoundaries(text))));
        }
    }

    // A simple HTML body counts as the plain text a document makes of it.
    void simpleHtmlCountsAsItsDocumentText_data()
    {
        QTest::addColumn<QString>("html");
        // Whether it takes the way without a document.
        QTest::addColumn<bool>("simple");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("plain text") << QStringLiteral("one two  three") << true;
        QTest::newRow("one paragraph") << QStringLiteral("<p>Body of idea 10: idea map</p>") << true;
        // The document puts a line end between blocks, so this is "one" and "two", not "onetwo". A
        // counter that merely dropped the tags would find one word.
        QTest::newRow("paragraphs join no words") << QStringLiteral("<p>one</p><p>two</p>") << true;
        // The tag is taken in four spellings, with and without a slash or space and in capitals.
        // Each one parts words, so the text has five.
        QTest::newRow("line breaks") << QStringLiteral("a<br>b<br/>c<br />d<BR>e") << true;
        QTest::newRow("white space across lines") << QStringLiteral("<p>\n  one\ttwo\r\n</p>\n<p>three</p>") << true;
        QTest::newRow("text before a paragraph") << QStringLiteral("one<p>two</p>three") << true;
        // An end tag with no open paragraph makes the counter give up, although the body holds
        // nothing but text and paragraph tags.
        QTest::newRow("end of no paragraph") << QStringLiteral("one</p>two<p>three</p></p>four") << false;
        QTest::newRow("whitespace only") << QStringLiteral("<p> \n </p>") << true;
        QTest::newRow("apostrophes and numbers") << QStringLiteral("<p>don't 3.14 1,000 a.b a:b</p>") << true;
        // Two ideographs, one word that begins with a letter outside the basic plane, nothing for
        // the emoji and one more word make four.
        QTest::newRow("CJK and emoji") << QStringLiteral("<p>\u65e5\u672c \U0001D49Cxiom \U0001F4A1 Gr\u00fcnde</p>") << true;
        QTest::newRow("entity") << QStringLiteral("<p>fish &amp; chips</p>") << false;
        // Read as a document this is the single word "don't". The simple counter resolves no
        // references, so it has to decline rather than count around the ampersand.
        QTest::newRow("entity joining words") << QStringLiteral("<p>don&#39;t</p>") << false;
        QTest::newRow("no-break space entity") << QStringLiteral("<p>a&nbsp;b</p>") << false;
        // "boldface" is one word across the end of the tag. The simple counter leaves inline tags
        // alone; the same body is taken by countDocumentHtmlWords in the next test.
        QTest::newRow("inline tags") << QStringLiteral("<p><b>bold</b>face</p>") << false;
        QTest::newRow("styled paragraph") << QStringLiteral("<p style=\"margin:0\">one</p>") << false;
        QTest::newRow("head and style")
            << QStringLiteral("<html><head><style>p { }</style></head><body><p>one</p></body></html>") << false;
        QTest::newRow("stray tag end") << QStringLiteral("<p>a > b</p>") << false;
        QTest::newRow("combining accent") << QStringLiteral("<p>nai\u0308ve</p>") << false;
        QTest::newRow("soft hyphen") << QStringLiteral("<p>co\u00adop</p>") << false;
    }

    void simpleHtmlCountsAsItsDocumentText()
    {
        QFETCH(QString, html);
        QFETCH(bool, simple);
        const int counted = Orbel::Util::countSimpleHtmlWords(html);
        // This fails in both directions: when the counter gives up on a body it should count, and
        // when it counts one it should leave. Teaching the counter a new construct therefore means
        // changing the flag of its row too.
        QCOMPARE(counted != -1, simple);
        if (simple)
            QCOMPARE(counted, documentWords(html));
    }

    // A body as a QTextDocument writes it counts as the plain text a
    // document makes of it again; what the counter does not read is left to
    // the document.
    void writtenHtmlCountsAsItsDocumentText_data()
    {
        QTest::addColumn<QString>("html");
        // Whether it takes the way without a document.
        QTest::addColumn<bool>("counted");
        QTest::newRow("paragraphs") << written(paragraph(QStringLiteral("one two")) + paragraph(QStringLiteral("three")))
                                    << true;
        QTest::newRow("formats inside words")
            << written(paragraph(QStringLiteral("gr<span style=\" font-weight:700;\">\u00fcn</span>de and "
                                                "<span style=\" font-style:italic;\">it</span>alic")))
            << true;
        // The apostrophe and the full stop each stand in a tag of their own, yet join what is on
        // both sides: "don't" and "3.14", two words. The counter must carry its state across tags
        // to see this.
        QTest::newRow("apostrophe in a span")
            << written(paragraph(QStringLiteral("don<span style=\" font-weight:700;\">'</span>t 3<b>.</b>14")))
            << true;
        QTest::newRow("list")
            << written(QStringLiteral("<ul style=\"margin-top: 0px; margin-bottom: 0px; margin-left: 0px; "
                                      "margin-right: 0px; -qt-list-indent: 1;\"><li style=\" margin-top:12px;\">one "
                                      "two</li>\n<li style=\" margin-top:0px;\">three</li></ul>"))
            << true;
        QTest::newRow("line break and empty paragraph")
            << written(paragraph(QStringLiteral("one<br />two")) +
                       QStringLiteral("<p style=\"-qt-paragraph-type:empty; margin-top:0px;\"><br /></p>") +
                       paragraph(QStringLiteral("three")))
            << true;
        QTest::newRow("references")
            << written(paragraph(QStringLiteral("fish &amp; chips &lt;tag&gt; &quot;q&quot; a&nbsp;b don&#39;t "
                                                "&#x65e5;&#26412; x&#8217;y")))
            << true;
        // "Head" and "ing" make one word, "li" and "nk" another. The address in the link, with its
        // reference, is an attribute and adds nothing.
        QTest::newRow("link and heading")
            << written(QStringLiteral("<h1 style=\" margin-top:18px;\"><span style=\" font-size:xx-large; "
                                      "font-weight:700;\">Head</span>ing</h1>") +
                       paragraph(QStringLiteral("<a href=\"https://example.org/?a=1&amp;b=2\"><span style=\" "
                                                "text-decoration: underline; color:#0000ff;\">li</span></a>nk")))
            << true;
        QTest::newRow("scripts") << written(paragraph(QStringLiteral("\u65e5\u672c \U0001D49Cxiom \U0001F4A1 Stra\u00dfe")))
                                 << true;
        // The title is not part of the document's text, so the count is one.
        QTest::newRow("title in the head")
            << QStringLiteral("<html><head><title>three hidden words</title></head><body><p>one</p></body></html>")
            << true;
        QTest::newRow("no document type") << QStringLiteral("<html><body><p>one <b>two</b></p></body></html>") << true;
        QTest::newRow("no body tag") << QStringLiteral("<p><b>bold</b>face</p>") << true;
        // Without a body tag, text straight after the head is left to the document, whereas a body
        // with no head at all, as in the row above, is counted.
        QTest::newRow("text between the head and the body")
            << QStringLiteral("<html><head><title>x</title></head>word") << false;
        QTest::newRow("paragraph between the head and the body")
            << QStringLiteral("<html><head></head><p>word</p></html>") << false;
        QTest::newRow("space of its own format")
            << written(paragraph(QStringLiteral("<span style=\" font-weight:700;\">one</span><span style=\" "
                                                "font-style:italic;\"> </span>two")))
            << true;
        // The style sheet in the frame sets pre-wrap for paragraphs, so a line end inside one is
        // not mere layout. The counter declines it, though it takes the line ends that the frame
        // has between blocks.
        QTest::newRow("line end inside a paragraph")
            << written(paragraph(QStringLiteral("one<span style=\" font-weight:700;\">\n</span>two"))) << false;
        QTest::newRow("table") << written(QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>")) << false;
        QTest::newRow("picture") << written(paragraph(QStringLiteral("a<img src=\"x.png\" />b"))) << false;
        QTest::newRow("comment") << written(paragraph(QStringLiteral("a<!-- b -->c"))) << false;
        QTest::newRow("comment in the style sheet")
            << QStringLiteral("<html><head><style>p <!--{ margin: 0; }</style></head><body><p>one</p></body></html>")
            << false;
        // The comment mark stands inside an attribute value, where no comment would be expected.
        // The counter declines such a body instead of choosing a reading.
        QTest::newRow("comment in a quoted value")
            << written(paragraph(QStringLiteral("one <a href=\"#x<!--StartFragment-->y\">two</a></p><p>three four")))
            << false;
        QTest::newRow("other reference") << written(paragraph(QStringLiteral("caf&eacute;"))) << false;
        // 150 is a control code in Unicode but a dash in Windows-1252, so what the reference
        // yields depends on the reader. It is left to the document.
        QTest::newRow("Windows-1252 reference") << written(paragraph(QStringLiteral("a&#150;b"))) << false;
        QTest::newRow("hidden by a style")
            << written(paragraph(QStringLiteral("a <span style=\"display:none\">b</span>"))) << false;
        // CSS property names are not case-sensitive, so the search for hiding styles has to find
        // them in capitals as well. Text that was hidden but counted would make the number too
        // high.
        QTest::newRow("hidden by a style in capitals")
            << written(paragraph(QStringLiteral("a <span style=\"DISPLAY:none\">b</span>"))) << false;
        QTest::newRow("hidden by a style, capital first")
            << written(paragraph(QStringLiteral("a <span style=\" font-weight:700; Visibility:hidden;\">b</span> c")))
            << false;
        // A > inside quotes, double or single, does not end the tag. Ending it there would turn y"
        // and the rest of the attributes into text; read rightly, the body has three words.
        QTest::newRow("tag end in a quoted value")
            << written(paragraph(QStringLiteral("one <a href=\"x>y\" title='a > b'>two</a> three"))) << true;
        // The mark comes late in a long value, so a check of just the beginning of the value would
        // miss it.
        QTest::newRow("comment far into a quoted value")
            << written(paragraph(QStringLiteral("one <a href=\"https://example.org/some/path<!--x-->\">two</a></p>"
                                                "<p>three four")))
            << false;
        // The end of the style sheet is found whatever its case; otherwise the body would be
        // swallowed by the sheet and its two words lost.
        QTest::newRow("style sheet closed in capitals")
            << QStringLiteral("<html><head><style>p { margin: 0; }</STYLE></head><body><p>one two</p></body></html>")
            << true;
        QTest::newRow("text after the body") << (written(paragraph(QStringLiteral("a"))) + QStringLiteral("b")) << false;
        QTest::newRow("stray tag end") << written(paragraph(QStringLiteral("a > b"))) << false;
        QTest::newRow("quote not after an equals sign")
            << written(paragraph(QStringLiteral("one <a href5\"x'>two</a> three\" title=\"y\">four</a>"))) << false;
        QTest::newRow("name run on")
            << written(paragraph(QStringLiteral("one<br/rrrr>two three"))) << false;
        QTest::newRow("end of a block never started")
            << written(paragraph(QStringLiteral("one")) + QStringLiteral("cafont-family</h1>f-z")) << false;
        QTest::newRow("other tag") << written(paragraph(QStringLiteral("<blink>a</blink>"))) << false;
        QTest::newRow("tag left open") << written(paragraph(QStringLiteral("a <span"))) << false;
        QTest::newRow("combining accent") << written(paragraph(QStringLiteral("nai\u0308ve"))) << false;
    }

    void writtenHtmlCountsAsItsDocumentText()
    {
        QFETCH(QString, html);
        QFETCH(bool, counted);
        const int words = Orbel::Util::countDocumentHtmlWords(html);
        // As in the simple test, -1 must come exactly where the row expects it, so a body that is
        // suddenly counted fails just as one that is suddenly declined.
        QCOMPARE(words != -1, counted);
        if (counted)
            QCOMPARE(words, documentWords(html));
    }

    // Bodies of random words, formats, references, paragraphs, lists and
    // line breaks in the written form: each is counted without a document,
    // as a document counts it.
    void writtenBodiesCountWithoutADocument()
    {
        // The pieces are set next to each other with nothing between them, so words run on across
        // formats and references: "word", a bold "_" and "3.14" together are one word. Spaces,
        // tabs, no-break spaces and line breaks have to be drawn to part them.
        const QStringList pieces = { QStringLiteral("word"),  QStringLiteral("Gr\u00fcnde"),
                                     QStringLiteral("\u65e5\u672c"), QStringLiteral("3.14"),
                                     QStringLiteral("don't"), QStringLiteral("&amp;"),
                                     QStringLiteral("&nbsp;"), QStringLiteral("&#39;"),
                                     QStringLiteral(" "),     QStringLiteral("."),
                                     QStringLiteral("_"),     QStringLiteral("\U0001D49C"),
                                     QStringLiteral("<br />"), QStringLiteral("\t") };
        // opens and closes go together by index, which is why the span's end tag is listed twice.
        // An entry added to one needs its partner at the same place in the other.
        const QStringList opens = { QStringLiteral("<span style=\" font-weight:700;\">"),
                                    QStringLiteral("<span style=\" font-style:italic;\">"),
                                    QStringLiteral("<a href=\"x\">") };
        const QStringList closes = { QStringLiteral("</span>"), QStringLiteral("</span>"), QStringLiteral("</a>") };
        std::mt19937 random(70);
        // Gives a number from 0 to n - 1, so n must be at least 1.
        const auto pick = [&random](qsizetype n) { return int(std::uniform_int_distribution<qsizetype>(0, n - 1)(random)); };
        for (int round = 0; round < 1500; ++round) {
            QString body;
            const int blocks = 1 + pick(4);
            const bool list = pick(4) == 0;
            if (list)
                body += QStringLiteral("<ul style=\"-qt-list-indent: 1;\">");
            for (int b = 0; b < blocks; ++b) {
                body += list ? QStringLiteral("<li style=\" margin-top:0px;\">")
                             : QStringLiteral("<p style=\" margin-top:0px;\">");
                // A block gets 0 to 11 pieces, so empty paragraphs and list items occur as well.
                for (int n = pick(12); n > 0; --n) {
                    // With three formats, kind runs from 0 to 5: 0 to 2 wrap the piece in that
                    // format, 3 to 5 leave it plain, so about half the pieces are formatted.
                    const int kind = pick(int(opens.size()) + 3);
                    if (kind < opens.size())
                        body += opens.at(kind) + pieces.at(pick(pieces.size())) + closes.at(kind);
                    else
                        body += pieces.at(pick(pieces.size()));
                }
                body += list ? QStringLiteral("</li>\n") : QStringLiteral("</p>\n");
            }
            if (list)
                body += QStringLiteral("</ul>");
            // Half the bodies carry line ends inside paragraphs, which the
            // writer never puts there: those may be left to the document.
            const bool lineEnds = round % 2 == 1;
            // Tabs come into the body only as pieces, so this puts line ends inside the blocks and
            // nowhere else.
            if (lineEnds)
                body.replace(QLatin1String("\t"), QLatin1String("\n"));
            const QString html = written(body);
            // The document is built here rather than in documentWords() because the failure
            // message shows its plain text too.
            QTextDocument document;
            document.setHtml(html);
            const int expected = Orbel::Util::countWordsAtBoundaries(document.toPlainText());
            const int words = Orbel::Util::countDocumentHtmlWords(html);
            // Without line ends -1 is a failure as well, since it never equals the expected count.
            // With line ends -1 is let through, but any other wrong number still fails.
            if ((words != -1 || !lineEnds) && words != expected)
                QFAIL(qPrintable(QStringLiteral("%1: %2 words, the document has %3 in \"%4\"")
                                     .arg(body)
                                     .arg(words)
                                     .arg(expected)
                                     .arg(document.toPlainText())));
        }
    }

private:
    // A body in the frame a QTextDocument writes around it.
    static QString written(const QString& body)
    {
        // The frame makes the counter pass a document type, a head with a style sheet full of
        // braces and quotes, and a body tag with quotes inside its attribute, before it meets the
        // first word.
        return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                              "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n<html><head><meta "
                              "name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" /><style "
                              "type=\"text/css\">\np, li { white-space: pre-wrap; }\nhr { height: 1px; border-width: "
                              "0; }\nli.unchecked::marker { content: \"\\2610\"; }\nli.checked::marker { content: "
                              "\"\\2612\"; }\n</style></head><body style=\" font-family:'DejaVu Sans'; "
                              "font-size:9pt; font-weight:400; font-style:normal;\">\n")
            + body + QStringLiteral("</body></html>");
    }

    static QString paragraph(const QString& text)
    {
        // The text goes in as markup, unescaped. Rows rely on this to add tags and references, and
        // even to close the paragraph and open another.
        return QStringLiteral("<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
                              "-qt-block-indent:0; text-indent:0px;\">")
            + text + QStringLiteral("</p>");
    }
};

ORBEL_TEST_GUILESS_MAIN(TestWordCount)

#include "tst_wordcount.moc"
