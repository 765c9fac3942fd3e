// The bytes of the split parts: the same text always gives the same parts,
// in any process (attributes keep the order the text gives them), and each
// XML part reads as the text the DOM writes for it.
#include "format/xmlsplitmerge.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <random>

using Orbel::UIUtil::XMLSplitMerge;
using DocumentPartMap = XMLSplitMerge::DocumentPartMap;

namespace {

// An unreadable file comes back as an empty array, not as a failure, so the caller has to notice
// it. partsAreReproducible checks its text for that before it splits.
QByteArray everyPartFixture()
{
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/format/split/every-part.vlod"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every start tag with its attributes in name order: what the text says
// whatever order its writer chose.
QByteArray sortedAttributes(const QByteArray& xml)
{
    // Group 1 is the element name, group 2 the run of attributes, group 3 the end of the tag. The
    // name may not begin with '/', '!' or '?', which keeps end tags, comments and declarations
    // out. A tag with a single-quoted value does not match as a whole and is copied as it stands.
    static const QRegularExpression tag(QStringLiteral("<([^\\s/>!?]+)((?:\\s+[^\\s=/>]+=\"[^\"]*\")+)(\\s*/?>)"));
    static const QRegularExpression attribute(QStringLiteral("\\s+([^\\s=/>]+=\"[^\"]*\")"));
    const QString text = QString::fromUtf8(xml);
    QString out;
    // The end of the last match handled. Positions count in the decoded text, not in the bytes of
    // xml, so the pieces have to be cut from text.
    qsizetype copied = 0;
    for (QRegularExpressionMatchIterator tags = tag.globalMatch(text); tags.hasNext();) {
        const QRegularExpressionMatch match = tags.next();
        out += QStringView(text).mid(copied, match.capturedStart() - copied);
        QStringList attributes;
        for (QRegularExpressionMatchIterator it = attribute.globalMatch(match.captured(2)); it.hasNext();)
            attributes.append(it.next().captured(1));
        // The whole name="value" strings are compared, so a-b="1" comes before a="1", because '-'
        // sorts before '='. Both sides of a comparison pass through here, so any fixed order will
        // do.
        std::sort(attributes.begin(), attributes.end());
        // One space replaces whatever stood between the attributes, while the end of the tag keeps
        // its own white space. For example <A b="2" a="1"/> becomes <A a="1" b="2"/>.
        out += QLatin1Char('<') + match.captured(1) + QLatin1Char(' ') + attributes.join(QLatin1Char(' '))
            + match.captured(3);
        copied = match.capturedEnd();
    }
    // The text after the last match. If no tag matched, copied is still 0 and this is the whole
    // text.
    out += QStringView(text).mid(copied);
    return out.toUtf8();
}

// Texts, comments, instructions and escapes beside and between elements.
QByteArray mixedContent()
{
    // The hashes of the "mixed content" row are taken over the parts of this text, so an edit here
    // normally means taking them again.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel a=\"x&#9;y&#10;z&#13;w &lt;&gt;&amp;&quot;'\">"
                      "<!-- top -->\n<DocumentSettings k=\"v\">text &lt; ]]&gt; &amp; \" &#13; end<Inner/>"
                      "<![CDATA[ raw <b> ]]><!--c--><?pi some data?><After/>tail</DocumentSettings>\n"
                      "<Node id=\"r\" title=\"root\">\t<Node title=\"document\" id=\"d\"><Text id=\"t1\">"
                      "<RTFText><![CDATA[<p>x</p>]]></RTFText><RTFTip>no cdata</RTFTip><Empty></Empty>"
                      "<Spaced>  \u00a0  </Spaced><Both>a<B/>b<C/><!--x--><D/></Both>"
                      "<C><![CDATA[  ]]></C></Text></Node><Node title=\"resources\" id=\"s\"><!--end-->"
                      "</Node></Node></Orbel>\n");
}

// Compressed parts have the type application/xml-compressed and chunks application/octet-stream.
// Neither counts as XML here, because their bytes cannot be read as tags.
bool isXmlPart(const XMLSplitMerge::DocumentPart& part)
{
    return part.mimetype == QLatin1String("application/xml");
}

// One hash over every part's name, type, encoding and data.
QByteArray hashOf(const DocumentPartMap& parts, bool sorted)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const XMLSplitMerge::DocumentPart& part : parts) {
        // A line feed closes each field, so that characters moving from one field to the next
        // change the hash: "ab" and "c" differ from "a" and "bc".
        hash.addData((part.name + QLatin1Char('\n') + part.mimetype + QLatin1Char('\n') + part.encoding
                      + QLatin1Char('\n'))
                         .toUtf8());
        // Only XML parts have their attributes sorted. Pictures, rich text and other payloads
        // enter both hashes with their exact bytes.
        hash.addData(sorted && isXmlPart(part) ? sortedAttributes(part.data) : part.data);
    }
    // The exact bytes also of the manifest that lists them.
    if (!sorted)
        hash.addData(XMLSplitMerge::contentsText(parts));
    // SHA-256 gives 32 bytes, so the rows hold 64 hexadecimal digits in lower case, as toHex
    // writes them.
    return hash.result().toHex();
}

} // namespace

// Qt Test calls each private slot, and runs a slot once per row of the table its _data namesake
// fills. Several tests take the same content through XMLSplitMerge twice: once as it is, so that
// the quick reading can handle it, and once with a harmless comment or instruction added that
// sends it to the XML reader. Both ways must give equal results. The class keeps no fields, so the
// tests do not depend on each other.
class TestSplitBytes : public QObject
{
    Q_OBJECT

private slots:
    void partsAreReproducible_data();
    void partsAreReproducible();
    void quickReadingAgreesWithTheReader_data();
    void quickReadingAgreesWithTheReader();
    void xmlPartsAreWhatTheDomWrites_data();
    void xmlPartsAreWhatTheDomWrites();
    void quickMergeAgreesWithTheReader_data();
    void quickMergeAgreesWithTheReader();
    void faultsAreReportedAsTheDomReaderReportsThem_data();
    void faultsAreReportedAsTheDomReaderReportsThem();
    void damagedTextsReadAlikeBothWays();
    void equalPayloadsShareOnePart();
};

void TestSplitBytes::partsAreReproducible_data()
{
    // Name and type of each column must match a QFETCH in partsAreReproducible, and every row
    // streams its values in the order of the columns.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("compress");
    // The parts as the split made them when it wrote attributes in the
    // order of a hash table, attributes aside (chunked and compressed parts
    // of those cannot be compared so).
    QTest::addColumn<QByteArray>("sortedHash");
    // The parts' very bytes, the same in every process.
    QTest::addColumn<QByteArray>("exactHash");

    QTest::newRow("every part") << everyPartFixture() << -1 << false << QByteArray("91f306891fddb16592a8d7022854ab46ec877d3e3dfb003df66ade1f5eacecc6") << QByteArray("4b74ba5f8e570b1a8c20c3e0d4c1e179ea7989df1265ff2338e2b94750ce8537");
    // The empty first hash makes the test skip the comparison with sorted attributes and check the
    // exact bytes only.
    QTest::newRow("every part, limit 1000, compressed")
        << everyPartFixture() << 1000 << true << QByteArray() << QByteArray("0db6cbc2e5bebf790876d9f7c17143841130f14f8fa9477c6299202347a36883");
    QTest::newRow("mixed content") << mixedContent() << -1 << false << QByteArray("c5d9d3b2ac4be44288b1c38dde37e2560864e4cb80655a2bdbe5c3931a55cd1f")
                                   << QByteArray("1c86952d8ff753a0074c4158e80fe431de1dc5a7d34bbf60ae7968845e12ccbf");
    // The generated files with the content they had when the hashes were
    // taken.
    const auto plain = Orbel::Bench::FileContent::Plain;
    // These rows need a generator that returns the same bytes for the same arguments in every
    // process. A change in it breaks both hashes though the split is unchanged.
    QTest::newRow("generated 300, seed 1") << Orbel::Bench::generatedFile(300, 1, plain) << -1 << false
                                           << QByteArray("fcf849ded891d7c5151ec6b7eb287cfb32b98d094520fe3c07dfd0342c86c23d") << QByteArray("bed634ec80ebb86280e988398308adc7b7a2dd5afdfdc41eeb82f3b7aa4b584e");
    QTest::newRow("generated 500, seed 3") << Orbel::Bench::generatedFile(500, 3, plain) << -1 << false
                                           << QByteArray("f9a6dd42bd2b2db52dd5a4f6a5390791f2ba12f1116666dae6a806893f462f8f") << QByteArray("bb80f7888e5f7df13d6777d1fe2ef8546f301fb131f978afbd8ca839e6be2ecf");
    QTest::newRow("generated 300, seed 2, limit 4000")
        << Orbel::Bench::generatedFile(300, 2, plain) << 4000 << false << QByteArray() << QByteArray("6e51503810e9ad3b356fa77ce7eaad1778806e6292c1ceb738575d89710481b2");
}

void TestSplitBytes::partsAreReproducible()
{
    QFETCH(QByteArray, text);
    QFETCH(int, limit);
    QFETCH(bool, compress);
    QFETCH(QByteArray, sortedHash);
    QFETCH(QByteArray, exactHash);
    // Without this an unreadable fixture would show up as a failed split and hide the real cause.
    QVERIFY(!text.isEmpty());
    DocumentPartMap parts;
    QString error;
    QVERIFY2(XMLSplitMerge::split(text, parts, limit, compress, &error), qPrintable(error));
    // The looser hash is compared first. If it passes and the exact one fails, the difference lies
    // in the order of attributes, in the white space around them or in the manifest, which only
    // the exact hash covers.
    if (!sortedHash.isEmpty())
        QCOMPARE(hashOf(parts, true), sortedHash);
    QCOMPARE(hashOf(parts, false), exactHash);
}

void TestSplitBytes::quickReadingAgreesWithTheReader_data()
{
    QTest::addColumn<QByteArray>("text");
    // The comment is taken out because it could send both splits to the XML reader, and comparing
    // the reader with itself would prove nothing.
    QTest::newRow("every part") << everyPartFixture().replace("<!-- outside the root: not part of the document -->", "");
    QTest::newRow("generated 200") << Orbel::Bench::generatedFile(200, 11);
    // What the quick reading takes itself: references, white space and
    // quotes of every kind, text of spaces that are not XML's.
    QTest::newRow("references and white space")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel a='x\ty\nz &#10;&#x9;&#13; &apos;\"'"
                      " b = \"&lt;&gt;&amp;&quot;]]>\" >\n<Node id=\"r\" title=\"root\"><Node title=\"document\" id=\"d\">"
                      "<Text id=\"t\">a &amp; b &#233;&#x4E2D; \u00e4\U0001F4A1<Empty></Empty><Sp>\u00a0\u2003</Sp>"
                      "<C><![CDATA[ ]]></C><C><![CDATA[]]></C><RTFText><![CDATA[<p>&amp;</p>]]>"
                      "<![CDATA[]]]]><![CDATA[>]]></RTFText></Text></Node >\n\t<Node title=\"resources\" id=\"s\"/>"
                      "</Node></Orbel >\n\n");
    // References as long as the quick reading takes them, and characters
    // beside the controls it leaves to the reader.
    QTest::newRow("references at the limits")
        << QByteArray("<?xml version=\"1.0\"?>\n<Orbel a=\"&#x0000041;&#000000065;&#xD7FF;\x7F\">"
                      "<Node id=\"r\"><Node title=\"document\" id=\"d\"><Text id=\"t\">&#xd;x&#13;\x7F~"
                      "&#x0000041;</Text></Node><Node title=\"resources\" id=\"s\"/></Node></Orbel>");
    // Attributes the split looks up (ids, titles) and replaces (a payload's
    // part) on start tags copied as they stand and on ones written anew.
    QTest::newRow("attributes looked up and replaced")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel><Node title=\"root\" id=\"r\">"
                      "<Node x=\"1\" title=\"document\" id=\"d\"><Text a=\"\" b=\"2\" id=\"t1\">"
                      "<RTFText encoding=\"old\" keep=\"k\" documentpart=\"old\"><![CDATA[<p>one</p>]]></RTFText>"
                      "</Text><Text id=\"t2\" note=\"a &amp; b\"><RTFTip z=\"&lt;\"><![CDATA[two]]></RTFTip></Text>"
                      "<Text id=\"t3\" t=\"x&gt;y\"><Blob><BlobZ64 mimetype=\"m\"/></Blob></Text></Node>"
                      "<Node id=\"s\" title=\"resources\" y=\"\"/></Node></Orbel>\n");
    // Start tags the quick reading leaves to the tokeniser beside ones it
    // reads itself.
    QByteArray many = "<Many";
    // Gives one start tag with the 66 attributes a0="0" to a65="65", each name different so that
    // the tag stays well-formed.
    for (int i = 0; i < 66; ++i)
        many += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    many += "/>";
    QTest::newRow("start tags of other forms")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel><Node title=\"root\" id=\"r\">"
                      "<Node title=\"document\" id=\"d\"><A b = \"x\"  c='y'\n d=\"z\"/><B\te=\"1\" f=\"a>b\">t</B >"
                      "<C.d-e g.h-i=\"1\" xmlns=\"u\"/><D j=\"\" k=\"\t\"></D><E l=\"m\" /><Five a=\"1\" "
                      "b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" i=\"9\"/><Text id=\"t\">a &lt; b &#233;"
                      "</Text></Node><Node title=\"resources\" id=\"s\"/></Node></Orbel>\n");
    QTest::newRow("a start tag of many attributes")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel><Node title=\"root\" id=\"r\">"
                      "<Node title=\"document\" id=\"d\">")
           + many + "</Node><Node title=\"resources\" id=\"s\"/></Node></Orbel>\n";
    // Names of every length up to three blocks of the name scan, ending
    // in each way a name ends, and names that go on in a letter beyond
    // ASCII.
    QByteArray names;
    // Picked by length % 3, so the three endings take turns: length 1 gives <n n=""></n> and
    // length 3 gives <nZ9 nZ9="1"></nZ9>.
    const char* const ends[] = { "=\"1\"", "=\"\"", "=\"2\" b=\"3\"" };
    // Every name starts with 'n', because a digit, '-' or '.' may not begin an XML name. The other
    // characters cycle through the six in the literal, starting at 'Z': length 7 is nZ9_-.a.
    for (int length = 1; length <= 48; ++length) {
        QByteArray name = "n";
        for (int i = 1; i < length; ++i)
            name += "aZ9_-."[i % 6];
        names += "<" + name + " " + name + ends[length % 3] + "></" + name + ">";
        // The two bytes are a Latin small e with acute in UTF-8. Put behind each ASCII name, they
        // make the name go on at every offset the scan can reach, both for an attribute and for an
        // element.
        names += "<" + name + "/><" + name + " " + name + "\xC3\xA9=\"x\"/><" + name + "\xC3\xA9/>";
    }
    QTest::newRow("names of every length")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel><Node title=\"root\" id=\"r\">"
                      "<Node title=\"document\" id=\"d\"><Text id=\"t\">")
           + names + "</Text></Node><Node title=\"resources\" id=\"s\"/></Node></Orbel>";
    // Values of every length up to three blocks of the value scan, with a
    // reference, a tab or a line break at each place.
    QByteArray values;
    // Length 0 adds only <V a=""/>. Each greater length adds one plain value and then one more
    // element for every position in it, 820 of those in all.
    for (int length = 0; length <= 40; ++length) {
        values += "<V a=\"" + QByteArray(length, 'v') + "\"/>";
        for (int at = 0; at < length; ++at) {
            values += "<V";
            int n = 0;
            // The special text replaces one character at the place "at". For length 2 and at 1 the
            // element is <V a0="v&amp;" a1="v" a2="v"/>, with a tab behind the v of a1 and a line
            // feed behind that of a2. The counter keeps the attribute names apart.
            for (const QByteArray& special : { QByteArray("&amp;"), QByteArray("\t"), QByteArray("\n") })
                values += " a" + QByteArray::number(n++) + "=\"" + QByteArray(at, 'v') + special
                    + QByteArray(length - at - 1, 'v') + "\"";
            values += "/>";
        }
    }
    QTest::newRow("values of every length")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel><Node title=\"root\" id=\"r\">"
                      "<Node title=\"document\" id=\"d\"><Text id=\"t\">")
           + values + "</Text></Node><Node title=\"resources\" id=\"s\"/></Node></Orbel>";
    // Without a declaration the test puts its comment at position 0. The inner nodes have no ids,
    // so the split must also cope without them.
    QTest::newRow("no declaration, other names")
        << QByteArray("<Orbel><Node id=\"r\"><Node title=\"document\"><a.b-c_d x=\"1\"/></Node><Node title=\"resources\"/>"
                      "</Node></Orbel>");
}

void TestSplitBytes::quickReadingAgreesWithTheReader()
{
    // A comment before the root is nothing the split keeps, but the quick
    // reading leaves such a text to the XML reader.
    QFETCH(QByteArray, text);
    QByteArray full = text;
    // Nothing may stand before an XML declaration, so the comment goes right behind it. In <?xml
    // version="1.0"?> the "?>" is at 19 and the comment goes in at 21.
    const qsizetype declarationEnd = text.startsWith("<?xml") ? text.indexOf("?>") + 2 : 0;
    full.insert(declarationEnd, "<!-- read by the XML reader -->");
    DocumentPartMap quick;
    DocumentPartMap reader;
    QString error;
    QVERIFY2(XMLSplitMerge::split(text, quick, -1, false, &error), qPrintable(error));
    QVERIFY2(XMLSplitMerge::split(full, reader, -1, false, &error), qPrintable(error));
    // The loop below walks the parts of the quick reading only, so the equal key lists are what
    // rules out a further part from the reader.
    QCOMPARE(quick.keys(), reader.keys());
    for (auto it = quick.cbegin(); it != quick.cend(); ++it)
        QCOMPARE(*it, reader.value(it.key()));
}

void TestSplitBytes::xmlPartsAreWhatTheDomWrites_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("every part") << everyPartFixture();
    QTest::newRow("generated 200") << Orbel::Bench::generatedFile(200, 7);
    QTest::newRow("mixed content") << mixedContent();
    // Start tags that cannot be copied as they stand beside ones that can.
    const auto document = [](const char* tags) {
        // The plain element F follows the tags under test, so each row also shows that writing
        // goes on correctly behind them.
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel><Node id=\"r\" title=\"root\">"
                          "<Node title=\"document\" id=\"d\">")
            + tags + "<F k=\"\" l=\"v\"/></Node><Node title=\"resources\" id=\"s\"/></Node></Orbel>\n";
    };
    QTest::newRow("greater-than signs") << document("<A b=\"x>y\" c=\"a]]>b\" d=\"\"><G/></A>");
    QTest::newRow("single quotes") << document("<A q='say \"hi\"' r=\"x\"/><C i='single' j=\"plain\"/>");
    QTest::newRow("white space") << document("<B e  =  \"spaced\"\n f=\"line\"\tg=\"v\"   ></B>");
    QTest::newRow("references") << document("<E m=\"&lt;&amp;\" n=\"ok\" o=\"tab&#9;\"><G/></E>");
}

void TestSplitBytes::xmlPartsAreWhatTheDomWrites()
{
    QFETCH(QByteArray, text);
    DocumentPartMap parts;
    QString error;
    QVERIFY2(XMLSplitMerge::split(text, parts, -1, false, &error), qPrintable(error));
    // as_const keeps the loop from detaching the shared map, which would copy it for nothing.
    for (const XMLSplitMerge::DocumentPart& part : std::as_const(parts)) {
        if (!isXmlPart(part))
            continue;
        QDomDocument document;
        QVERIFY2(document.setContent(part.data, false), qPrintable(part.name));
        // The part is parsed and written again with an indent of 1. Sorting touches start tags
        // only, so line breaks, indentation, escapes and CDATA sections have to agree byte for
        // byte.
        QCOMPARE(sortedAttributes(part.data), sortedAttributes(document.toByteArray(1)));
    }
    const QByteArray manifest = XMLSplitMerge::contentsText(parts);
    // contentsText and createContentsDocument describe the same list in two ways, so a change to
    // one has to be made in the other.
    QCOMPARE(sortedAttributes(manifest), sortedAttributes(XMLSplitMerge::createContentsDocument(parts).toByteArray(1)));
    // The comparison above cannot see the order of attributes. This line fixes it for one entry as
    // name, mimetype, encoding.
    QVERIFY(manifest.contains("<entry name=\"document.xml\" mimetype=\"application/xml\" encoding=\"utf-8\"/>"));
}

void TestSplitBytes::quickMergeAgreesWithTheReader_data()
{
    // The rows are shared, so a text added for the split must also survive a merge of its parts.
    quickReadingAgreesWithTheReader_data();
}

void TestSplitBytes::quickMergeAgreesWithTheReader()
{
    // An instruction before a part's element is dropped by the merge, but
    // the quick reading leaves such a part to the XML reader.
    QFETCH(QByteArray, text);
    DocumentPartMap parts;
    QString error;
    QVERIFY2(XMLSplitMerge::split(text, parts, -1, false, &error), qPrintable(error));
    // The loop below changes this copy only. parts keeps the text as the split wrote it, for the
    // quick merge.
    DocumentPartMap slow = parts;
    for (XMLSplitMerge::DocumentPart& part : slow) {
        // The main part is left alone, so both merges read it the same way and differ only in how
        // they read the parts it names.
        if (isXmlPart(part) && part.name != XMLSplitMerge::mainDocumentPartName())
            part.data.prepend("<?read by the XML reader?>");
    }
    QByteArray quick;
    QByteArray reader;
    QCOMPARE(XMLSplitMerge::merge(parts, quick, &error), 1);
    QCOMPARE(XMLSplitMerge::merge(slow, reader, &error), 1);
    // Both merges write to the same text, so one check after them covers both.
    QVERIFY(error.isEmpty());
    QCOMPARE(quick, reader);
}

void TestSplitBytes::faultsAreReportedAsTheDomReaderReportsThem_data()
{
    QTest::addColumn<QByteArray>("text");
    // The line feed puts the fault on the second line, so the test also sees whether lines and
    // columns are counted as the DOM reader counts them. Root and node are still open at the end,
    // and each row closes them or leaves them open on purpose.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel><Node id=\"r\">";
    QTest::newRow("end tag of another element") << head + "<Node></Text></Node></Orbel>";
    QTest::newRow("attribute twice") << head + "<Text id=\"a\" id=\"b\"/></Node></Orbel>";
    QTest::newRow("unknown entity") << head + "<Text>&nbsp;</Text></Node></Orbel>";
    QTest::newRow("reference with a space") << head + "<Text>&#x 41;</Text></Node></Orbel>";
    QTest::newRow("reference to no character") << head + "<Text>&#0;</Text></Node></Orbel>";
    QTest::newRow("less-than in a value") << head + "<Text title=\"a<b\"/></Node></Orbel>";
    // XML forbids the characters ]]> in plain text, even where no CDATA section is open.
    QTest::newRow("end of CDATA in text") << head + "<Text>a ]]> b</Text></Node></Orbel>";
    QTest::newRow("control character") << head + "<Text>a\x01b</Text></Node></Orbel>";
    QTest::newRow("not UTF-8") << head + "<Text>\xff\xfe</Text></Node></Orbel>";
    QTest::newRow("cut short") << head + "<Text id=\"a";
    QTest::newRow("attributes not set apart") << head + "<Text a=\"1\"b=\"2\"/></Node></Orbel>";
    QTest::newRow("value not closed") << head + "<Text a=\"1/></Node></Orbel>";
    QTest::newRow("unknown entity in a value") << head + "<Text a=\"&bogus;\"/></Node></Orbel>";
    QTest::newRow("attribute twice, apart") << head + "<Text id=\"a\" b=\"c\" id=\"d\"/></Node></Orbel>";
    QTest::newRow("empty end tag") << head + "<Text></></Node></Orbel>";
    // After the root only comments, instructions and white space may follow, so this row and the
    // next fail behind an otherwise complete document.
    QTest::newRow("text after the root") << head + "</Node></Orbel>tail";
    QTest::newRow("second root") << head + "</Node></Orbel><Orbel/>";
    // The three bytes are U+FEFF in UTF-8. That mark belongs at the very start of a text; behind
    // the declaration it is text outside the root.
    QTest::newRow("byte-order mark after the declaration")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\xEF\xBB\xBF<Orbel><Node id=\"r\"/></Orbel>");
}

void TestSplitBytes::faultsAreReportedAsTheDomReaderReportsThem()
{
    QFETCH(QByteArray, text);
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The DOM reader is the measure here. A row it accepts fails at once, as there would be no
    // message to compare with.
    QVERIFY(!document.setContent(text, false, &message, &line, &column));
    DocumentPartMap parts;
    QString error;
    QVERIFY(!XMLSplitMerge::split(text, parts, -1, false, &error));
    QCOMPARE(error, QStringLiteral("DOM error '%1' at line '%2' column '%3'").arg(message).arg(line).arg(column));
    // A failed split must not leave parts it had already made in the map.
    QVERIFY(parts.isEmpty());
}

void TestSplitBytes::damagedTextsReadAlikeBothWays()
{
    // Texts damaged at random places (a fixed seed): the quick reading
    // either gives up or reads what the XML reader reads, for the split and
    // for the merge of each part.
    const QByteArray text = Orbel::Bench::generatedFile(12, 5);
    DocumentPartMap sound;
    QVERIFY(XMLSplitMerge::split(text, sound, -1, false, nullptr));
    const QByteArray documentPart = sound.value(QStringLiteral("node_document_0.xml")).data;
    QVERIFY(!documentPart.isEmpty());
    // Characters that steer an XML reader, a control character, and two bytes that break UTF-8:
    // 0xc3 needs a second byte behind it and 0xff never occurs. A zero byte could not be added
    // this way, as it would end the literal.
    const QByteArray marks = "<>&;#x\"'/=![]\t\n\r\x01\xc3\xff ";
    // The standard fixes the numbers this engine gives for a seed. They are used with % and not
    // through a distribution, whose results may differ between libraries, so a failing round can
    // be repeated anywhere.
    std::mt19937 random(42);
    for (int round = 0; round < 300; ++round) {
        // Odd rounds damage the whole text and test the split, even rounds damage one part and
        // test the merge, 150 rounds each.
        QByteArray damaged = round % 2 ? text : documentPart;
        const int changes = 1 + int(random() % 3);
        for (int i = 0; i < changes; ++i) {
            // The divisor must not become 0. Up to three changes remove at most 8 bytes each, so
            // any start text longer than 16 bytes is enough.
            const qsizetype at = qsizetype(random() % quint32(damaged.size()));
            if (random() % 2)
                damaged[at] = marks.at(qsizetype(random() % quint32(marks.size())));
            else
                damaged.remove(at, 1 + qsizetype(random() % 8));
        }
        if (round % 2) {
            QByteArray full = damaged;
            full.insert(damaged.startsWith("<?xml") ? damaged.indexOf("?>") + 2 : 0, "<!-- reader -->");
            DocumentPartMap quick;
            DocumentPartMap reader;
            const bool quickSplit = XMLSplitMerge::split(damaged, quick, -1, false, nullptr);
            const bool readerSplit = XMLSplitMerge::split(full, reader, -1, false, nullptr);
            // If the damage hit the "?>" of the declaration, indexOf gives -1 and the comment was
            // put in at position 1, inside the "<?xml". The two texts then no longer say the same,
            // so such a round is not compared.
            if (!damaged.startsWith("<?xml") || damaged.indexOf("?>") > 0) {
                QCOMPARE(quickSplit, readerSplit);
                QCOMPARE(quick, reader);
            }
        } else {
            DocumentPartMap parts = sound;
            parts[QStringLiteral("node_document_0.xml")].data = damaged;
            DocumentPartMap slow = parts;
            slow[QStringLiteral("node_document_0.xml")].data.prepend("<?reader?>");
            QByteArray quick;
            QByteArray reader;
            // The messages are kept apart and not compared, since the added instruction shifts the
            // columns that a message may give.
            QString quickError;
            QString readerError;
            const int quickResult = XMLSplitMerge::merge(parts, quick, &quickError);
            const int readerResult = XMLSplitMerge::merge(slow, reader, &readerError);
            QCOMPARE(quickResult, readerResult);
            // Compared after a failure too: neither merge may then have written anything.
            QCOMPARE(quick, reader);
        }
    }
}

ORBEL_TEST_GUILESS_MAIN(TestSplitBytes)

// A payload equal to a stored part, of the split or of the caller's map,
// names that part instead of making another; equal sizes alone do not.
void TestSplitBytes::equalPayloadsShareOnePart()
{
    // All four payloads are 11 bytes long, so their size cannot tell them apart. Ideas a and b
    // share their text, c equals the part the caller put in, and e equals none.
    const QByteArray text(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel><Node id=\"r\" title=\"root\">"
        "<Node title=\"document\" id=\"d\">"
        "<Idea id=\"a\"><RTFText><![CDATA[<p>same</p>]]></RTFText></Idea>"
        "<Idea id=\"b\"><RTFText><![CDATA[<p>same</p>]]></RTFText></Idea>"
        "<Idea id=\"c\"><RTFText><![CDATA[<p>diff</p>]]></RTFText></Idea>"
        "<Idea id=\"e\"><RTFText><![CDATA[<p>else</p>]]></RTFText></Idea>"
        "</Node><Node title=\"resources\" id=\"s\"/></Node></Orbel>\n");
    DocumentPartMap parts;
    parts.insert(QStringLiteral("x.html"), { QStringLiteral("x.html"), QStringLiteral("text/html"),
                                            QStringLiteral("utf-8"), QByteArray("<p>diff</p>") });
    QString error;
    QVERIFY2(XMLSplitMerge::split(text, parts, -1, false, &error), qPrintable(error));
    // There is no part for b or c, and the caller's x.html is still there beside the new parts.
    QCOMPARE(parts.keys(), (QStringList { QStringLiteral("RTFText_a_0.html"), QStringLiteral("RTFText_e_0.html"),
                                          QStringLiteral("document.xml"), QStringLiteral("node_document_0.xml"),
                                          QStringLiteral("node_resources_0.xml"), QStringLiteral("x.html") }));
    const QByteArray document = parts.value(QStringLiteral("node_document_0.xml")).data;
    // Ideas a and b both name the part made for a, the first of them in the document.
    QCOMPARE(document.count("documentpart=\"RTFText_a_0.html\""), 2);
    QCOMPARE(document.count("documentpart=\"x.html\""), 1);
    QCOMPARE(document.count("documentpart=\"RTFText_e_0.html\""), 1);
}

#include "tst_splitbytes.moc"
