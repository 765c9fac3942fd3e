/*
 * Times the conversion of two large generated RTF documents to HTML. Two builders compose the
 * documents from a fixed word list and seeded generators, so repeated runs time the same input.
 * The data function builds both once and stores them as rows; the benchmark then passes each row
 * through a buffer, a text stream and a fresh reader. The closing words and an escaped dash that
 * the builders write are what the benchmark looks for in the HTML, so the builders and the checks
 * must change together.
 */
#include "core/uiutil/resourcecontainer.h"
#include "media/rtf/rtfreader.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QTextStream>

#include <random>

using namespace Orbel::UIUtil;

namespace {

// The last paragraph of both kinds of file.
const QByteArray LastWords = QByteArrayLiteral("The last paragraph.");

// About 2.4 MB each.
constexpr int OfficeSuiteParagraphs = 6000;
// Compared before each paragraph is added, so the finished text runs slightly over 2,406,400
// bytes.
constexpr qsizetype ConverterSize = 2350 * 1024;

// The words go into the RTF unescaped, so none may contain a backslash or a brace.
const char* const WordList[] = {
    "lorem", "ipsum",  "dolor", "sit",    "amet",  "consectetur", "adipiscing", "elit",
    "sed",   "do",     "tempor", "magna", "aliqua", "labore",     "dolore",     "incididunt",
    "ut",    "enim",   "minim", "veniam", "quis",  "nostrud",     "ullamco",    "laboris",
};

// Draws words and numbers from one generator. Each draw advances it, so adding, removing or
// reordering a call changes all the text that follows.
class WordSource
{
public:
    explicit WordSource(unsigned seed)
        : m_random(seed)
    {
    }
    // Joins the words with single blanks and leaves none at either end; a count of 0 gives an
    // empty text.
    QByteArray take(int count)
    {
        QByteArray text;
        // Both bounds are inclusive, hence the - 1 for the last valid index.
        std::uniform_int_distribution<int> pick(0, int(std::size(WordList)) - 1);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += ' ';
            text += WordList[pick(m_random)];
        }
        return text;
    }
    // Both ends can be drawn, and low must not exceed high.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

// Random pixels hardly compress, so the picture stays near its raw size: 48 x 48 pixels of three
// bytes are 6912 bytes, or about 13,800 hex digits.
QByteArray pictureHex(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, uint(random()) | 0xFF000000u);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The breaks go in from the end, so that an insertion does not shift the places still to come.
    // With 300 digits, 299 / 128 * 128 gives 256, then 128 follows. The - 1 keeps an exact
    // multiple from getting a break after its last digit.
    QByteArray hex = png.toHex();
    // Writers break picture data into lines of 128 digits.
    for (qsizetype i = (hex.size() - 1) / 128 * 128; i > 0; i -= 128)
        hex.insert(i, '\n');
    return hex;
}

// Laid out as an office suite saves a long formatted document: large font,
// colour, style and list tables, then paragraphs that each restate their whole
// format, runs in groups of their own, list paragraphs with list text,
// Unicode escapes with a hexadecimal fallback, and a picture.
QByteArray officeSuiteRtf(int* paragraphs)
{
    WordSource words(2024);
    QByteArray rtf = "{\\rtf1\\ansi\\deff3\\adeflang1025\n{\\fonttbl";
    for (int f = 0; f < 40; ++f)
        rtf += "{\\f" + QByteArray::number(f) + "\\froman\\fprq2\\fcharset0 Font Family "
            + QByteArray::number(f) + ";}";
    rtf += "}\n{\\colortbl;";
    // The semicolon right after \colortbl makes entry 0 the automatic colour, so these are entries
    // 1 to 60. With c at most 59, red reaches 236 and green falls to 19, both within 0 to 255.
    for (int c = 0; c < 60; ++c)
        rtf += "\\red" + QByteArray::number(c * 4) + "\\green" + QByteArray::number(255 - c * 4)
            + "\\blue" + QByteArray::number(c) + ";";
    rtf += "}\n{\\stylesheet{\\s0\\snext0\\rtlch\\af5\\afs24\\alang1081 \\ltrch\\lang1033"
           "\\langfe2052\\hich\\af3\\loch\\nowidctlpar\\hyphpar0\\ltrpar\\cf0\\f3\\fs24\\lang1033"
           "\\kerning1\\dbch\\af5\\langfe2052 Normal;}\n";
    for (int s = 1; s < 150; ++s)
        rtf += "{\\*\\cs" + QByteArray::number(s) + "\\snext" + QByteArray::number(s)
            + "\\rtlch\\ab \\ltrch\\loch\\b\\f4 ListLabel " + QByteArray::number(s) + ";}\n";
    rtf += "}{\\*\\listtable";
    for (int l = 1; l < 60; ++l) {
        rtf += "{\\list\\listtemplateid" + QByteArray::number(l) + "\n";
        for (int level = 0; level < 9; ++level)
            rtf += "{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0{\\leveltext "
                   "\\'01\\u8226 ?;}{\\levelnumbers;}\\f6\\fi-360\\li720}\n";
        rtf += "\\listid" + QByteArray::number(l) + "}\n";
    }
    rtf += "}{\\*\\generator Office Suite/1.0}{\\info{\\creatim\\yr2024\\mo6\\dy13}}"
           "\\deftab720\\hyphauto1\\viewscale100\n\\formshade\\paperh15840\\paperw12240"
           "\\margl1440\\margr1440\\margt1440\\margb1440\\sectd\\sbknone\\pgndec\n";

    const QByteArray paragraphStart =
        "\\pard\\plain \\s0\\rtlch\\af5\\afs24 \\ltrch\\lang1033\\hich\\af3\\loch\\nowidctlpar"
        "\\ltrpar\\cf0\\f3\\fs24\\kerning1\\ql\\sb0\\sa140";
    const QByteArray picture = pictureHex(48);
    int count = 0;
    // Paragraphs 3, 13, 23 and so on become list items, 600 of the 6000.
    for (; count < OfficeSuiteParagraphs; ++count) {
        rtf += paragraphStart;
        if (count % 10 == 3)
            rtf += "{\\listtext\\pard\\plain  \\u8226\\'95\\tab}\\ilvl0\\ls1 \\li720\\ri0\\lin720"
                   "\\rin0\\fi-360";
        rtf += "{\\loch\n" + words.take(words.between(3, 8)) + " }";
        rtf += "{\\rtlch\\ab \\ltrch\\loch\\b\\loch\n" + words.take(words.between(2, 5)) + "}";
        rtf += "{\\loch\n " + words.take(words.between(4, 8)) + " }";
        // Cycles through colours 1 to 60, the entries the colour table defines, and skips the
        // automatic 0.
        rtf += "{\\rtlch\\ai \\ltrch\\loch\\i\\cf" + QByteArray::number(count % 60 + 1)
            + "\\loch\n" + words.take(words.between(2, 5)) + "}";
        rtf += "{\\loch\n \\u8212\\'97 " + words.take(words.between(2, 6))
            + " \\u8220\\'93caf\\u233\\'e9\\u8221\\'94.}";
        // One picture in the whole document, inside the paragraph's text and before its \par.
        if (count == 100) {
            rtf += "{\\pict\\picscalex100\\picscaley100\\picw48\\pich48\\picwgoal720"
                   "\\pichgoal720\\pngblip\n" + picture + "}";
        }
        rtf += "\n\\par ";
    }
    // This paragraph is not in count, which stays at 6000. Its words come last, so a reader that
    // gives up early loses them. The final brace closes the group opened by \rtf1.
    rtf += "\\pard\\plain \\s0\\ql{\\loch\n" + LastWords + "}\n\\par }\n";
    *paragraphs = count;
    return rtf;
}

// Laid out as a document converter writes Markdown: a short header, then one
// group per paragraph with its format, inline groups for emphasis, Unicode
// escapes with a one-character fallback, bullet items and headings.
QByteArray converterRtf(int* paragraphs)
{
    WordSource words(1999);
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 \\fswiss Helvetica;}{\\f1 \\fmodern "
                     "Courier;}}\n{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
                     "\\widowctrl\\hyphauto\n\n";
    int count = 0;
    while (rtf.size() < ConverterSize) {
        // The heading test comes first and wins where both match: paragraph 240 satisfies 240 % 40
        // == 0 and 240 % 7 == 2, and becomes a heading.
        if (count % 40 == 0) {
            rtf += "{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 \\outlinelevel1 \\b \\fs32 "
                + words.take(3) + "\\par}\n";
        } else if (count % 7 == 2) {
            rtf += "{\\pard \\ql \\f0 \\sa0 \\li360 \\fi-360 \\bullet \\tx360\\tab "
                + words.take(words.between(6, 14)) + " {\\b " + words.take(2) + "}\\par}\n";
        } else {
            rtf += "{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 " + words.take(words.between(10, 20))
                + " {\\b " + words.take(words.between(2, 4)) + "} "
                + words.take(words.between(5, 10)) + " {\\i " + words.take(words.between(2, 4))
                + "} \\u8212- " + words.take(words.between(4, 8))
                + " \\u8220\"quoted\\u8221\" {\\f1 code} caf\\u233?.\\par}\n";
        }
        ++count;
    }
    rtf += "{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 " + LastWords + "\\par}\n}\n";
    *paragraphs = count;
    return rtf;
}

// QBuffer wants a pointer to a modifiable array, so it gets a local one. The array and buffer are
// declared before the stream that reads them, and so outlive it.
QString convert(const QByteArray& rtf, ResourceContainer* resources)
{
    QByteArray data = rtf;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    RTFReader reader;
    reader.parseStream(&stream);
    return reader.toHtml(resources);
}

} // namespace

// Reading and converting long RTF files as the editor and the importers do:
// from bytes through a text stream to HTML. Run one row with
//   media_bench_rtf readAndConvert:"office suite"
// under /usr/bin/time -v to see its peak memory.
class BenchRtf : public QObject
{
    Q_OBJECT

private slots:
    // Generating the documents here keeps that work out of the timing. The row stores the value of
    // paragraphs, so the variable can serve again for the second document.
    void readAndConvert_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<int>("paragraphs");
        int paragraphs = 0;
        const QByteArray office = officeSuiteRtf(&paragraphs);
        QTest::newRow("office suite") << office << paragraphs;
        const QByteArray converter = converterRtf(&paragraphs);
        QTest::newRow("converter") << converter << paragraphs;
    }
    void readAndConvert()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(int, paragraphs);
        // Every backslash counts as a control word, including those of \'95 and \*, so that figure
        // is an upper estimate. The brace count is exact, as the text has no escaped braces.
        qInfo("%.2f MB, %d paragraphs, %lld control words, %lld groups",
              double(rtf.size()) / (1024 * 1024), paragraphs, qlonglong(rtf.count('\\')),
              qlonglong(rtf.count('{')));

        // Declared outside the loop so that the last pass's HTML is still there for the checks.
        // Each pass gets its own container, so nothing piles up from one pass to the next.
        QString html;
        QBENCHMARK {
            ResourceContainer resources;
            html = convert(rtf, &resources);
        }
        // The whole text came through, not an early stop, and so did the
        // Unicode escapes.
        QVERIFY(html.contains(QString::fromLatin1(LastWords)));
        QVERIFY(html.contains(QLatin1String("&#8212;")));
    }
};

ORBEL_TEST_GUILESS_MAIN(BenchRtf)
#include "bench_rtf.moc"
