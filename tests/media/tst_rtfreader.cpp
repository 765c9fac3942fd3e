/*
 * Feeds RTF to the reader and checks its two steps: parseStream() builds an XML tree of groups,
 * keywords and texts, and toHtml() turns that tree into HTML and puts the pictures it decodes into
 * a ResourceContainer. The tests follow that path: first the tree in the compact form of
 * dumpElement(), then the exact HTML, then sample files whose HTML is loaded into a QTextDocument
 * and judged by its texts, formats, lists and images. Small PNG files and metafiles are built in
 * memory, so their sizes and colours are known. Broken and extremely nested input has to end in a
 * complete document.
 */
#include "core/uiutil/resourcecontainer.h"
#include "media/rtf/rtfreader.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QBuffer>
#include <QColor>
#include <QDomElement>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRandomGenerator>
#include <QSize>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextStream>
#include <QUuid>

#include <utility>

using namespace Orbel::UIUtil;

namespace {

// The tree in a compact form: (group) [keyword:parameter] 'text'.
QString dumpElement(const QDomElement& element)
{
    // Goes through the child elements in order and calls itself for groups. The element passed in
    // is not printed itself, so the document's outermost group already shows as a pair of
    // parentheses. A keyword without a number keeps the colon: the b word alone gives [b:], with a
    // zero it gives [b:0].
    QStringList parts;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("group"))
            parts << QLatin1Char('(') + dumpElement(child) + QLatin1Char(')');
        else if (child.tagName() == QLatin1String("keyword"))
            parts << QStringLiteral("[%1:%2]").arg(child.attribute(QStringLiteral("keyword")),
                                                  child.attribute(QStringLiteral("parameter")));
        else
            parts << QLatin1Char('\'') + child.attribute(QStringLiteral("text")) + QLatin1Char('\'');
    }
    return parts.join(QLatin1Char(' '));
}

QString parsedTree(const QString& rtf)
{
    // The stream reads from a string it is given by pointer, so it needs a modifiable copy that
    // lives as long as the stream.
    QString text = rtf;
    QTextStream stream(&text, QIODevice::ReadOnly);
    RTFReader reader;
    reader.parseStream(&stream);
    return dumpElement(reader.tree().documentElement());
}

QString convert(const QString& rtf, ResourceContainer* resources)
{
    // The container is passed on unchanged, even as null, since withoutContainerNothing() relies
    // on that. parseStream() has to come first: toHtml() works on the tree it built.
    QString text = rtf;
    QTextStream stream(&text, QIODevice::ReadOnly);
    RTFReader reader;
    reader.parseStream(&stream);
    return reader.toHtml(resources);
}

// The body of the converted document.
QString convertBody(const QString& rtf, ResourceContainer* resources = nullptr)
{
    // toHtml() answers an empty string without a container, so a test that has no interest in
    // pictures gets a temporary one.
    ResourceContainer own;
    const QString html = convert(rtf, resources ? resources : &own);
    const QString head = QStringLiteral("<html><head></head><body>");
    const QString tail = QStringLiteral("</body></html>");
    // With an unexpected frame the HTML comes back marked instead of cut at the wrong places, so a
    // failed comparison shows all of it.
    if (!html.startsWith(head) || !html.endsWith(tail))
        return QStringLiteral("not a document: ") + html;
    return html.mid(head.size(), html.size() - head.size() - tail.size());
}

QString span(const QString& text, const QString& family = QString(), int size = 12,
             const QString& color = QStringLiteral("#000000"))
{
    // The defaults are what a run has when the RTF names no font, size or colour. The space before
    // the closing quote belongs to the output, as the comparison is exact. Colour and text are
    // filled in by one arg() call, so a percent sign with a digit in the text is not taken for a
    // place to fill.
    return QStringLiteral("<span style=\"font-family:%1;font-size:%2pt;color:%3; \">%4</span>")
        .arg(family)
        .arg(size)
        .arg(color, text);
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QByteArray pngBytes(const QSize& size, const QColor& color)
{
    // RGB32 has no transparency, so a decoded pixel compares equal to an opaque colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void putU16(QByteArray& bytes, int value)
{
    // Low byte first, as metafiles store numbers: 0x020B becomes the bytes 0B 02.
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

void putU32(QByteArray& bytes, quint32 value)
{
    // The low word goes first, and putU16() orders the bytes inside each word: 0x9AC6CDD7 becomes
    // D7 CD C6 9A.
    putU16(bytes, int(value & 0xFFFF));
    putU16(bytes, int(value >> 16));
}

// A metafile of width by height units filled with one red rectangle; with
// the placeable header the units are twips (1440 a inch).
QByteArray redMetafile(int width, int height, bool placeable = true)
{
    QByteArray records;
    // A record starts with its length in 16-bit words, counting the length itself (two words) and
    // the function number (one). The rectangle with four parameters therefore gets 3 + 4 = 7.
    auto record = [&](int function, const QList<int>& parameters) {
        putU32(records, quint32(3 + parameters.size()));
        putU16(records, function);
        for (int parameter : parameters)
            putU16(records, parameter);
    };
    record(0x020B, {0, 0});                   // window origin
    // Metafile records list these parameters in reverse order, so height stands before width here,
    // and the rectangle below is given as bottom, right, top, left.
    record(0x020C, {height, width});          // window extent
    record(0x02FC, {0, 0x00FF, 0x0000, 0});   // solid red brush (COLORREF 0x0000FF)
    record(0x012D, {0});                      // select it
    record(0x041B, {height, width, 0, 0});    // rectangle
    record(0x0000, {});                       // end

    QByteArray header;
    putU16(header, 1);
    putU16(header, 9);
    putU16(header, 0x0300);
    // The length of header and records in words, without the placeable header. The header has 18
    // bytes and the records 5 + 5 + 7 + 4 + 7 + 3 = 31 words, so the value is 9 + 31 = 40.
    putU32(header, quint32((18 + records.size()) / 2));
    // The number of objects the drawing creates, here the brush alone.
    putU16(header, 1);
    // The length of the longest record in words; the brush and the rectangle both have 7. It has
    // to grow if a longer record is added above.
    putU32(header, 7);
    putU16(header, 0);
    if (!placeable)
        return header + records;

    QByteArray bytes;
    putU32(bytes, 0x9AC6CDD7);
    putU16(bytes, 0);
    putU16(bytes, 0);
    putU16(bytes, 0);
    // Left and top are 0 above, so width and height are the right and bottom edges. With 1440
    // units an inch, 1440 by 720 makes a frame of 1 by 0.5 inch.
    putU16(bytes, width);
    putU16(bytes, height);
    putU16(bytes, 1440);
    putU32(bytes, 0);
    quint16 checksum = 0;
    // The checksum is the exclusive or of the ten words before it. The casts to quint8 keep bytes
    // from 0x80 up from being widened as negative numbers, which would spoil the high byte.
    for (int i = 0; i < 20; i += 2)
        checksum ^= quint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
    putU16(bytes, checksum);
    return bytes + header + records;
}

// A picture expected in a converted document: its size and some pixels.
struct PictureCheck
{
    QSize size;
    // Points are counted from the top left corner and must lie inside size; verifyConverted()
    // compares the size first.
    QList<std::pair<QPoint, QColor>> pixels;
};
using PictureChecks = QList<PictureCheck>;

// Colours within a few steps per channel: JPEG pictures are not exact.
bool nearColor(const QColor& actual, const QColor& expected)
{
    // A channel may be off by 16 either way: an expected 255 accepts 239 but not 238. Alpha must
    // match exactly.
    return qAbs(actual.red() - expected.red()) <= 16
        && qAbs(actual.green() - expected.green()) <= 16
        && qAbs(actual.blue() - expected.blue()) <= 16 && actual.alpha() == expected.alpha();
}

// Keeps the numbers the reader reports, in the order of the calls, for reportsProgress().
class ProgressReader : public RTFReader
{
public:
    QList<int> counts;

protected:
    void progress(int charactersRead) override { counts.append(charactersRead); }
};

} // namespace

// addColumn() and QFETCH carry values through QMetaType, so the types are declared ahead of the
// tests, and outside any namespace as the macro requires.
Q_DECLARE_METATYPE(PictureCheck)
Q_DECLARE_METATYPE(PictureChecks)

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    // --- reading pass ---

    void tree_data()
    {
        // Each row gives an RTF text and the tree that dumpElement() prints for it. The
        // backslashes are doubled for C++, so two of them stand for one in the RTF.
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("tree");
        QTest::newRow("document") << "{\\rtf1 Hello}" << "([rtf:1] 'Hello')";
        QTest::newRow("delimiter space dropped") << "{\\b0 x}" << "([b:0] 'x')";
        QTest::newRow("second space is text") << "{\\b0  x}" << "([b:0] ' x')";
        QTest::newRow("word with sign") << "{\\fs24\\li-720 a}" << "([fs:24] [li:-720] 'a')";
        // The star is a keyword of its own. The tilde is stored as the parameter of a keyword
        // without a name, and the space after it is dropped as a delimiter.
        QTest::newRow("star and tilde") << "{\\*\\~ x}" << "([*:] [:~] 'x')";
        // Letters right after the tilde become the keyword's name, with the tilde as parameter, so
        // the x is not a text in the tree. The conversion has to put such a word back; the row
        // about symbols from an office suite checks that.
        QTest::newRow("tilde glued to a word") << "{\\~x}" << "([x:~])";
        // An escaped character becomes a text element of its own, which is why the letter between
        // the braces is not joined with them.
        QTest::newRow("escaped braces") << "{\\{a\\}}" << "('{' 'a' '}')";
        QTest::newRow("control symbols") << "{\\\\\\-\\_}" << "('\\' '-' '_')";
        // The byte is read in the Windows-1252 code page, where 0x80 is the euro sign; in Latin-1
        // it would be a control character.
        QTest::newRow("hex euro") << "{\\'80}" << "('\u20AC')";
        QTest::newRow("hex latin") << "{Caf\\'e9}" << "('Caf' '\u00E9')";
        QTest::newRow("hex not a number") << "{\\'zz}" << QStringLiteral("('%1')").arg(QChar(0));
        // A sign followed by a digit is not read as a number, so no byte is made from minus one;
        // the two characters stay as text.
        QTest::newRow("hex signed pair kept") << "{\\'-1}" << "('-1')";
        QTest::newRow("line breaks and tabs dropped") << "{a\r\nb\tc}" << "('abc')";
        // Characters stay as they are; the conversion escapes them.
        QTest::newRow("markup characters kept") << "{a<b & &lt;}" << "('a<b & &lt;')";
        QTest::newRow("nested") << "{a{\\b b}c}" << "('a' ([b:] 'b') 'c')";
        // The extra brace ends the reading, so the group after it does not reach the tree.
        QTest::newRow("closing brace too many drops the rest") << "{a}}{b}" << "('a')";
        QTest::newRow("unclosed group") << "{a{b" << "('a' ('b'))";
        // The last character counts even without a closing brace.
        QTest::newRow("no braces") << "\\b0 x" << "[b:0] 'x'";
        QTest::newRow("backslash at the end") << "{a}\\" << "('a')";
        // A control word is letters, then an optional "-" and digits.
        QTest::newRow("unicode escape before a hyphen")
            << "{\\u8212-dash}" << "([u:8212] '-dash')";
        QTest::newRow("digits end at a letter") << "{\\fs24x}" << "([fs:24] 'x')";
        QTest::newRow("hyphen without digits is text") << "{\\li-x}" << "([li:] '-x')";
    }
    void tree()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, tree);
        QCOMPARE(parsedTree(rtf), tree);
    }

    void undefinedCodePageByte()
    {
        // The byte 0x81 has no character in Windows-1252. Reading goes on and succeeds, with
        // U+0000 in its place.
        QString text = QStringLiteral("{\\'81}");
        QTextStream stream(&text, QIODevice::ReadOnly);
        RTFReader reader;
        QVERIFY(reader.parseStream(&stream));
        // From the document element down to the group and on to its text element.
        const QDomElement element =
            reader.tree().documentElement().firstChildElement().firstChildElement();
        // A string of one null character, which is not the same as an empty string.
        QCOMPARE(element.attribute(QStringLiteral("text")), QString(QChar(0)));
    }

    void isRtfFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("rtf");
        // The rows fix that the text has to begin with the brace and the rtf word in version 1,
        // without even a space before it.
        QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi Hello}\n") << true;
        QTest::newRow("other version") << QByteArray("{\\rtf2 Hello}") << false;
        QTest::newRow("leading space") << QByteArray(" {\\rtf1 Hello}") << false;
        QTest::newRow("plain text") << QByteArray("Hello") << false;
    }
    void isRtfFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, rtf);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("text.rtf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes the buffered bytes out before isRtfFile() opens the file by its path.
        file.close();
        QCOMPARE(RTFReader::isRtfFile(path), rtf);
        QVERIFY(!RTFReader::isRtfFile(dir.filePath(QStringLiteral("missing.rtf"))));
    }

    void reportsProgress()
    {
        // The text has 7 + 250 + 1 = 258 characters: reports are expected at 100 and 200, and a
        // last one at 258 for the rest, which does not fill another hundred.
        QString text = QStringLiteral("{\\rtf1 ") + QString(250, QLatin1Char('x'))
            + QStringLiteral("}");
        QTextStream stream(&text, QIODevice::ReadOnly);
        ProgressReader reader;
        reader.parseStream(&stream);
        QVERIFY(reader.counts.contains(100));
        QVERIFY(reader.counts.contains(200));
        QVERIFY(std::is_sorted(reader.counts.begin(), reader.counts.end()));
        QCOMPARE(reader.counts.last(), int(text.size()));
    }

    // --- conversion ---

    void toHtml_data()
    {
        // Each row is compared with the whole body, so unexpected output such as a stray break
        // fails too. In the expected strings span() makes the text runs, and the tags around them
        // are written out.
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("body");

        QTest::newRow("font table")
            << "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 Hello}" << span("Hello", "Arial");
        // Without a name in the table the family keyword decides, and fmodern gives Courier New.
        QTest::newRow("font family keyword alone")
            << "{\\rtf1{\\fonttbl{\\f1\\fmodern ;}}\\f1 a}" << span("a", "Courier New");
        // The optional falt group offers an alternative name; its text must not be appended to the
        // font's own name.
        QTest::newRow("font name with escapes and alternative")
            << "{\\rtf1{\\fonttbl{\\f2\\fnil Caf\\'e9{\\*\\falt Cafe};}}\\f2 a}"
            << span("a", QStringLiteral("Caf\u00E9"));
        QTest::newRow("bold closed by its group")
            << "{\\rtf1 {\\b bold}}" << "<b>" + span("bold") + "</b>";
        // The underline ends in the middle of the group, so the tag is closed there and not at the
        // closing brace.
        QTest::newRow("underline off by parameter 0")
            << "{\\rtf1 {\\ul a\\ul0 b}}" << "<u>" + span("a") + "</u>" + span("b");
        QTest::newRow("italic then plain")
            << "{\\rtf1 \\i a\\plain b}" << "<i>" + span("a") + "</i>" + span("b");
        // The character after the number is a substitute for readers without Unicode. One is
        // skipped by default, so the question mark is missing from the output.
        QTest::newRow("unicode escape and fallback")
            << "{\\rtf1 a\\u8364?b}" << span("a") + span("&#8364;") + span("b");
        // The parameter is a signed 16-bit number, so codes above 32767 are written as negative:
        // 65536 - 3913 = 61623.
        QTest::newRow("negative unicode escape")
            << "{\\rtf1 \\u-3913?x}" << span("&#61623;") + span("x");
        // The uc word sets how many substitutes follow. Here they are a hex byte and a question
        // mark in two text elements, so the count has to be carried from one to the next.
        QTest::newRow("two fallback characters across runs")
            << "{\\rtf1\\uc2 a\\u8364\\'80?b}" << span("a") + span("&#8364;") + span("b");
        // The entry before the first semicolon is empty and stands for the default colour, black
        // here. Number 1 is red. Number 7 is not in the table, so c keeps the red that was set
        // before.
        QTest::newRow("colour table")
            << "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf0 a\\cf1 b\\cf7 c}"
            << span("a") + span("b", QString(), 12, "#ff0000") + span("c", QString(), 12, "#ff0000");
        QTest::newRow("background colour")
            << "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\cb1 a}"
            << "<span style=\"font-family:;font-size:12pt;color:#000000;"
               "background-color:#0000ff; \">a</span>";
        // The fs word counts half points: 23 / 2 = 11, rounded down.
        QTest::newRow("half points") << "{\\rtf1\\fs23 a}" << span("a", QString(), 11);
        // A paragraph is opened by its alignment and closed by the next pard. Left alignment gives
        // a plain tag without an attribute.
        QTest::newRow("alignment")
            << "{\\rtf1\\qc a\\pard\\qr b\\pard\\qj c\\pard\\ql d\\pard}"
            << "<p align = \"center\">" + span("a") + "</p><p align = \"right\">" + span("b")
                   + "</p><p align = \"justify\">" + span("c") + "</p><p>" + span("d") + "</p>";
        // Level 0 is the H1 heading. The anchor is made from the heading's text with the full stop
        // and the space each replaced by an underscore, hence two of them in a row.
        QTest::newRow("heading")
            << "{\\rtf1\\outlinelevel0 Intro. Part\\pard}"
            << "\n<H1><a name=\"Intro__Part\">" + span("Intro. Part") + "</a></H1>";
        // The anchor is named after the first run alone; the bold run continues the same heading
        // and opens no second anchor.
        QTest::newRow("one anchor per heading")
            << "{\\rtf1\\outlinelevel1 A-1\\b B\\pard}"
            << "\n<H2><a name=\"A_1\">" + span("A-1") + "<b>" + span("B") + "</b></a></H2>";
        // The quote and the less-than sign stay in the anchor name but are escaped, or the quote
        // would end the attribute.
        QTest::newRow("heading anchor escaped")
            << "{\\rtf1\\outlinelevel0 a\"<b\\pard}"
            << "\n<H1><a name=\"a&quot;&lt;b\">" + span("a&quot;&lt;b") + "</a></H1>";
        QTest::newRow("empty heading left out")
            << "{\\rtf1\\outlinelevel0\\pard a}" << span("a");
        QTest::newRow("heading closed at the end")
            << "{\\rtf1\\outlinelevel2 T}" << "\n<H3><a name=\"T\">" + span("T") + "</a></H3>";
        // The listtext group makes a list item, while its bullet and tab are not printed. The next
        // paragraph has no such group, so the list is closed before it.
        QTest::newRow("bullet list")
            << "{\\rtf1{\\listtext\\'95\\tab}First\\par Second\\par}"
            << "<ul><li>" + span("First") + "</li><br></ul>" + span("Second") + "<br>";
        QTest::newRow("tab") << "{\\rtf1 a\\tab b}"
                             << span("a") + QString("&nbsp;").repeated(8) + span("b");
        QTest::newRow("non-breaking space") << "{\\rtf1 a\\~ b}" << span("a") + " " + span("b");
        QTest::newRow("hyperlink")
            << "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://example.com/\"}{\\fldrslt link}}}"
            << "<a href=\"http://example.com/\">" + span("link") + "</a>";
        // Four backslashes in C++ are an escaped backslash in RTF, which makes the o switch of the
        // field. Its tip text is left out, and the ampersand in the address is escaped.
        QTest::newRow("hyperlink with tip and leading space")
            << "{\\rtf1{\\field{\\*\\fldinst { HYPERLINK \"https://example.com/a?b=1&c=2\" "
               "\\\\o \"tip\"}}{\\fldrslt link}}}"
            << "<a href=\"https://example.com/a?b=1&amp;c=2\">" + span("link") + "</a>";
        // The l switch names a place inside the document, so the link is that name after a hash
        // sign. In the next row it is appended to the address.
        QTest::newRow("hyperlink to a bookmark")
            << "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \\\\l \"Chapter 2\"}{\\fldrslt see}}}"
            << "<a href=\"#Chapter 2\">" + span("see") + "</a>";
        QTest::newRow("hyperlink address and bookmark")
            << "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x.org/p\" \\\\l sec}{\\fldrslt s}}}"
            << "<a href=\"http://x.org/p#sec\">" + span("s") + "</a>";
        QTest::newRow("mail link")
            << "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"mailto:a@b.org\"}{\\fldrslt m}}}"
            << "<a href=\"mailto:a@b.org\">" + span("m") + "</a>";
        // The rows above show web, mail and in-document links. This one and the next name a script
        // and a local path: the link is dropped and its text stays.
        QTest::newRow("script link refused")
            << "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"javascript:alert(1)\"}{\\fldrslt x}}}"
            << span("x");
        QTest::newRow("file link refused")
            << "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"C:\\\\\\\\secret.txt\"}{\\fldrslt x}}}"
            << span("x");
        // The link has to be closed with its field, or the text behind it would become part of the
        // link.
        QTest::newRow("link without result is closed")
            << "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://a.org/\"}} after}"
            << "<a href=\"http://a.org/\"></a>" + span(" after");
        // The 32 hex digits are turned into the braced lower-case form of a UUID, which serves as
        // the anchor. The number after the l switch is ignored.
        QTest::newRow("citation")
            << "{\\rtf1{\\field{\\*\\fldinst CITATION 0123456789abcdef0123456789ABCDEF \\\\l 1033 }"
               "{\\fldrslt (Smith)}}}"
            << "<a href=\"#{01234567-89ab-cdef-0123-456789abcdef}\">" + span("(Smith)") + "</a>";
        QTest::newRow("table of contents field")
            << "{\\rtf1{\\field{\\*\\fldinst TOC }{\\fldrslt entry}}}" << span("entry");
        QTest::newRow("skipped destinations")
            << "{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}{\\author A}}{\\header H}"
               "{\\stylesheet{\\s0 Normal;}}body}"
            << span("body");
        // The star marks a group that a reader may skip when it does not know its word. Without
        // the star, as in the next row, the text of the unknown group is kept.
        QTest::newRow("unknown optional destination skipped")
            << "{\\rtf1{\\*\\bkmkstart mark}a}" << span("a");
        QTest::newRow("unknown plain destination converted")
            << "{\\rtf1{\\unknownword a}}" << span("a");
        // An entity written in the RTF is ordinary text, so its ampersand is escaped again. The
        // two hex bytes are a less-than sign and an ampersand, each in a text element and so in a
        // span of its own.
        QTest::newRow("markup characters escaped")
            << "{\\rtf1 a &lt; <b> \"q\" \\'3c\\'26}"
            << span("a &amp;lt; &lt;b&gt; &quot;q&quot; ") + span("&lt;") + span("&amp;");
        // The font name goes into a style attribute, so a quote in it must not end that attribute.
        QTest::newRow("font family escaped")
            << "{\\rtf1{\\fonttbl{\\f0 A\\\"><x;}}\\f0 t}" << span("t", "A&quot;&gt;&lt;x");
        QTest::newRow("nothing") << "" << "";
        // Text outside the braces counts as well, and an empty group leaves nothing behind.
        QTest::newRow("control words outside any group") << "\\b a\\plain b{}" << "<b>" + span("a") + "</b>" + span("b");
    }
    void toHtml()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, body);
        QCOMPARE(convertBody(rtf), body);
    }

    void withoutContainerNothing()
    {
        // No container gives an empty string, not even the empty document frame.
        QCOMPARE(convert(QStringLiteral("{\\rtf1 a}"), nullptr), QString());
    }

    void citationUuid_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QUuid>("id");
        // The first three rows are spellings of this one id. The last two give the null QUuid, one
        // of them for a text that has the right length of 32 but no hex digits.
        const QUuid id = QUuid::fromString(u"{01234567-89ab-cdef-0123-456789abcdef}");
        QTest::newRow("32 digits") << "0123456789abcdef0123456789abcdef" << id;
        QTest::newRow("braced") << "{01234567-89ab-cdef-0123-456789abcdef}" << id;
        QTest::newRow("plain") << "01234567-89ab-cdef-0123-456789abcdef" << id;
        QTest::newRow("not an id") << "Smi20" << QUuid();
        QTest::newRow("32 characters not hex") << QString(32, QLatin1Char('x')) << QUuid();
    }
    void citationUuid()
    {
        QFETCH(QString, tag);
        QFETCH(QUuid, id);
        QCOMPARE(RTFReader::citationUuid(tag), id);
    }

    void embeddedPictureStored()
    {
        ResourceContainer resources;
        const QString rtf = QStringLiteral("{\\rtf1{\\pict\\pngblip\\picw8\\pich6 %1}}")
                                .arg(hex(pngBytes(QSize(8, 6), Qt::blue)));
        QCOMPARE(convertBody(rtf, &resources), QStringLiteral("<img src=\"image1.png\" >"));
        const QImage image = resources.image(QStringLiteral("image1.png"));
        QCOMPARE(image.size(), QSize(8, 6));
        QCOMPARE(image.pixelColor(4, 3), QColor(Qt::blue));

        // A taken name is passed over.
        QCOMPARE(convertBody(rtf, &resources), QStringLiteral("<img src=\"image2.png\" >"));
    }

    void pictureDataSplitAcrossLines()
    {
        ResourceContainer resources;
        QString data = hex(pngBytes(QSize(3, 3), Qt::green));
        // Inserting from the end leaves the positions still to come unchanged. The breaks lie 16
        // hex digits, that is 8 bytes, apart.
        for (qsizetype i = data.size() - 16; i > 0; i -= 16)
            data.insert(i, QStringLiteral("\r\n"));
        const QString rtf = QStringLiteral("{\\rtf1{\\pict\\pngblip\n%1}}").arg(data);
        QCOMPARE(convertBody(rtf, &resources), QStringLiteral("<img src=\"image1.png\" >"));
        QCOMPARE(resources.image(QStringLiteral("image1.png")).size(), QSize(3, 3));
    }

    // The metafile's frame is 1 by 0.5 inch: at one pixel a point that is
    // 72 by 36 pixels.
    void metafilePictureDrawnAtItsSize()
    {
        ResourceContainer resources;
        // The PNG data is a single zero byte and no picture, so the stored image can come only
        // from the metafile. Its frame decides the size; the 100 and 50 of the keywords do not.
        const QString rtf =
            QStringLiteral("{\\rtf1{\\*\\shppict{\\pict\\pngblip 00}}"
                           "{\\nonshppict{\\pict\\wmetafile8\\picw100\\pich50 %1}}}")
                .arg(hex(redMetafile(1440, 720)));
        QCOMPARE(convertBody(rtf, &resources), QStringLiteral("<img src=\"image1.png\" >"));
        QCOMPARE(resources.hasImage(QStringLiteral("image2.png")), false);
        const QImage image = resources.image(QStringLiteral("image1.png"));
        QCOMPARE(image.size(), QSize(72, 36));
        QCOMPARE(image.pixelColor(36, 18), QColor(Qt::red));
    }

    // Without the placeable header a metafile's units are its own; the size
    // the text shows it at (twips, scaled in percent) is its size.
    void metafileWithoutHeaderTakesTheShownSize_data()
    {
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QSize>("size");
        // 1440 twips are one inch, or 72 pixels at one pixel a point; 720 are 36. In the next row
        // 50 percent of 1440 is 720 and 200 percent of 720 is 1440, which swaps the two sides.
        QTest::newRow("shown size") << "\\picwgoal1440\\pichgoal720" << QSize(72, 36);
        QTest::newRow("scaled") << "\\picscalex50\\picscaley200\\picwgoal1440\\pichgoal720"
                                << QSize(36, 72);
        // Then the metafile is taken to count twips.
        QTest::newRow("no shown size") << "\\picw5\\pich5" << QSize(36, 18);
    }
    void metafileWithoutHeaderTakesTheShownSize()
    {
        QFETCH(QString, keywords);
        QFETCH(QSize, size);
        ResourceContainer resources;
        const QString rtf = QStringLiteral("{\\rtf1{\\pict\\wmetafile8%1 %2}}")
                                .arg(keywords, hex(redMetafile(720, 360, false)));
        QCOMPARE(convertBody(rtf, &resources), QStringLiteral("<img src=\"image1.png\" >"));
        const QImage image = resources.image(QStringLiteral("image1.png"));
        QCOMPARE(image.size(), size);
        // A red centre shows that the drawing was scaled along with the picture's size.
        QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), QColor(Qt::red));
    }

    // A drawing shape's picture comes through; its other properties are no text.
    void shapePicture()
    {
        ResourceContainer resources;
        // The same picture is given twice, as pib and as fillBlip. Only the first is to come
        // through; the missing image2.png at the end shows that the fill was left out, and the
        // compared body shows that the property names and values did not turn into text.
        const QString rtf =
            QStringLiteral("{\\rtf1{\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn shapeType}{\\sv 75}}"
                           "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip %1}}}"
                           "{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip %1}}}}}a}")
                .arg(hex(pngBytes(QSize(2, 3), Qt::blue)));
        QCOMPARE(convertBody(rtf, &resources), QStringLiteral("<img src=\"image1.png\" >") + span("a"));
        QCOMPARE(resources.image(QStringLiteral("image1.png")).size(), QSize(2, 3));
        QVERIFY(!resources.hasImage(QStringLiteral("image2.png")));
    }

    void badPicturesLeftOut_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("not hex") << "{\\pict\\pngblip zz12}";
        // 30 bytes end inside the PNG's first chunk, which is complete only after 8 + 25 = 33
        // bytes, so the start looks right but nothing can be decoded.
        QTest::newRow("cut short") << "{\\pict\\pngblip "
                                          + hex(pngBytes(QSize(4, 4), Qt::red).left(30)) + "}";
        QTest::newRow("unknown format") << "{\\pict\\emfblip 0100000058000000}";
        QTest::newRow("bad metafile") << "{\\pict\\wmetafile8 0100090000}";
        QTest::newRow("empty") << "{\\pict\\pngblip}";
    }
    void badPicturesLeftOut()
    {
        QFETCH(QString, picture);
        ResourceContainer resources;
        // The text after the picture must survive, and no image tag may point to a picture that is
        // not stored.
        QCOMPARE(convertBody("{\\rtf1 " + picture + "a}", &resources), span("a"));
        QVERIFY(!resources.hasImage(QStringLiteral("image1.png")));
    }

    void oversizedPictureLeftOut()
    {
        // A PNG header that claims 20000 by 10 pixels.
        QImage wide(20000, 1, QImage::Format_Mono);
        // One bit per pixel keeps a row of 20000 pixels at 2500 bytes, so the picture is refused
        // for its dimensions although its data is small.
        wide.fill(0);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(wide.save(&buffer, "PNG"));
        ResourceContainer resources;
        QCOMPARE(convertBody("{\\rtf1{\\pict\\pngblip " + hex(bytes) + "}a}", &resources), span("a"));
        QVERIFY(!resources.hasImage(QStringLiteral("image1.png")));
    }

    // Pictures come only from data inside the RTF, never from a path or
    // address the text names.
    void includedPictureNotRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("secret.png"));
        // The file really exists and holds a picture, so its absence from the container is due to
        // the reader and not to a wrong path.
        QVERIFY(QImage(QSize(5, 5), QImage::Format_RGB32).save(path, "PNG"));
        QString escaped = path;
        // A backslash in the path is written as four: RTF takes two as one, and the field's own
        // syntax halves them once more.
        escaped.replace(QLatin1String("\\"), QLatin1String("\\\\\\\\"));
        ResourceContainer resources;
        const QString body = convertBody(
            QStringLiteral("{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \"%1\" \\\\d}{\\fldrslt r}}"
                           "{\\field{\\*\\fldinst INCLUDEPICTURE \"http://example.com/p.png\"}}}")
                .arg(escaped),
            &resources);
        // Only the result text of the first field is left. The second field names an address, has
        // no result and gives nothing.
        QCOMPARE(body, span("r"));
        QVERIFY(!resources.hasImage(QStringLiteral("image1.png")));
    }

    // --- damaged input ---

    void deepNestingBounded()
    {
        const int depth = 100000;
        // 100000 nested groups would be far too deep for code that calls itself once per group.
        // They go past RTFReader::MaxGroupDepth, beyond which groups are merged instead of nested.
        const QString rtf = QStringLiteral("{\\rtf1 ") + QString(depth, QLatin1Char('{'))
            + QStringLiteral("\\b deep") + QString(depth, QLatin1Char('}')) + QStringLiteral(" after}");
        QString text = rtf;
        QTextStream stream(&text, QIODevice::ReadOnly);
        RTFReader reader;
        reader.parseStream(&stream);
        int levels = 0;
        // Counts in a loop, from the outermost group down through the last group inside it, and so
        // needs no recursion of its own.
        for (QDomElement e = reader.tree().documentElement().firstChildElement(); !e.isNull();
             e = e.lastChildElement(QStringLiteral("group")))
            ++levels;
        QCOMPARE(levels, RTFReader::MaxGroupDepth);

        ResourceContainer resources;
        // The tree stays in the reader after tree() was asked, so the conversion can follow
        // without reading again.
        const QString html = reader.toHtml(&resources);
        QVERIFY(html.contains(QLatin1String(">deep</span>")));
        // The merged braces balance: text after them is still read.
        QVERIFY(html.contains(QLatin1String(" after</span>")));
    }

    void damagedInputNeverFails()
    {
        // Pieces of RTF, some cut off in the middle: groups without their closing brace, half a
        // hex byte, numbers at the ends of the 32-bit range and one beyond it. Strung together at
        // random they give combinations that the rows above do not list.
        static const char* const pieces[] = {
            "{", "}", "\\", "\\b", "\\b0", "\\par ", "\\'", "\\'4", "\\'ff", "\\u", "\\u-5",
            "\\uc9 ", "\\outlinelevel3 ", "\\pard", "{\\*\\fldinst HYPERLINK \"", "{\\field",
            "{\\fldrslt", "{\\pict\\wmetafile8 ", "0100090000030", "{\\listtext", "\\f99999999999",
            "\\cf-2147483648", "\\fs2147483647", "{\\fonttbl{\\f", "{\\colortbl\\red", "text ",
            "<&\">", "\\~", "\\*", "{\\*\\x", "\r\n", "\\qc",
        };
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        // bounded(1, 60) below gives 1 to 59 pieces.
        QRandomGenerator random(20240613);
        for (int round = 0; round < 300; ++round) {
            QString rtf;
            const int count = random.bounded(1, 60);
            for (int i = 0; i < count; ++i)
                rtf += QString::fromLatin1(pieces[random.bounded(int(std::size(pieces)))]);
            ResourceContainer resources;
            const QString html = convert(rtf, &resources);
            // What the content becomes is not checked, just that a complete document comes back.
            // The failing RTF is printed with the message.
            QVERIFY2(html.startsWith(QLatin1String("<html><head></head><body>")), qPrintable(rtf));
            QVERIFY2(html.endsWith(QLatin1String("</body></html>")), qPrintable(rtf));
        }
    }

    // --- RTF written by LibreOffice (tools/make-rtf-fixtures.py) ---

    void writtenByLibreOffice_data()
    {
        // The bold, italic, coloured and link columns hold the whole text with that format outside
        // headings, not a sample of it, so a format spilling over to neighbouring words fails as
        // well.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("boldText");
        QTest::addColumn<QString>("italicText");
        QTest::addColumn<QString>("colouredText");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("linkText");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QString>("heading");

        QTest::newRow("writer")
            << "writer.rtf"
            << QStringList{"Fixture Heading", "Plain start, bold words, italic words, red text and "
                           "the example site.",
                           "Ampersand & less-than < and the text &lt; stay.", "First point",
                           "Second point", "Picture: "}
            << "bold words" << "italic words" << "red text" << QColor(0xc0, 0, 0)
            << "the example site" << "https://example.com/page?a=1&b=2" << QSize(6, 4)
            << "Fixture Heading";
        // This page has no heading, so the empty last column demands that no heading text is
        // found.
        QTest::newRow("web page")
            << "webpage.rtf"
            << QStringList{"Web text with strong part, slanted part, green part and a mail link.",
                           "Image "}
            << "strong part" << "slanted part" << "green part" << QColor(0, 0x80, 0)
            << "a mail link" << "mailto:someone@example.org" << QSize(4, 4) << QString();
    }
    void writtenByLibreOffice()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        QFETCH(QString, boldText);
        QFETCH(QString, italicText);
        QFETCH(QString, colouredText);
        QFETCH(QColor, colour);
        QFETCH(QString, linkText);
        QFETCH(QString, href);
        QFETCH(QSize, pictureSize);
        QFETCH(QString, heading);

        QFile input(Orbel::Test::testDataFolder() + QStringLiteral("/rtf/") + file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        QTextStream stream(&input);
        RTFReader reader;
        reader.parseStream(&stream);
        ResourceContainer resources;
        const QString html = reader.toHtml(&resources);
        QTextDocument document;
        // The pictures go into the document before the HTML that refers to them by name.
        resources.addResourcesToDocument(&document, QSize());
        document.setHtml(html);

        const QString plain = document.toPlainText();
        // The texts are looked for anywhere; verifyConverted() further down is the one that also
        // checks their order.
        for (const QString& text : std::as_const(texts))
            QVERIFY2(plain.contains(text), qPrintable(text + QLatin1String(" in: ") + plain));
        // Style names, page styles, shape properties and fonts stay out.
        for (const char* hidden : {"Normal", "Heading 1", "Internet Link", "Default Page Style",
                                   "Endnote", "Text Body", "shapeType", "wzName", "dot",
                                   "Times New Roman", "LibreOffice"})
            QVERIFY2(!plain.contains(QLatin1String(hidden)), hidden);

        QString bold, italic, coloured, link, headings;
        int images = 0;
        QString imageName;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // Headings have their own weight.
            if (block.blockFormat().headingLevel() > 0) {
                headings += block.text();
                continue;
            }
            // A fragment is a stretch of text with one format, so its format can be judged as a
            // whole. Pieces with the same property are collected across fragments and blocks.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (format.isImageFormat()) {
                    ++images;
                    imageName = format.toImageFormat().name();
                    continue;
                }
                if (format.fontWeight() >= QFont::Bold)
                    bold += fragment.text();
                if (format.fontItalic())
                    italic += fragment.text();
                if (format.foreground().color() == colour)
                    coloured += fragment.text();
                // An anchor may have a name and no address, and such a one is not a link.
                if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                    link += fragment.text();
                    QCOMPARE(format.anchorHref(), href);
                }
            }
        }
        QCOMPARE(headings.trimmed(), heading);
        // Line breaks take the format around them.
        QCOMPARE(bold.trimmed(), boldText);
        QCOMPARE(italic.trimmed(), italicText);
        QCOMPARE(coloured.trimmed(), colouredText);
        // This also catches a link that is missing altogether, for which the comparison inside the
        // loop does not run. Nothing is trimmed here, so the link must cover exactly its text.
        QCOMPARE(link, linkText);
        // With exactly one image, imageName is certain to be that picture's name.
        QCOMPARE(images, 1);
        const QImage picture = resources.image(imageName);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), pictureSize);
    }

    // --- RTF laid out as word processors write it ---

    // Style sheet, list tables, document information, theme data, latent
    // styles, bookmarks, headers, a field with switches and a picture given
    // twice (a PNG for new readers, a metafile for the rest).
    void wordProcessorDocument()
    {
        QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/rtf/wordprocessor.rtf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextStream stream(&file);
        RTFReader reader;
        reader.parseStream(&stream);
        ResourceContainer resources;
        const QString html = reader.toHtml(&resources);

        QTextDocument document;
        resources.addResourcesToDocument(&document, QSize());
        document.setHtml(html);
        const QString plain = document.toPlainText();
        QVERIFY2(plain.contains(QLatin1String("Chapter One")), qPrintable(plain));
        QVERIFY(plain.contains(QStringLiteral("Caf\u00E9 na\u00EFve \u20AC")));
        // The angle brackets and the ampersand must survive the trip through HTML: escaped by the
        // conversion and turned back by the document.
        QVERIFY(plain.contains(QLatin1String("a less-than sign <tag> & more")));
        QVERIFY(plain.contains(QLatin1String("First point")));
        // Nothing of what is not body text.
        for (const char* hidden : {"Default", "Normal", "heading 1", "Sample", "Test Author",
                                   "Example", "Page header", "_Toc1", "Courier", "504b03",
                                   "3c3f786d6c", "Word", "2450", "?"})
            QVERIFY2(!plain.contains(QLatin1String(hidden)), hidden);

        // These stay false and empty unless a fragment with the words is found, so missing text
        // fails like a missing format.
        bool bold = false;
        bool italic = false;
        bool red = false;
        QString link;
        int images = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (format.isImageFormat()) {
                    ++images;
                    continue;
                }
                if (fragment.text().contains(QLatin1String("bold words")))
                    bold = format.fontWeight() >= QFont::Bold;
                if (fragment.text().contains(QLatin1String("italic words")))
                    italic = format.fontItalic();
                if (fragment.text().contains(QLatin1String("red text")))
                    red = format.foreground().color() == QColor(0xc0, 0, 0);
                if (fragment.text().contains(QLatin1String("the example site")))
                    link = format.anchorHref();
            }
        }
        QVERIFY(bold);
        QVERIFY(italic);
        QVERIFY(red);
        QCOMPARE(link, QStringLiteral("https://example.com/page?a=1&b=2"));
        QCOMPARE(images, 1);
        // The metafile: 720 by 360 twips, dark red.
        const QImage picture = resources.image(QStringLiteral("image1.png"));
        // 20 twips are one point and one pixel, so 720 by 360 become 36 by 18. The single image
        // counted above shows that the PNG copy was not added as well.
        QCOMPARE(picture.size(), QSize(36, 18));
        QCOMPARE(picture.pixelColor(18, 9), QColor(0xc0, 0, 0));

        // A new cursor stands at the start of the document. There charFormat() answers the format
        // of the first character, which carries the heading's anchor.
        QTextCursor heading(&document);
        QVERIFY(heading.block().text().startsWith(QLatin1String("Chapter One")));
        QCOMPARE(heading.blockFormat().headingLevel(), 1);
        QVERIFY(heading.charFormat().anchorNames().contains(QStringLiteral("Chapter_One")));
    }

    // --- RTF written by other programs (tools/make-rtf-fixtures.py) ---

    // Each row is one fault that files of an office suite, a document
    // converter or a word processor showed: the texts that must appear, in
    // order; the paragraphs that must be the items of one list, one after
    // the other; the pictures, in order.
    void writtenByOtherPrograms_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("listItems");
        QTest::addColumn<PictureChecks>("pictures");

        // Several rows read the same file: each looks at its own fault, so a failing row names the
        // one that came back.
        QTest::newRow("unicode escape before a hyphen")
            << "converter.rtf"
            << QStringList{QStringLiteral("em\u2014dash and en\u2013dash, \u201Cdouble\u201D and "
                                          "\u2018single\u2019.")}
            << QStringList() << PictureChecks();
        // The texts are searched in order, so the footnote has to appear where its mark stood,
        // between the two parts of the sentence.
        QTest::newRow("footnote from a converter")
            << "converter.rtf" << QStringList{"The claim", "Footnote text here.", "stands."}
            << QStringList() << PictureChecks();
        QTest::newRow("footnote from an office suite")
            << "officefootnote.rtf" << QStringList{"The claim", "Footnote text here.", "stands."}
            << QStringList() << PictureChecks();
        QTest::newRow("list from an office suite, from HTML")
            << "officelist.rtf" << QStringList{"Before the list.", "After the list"}
            << QStringList{"Apple", "Banana", "Cherry"} << PictureChecks();
        QTest::newRow("list from an office suite, from a word processor file")
            << "officefootnote.rtf"
            << QStringList{QStringLiteral("An em\u2014dash, an en\u2013dash and \u201Cquotes\u201D.")}
            << QStringList{"Red", "Green", "Blue"} << PictureChecks();
        QTest::newRow("symbol words")
            << "symbols.rtf"
            << QStringList{QStringLiteral("\u2022 Item"), QStringLiteral("1990\u20131995\u2014over"),
                           QStringLiteral("\u2018single\u2019 and \u201Cdouble\u201D")}
            << QStringList() << PictureChecks();
        QTest::newRow("bullet word from a converter")
            << "converter.rtf"
            << QStringList{QStringLiteral("\u2022"), "Red", QStringLiteral("\u2022"), "Green",
                           QStringLiteral("\u2022"), "Blue"}
            << QStringList() << PictureChecks();
        // A soft hyphen, a non-breaking hyphen and a non-breaking space with
        // a word glued to it.
        QTest::newRow("symbols from an office suite")
            << "officelist.rtf"
            << QStringList{QStringLiteral("soft\u00ADhyphen, non\u2011breaking hyphen, no break.")}
            << QStringList() << PictureChecks();

        const QColor red(255, 0, 0);
        const QColor green(0, 160, 0);
        const QColor blue(0, 0, 255);
        const QColor yellow(255, 255, 0);
        // The metafile copies of these three pictures cannot be used, so the other copy has to
        // take their place with its own size. The sampled points of the JPEG lie near its left and
        // right edges, away from the change of colour between them, where compression blurs.
        QTest::newRow("picture whose metafile copy is empty or broken")
            << "pictures.rtf" << QStringList{"A", "B", "C"} << QStringList()
            << PictureChecks{
                   // The copy has a 0 by 0 window.
                   {QSize(6, 4), {{QPoint(0, 0), green}, {QPoint(5, 3), green}}},
                   // The copy is cut short; the picture is a JPEG.
                   {QSize(16, 8), {{QPoint(2, 4), red}, {QPoint(13, 4), blue}}},
                   // The copy draws nothing.
                   {QSize(3, 5), {{QPoint(1, 2), yellow}, {QPoint(2, 4), yellow}}},
               };
    }
    void writtenByOtherPrograms()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, listItems);
        QFETCH(PictureChecks, pictures);

        QFile input(Orbel::Test::testDataFolder() + QStringLiteral("/rtf/") + file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        QTextStream stream(&input);
        // A failed check inside verifyConverted() leaves just that function. The call is the last
        // statement here; anything added after it would run in spite of the failure.
        verifyConverted(&stream, texts, listItems, pictures);
    }

    // The paragraph format may come before or after the list text, and
    // paragraphs may carry their own character format: each paragraph with
    // list text is an item of the one list.
    void listParagraphs_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("listItems");

        // The third paragraph has the same format but no listtext group, so it must stay outside
        // the list.
        QTest::newRow("paragraph format first, bold paragraphs")
            << "{\\rtf1\\pard\\plain\\ql\\b{\\listtext\\'95\\tab}A\\par"
               "\\pard\\plain\\ql\\b{\\listtext\\'95\\tab}B\\par\\pard\\plain\\ql\\b C\\par}"
            << QStringList{"A", "B", "C"} << QStringList{"A", "B"};
        QTest::newRow("list text first")
            << "{\\rtf1{\\listtext\\'95\\tab}\\pard\\plain\\qj A\\par"
               "{\\listtext\\'95\\tab}\\pard\\plain\\qj B\\par\\pard\\plain\\qj C\\par}"
            << QStringList{"A", "B", "C"} << QStringList{"A", "B"};
        QTest::newRow("text before the list text stays before the list")
            << "{\\rtf1 Intro {\\listtext\\'95\\tab}A\\par{\\listtext\\'95\\tab}B\\par}"
            << QStringList{"Intro", "A", "B"} << QStringList{"A", "B"};
        // The empty paragraph must neither split the list nor stand between its items.
        QTest::newRow("empty paragraph between items")
            << "{\\rtf1{\\listtext\\'95\\tab}A\\par\\pard\\par{\\listtext\\'95\\tab}B\\par}"
            << QStringList{"A", "B"} << QStringList{"A", "B"};
    }
    void listParagraphs()
    {
        QFETCH(QString, rtf);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, listItems);
        QTextStream stream(&rtf, QIODevice::ReadOnly);
        verifyConverted(&stream, texts, listItems, PictureChecks());
    }

private:
    // Converts the text and loads the HTML into a text document as the
    // editor does; then the texts must appear in order, the list items must
    // be the blocks of one list, one after the other, and the pictures come
    // in order. Empty lists check nothing.
    static void verifyConverted(QTextStream* stream, const QStringList& texts,
                                const QStringList& listItems, const PictureChecks& pictures)
    {
        RTFReader reader;
        reader.parseStream(stream);
        ResourceContainer resources;
        const QString html = reader.toHtml(&resources);
        QTextDocument document;
        resources.addResourcesToDocument(&document, QSize());
        document.setHtml(html);

        const QString plain = document.toPlainText();
        qsizetype from = 0;
        for (const QString& text : texts) {
            const qsizetype at = plain.indexOf(text, from);
            QVERIFY2(at >= 0, qPrintable(text + QLatin1String(" after ")
                                         + QString::number(from) + QLatin1String(" in: ") + plain));
            // The next search starts behind this text, which enforces the order and lets a
            // repeated text, such as a bullet, match only at a new place.
            from = at + text.size();
        }

        if (!listItems.isEmpty()) {
            // Each block that belongs to some list is collected, so a paragraph wrongly made an
            // item raises the count and fails as much as a lost item.
            QList<QTextBlock> items;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                if (block.textList())
                    items.append(block);
            }
            QVERIFY2(items.size() == listItems.size(), qPrintable(html));
            for (qsizetype i = 0; i < items.size(); ++i) {
                QCOMPARE(items.at(i).text().trimmed(), listItems.at(i));
                // Equal pointers mean the same QTextList, so two lists standing one after the
                // other do not pass.
                QCOMPARE(items.at(i).textList(), items.first().textList());
                // No paragraph, not even an empty one, between the items.
                if (i > 0)
                    QCOMPARE(items.at(i).blockNumber(), items.at(i - 1).blockNumber() + 1);
            }
        }

        if (!pictures.isEmpty()) {
            // The images are taken in the order of the document and fetched from the container by
            // the name in the HTML, so order and names are both checked.
            QList<QImage> images;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat format = it.fragment().charFormat();
                    if (format.isImageFormat())
                        images.append(resources.image(format.toImageFormat().name()));
                }
            }
            // Has to come first, since the loop uses one index for both lists.
            QCOMPARE(images.size(), pictures.size());
            for (qsizetype i = 0; i < images.size(); ++i) {
                const QImage& image = images.at(i);
                QCOMPARE(image.size(), pictures.at(i).size);
                for (const auto& [point, color] : pictures.at(i).pixels) {
                    const QColor actual = image.pixelColor(point);
                    QVERIFY2(nearColor(actual, color),
                             qPrintable(QStringLiteral("picture %1 at %2,%3: %4, not %5")
                                            .arg(i + 1)
                                            .arg(point.x())
                                            .arg(point.y())
                                            .arg(actual.name(), color.name())));
                }
            }
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
