// What the zipped reader reads quickly must read as the XML reader reads it:
// the manifest of the written form, read without a reader, gives the parts
// and the faults Qt's reader gives; and the look at a large text's
// characters, which passes many bytes at a step, answers as a look at one
// character after another.
#include "format/xmlsplitmerge.h"
#include "format/xmltokeniser.h"
#include "tests/format/helper_xmltext.h"

#include <QByteArray>
#include <QTest>

#include <optional>

using Orbel::Persistence::XMLTokeniser;
using Orbel::UIUtil::XMLSplitMerge;
using DocumentPart = XMLSplitMerge::DocumentPart;
using DocumentPartMap = XMLSplitMerge::DocumentPartMap;

namespace {

// Values are filled in by position, so they must stay in the order name, mimetype, encoding, data.
// The data is filler: the reading test expects null data in what it reads back.
DocumentPart listed(const QString& name, const QString& mimetype, const QString& encoding = QStringLiteral("utf-8"))
{
    return { name, mimetype, encoding, QByteArray("data") };
}

// Keys each part by its own name and leaves the text to contentsText(), so these rows hold what
// the writer itself produces, escapes included.
QByteArray manifestOf(const QList<DocumentPart>& parts)
{
    DocumentPartMap map;
    for (const DocumentPart& part : parts)
        map.insert(part.name, part);
    return XMLSplitMerge::contentsText(map);
}

// The values go in unescaped, which lets a row pass raw bytes or a reference it has written out
// itself; a double quote inside one would end the attribute early. Callers count on the leading
// space and the closing line feed, which trimmed() and chopped(1) take off.
QByteArray entryLine(const QByteArray& name, const QByteArray& mimetype = "application/xml",
                     const QByteArray& encoding = "utf-8")
{
    return " <entry name=\"" + name + "\" mimetype=\"" + mimetype + "\" encoding=\"" + encoding + "\"/>\n";
}

QByteArray written(const QByteArray& entries)
{
    return "<!DOCTYPE contents>\n<contents>\n" + entries + "</contents>\n";
}

} // namespace

// Qt Test pairs the first two slots by the _data suffix: that slot fills a table of texts, and the
// test then runs once per row, comparing two readers of the same bytes. The third slot builds its
// inputs in loops.
class TestZippedReading : public QObject
{
    Q_OBJECT

private slots:
    void manifestReadsAsTheXmlReaderReadsIt_data();
    void manifestReadsAsTheXmlReaderReadsIt();
    void plainCharactersOverLongRuns();
};

void TestZippedReading::manifestReadsAsTheXmlReaderReadsIt_data()
{
    QTest::addColumn<QByteArray>("text");

    // As the zipped writer writes it.
    QTest::newRow("a document's parts") << manifestOf(
        { listed("document.xml", "application/xml"), listed("node_document_0.xml", "application/xml"),
          listed("RTFText_{1}_0.html", "text/html"), listed("BlobZ64_0.bin", "application/octet-stream", "raw") });
    QTest::newRow("no part") << manifestOf({});
    QTest::newRow("one part") << manifestOf({ listed("document.xml", "application/xml") });
    // Covers two-, three- and four-byte sequences, the last of which becomes a surrogate pair in a
    // QString. U+0085 is a control code that XML 1.0 still accepts.
    QTest::newRow("letters beyond ASCII") << manifestOf(
        { listed(QString::fromUtf8("r\xC3\xA9sum\xC3\xA9.xml"), QString::fromUtf8("text/\xE6\x97\xA5")),
          listed(QString::fromUtf8("\xF0\x9F\x92\xA1.bin"), QStringLiteral("x"), QString::fromUtf8("\xC2\x85")) });
    // A literal tab, line feed or carriage return in an attribute value is read as a space, so
    // these three come back unchanged only if written as character references.
    QTest::newRow("marks the writer escapes") << manifestOf(
        { listed("a&b<c>\"d\".xml", "text/a&b"), listed("tab\there.xml", "line\nfeed", "cr\rhere") });
    QTest::newRow("marks the writer leaves") << manifestOf({ listed("a>b]]>c'd.xml", "x>y", "'") });
    QTest::newRow("empty values") << manifestOf({ listed(QString(), QString(), QString()) });

    // Other texts.
    QTest::newRow("a name twice") << written(entryLine("a.xml", "first") + entryLine("b.xml") + entryLine("a.xml", "second"));
    QTest::newRow("an empty contents element written open")
        << QByteArray("<!DOCTYPE contents>\n<contents>\n</contents>\n");
    QTest::newRow("another element among the entries")
        << written(entryLine("a.xml") + " <other/>\n" + entryLine("b.xml"));
    QTest::newRow("another root") << QByteArray("<!DOCTYPE contents>\n<other>\n") + entryLine("a.xml") + "</other>\n";
    QTest::newRow("attributes in another order")
        << written(" <entry mimetype=\"m\" name=\"a.xml\" encoding=\"utf-8\"/>\n");
    QTest::newRow("a missing attribute") << written(" <entry name=\"a.xml\" encoding=\"utf-8\"/>\n");
    QTest::newRow("single quotes") << written(" <entry name='a.xml' mimetype='m' encoding='e'/>\n");
    QTest::newRow("an entry with an end tag")
        << written(" <entry name=\"a.xml\" mimetype=\"m\" encoding=\"e\"></entry>\n");
    QTest::newRow("more spaces") << written(" <entry  name=\"a.xml\" mimetype=\"m\" encoding=\"e\" />\n");
    QTest::newRow("no line ends") << QByteArray("<!DOCTYPE contents><contents>") + entryLine("a.xml").trimmed()
            + "</contents>";
    QTest::newRow("without the document type") << QByteArray("<contents>\n") + entryLine("a.xml") + "</contents>\n";
    QTest::newRow("with a declaration") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + written(entryLine("a.xml"));
    QTest::newRow("with a byte-order mark") << "\xEF\xBB\xBF" + written(entryLine("a.xml"));
    QTest::newRow("a comment") << written("<!-- c -->\n" + entryLine("a.xml"));
    QTest::newRow("text after the root") << written(entryLine("a.xml")) + "x";
    QTest::newRow("cut short") << written(entryLine("a.xml")).chopped(5);
    QTest::newRow("cut inside a value") << QByteArray("<!DOCTYPE contents>\n<contents>\n <entry name=\"a.x");
    // The references in the mimetype stand for the letter A and a tab. A tab given by reference
    // stays a tab, unlike the literal one two rows below.
    QTest::newRow("a reference") << written(entryLine("a&amp;b.xml", "&#x41;&#9;"));
    QTest::newRow("an undeclared entity") << written(entryLine("a&nbsp;b.xml"));
    QTest::newRow("a tab in a value") << written(entryLine("a\tb.xml"));
    QTest::newRow("a line feed in a value") << written(entryLine("a\nb.xml"));
    QTest::newRow("a carriage return in a value") << written(entryLine("a\rb.xml"));
    QTest::newRow("a carriage return between entries") << written(entryLine("a.xml").chopped(1) + "\r\n");
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the b would join the 01.
    QTest::newRow("a control character") << written(entryLine("a\x01" "b.xml"));
    QTest::newRow("a malformed sequence") << written(entryLine("a\xC3(b.xml"));
    QTest::newRow("a surrogate") << written(entryLine("a\xED\xA0\x80" "b.xml"));
    // Well-formed UTF-8 for U+FFFE, which XML excludes, so checking the encoding alone would let
    // it pass.
    QTest::newRow("a non-character") << written(entryLine("a\xEF\xBF\xBE" "b.xml"));
    QTest::newRow("a lone less-than sign") << written(entryLine("a<b.xml"));
    QTest::newRow("a name twice in one entry")
        << written(" <entry name=\"a.xml\" mimetype=\"m\" encoding=\"e\" name=\"b.xml\"/>\n");
    QTest::newRow("empty text") << QByteArray();
}

// The reader-based function sets the expectation, so no row states a result of its own. Both maps
// are compared even when a message came back, which also pins down the parts gathered before a
// fault.
void TestZippedReading::manifestReadsAsTheXmlReaderReadsIt()
{
    QFETCH(QByteArray, text);
    DocumentPartMap expected;
    const std::optional<QString> expectedUnexpected = XMLSplitMerge::readContentsWithReader(text, &expected);
    DocumentPartMap read;
    const std::optional<QString> unexpected = XMLSplitMerge::readContentsText(text, &read);
    // Compared first because value_or() makes an absent message and an empty one look alike.
    QCOMPARE(unexpected.has_value(), expectedUnexpected.has_value());
    QCOMPARE(unexpected.value_or(QString()), expectedUnexpected.value_or(QString()));
    // Equal keys are settled before the loop, since value() on a missing key would return a
    // default part rather than fail.
    QCOMPARE(read.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const DocumentPart part = read.value(it.key());
        QCOMPARE(part.name, it->name);
        QCOMPARE(part.mimetype, it->mimetype);
        QCOMPARE(part.encoding, it->encoding);
        QVERIFY(part.data.isNull());
    }
}

// Runs long enough for several steps of four blocks, with each kind of byte
// and sequence at every place of the first steps and in the last bytes.
void TestZippedReading::plainCharactersOverLongRuns()
{
    const auto oneByOne = &Orbel::Test::plainCharactersOneByOne;
    const QList<QByteArray> pieces = Orbel::Test::characterPieces();
    int plain = 0;
    int notPlain = 0;
    for (const QByteArray& piece : std::as_const(pieces)) {
        for (const int length : { 63, 64, 65, 127, 128, 129, 200 }) {
            for (int at = 0; at <= length; ++at) {
                // Only length 200 skips anything: places 131 to 179 are left out, so the first 131
                // places and the last 21 are tried.
                if (at > 130 && at < length - 20)
                    continue;
                // Line feeds and tabs pass the quick steps; the piece stops them.
                QByteArray text(length, 'a');
                // The odd step makes i alternate between odd and even: 5 gets a line feed, 18 a
                // tab, 31 a line feed. The piece goes in afterwards, so it is not overwritten.
                for (int i = 5; i < length; i += 13)
                    text[i] = i % 2 ? '\n' : '\t';
                text.insert(at, piece);
                const bool expected = oneByOne(text);
                QVERIFY2(XMLTokeniser::plainCharacters({ text.constData(), std::size_t(text.size()) }) == expected,
                         text.toHex().constData());
                ++(expected ? plain : notPlain);
            }
        }
    }
    // Guards against a one-sided set of pieces, with which a function giving a constant answer
    // would pass.
    QVERIFY(plain > 0 && notPlain > 0);
}

QTEST_GUILESS_MAIN(TestZippedReading)

#include "tst_zippedreading.moc"
