// The merge copies the parts' text as it stands: what lies around a place
// holder, what a part carries besides its element and the payload elements
// it rewrites must come out as the document the parts describe.
#include "format/xmlsplitmerge.h"
#include "tests/support/testenvironment.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QTest>

#include <algorithm>

using Orbel::UIUtil::XMLSplitMerge;
using DocumentPart = XMLSplitMerge::DocumentPart;
using DocumentPartMap = XMLSplitMerge::DocumentPartMap;

namespace {

// Attributes sorted, neighbouring text, CDATA and comments as one run.
void canonical(const QDomNode& node, QString* out)
{
    // A child that is no element, such as a processing instruction, becomes a null element here
    // and comes out as a pair of nameless tags. Its place among the children counts, its text does
    // not.
    const QDomElement element = node.toElement();
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes.append(map.item(i).nodeName() + QStringLiteral("=\"") + map.item(i).nodeValue() + QLatin1Char('"'));
    // The DOM keeps attributes in a hash, so their order says nothing and may differ between two
    // equal documents.
    std::sort(attributes.begin(), attributes.end());
    *out += QLatin1Char('<') + element.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' ')) + QLatin1Char('>');
    // True while a bracket is open. A text "a" followed by a comment "b" gives [ab], so where one
    // node ends and the next begins does not count, but the place of the run among the elements
    // does.
    bool inText = false;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isCharacterData()) {
            *out += (inText ? QString() : QStringLiteral("[")) + child.toCharacterData().data();
            inText = true;
            continue;
        }
        // An element ends the run; a run that lasts to the last child is closed after the loop.
        if (inText)
            *out += QLatin1Char(']');
        inText = false;
        canonical(child, out);
    }
    *out += (inText ? QStringLiteral("]") : QString()) + QStringLiteral("</") + element.tagName() + QLatin1Char('>');
}

// A document without a root gives an empty text, so two empty documents count as equal.
// mergedDocument() therefore checks the merge's result before it compares.
QString canonicalText(const QDomDocument& document)
{
    QString text;
    if (!document.documentElement().isNull())
        canonical(document.documentElement(), &text);
    return text;
}

// The parameters stand in another order than the struct's members: the data comes before the
// mimetype and the encoding, which have defaults.
DocumentPart part(const QString& name, const QByteArray& data, const QString& mimetype = QStringLiteral("application/xml"),
                  const QString& encoding = QStringLiteral("utf-8"))
{
    return { name, mimetype, encoding, data };
}

// Adds the main part to a copy of the given parts. The expected texts start at the Orbel element,
// so the SplitDoc element around it and the white space between them must not reach the merged
// text.
DocumentPartMap withMain(const QByteArray& orbelContent, DocumentPartMap parts)
{
    parts.insert(QStringLiteral("document.xml"),
                 part(QStringLiteral("document.xml"),
                      "<SplitDoc version=\"2.0\">\n <Orbel version=\"1.19\">" + orbelContent + "</Orbel>\n</SplitDoc>"));
    return parts;
}

} // namespace

// Three tests with different yardsticks. mergedDocument() compares with a stated document,
// whatever its spelling; quickReadingEqualsTheReader() compares two readings with each other;
// richTextBytes() compares exact bytes.
class TestMergeText : public QObject
{
    Q_OBJECT

private slots:
    void mergedDocument_data();
    void mergedDocument();
    void quickReadingEqualsTheReader_data();
    void quickReadingEqualsTheReader();
    void richTextBytes_data();
    void richTextBytes();
};

void TestMergeText::mergedDocument_data()
{
    QTest::addColumn<DocumentPartMap>("parts");
    QTest::addColumn<QByteArray>("expected");

    // Uses one part twice, once for each spelling of an empty element. The expected title has a
    // raw > where the part has &gt;: both parse to the same value, and the comparison is made on
    // the parsed documents.
    QTest::newRow("text around place holders")
        << withMain("<Node id=\"r\">before<PlaceHolder documentpart=\"a.xml\"/>between<PlaceHolder "
                    "documentpart=\"a.xml\"></PlaceHolder> after</Node>",
                    { { "a.xml", part("a.xml", "<Text id=\"t\" title=\"&lt;a&gt; &amp; &quot;b&quot;\"/>") } })
        << QByteArray("<Orbel version=\"1.19\"><Node id=\"r\">before<Text id=\"t\" title=\"&lt;a> &amp; &quot;b&quot;\"/>"
                      "between<Text id=\"t\" title=\"&lt;a> &amp; &quot;b&quot;\"/> after</Node></Orbel>");
    // A document type cannot stand inside an element, so it has to go, and with it the entity's
    // definition. &who; must therefore be resolved to "world" during the merge. The comment before
    // the root and the instruction inside it stay.
    QTest::newRow("part with declaration, document type and comment")
        << withMain("<Node id=\"r\"><PlaceHolder documentpart=\"a.xml\"/></Node>",
                    { { "a.xml", part("a.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                               "<!DOCTYPE Text [<!ENTITY who \"world\">]>\n<!-- note -->\n"
                                               "<Text id=\"t\">hello &who;<?keep this?></Text>\n") } })
        << QByteArray("<Orbel version=\"1.19\"><Node id=\"r\"><!-- note --><Text id=\"t\">hello world<?keep this?></Text>"
                      "</Node></Orbel>");
    // The part is still labelled "utf-8" and has no declaration, so the byte order mark is what
    // tells its encoding. The merged text holds the same two characters as UTF-8: c3 a4 and e6 97
    // a5.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray utf16Part = utf16.encode(QString::fromUtf8("<Text id=\"t\" title=\"\u00e4\u65e5\"/>"));
    QTest::newRow("part in UTF-16")
        << withMain("<Node id=\"r\"><PlaceHolder documentpart=\"a.xml\"/></Node>", { { "a.xml", part("a.xml", utf16Part) } })
        << QByteArray("<Orbel version=\"1.19\"><Node id=\"r\"><Text id=\"t\" title=\"\xc3\xa4\xe6\x97\xa5\"/></Node></Orbel>");
    // A section ends at the first "]]>", so the text is cut within that mark: "]]" closes the
    // first section and ">" opens the second. Read together they give "]]>" again.
    QTest::newRow("rich text holding the end of a CDATA section")
        << withMain("<Text id=\"t\"><RTFText documentpart=\"t.html\" mimetype=\"text/html\" encoding=\"utf-8\"/></Text>",
                    { { "t.html", part("t.html", "<p>a ]]> b</p>", "text/html") } })
        << QByteArray("<Orbel version=\"1.19\"><Text id=\"t\"><RTFText><![CDATA[<p>a ]]]]><![CDATA[> b</p>]]></RTFText>"
                      "</Text></Orbel>");
    // Just the three attributes that describe the part are taken away; the namespace declaration
    // and x:a stay. The rich text comes after the content the element already has.
    QTest::newRow("payload element keeping its content and other attributes")
        << withMain("<Text id=\"t\"><RTFTip xmlns:x=\"urn:x\" x:a=\"1 &amp; 2\" documentpart=\"t.html\" "
                    "mimetype=\"text/html\" encoding=\"utf-8\"><Extra/></RTFTip></Text>",
                    { { "t.html", part("t.html", "tip", "text/html") } })
        << QByteArray("<Orbel version=\"1.19\"><Text id=\"t\"><RTFTip xmlns:x=\"urn:x\" x:a=\"1 &amp; 2\"><Extra/>"
                      "<![CDATA[tip]]></RTFTip></Text></Orbel>");
}

void TestMergeText::mergedDocument()
{
    QFETCH(DocumentPartMap, parts);
    QFETCH(QByteArray, expected);
    QDomDocument expectedDocument;
    // Namespace processing is off here and below, so a name such as x:a stays one plain string in
    // the canonical text.
    QVERIFY(expectedDocument.setContent(expected, false));

    QDomDocument merged;
    QString error;
    // This overload fills a DOM document; the one further down writes bytes. Both have to agree
    // with the same expected document.
    const int result = XMLSplitMerge::merge(parts, merged, &error);
    QVERIFY2(result == 1, qPrintable(error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(canonicalText(merged), canonicalText(expectedDocument));

    // The zipped form's text, which the reader gets, holds the same.
    QByteArray text;
    QCOMPARE(XMLSplitMerge::merge(parts, text, &error), 1);
    // Pins the start byte for byte, since the comparison after parsing would not notice another
    // declaration or white space before the root.
    QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel "));
    QDomDocument reread;
    QVERIFY(reread.setContent(text, false));
    QCOMPARE(canonicalText(reread), canonicalText(expectedDocument));
}

// A part of the common form is read by a quick reading of its own; with a
// declaration in single quotes the same part goes through the XML reader.
// Both must give the same text, or both fail.
void TestMergeText::quickReadingEqualsTheReader_data()
{
    // "node" is the text of a.xml without a declaration; "more" holds the parts it may refer to.
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<DocumentPartMap>("more");
    // b.xml has a payload element of its own, so a place holder for it leads on to u.html.
    const DocumentPartMap rich{ { "t.html", part("t.html", "<p>rich &amp; ]]> text</p>", "text/html") },
                                { "u.html", part("u.html", "tip", "text/html") },
                                { "b.xml", part("b.xml", "<Text id=\"b\"><RTFText documentpart=\"u.html\"/></Text>") } };
    QTest::newRow("payload elements, empty and with content")
        << QByteArray("<Node id=\"n\"> <Text id=\"t\"><RTFText documentpart=\"t.html\" mimetype=\"text/html\" "
                      "encoding=\"utf-8\"/>after</Text><Text><RTFTip documentpart=\"u.html\"><b>kept</b> text</RTFTip>"
                      "</Text></Node>")
        << rich;
    // XML reads a tab or line feed written raw in a value as a space, but keeps one written as
    // &#9; or &#10;. The tag is written anew, so that difference has to survive.
    QTest::newRow("payload attributes with references, tabs and line feeds")
        << QByteArray("<Node><RTFText a=\"1 &amp; &lt;2&gt;&#9;x\" documentpart=\"t.html\" b=\"tab\there\nline &#10;\"/></Node>")
        << rich;
    QTest::newRow("payload elements nested")
        << QByteArray("<Node><RTFText documentpart=\"t.html\"><RTFTip documentpart=\"u.html\"/>x</RTFText></Node>") << rich;
    QTest::newRow("place holder inside a payload element")
        << QByteArray("<Node><RTFText documentpart=\"t.html\">a<PlaceHolder documentpart=\"b.xml\"/>b</RTFText></Node>")
        << rich;
    // No part is called missing.html. The element goes away together with the place holder around
    // it, so its part must not be asked for.
    QTest::newRow("payload element inside a place holder is dropped with it")
        << QByteArray("<Node><PlaceHolder documentpart=\"b.xml\"><RTFText documentpart=\"missing.html\"/></PlaceHolder>"
                      "<PlaceHolder documentpart=\"b.xml\"></PlaceHolder></Node>")
        << rich;
    QTest::newRow("payload tags without a part")
        << QByteArray("<Node><RTFText>plain</RTFText><SVGX64 mimetype=\"x\"/><PNGImageZ64/></Node>") << rich;
    // &#98; is "b" and &#46; is a full stop: the names match b.xml and u.html only after decoding.
    QTest::newRow("part names with references")
        << QByteArray("<Node><PlaceHolder documentpart=\"&#98;.xml\"/><RTFTip documentpart=\"u&#46;html\"/></Node>") << rich;
    QTest::newRow("the part's element is a payload element")
        << QByteArray("<RTFText documentpart=\"t.html\"><i/></RTFText>") << rich;
    QTest::newRow("the part's element is a place holder") << QByteArray("<PlaceHolder documentpart=\"b.xml\"/>") << rich;
    QTest::newRow("text, references and CDATA around")
        << QByteArray("<Node>a &amp; b<![CDATA[<RTFText documentpart=\"t.html\"/>]]><RTFTip documentpart=\"u.html\"/>"
                      "\xc3\xa4 &#x65E5;</Node>")
        << rich;
    QTest::newRow("a place holder without a part") << QByteArray("<Node><PlaceHolder/></Node>") << rich;
    QTest::newRow("a missing payload part") << QByteArray("<Node><RTFText documentpart=\"none.html\"/></Node>") << rich;
    QTest::newRow("not well-formed") << QByteArray("<Node><RTFText documentpart=\"t.html\"></Node>") << rich;

    // Tags whose attribute names repeat those of an earlier tag of their name.
    QTest::newRow("the names of the tag before, in another order, more and fewer")
        << QByteArray("<Node><Text a=\"1\" bb=\"2\" ccc=\"3\"/><Text a=\"4\" bb=\"5\" ccc=\"6\">x</Text>"
                      "<Text bb=\"7\" a=\"8\"/><Text a=\"1\" bb=\"2\" ccc=\"3\" dddd=\"4\"/><Text a=\"1\" bb=\"2\"/>"
                      "<Text a=\"9\" bb=\"8\" ccc=\"7\" /><Text/><Text a=\"\" bb=\"\" ccc=\"\"/></Node>")
        << rich;
    // The names are 1, 3, 4, 7, 8, 16 and 17 bytes long. In the third tag those of 7, 16 and 17
    // bytes differ from the earlier ones in their last letter, so a comparison that leaves out the
    // last byte is caught.
    QTest::newRow("names of every length after the same names")
        << QByteArray("<Node><Text x=\"1\" abc=\"2\" abcd=\"3\" abcdefg=\"4\" abcdefgh=\"5\" abcdefghijklmnop=\"6\" "
                      "abcdefghijklmnopq=\"7\"/><Text x=\"1\" abc=\"2\" abcd=\"3\" abcdefg=\"4\" abcdefgh=\"5\" "
                      "abcdefghijklmnop=\"6\" abcdefghijklmnopq=\"8\"/><Text x=\"1\" abc=\"2\" abcd=\"3\" abcdefh=\"4\" "
                      "abcdefgh=\"5\" abcdefghijklmnoq=\"6\" abcdefghijklmnopr=\"7\"/></Node>")
        << rich;
    // "title" is the beginning of "titles" and "title2", so matching a known name is not enough:
    // what follows it must be looked at too. The last two tags have a space before the = and
    // single quotes.
    QTest::newRow("a known name going on")
        << QByteArray("<Node><Text title=\"a\"/><Text titles=\"b\"/><Text title2=\"c\"/><Text title =\"d\"/>"
                      "<Text title='e'/></Node>")
        << rich;
    // The first two names match the tag before; the third repeats the first, which XML forbids.
    // Names known to differ from each other must not spare the check for the one added.
    QTest::newRow("a name twice after the names of the tag before")
        << QByteArray("<Node><Text a=\"1\" b=\"2\"/><Text a=\"1\" b=\"2\" a=\"3\"/></Node>") << rich;
    QTest::newRow("references and marks in values after the same names")
        << QByteArray("<Node><Text a=\"1\" b=\"2\"/><Text a=\"x&amp;y\" b=\"&#65;\"/><Text a=\"1\" b=\"\tt\"/>"
                      "<Text a=\">\" b=\"2\"/></Node>")
        << rich;
    // Takes names of 2, 5, 11 and 19 bytes. For "ab" the other name is "az": the first tag has ab
    // and az, the second ab twice. The doubled name stands where one of equal length was,
    // differing in its last byte.
    for (const QByteArray& name : { QByteArray("ab"), QByteArray("abcde"), QByteArray("abcdefghijk"),
                                    QByteArray("abcdefghijklmnopqrs") }) {
        const QByteArray other = name.chopped(1) + 'z';
        // The length goes into the row's name, which tells the four rows apart.
        QTest::addRow("a name twice where the tag before had one alike, %d bytes", int(name.size()))
            << "<Node><Text " + name + "=\"1\" " + other + "=\"2\"/><Text " + name + "=\"1\" " + name + "=\"2\"/></Node>"
            << rich;
    }
    QTest::newRow("a lone less-than sign in a value after the same names")
        << QByteArray("<Node><Text a=\"1\" b=\"2\"/><Text a=\"1\" b=\"<\"/></Node>") << rich;
    QTest::newRow("cut short after the same names") << QByteArray("<Node><Text a=\"1\"/><Text a=\"1\"") << rich;
    // RTFTextX begins with the name of a payload element and carries the same attribute. A reading
    // that compared only the beginning of the name would treat all three tags alike.
    QTest::newRow("a payload element with the names of another tag")
        << QByteArray("<Node><RTFTextX documentpart=\"t.html\"/><RTFText documentpart=\"t.html\"/>"
                      "<RTFTextX documentpart=\"t.html\"/></Node>")
        << rich;
    // Three rounds of E0 to E19, 60 tags in all. An element keeps its attribute names in each
    // round, E4 for instance has a and b1, but nineteen other names come between two tags of the
    // same name.
    QByteArray manyNames = "<Node>";
    for (int round = 0; round < 3; ++round) {
        for (int name = 0; name < 20; ++name)
            manyNames += "<E" + QByteArray::number(name) + " a=\"" + QByteArray::number(round) + "\" b" +
                QByteArray::number(name % 3) + "=\"x\"/>";
    }
    QTest::newRow("more element names than are remembered") << manyNames + "</Node>" << rich;
}

void TestMergeText::quickReadingEqualsTheReader()
{
    QFETCH(QByteArray, node);
    QFETCH(DocumentPartMap, more);
    // Builds the map afresh on each call, so that the two runs share nothing. The main part holds
    // just the place holder, and the output is therefore the part under test inside the Orbel
    // element.
    const auto merged = [&](const QByteArray& partText, QByteArray* text, QString* error) {
        DocumentPartMap parts = withMain("<PlaceHolder documentpart=\"a.xml\"/>", more);
        parts.insert("a.xml", part("a.xml", partText));
        return XMLSplitMerge::merge(parts, *text, error);
    };
    QByteArray quick;
    QString quickError;
    const int quickResult = merged("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + node, &quick, &quickError);
    QByteArray read;
    QString readError;
    const int readResult = merged("<?xml version='1.0' encoding='UTF-8'?>\n" + node, &read, &readError);
    QCOMPARE(quickResult, readResult);
    QCOMPARE(quick, read);
    // The wording of the two errors may differ; what has to agree is whether there is one.
    QCOMPARE(quickError.isEmpty(), readError.isEmpty());
}

ORBEL_TEST_MAIN(TestMergeText)


// A rich text's bytes go into the merged text as UTF-8: valid text as it
// stands, invalid sequences replaced, a leading byte order mark dropped,
// whether the element is read from the
// main part or from a part of the common form.
void TestMergeText::richTextBytes_data()
{
    // "data" is what t.html holds; "section" is the whole character data expected in its place,
    // with the section marks.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("section");

    // Nothing is escaped inside a CDATA section, so &amp; keeps its five characters.
    QTest::newRow("ASCII") << QByteArray("<p>a &amp; b</p>") << QByteArray("<![CDATA[<p>a &amp; b</p>]]>");
    QTest::newRow("multi-byte") << QByteArray("\xc3\xa4\xe6\x97\xa5\xf0\x9f\x98\x80")
                                << QByteArray("<![CDATA[\xc3\xa4\xe6\x97\xa5\xf0\x9f\x98\x80]]>");
    // The literal is split because "a" is also a hexadecimal digit and would be read as part of
    // the escape before it. The same holds for the "b" in the rows below.
    QTest::newRow("leading byte order mark") << QByteArray("\xef\xbb\xbf" "a") << QByteArray("<![CDATA[a]]>");
    // Within the text the three bytes are an ordinary character and stay.
    QTest::newRow("byte order mark inside")
        << QByteArray("a\xef\xbb\xbf" "b") << QByteArray("<![CDATA[a\xef\xbb\xbf" "b]]>");
    QTest::newRow("section end among multi-byte")
        << QByteArray("\xc3\xa4]]>\xc3\xa4") << QByteArray("<![CDATA[\xc3\xa4]]]]><![CDATA[>\xc3\xa4]]>");
    // ef bf bd is U+FFFD, the replacement character.
    QTest::newRow("invalid byte") << QByteArray("a\xff" "b") << QByteArray("<![CDATA[a\xef\xbf\xbd" "b]]>");
    // ed a0 80 would be the surrogate U+D800, which UTF-8 does not allow. Each of its three bytes
    // is replaced separately, hence three replacement characters.
    QTest::newRow("encoded surrogate") << QByteArray("a\xed\xa0\x80") << QByteArray("<![CDATA[a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd]]>");
    // Two of the three bytes of a character are there, and each gives a replacement character. The
    // section end before them must still be split.
    QTest::newRow("cut sequence") << QByteArray("]]>\xe6\x97") << QByteArray("<![CDATA[]]]]><![CDATA[>\xef\xbf\xbd\xef\xbf\xbd]]>");
}

void TestMergeText::richTextBytes()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, section);
    const DocumentPart text = part(QStringLiteral("t.html"), data, QStringLiteral("text/html"));
    // Compared byte by byte and not through canonicalText(), since the spelling itself is under
    // test.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel version=\"1.19\"><Text id=\"t\">"
                                "<RTFText>" + section + "</RTFText></Text></Orbel>";

    QString error;
    QByteArray merged;
    // First the payload element stands in the main part; further down it is the root of a.xml. The
    // same expected bytes serve both, so a place holder must leave no trace.
    const DocumentPartMap inMain
        = withMain("<Text id=\"t\"><RTFText documentpart=\"t.html\"/></Text>", { { "t.html", text } });
    QVERIFY2(XMLSplitMerge::merge(inMain, merged, &error) == 1, qPrintable(error));
    QCOMPARE(merged, expected);

    // Otherwise a second merge that wrote nothing could pass with the text of the first.
    merged.clear();
    const DocumentPartMap inPart
        = withMain("<Text id=\"t\"><PlaceHolder documentpart=\"a.xml\"/></Text>",
                   { { "t.html", text }, { "a.xml", part("a.xml", "<RTFText documentpart=\"t.html\"/>") } });
    QVERIFY2(XMLSplitMerge::merge(inPart, merged, &error) == 1, qPrintable(error));
    QCOMPARE(merged, expected);
}

#include "tst_mergetext.moc"
