// The merge reads a part of the writer's form from one tag to the next and
// leaves any other part to a tokeniser or to Qt's reader. A part whose
// declaration uses single quotes always goes to Qt's reader: both readings
// must give the same merged text, or fail alike, whatever the part holds.
#include "format/xmlsplitmerge.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <random>

using Orbel::UIUtil::XMLSplitMerge;
using DocumentPart = XMLSplitMerge::DocumentPart;
using DocumentPartMap = XMLSplitMerge::DocumentPartMap;

namespace {

// Fills the struct in the order name, mimetype, encoding, data, with the encoding fixed to
// "utf-8". The default mimetype suits the XML parts; a rich text passes "text/html" itself.
DocumentPart part(const QString& name, const QByteArray& data, const QString& mimetype = QStringLiteral("application/xml"))
{
    return { name, mimetype, QStringLiteral("utf-8"), data };
}

// A main part with one place holder for "a.xml", and the parts the rows
// refer to.
DocumentPartMap partsAround()
{
    // "a.xml" is left out on purpose: merged() puts it in with the text under test. The chain
    // c.xml, b.xml, t.html lets one place holder lead two parts further down. The rich text holds
    // "]]>" and "&amp;", so it cannot go into a single CDATA section unchanged.
    return {
        { "document.xml", part("document.xml", "<SplitDoc version=\"2.0\">\n <Orbel version=\"1.19\"><Node id=\"r\">"
                                               "<PlaceHolder documentpart=\"a.xml\"/></Node></Orbel>\n</SplitDoc>") },
        { "t.html", part("t.html", "<p>rich &amp; ]]> text</p>", "text/html") },
        { "b.xml", part("b.xml", "<Text id=\"b\"><RTFTip documentpart=\"t.html\"/></Text>") },
        { "c.xml", part("c.xml", "<Node id=\"c\"><PlaceHolder documentpart=\"b.xml\"/></Node>") },
    };
}

// What one merge yields, kept together so that two runs can be compared value by value.
struct Merged
{
    int result = 0;
    QByteArray text;
    // Taken from the error text and not from the result, so that the two signs of a failure are
    // compared separately.
    bool failed = false;
};

// Takes the map by value, so the part put in here does not reach the caller's map. In the damaged
// rounds the map already holds a part of this name, and the new text takes its place.
Merged merged(DocumentPartMap parts, const QString& name, const QByteArray& partText)
{
    parts.insert(name, part(name, partText));
    Merged out;
    QString error;
    out.result = XMLSplitMerge::merge(parts, out.text, &error);
    out.failed = !error.isEmpty();
    return out;
}

// The part named as written, and the same part as Qt's reader reads it.
void compareBothReadings(const DocumentPartMap& parts, const QString& name, const QByteArray& body)
{
    // The two texts differ in nothing but the quotes of the declaration, so a difference in the
    // outcome comes from the choice of reading. The line feed after both keeps the body at the
    // same line and column.
    const Merged quick = merged(parts, name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
    const Merged reader = merged(parts, name, "<?xml version='1.0' encoding='UTF-8'?>\n" + body);
    // A failing QCOMPARE returns from this function and not from the test that called it; a caller
    // with a loop has to ask for the failure itself. The text is compared after failed merges too,
    // so both readings must leave the same bytes behind.
    QCOMPARE(quick.result, reader.result);
    QCOMPARE(quick.text, reader.text);
    QCOMPARE(quick.failed, reader.failed);
    // Without a declaration the part reads as with the common one.
    const Merged bare = merged(parts, name, body);
    // By now the quick text is known to equal the reader's, so this ties the bare part to both.
    QCOMPARE(bare.result, quick.result);
    QCOMPARE(bare.text, quick.text);
}

} // namespace

// Neither test states an expected text: what Qt's reader makes of a part is the expectation. One
// test takes hand-written rows with one oddity each, the other takes random damage, and both end
// in compareBothReadings().
class TestMergeScan : public QObject
{
    Q_OBJECT

private slots:
    void oddPartsMergeAsTheReaderMergesThem_data();
    void oddPartsMergeAsTheReaderMergesThem();
    void damagedPartsMergeAsTheReaderMergesThem();
};

void TestMergeScan::oddPartsMergeAsTheReaderMergesThem_data()
{
    QTest::addColumn<QByteArray>("body");
    // Added to many rows so that the merge has something to rewrite in them. Without it a reading
    // that merely copied the bytes could pass.
    const QByteArray rich = "<RTFText documentpart=\"t.html\" mimetype=\"text/html\" encoding=\"utf-8\"/>";

    QTest::newRow("common form") << QByteArray("<Text id=\"t\" title=\"x\">" + rich + "</Text>");
    QTest::newRow("empty part") << QByteArray();
    QTest::newRow("white space alone") << QByteArray(" \n\t ");
    QTest::newRow("root as an empty-element tag") << QByteArray("<Text id=\"t\"/>\n");
    // b.xml does exist, so a reading that took the comment's text for a tag would put the part's
    // text into the output and differ visibly.
    QTest::newRow("place-holder-like text in a comment")
        << QByteArray("<Text id=\"t\"><!-- <PlaceHolder documentpart=\"b.xml\"/> --></Text>");
    QTest::newRow("comment before the root")
        << QByteArray("<!-- <PlaceHolder documentpart=\"b.xml\"/> --><Text id=\"t\"/>");
    QTest::newRow("place-holder-like text in CDATA")
        << QByteArray("<Text id=\"t\"><![CDATA[<PlaceHolder documentpart=\"b.xml\"/> <RTFText documentpart=\"x\">]]>"
                      "</Text>");
    QTest::newRow("CDATA outside the root") << QByteArray("<![CDATA[x]]><Text id=\"t\"/>");
    QTest::newRow("escaped markup in values")
        << QByteArray("<Text id=\"t\" title=\"&lt;PlaceHolder documentpart=&quot;b.xml&quot;/&gt;\">" + rich + "</Text>");
    // XML allows a raw > in a value. A reading that ends the tag at the first > would stop inside
    // the title, and the "/>" in the note looks like the end of an empty element.
    QTest::newRow("raw > in values")
        << QByteArray("<Text id=\"t\" title=\"a > b\" note=\"/>\">" + rich + "<Link a=\">\"/></Text>");
    QTest::newRow("raw < in a value") << QByteArray("<Text id=\"t\" title=\"a < b\"/>");
    // &#46; is a full stop, so the part's name is "t.html" only once the value is decoded. The
    // attribute a decodes to "<&>" and has to be escaped again when the tag is written anew.
    QTest::newRow("references in values of a payload element")
        << QByteArray("<Text><RTFText a=\"&#60;&amp;&#x3E;\" documentpart=\"t&#46;html\"/></Text>");
    QTest::newRow("reference that is not one") << QByteArray("<Text id=\"t\" title=\"a &b c\"/>");
    QTest::newRow("unknown entity in a text") << QByteArray("<Text id=\"t\">&nbsp;</Text>");
    // The references decode to a space and a line feed, so a test for white space gives one answer
    // on the raw bytes and another on the decoded text.
    QTest::newRow("reference making white space") << QByteArray("<Text id=\"t\">&#32;<Link/>&#10;</Text>");
    QTest::newRow("references in a text") << QByteArray("<Text id=\"t\">a &amp; b &#x65E5;" + rich + "</Text>");
    QTest::newRow("end of CDATA in a text") << QByteArray("<Text id=\"t\">a ]]> b</Text>");
    QTest::newRow("instruction inside the root") << QByteArray("<Text id=\"t\"><?keep this?>" + rich + "</Text>");
    QTest::newRow("instruction after the root") << QByteArray("<Text id=\"t\"/><?after?>");
    QTest::newRow("document type") << QByteArray("<!DOCTYPE Text><Text id=\"t\"/>");
    // The title holds double quotes, which need escaping if the value is written between double
    // quotes.
    QTest::newRow("single quotes") << QByteArray("<Text id='t' title='a \"b\"'>" + rich + "</Text>");
    QTest::newRow("white space around = and before >")
        << QByteArray("<Text id = \"t\"\n title=\"x\" ><RTFText\tdocumentpart=\"t.html\" /></Text >");
    QTest::newRow("tabs and line feeds in values") << QByteArray("<Text id=\"t\" title=\"a\tb\nc\">" + rich + "</Text>");
    QTest::newRow("no space between attributes") << QByteArray("<Text id=\"t\"title=\"x\"/>");
    QTest::newRow("attribute twice") << QByteArray("<Text id=\"t\" title=\"x\" id=\"u\"/>");
    QTest::newRow("attribute without a value") << QByteArray("<Text id=\"t\" hidden/>");
    QTest::newRow("prefixed names") << QByteArray("<x:Text xmlns:x=\"urn:x\" x:id=\"t\">" + rich + "</x:Text>");
    QTest::newRow("names beginning with xml") << QByteArray("<Text xmlid=\"t\" xml:lang=\"de\"/>");
    QTest::newRow("non-ASCII name") << QByteArray("<Text \xc3\xa4=\"t\"/>");
    QByteArray many = "<Text";
    // Appends a0="0" up to a65="65", each with a space before it. All names differ, so the row is
    // about their number and not about a repeated name; the tag is closed where the row is added.
    for (int i = 0; i < 66; ++i)
        many += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    QTest::newRow("66 attributes") << QByteArray(many + ">" + rich + "</Text>");
    QTest::newRow("end tag with white space") << QByteArray("<Text id=\"t\"><Link></Link \n></Text>");
    QTest::newRow("end tag of another element") << QByteArray("<Text id=\"t\"><Link></Text></Link>");
    QTest::newRow("end tag without a start") << QByteArray("<Text id=\"t\"/></Text>");
    QTest::newRow("second root") << QByteArray("<Text id=\"t\"/><Text id=\"u\"/>");
    QTest::newRow("text outside the root") << QByteArray("x<Text id=\"t\"/>");
    QTest::newRow("text after the root") << QByteArray("<Text id=\"t\"/>x");
    // This row and the next five end in different states: in a tag, a value, a text, a CDATA
    // section, an end tag, and straight after the <.
    QTest::newRow("cut in a start tag") << QByteArray("<Text id=\"t\"><Link a=\"1\" b");
    QTest::newRow("cut in a value") << QByteArray("<Text id=\"t\"><Link a=\"1");
    QTest::newRow("cut in a text") << QByteArray("<Text id=\"t\">abc");
    QTest::newRow("cut in CDATA") << QByteArray("<Text id=\"t\"><![CDATA[abc");
    QTest::newRow("cut in an end tag") << QByteArray("<Text id=\"t\"><Link></Link");
    QTest::newRow("cut after <") << QByteArray("<Text id=\"t\"><");
    QTest::newRow("root left open") << QByteArray("<Text id=\"t\">" + rich);
    QTest::newRow("nested place holders")
        << QByteArray("<Node id=\"n\"><PlaceHolder documentpart=\"c.xml\"/><PlaceHolder documentpart=\"b.xml\">"
                      "<Inner/></PlaceHolder></Node>");
    // The part under test is a.xml, so it asks for itself. The row passes only if the merge comes
    // to an end in both readings.
    QTest::newRow("place holder for itself") << QByteArray("<Node id=\"n\"><PlaceHolder documentpart=\"a.xml\"/></Node>");
    QTest::newRow("the root is a place holder") << QByteArray("<PlaceHolder documentpart=\"b.xml\"/>");
    QTest::newRow("payload element with content")
        << QByteArray("<Text><RTFTip documentpart=\"t.html\"><b>kept</b> <PlaceHolder documentpart=\"b.xml\"/></RTFTip>"
                      "</Text>");
    QTest::newRow("payload element without a part") << QByteArray("<Text><RTFText>plain</RTFText><SVGX64/></Text>");
    QTest::newRow("control character") << QByteArray("<Text id=\"t\" title=\"a\x01\"/>");
    // \xc3 opens a two-byte sequence, but the closing quote follows. A decoder that swallowed the
    // quote as the second byte would let the value run on.
    QTest::newRow("malformed UTF-8") << QByteArray("<Text id=\"t\" title=\"a\xc3\"/>");
    // XML turns a carriage return with a line feed into a line feed alone, which a plain copy of
    // the bytes would not do.
    QTest::newRow("carriage return") << QByteArray("<Text id=\"t\">a\r\nb</Text>");
}

void TestMergeScan::oddPartsMergeAsTheReaderMergesThem()
{
    QFETCH(QByteArray, body);
    compareBothReadings(partsAround(), QStringLiteral("a.xml"), body);
}

// The document part of a generated document, damaged at random places
// (fixed seeds) with the bytes that matter to the reading of tags.
void TestMergeScan::damagedPartsMergeAsTheReaderMergesThem()
{
    DocumentPartMap sound;
    QVERIFY(XMLSplitMerge::split(Orbel::Bench::generatedFile(6, 11), sound, -1, false, nullptr));
    const QString name = QStringLiteral("node_document_0.xml");
    QByteArray documentPart = sound.value(name).data;
    // compareBothReadings() puts its own declaration in front. With a second one behind it no
    // round would be well-formed, and the test would compare nothing but failures. The 2 is the
    // length of "?>".
    if (documentPart.startsWith("<?xml"))
        documentPart.remove(0, documentPart.indexOf("?>") + 2);
    // Also guards the modulus below: a part that is not in the map gives empty data, and a
    // division by zero. A round takes away at most 4 bytes per change, so the text stays far from
    // empty.
    QVERIFY(documentPart.size() > 1000);
    const QByteArray marks = "<>&;#\"'/=! \t\n?-[]x";
    // The standard fixes the numbers this generator gives for a seed, but not those of its
    // distributions. Plain modulus therefore keeps the damage the same with every standard
    // library.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged = documentPart;
        const int changes = 1 + int(random() % 2);
        for (int i = 0; i < changes; ++i) {
            // Taken anew for each change, as the one before may have altered the length.
            const qsizetype at = qsizetype(random() % quint32(damaged.size()));
            switch (random() % 3) {
            // Overwrites a byte, inserts one, or removes one to four. Near the end fewer bytes may
            // be there to remove, which QByteArray allows. A change can also cut a multi-byte
            // character in two.
            case 0: damaged[at] = marks.at(qsizetype(random() % quint32(marks.size()))); break;
            case 1: damaged.insert(at, marks.at(qsizetype(random() % quint32(marks.size())))); break;
            default: damaged.remove(at, 1 + qsizetype(random() % 4)); break;
            }
        }
        compareBothReadings(sound, name, damaged);
        // The comparison returned only from the helper, so the loop has to stop here. With the
        // fixed seed the round's number is enough to find the same damage again.
        if (QTest::currentTestFailed()) {
            qWarning("round %d", round);
            return;
        }
    }
}

ORBEL_TEST_GUILESS_MAIN(TestMergeScan)

#include "tst_mergescan.moc"
