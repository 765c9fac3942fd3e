/*
 * Checks which parts XMLSplitMerge makes of an Orbel document, how they are named and typed, and
 * that a merge gives the document back. The tests on whole documents split a text and merge the
 * parts, then compare both ends through canonicalRoot, which ignores the order of attributes. The
 * failure and version tests build small part maps by hand with part and mainPart instead. The
 * result of merge counts throughout: 1 for a merge from the main part, 2 if a main part had to be
 * built, 0 for a failure. No state is shared between the tests.
 */
#include "core/uiutil/binarytext.h"
#include "format/xmlsplitmerge.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <algorithm>

using Orbel::UIUtil::XMLSplitMerge;
using DocumentPart = XMLSplitMerge::DocumentPart;
using DocumentPartMap = XMLSplitMerge::DocumentPartMap;
using Ranges = QList<QPair<qint32, qint32>>;

namespace {

// A file that cannot be opened gives an empty array. splitNamesEveryPiece turns that into a
// message that names the file.
QByteArray fixture()
{
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/format/split/every-part.vlod"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The element as a canonical text: attributes sorted, whitespace-only text
// between elements dropped (as the DOM reader does), CDATA and text alike.
void canonical(const QDomNode& node, QString* out)
{
    // Appends to out and calls itself for each child. <A b="2" a="1">x</A> becomes <A a="1"
    // b="2">[x]</A>, and an element without attributes keeps the space behind its name. Nodes that
    // are neither elements nor character data, such as instructions, leave no trace.
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        QStringList attributes;
        const QDomNamedNodeMap map = element.attributes();
        for (int i = 0; i < map.count(); ++i)
            attributes.append(map.item(i).nodeName() + QStringLiteral("=\"") + map.item(i).nodeValue()
                              + QLatin1Char('"'));
        std::sort(attributes.begin(), attributes.end());
        *out += QLatin1Char('<') + element.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' '))
            + QLatin1Char('>');
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            canonical(child, out);
        *out += QStringLiteral("</") + element.tagName() + QLatin1Char('>');
    } else if (node.isCharacterData()) {
        *out += QStringLiteral("[") + node.toCharacterData().data() + QStringLiteral("]");
    }
}

QString canonicalRoot(const QByteArray& xml)
{
    QDomDocument document;
    // Two texts that both fail to parse give the same result and so count as equal. One side of a
    // comparison should therefore be known to parse.
    if (!document.setContent(xml, false))
        return QStringLiteral("(does not parse)");
    QString text;
    canonical(document.documentElement(), &text);
    return text;
}

// Reads the tree in memory without writing and parsing it again, so it shows whether a split
// changed the caller's own document.
QString canonicalRoot(const QDomDocument& document)
{
    QString text;
    canonical(document.documentElement(), &text);
    return text;
}

// Without further arguments this is a plain XML part. The data comes second here but last in
// DocumentPart, so keep to the order of the fields in the returned list.
DocumentPart part(const QString& name, const QByteArray& data, const QString& mimetype = QStringLiteral("application/xml"),
                  const QString& encoding = QStringLiteral("utf-8"))
{
    return { name, mimetype, encoding, data };
}

// The Orbel element gets version 1.19, which a merge carries over. Expected results built on this
// helper have to include that attribute.
QByteArray mainPart(const QByteArray& orbelContent, const QByteArray& version = "2.0")
{
    return "<SplitDoc version=\"" + version + "\"><Orbel version=\"1.19\">" + orbelContent + "</Orbel></SplitDoc>";
}

// Neighbouring pixels always differ in colour, and nothing is random: the pixel at x 5, y 3 is red
// 35, green 39, blue 15 in every run.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    }
    return image;
}

// A buffer has no file name from which QImage could take the type, so the format has to be given.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Takes the first element with this tag anywhere in the text. Its first child must be a CDATA
// section; with any other child the conversion gives a null node and the payload comes out empty.
QByteArray payloadOf(const QByteArray& xml, const QString& tag)
{
    QDomDocument document;
    document.setContent(xml, false);
    const QDomElement element = document.elementsByTagName(tag).at(0).toElement();
    return Orbel::UIUtil::compressedBase64ToByteArray(element.firstChild().toCDATASection().data());
}

} // namespace

class TestSplitForm : public QObject
{
    Q_OBJECT

private slots:
    void splitNamesEveryPiece();
    void splitAndMergeGiveTheDocumentBack_data();
    void splitAndMergeGiveTheDocumentBack();
    void splitOfADocumentLeavesItAsItWas();
    void chunkedAndCompressedParts();
    void chunkRanges_data();
    void chunkRanges();
    void imagesStayByteIdentical();
    void peerImageOfAnotherFormatIsConverted();
    void splitFailures_data();
    void splitFailures();
    void mergeFailures_data();
    void mergeFailures();
    void acceptedSplitDocVersions_data();
    void acceptedSplitDocVersions();
    void chunkListWithOneCompressedPart();
    void builtMainPart();
    void cloudForm();
};

void TestSplitForm::splitNamesEveryPiece()
{
    const QByteArray source = fixture();
    QVERIFY2(!source.isEmpty(), "the fixture every-part.vlod is missing");
    DocumentPartMap parts;
    QString error;
    QVERIFY2(XMLSplitMerge::split(source, parts, -1, false, &error), qPrintable(error));
    QVERIFY(error.isEmpty());

    const QString idea1 = QStringLiteral("00000000-0000-4000-8000-00000000000a");
    const QString idea2 = QStringLiteral("00000000-0000-4000-8000-00000000000b");
    // A payload's part is named after its tag, the id of its owner, a number and an ending that
    // fits its type. The other parts take their names from a tag or a node title in lower case.
    QStringList expected = { "document.xml",
                             "documentsettings_0.xml",
                             "undostack_0.xml",
                             "preview_0.xml",
                             "node_document_0.xml",
                             "node_resources_0.xml",
                             "RTFTip_" + idea1 + "_0.html",
                             "RTFText_" + idea1 + "_0.html",
                             "RTFText_" + idea2 + "_0.html",
                             "RTFText_.._.._x__1__etc_0.html",
                             // The second idea's image equals the first's: one part. The
                             // shape's image has the same owner and other data.
                             "PNGImageZ64_" + idea1 + "_0.png",
                             "PNGImageZ64_" + idea1 + "_0.png_0",
                             "JPEGImageZ64_" + idea2 + "_0.jpeg",
                             "SVGX64_" + idea2 + "_0.svgx",
                             "SpreadSheet_00000000-0000-4000-8000-00000000000c_0.xml",
                             "BlobZ64_00000000-0000-4000-8000-000000000006_0.bin" };
    // The map returns its keys in sorted order, so the list is sorted before the comparison and
    // may be written in any order above.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(parts.keys(), expected);

    // Every name is one plain file name.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_.{}-]+$"));
    // The pattern allows neither a slash nor a backslash, so a name like the one with .._.._x
    // stays a single name. The loop also checks that each part repeats its key as its name, since
    // parts are looked up by key.
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        QVERIFY2(safe.match(it.key()).hasMatch(), qPrintable(it.key()));
        QCOMPARE(it->name, it.key());
    }

    // The document holds pictures as compressed base64, while the part holds the bytes of the
    // picture file itself, hence the encoding "raw" and the PNG signature at the start.
    const DocumentPart png = parts.value("PNGImageZ64_" + idea1 + "_0.png");
    QCOMPARE(png.mimetype, QStringLiteral("image/png"));
    QCOMPARE(png.encoding, QStringLiteral("raw"));
    QVERIFY(png.data.startsWith("\x89PNG"));
    QCOMPARE(parts.value("JPEGImageZ64_" + idea2 + "_0.jpeg").mimetype, QStringLiteral("image/jpeg"));
    QCOMPARE(parts.value("SVGX64_" + idea2 + "_0.svgx").mimetype, QStringLiteral("image/svgx"));
    QCOMPARE(parts.value("BlobZ64_00000000-0000-4000-8000-000000000006_0.bin").mimetype,
             QStringLiteral("application/octet-stream"));
    const DocumentPart text = parts.value("RTFText_" + idea1 + "_0.html");
    QCOMPARE(text.mimetype, QStringLiteral("text/html"));
    QCOMPARE(QString::fromUtf8(text.data), QStringLiteral("<p>Body of the first idea, \u00e4\u00f6\u00fc</p>"));

    QDomDocument main;
    QVERIFY(main.setContent(parts.value("document.xml").data, false));
    QCOMPARE(main.documentElement().tagName(), QStringLiteral("SplitDoc"));
    QCOMPARE(main.documentElement().attribute("version"), QStringLiteral("2.0"));
    // Each entry joins tag, title and part name. A place holder for a node has a title and no tag,
    // the others have a tag and no title, so "document->" comes from a title and "Preview->" from
    // a tag. The order in the main part counts as well, since the merge puts the pieces back in
    // these places.
    QStringList placeholders;
    const QDomNodeList list = main.elementsByTagName("PlaceHolder");
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement e = list.at(i).toElement();
        placeholders.append(e.attribute("tag") + e.attribute("title") + "->" + e.attribute("documentpart"));
    }
    QCOMPARE(placeholders, (QStringList { "Preview->preview_0.xml", "DocumentSettings->documentsettings_0.xml",
                                          "document->node_document_0.xml", "resources->node_resources_0.xml",
                                          "UndoStack->undostack_0.xml" }));
    // The main part starts directly with its root element. The XML declaration is added only when
    // a merge writes the whole text.
    QVERIFY(!parts.value("document.xml").data.startsWith("<?xml"));

    // Inline pieces stay as they were in the document part.
    const QByteArray documentNode = parts.value("node_document_0.xml").data;
    QVERIFY(documentNode.contains("<![CDATA[<p>stays inline</p>]]>"));
    QVERIFY(documentNode.contains("plain text child"));
    // Either order of the two attributes is accepted, as only the element itself matters here.
    QVERIFY(documentNode.contains("<SpreadSheet columns=\"1\" rows=\"1\"/>")
            || documentNode.contains("<SpreadSheet rows=\"1\" columns=\"1\"/>"));
}

void TestSplitForm::splitAndMergeGiveTheDocumentBack_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("compress");
    QTest::newRow("no limit") << -1 << false;
    QTest::newRow("limit 1000, compressed") << 1000 << true;
    QTest::newRow("limit 1000") << 1000 << false;
    QTest::newRow("limit 0 is no limit") << 0 << false;
    // A limit this small cuts even short parts into many chunks, so the merge has to join long
    // lists of names.
    QTest::newRow("limit 7, compressed") << 7 << true;
}

void TestSplitForm::splitAndMergeGiveTheDocumentBack()
{
    QFETCH(int, limit);
    QFETCH(bool, compress);
    const QByteArray source = fixture();
    DocumentPartMap parts;
    QString error;
    QVERIFY2(XMLSplitMerge::split(source, parts, limit, compress, &error), qPrintable(error));
    // The main part still has an XML type at a limit of 7, so it is not cut into chunks. The merge
    // starts from this one name and could not find a list of pieces.
    if (compress)
        QCOMPARE(parts.value("document.xml").mimetype, QStringLiteral("application/xml-compressed"));

    QByteArray merged;
    // The result must be exactly 1. A 2 would mean that the main part was not found and had to be
    // built.
    QVERIFY2(XMLSplitMerge::merge(parts, merged, &error) == 1, qPrintable(error));
    // The merged text names its encoding, as a saved file does.
    QVERIFY(merged.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel"));
    QCOMPARE(canonicalRoot(merged), canonicalRoot(source));

    // Splitting the merged text again gives the same parts.
    DocumentPartMap again;
    QVERIFY(XMLSplitMerge::split(merged, again, limit, compress, &error));
    // Equal keys also mean that each part was cut into the same number of chunks as before.
    QCOMPARE(again.keys(), parts.keys());
}

void TestSplitForm::splitOfADocumentLeavesItAsItWas()
{
    // The split takes its own parsed copy of a text apart; a document handed
    // in by the caller must come out whole, and give the same parts.
    const QByteArray source = fixture();
    QDomDocument document;
    QVERIFY(document.setContent(source, false));
    // Taken before the split, as the measure for every later comparison in this test.
    const QString before = canonicalRoot(document);
    DocumentPartMap fromDocument;
    DocumentPartMap fromText;
    QString error;
    // A limit and compression are set so that the document and the text go through chunking and
    // compressing as well, not only through the plain case.
    QVERIFY2(XMLSplitMerge::split(document, fromDocument, 1000, true, &error), qPrintable(error));
    QVERIFY2(XMLSplitMerge::split(source, fromText, 1000, true, &error), qPrintable(error));
    QCOMPARE(canonicalRoot(document), before);
    QCOMPARE(fromDocument.keys(), fromText.keys());

    QDomDocument merged;
    // This merge fills a QDomDocument instead of a byte array, so no text is written or parsed
    // between the merge and the comparison.
    QCOMPARE(XMLSplitMerge::merge(fromDocument, merged, &error), 1);
    QCOMPARE(canonicalRoot(merged), before);
    // The merged document is whole on its own: it stays so after another
    // split of it.
    DocumentPartMap again;
    QVERIFY2(XMLSplitMerge::split(merged, again, -1, false, &error), qPrintable(error));
    QCOMPARE(canonicalRoot(merged), before);
}

void TestSplitForm::chunkedAndCompressedParts()
{
    // A document node of well over 2000 bytes, split at 1000.
    QByteArray ideas;
    // The 60 elements take 2560 bytes by themselves: 10 of 41 bytes and 50 of 43. That makes at
    // least three chunks at a limit of 1000.
    for (int i = 0; i < 60; ++i)
        ideas += "<Text id=\"idea-" + QByteArray::number(i) + "\" title=\"Idea number " + QByteArray::number(i) + "\"/>";
    const QByteArray source = "<Orbel><Node id=\"r\" title=\"root\"><Node id=\"d\" title=\"document\">" + ideas
        + "</Node><Node id=\"s\" title=\"resources\"/></Node></Orbel>";
    DocumentPartMap parts;
    QVERIFY(XMLSplitMerge::split(source, parts, 1000, false, nullptr));
    // The chunks are joined in the order of their numbers. A missing one would add nothing,
    // because value gives an empty part for an unknown key.
    const QByteArray node = parts.value("node_document_0.xml").data + parts.value("node_document_1.xml").data
        + parts.value("node_document_2.xml").data;
    QCOMPARE(parts.value("node_document_0.xml").data.size(), 1000);
    // A chunk is not XML on its own, so it gets the type for plain bytes, and the place holder
    // below repeats that type.
    QCOMPARE(parts.value("node_document_0.xml").mimetype, QStringLiteral("application/octet-stream"));
    QCOMPARE(parts.value("node_document_0.xml").encoding, QStringLiteral("raw"));
    QDomDocument main;
    main.setContent(parts.value("document.xml").data);
    // The first place holder belongs to the document node, since this source has no settings or
    // preview before it.
    const QDomElement placeholder = main.elementsByTagName("PlaceHolder").at(0).toElement();
    // The place holder lists all chunks in one attribute, separated by semicolons, in the order in
    // which they have to be joined.
    QVERIFY2(placeholder.attribute("documentpart").startsWith("node_document_0.xml;node_document_1.xml;"),
             parts.value("document.xml").data.constData());
    QCOMPARE(placeholder.attribute("mimetype"), QStringLiteral("application/octet-stream"));
    // Only the length of the three chunks read above is compared, so a further chunk would not
    // make this fail.
    QCOMPARE(XMLSplitMerge::getDataFromDocumentParts(parts, placeholder.attribute("documentpart")).left(node.size()),
             node);

    // Compression without a limit: the settings part is the compressed
    // stream of its XML text.
    DocumentPartMap compressed;
    const QByteArray withSettings = "<Orbel><DocumentSettings a=\"1\"/><Node id=\"r\"><Node title=\"document\"/>"
                                    "<Node title=\"resources\"/></Node></Orbel>";
    QVERIFY(XMLSplitMerge::split(withSettings, compressed, -1, true, nullptr));
    const DocumentPart settings = compressed.value("documentsettings_0.xml");
    QCOMPARE(settings.mimetype, QStringLiteral("application/xml-compressed"));
    // qUncompress expects the length that qCompress puts in front of the stream, so this also
    // fixes the format of the part. The text inside ends with a line feed.
    QCOMPARE(qUncompress(settings.data), QByteArray("<DocumentSettings a=\"1\"/>\n"));
}

void TestSplitForm::chunkRanges_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("limit");
    // Each pair is a start and a length, not a start and an end: 2500 bytes at a limit of 1000 end
    // with { 2000, 500 }.
    QTest::addColumn<Ranges>("ranges");
    QTest::newRow("no limit") << 2500 << -1 << Ranges { { 0, 2500 } };
    QTest::newRow("zero is no limit") << 2500 << 0 << Ranges { { 0, 2500 } };
    QTest::newRow("smaller") << 999 << 1000 << Ranges { { 0, 999 } };
    QTest::newRow("exactly the limit") << 1000 << 1000 << Ranges { { 0, 1000 } };
    QTest::newRow("two and a half") << 2500 << 1000 << Ranges { { 0, 1000 }, { 1000, 1000 }, { 2000, 500 } };
    // A length that is a multiple of the limit must not add an empty range at the end.
    QTest::newRow("two exactly") << 2000 << 1000 << Ranges { { 0, 1000 }, { 1000, 1000 } };
    // Empty data still gives one range, of length 0, so that there is one piece to store and to
    // name.
    QTest::newRow("empty") << 0 << 10 << Ranges { { 0, 0 } };
}

void TestSplitForm::chunkRanges()
{
    QFETCH(int, length);
    QFETCH(int, limit);
    QFETCH(Ranges, ranges);
    QCOMPARE(XMLSplitMerge::chunkRanges(QByteArray(length, 'x'), limit), ranges);
}

void TestSplitForm::imagesStayByteIdentical()
{
    // Two cycles of a split and a merge, as a cloud download and a zipped
    // save make them: a JPEG compressed again would lose quality each time.
    const QByteArray jpeg = encoded(pattern(40, 30), "JPEG");
    const QByteArray png = encoded(pattern(20, 10), "PNG");
    // The payloads are put in as compressed base64, which is plain ASCII, so the CDATA sections
    // need no escaping.
    QByteArray xml = "<Orbel><Node id=\"r\"><Node title=\"document\"><Picture id=\"p\"><JPEGImageZ64><![CDATA["
        + Orbel::UIUtil::byteArrayToCompressedBase64(jpeg).toLatin1() + "]]></JPEGImageZ64><PNGImageZ64><![CDATA["
        + Orbel::UIUtil::byteArrayToCompressedBase64(png).toLatin1()
        + "]]></PNGImageZ64></Picture></Node><Node title=\"resources\"/></Node></Orbel>";
    for (int cycle = 0; cycle < 2; ++cycle) {
        DocumentPartMap parts;
        QString error;
        QVERIFY2(XMLSplitMerge::split(xml, parts, -1, false, &error), qPrintable(error));
        QCOMPARE(parts.value("JPEGImageZ64_p_0.jpeg").data, jpeg);
        QCOMPARE(parts.value("PNGImageZ64_p_0.png").data, png);
        // The merge writes back into xml, so the second cycle splits the result of the first and
        // would show any loss that adds up.
        QCOMPARE(XMLSplitMerge::merge(parts, xml, &error), 1);
        QCOMPARE(payloadOf(xml, "JPEGImageZ64"), jpeg);
        QCOMPARE(payloadOf(xml, "PNGImageZ64"), png);
    }
}

void TestSplitForm::peerImageOfAnotherFormatIsConverted()
{
    // A peer stored a PNG file for a JPEG element: it becomes a JPEG.
    const QImage image = pattern(8, 8);
    DocumentPartMap parts;
    // The picture element names its part directly, without a PlaceHolder. Its tag asks for a JPEG
    // while its type says PNG, and the tag decides.
    parts.insert("document.xml",
                 part("document.xml", mainPart("<JPEGImageZ64 documentpart=\"i.png\" mimetype=\"image/png\" "
                                               "encoding=\"raw\"/>")));
    parts.insert("i.png", part("i.png", encoded(image, "PNG"), "image/png", "raw"));
    QByteArray xml;
    QCOMPARE(XMLSplitMerge::merge(parts, xml, nullptr), 1);
    const QByteArray bytes = payloadOf(xml, "JPEGImageZ64");
    // These three bytes begin a JPEG file. Only the size is compared below, because JPEG does not
    // keep exact colours.
    QVERIFY(bytes.startsWith("\xff\xd8\xff"));
    QCOMPARE(QImage::fromData(bytes).size(), image.size());
    // With the payload back in place, the reference to the part has to be gone from the element.
    QVERIFY(!xml.contains("documentpart"));
}

void TestSplitForm::splitFailures_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Only a piece of the expected message, which the test looks for anywhere in the error.
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << "Empty Document";
    QTest::newRow("malformed") << QByteArray("<Orbel><Node>") << "DOM error '";
    QTest::newRow("no Orbel") << QByteArray("<Other/>") << "root elements \"Orbel\"";
    QTest::newRow("no resources")
        << QByteArray("<Orbel><Node id=\"r\"><Node title=\"document\"/><Node title=\"other\"/></Node></Orbel>")
        << "XMLSplitMerge::split failed to find document and/or resources (found 2 nodes with tags Node,Node)";
    // The payload cannot be inflated. The error has to give the tag and the id of its owner, so
    // that the place can be found in a large document.
    QTest::newRow("image that does not inflate")
        << QByteArray("<Orbel><DocumentSettings/><Node id=\"r\"><Node title=\"document\"><Text id=\"t1\"><PNGImageZ64><!"
                      "[CDATA[AAAAEHh4eHh4eA==]]></PNGImageZ64></Text></Node><Node title=\"resources\"/></Node></Orbel>")
        << "'PNGImageZ64' of 't1'";
    // The same fault below the resources node, to show that payloads are checked there as well.
    QTest::newRow("blob that does not inflate")
        << QByteArray("<Orbel><Node id=\"r\"><Node title=\"document\"/><Node title=\"resources\"><Blob id=\"b\"><BlobZ64>"
                      "<![CDATA[not z64 at all]]></BlobZ64></Blob></Node></Node></Orbel>")
        << "'BlobZ64' of 'b'";
}

void TestSplitForm::splitFailures()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    DocumentPartMap parts;
    // The map already holds a part of the caller, which has to outlast the failed split.
    parts.insert("kept", part("kept", "data"));
    const DocumentPartMap before = parts;
    // The error text is not empty to begin with, so the check below passes only if the split
    // really writes its own message.
    QString error = QStringLiteral("old text");
    QVERIFY(!XMLSplitMerge::split(xml, parts, -1, false, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    // Nothing of a failed split reaches the map.
    QCOMPARE(parts.keys(), before.keys());
}

void TestSplitForm::mergeFailures_data()
{
    QTest::addColumn<DocumentPartMap>("parts");
    QTest::addColumn<QString>("message");
    // The %1 takes the list of part names, which may be one name or several with semicolons
    // between them.
    const QByteArray placeholder = "<Node id=\"r\"><PlaceHolder title=\"document\" documentpart=\"%1\"/></Node>";
    // Puts a main part whose place holder asks for the given names beside the parts in more. With
    // an empty map the named part is missing.
    auto withPart = [&](const QString& names, const DocumentPartMap& more) {
        DocumentPartMap parts = more;
        parts.insert("document.xml",
                     part("document.xml", mainPart(QString::fromLatin1(placeholder).arg(names).toUtf8())));
        return parts;
    };
    QTest::newRow("no main part") << DocumentPartMap {} << "Failed to find main document id 'document.xml' in data";
    QTest::newRow("main part not XML") << DocumentPartMap { { "document.xml", part("document.xml", "<SplitDoc>") } }
                                       << "Failed to parse the XML document";
    QTest::newRow("no SplitDoc") << DocumentPartMap { { "document.xml", part("document.xml", "<Orbel/>") } }
                                 << "Failed to find SplitDoc node in XML";
    // A higher major version is refused, while acceptedSplitDocVersions shows that 2.5, 1.0 and no
    // version at all are taken. The message gives the version in three places, so 3.0 appears as
    // 3.0.0.
    QTest::newRow("version 3") << DocumentPartMap { { "document.xml", part("document.xml", mainPart("", "3.0")) } }
                               << "Unexpected SplitDoc version 3.0.0";
    QTest::newRow("no Orbel")
        << DocumentPartMap { { "document.xml", part("document.xml", "<SplitDoc version=\"2.0\"><Other/></SplitDoc>") } }
        << "Failed to find Orbel node in XML";
    QTest::newRow("missing part") << withPart("node_document_0.xml", {}) << "failed to find node_document_0.xml";
    QTest::newRow("part that does not parse")
        << withPart("a.xml", { { "a.xml", part("a.xml", "<Node><Text") } }) << "Failed to parse the document part 'a.xml'";
    // QByteArrayLiteral keeps the leading zero bytes, where a plain literal would end at the first
    // and give an empty array. The first four bytes stand where qCompress puts the length, but no
    // compressed stream follows them.
    QTest::newRow("compressed part that does not inflate")
        << withPart("a.xml", { { "a.xml", part("a.xml", QByteArrayLiteral("\0\0\0\x10garbage"), "application/xml-compressed") } })
        << "'a.xml' are damaged";
    QTest::newRow("part that names itself")
        << withPart("a.xml", { { "a.xml", part("a.xml", "<Node><PlaceHolder documentpart=\"a.xml\"/></Node>") } })
        << "'a.xml' contains a place holder for itself";
    // The circle closes only at the second step: a.xml asks for b.xml, which asks for a.xml again.
    // A check for parts that name themselves directly would miss it and the replacing would not
    // end.
    QTest::newRow("parts that name each other")
        << withPart("a.xml", { { "a.xml", part("a.xml", "<Node><PlaceHolder documentpart=\"b.xml\"/></Node>") },
                               { "b.xml", part("b.xml", "<PlaceHolder documentpart=\"a.xml\"/>") } })
        << "'a.xml' contains a place holder for itself";
    // A list joins its chunks one behind the other, so a repeated name would double the data. The
    // merge refuses it.
    QTest::newRow("part named twice")
        << withPart("a.xml;a.xml", { { "a.xml", part("a.xml", "<Node/>") } }) << "'a.xml' is named twice";
    QTest::newRow("missing rich text part")
        << DocumentPartMap { { "document.xml",
                               part("document.xml", mainPart("<Text id=\"t\"><RTFText documentpart=\"t.html\"/></Text>")) } }
        << "failed to find t.html";
}

void TestSplitForm::mergeFailures()
{
    QFETCH(DocumentPartMap, parts);
    QFETCH(QString, message);
    // Filled beforehand to show that a failed merge leaves the caller's bytes alone.
    QByteArray merged = "untouched";
    QString error;
    QCOMPARE(XMLSplitMerge::merge(parts, merged, &error), 0);
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(merged, QByteArray("untouched"));

    QDomDocument document;
    document.setContent(QByteArray("<Old/>"));
    if (parts.contains("document.xml")) {
        // A document is treated differently from the bytes above: after the failure its old root
        // is gone and it has no root element. The row without a main part is left out of this
        // check.
        QCOMPARE(XMLSplitMerge::merge(parts, document, nullptr), 0);
        QVERIFY(document.documentElement().isNull());
    }
}

void TestSplitForm::acceptedSplitDocVersions_data()
{
    QTest::addColumn<QByteArray>("main");
    QTest::newRow("2.5") << mainPart("<Node id=\"r\"/>", "2.5");
    QTest::newRow("1.0") << mainPart("<Node id=\"r\"/>", "1.0");
    // A main part without a version attribute is accepted like one of a known version.
    QTest::newRow("missing") << QByteArray("<SplitDoc><Orbel><Node id=\"r\"/></Orbel></SplitDoc>");
}

void TestSplitForm::acceptedSplitDocVersions()
{
    QFETCH(QByteArray, main);
    QDomDocument document;
    QString error;
    QCOMPARE(XMLSplitMerge::merge(DocumentPartMap { { "document.xml", part("document.xml", main) } }, document, &error),
             1);
    QCOMPARE(document.documentElement().tagName(), QStringLiteral("Orbel"));
    QVERIFY(error.isEmpty());
}

void TestSplitForm::chunkListWithOneCompressedPart()
{
    // Repeated text of five equal nodes, so that the compressed stream differs clearly from it. It
    // is never parsed here, only compared as bytes.
    const QByteArray text = QByteArray("<Node title=\"document\"><Text id=\"x\"/></Node>").repeated(5);
    const QByteArray stream = qCompress(text);
    // The last piece takes the rest of the division: a stream of 50 bytes would be cut into 16, 16
    // and 18.
    const qsizetype third = stream.size() / 3;
    // Only the middle chunk is marked as compressed. That is enough for the whole list, and the
    // chunks have to be joined before they are inflated, because a third of a stream cannot be
    // inflated alone.
    DocumentPartMap parts { { "c0", part("c0", stream.left(third), "application/octet-stream") },
                            { "c1", part("c1", stream.mid(third, third), "application/octet-stream-compressed") },
                            { "c2", part("c2", stream.mid(2 * third), "application/octet-stream") } };
    bool ok = false;
    QCOMPARE(XMLSplitMerge::getDataFromDocumentParts(parts, "c0;c1;c2", &ok), text);
    QVERIFY(ok);

    // The table inside the document part is replaced after the part itself.
    parts.insert("document.xml",
                 part("document.xml", mainPart("<Node id=\"r\"><PlaceHolder documentpart=\"n.xml\"/></Node>")));
    // The place holder for s.xml first appears when n.xml has been put in, so the merge must also
    // search what it has just inserted.
    parts.insert("n.xml", part("n.xml", "<Node title=\"document\"><Table id=\"t\"><PlaceHolder tag=\"SpreadSheet\" "
                                        "documentpart=\"s.xml\"/></Table></Node>"));
    parts.insert("s.xml", part("s.xml", "<SpreadSheet rows=\"3\"/>"));
    QDomDocument merged;
    QCOMPARE(XMLSplitMerge::merge(parts, merged, nullptr), 1);
    QCOMPARE(canonicalRoot(merged),
             canonicalRoot("<Orbel version=\"1.19\"><Node id=\"r\"><Node title=\"document\"><Table id=\"t\">"
                           "<SpreadSheet rows=\"3\"/></Table></Node></Node></Orbel>"));
}

void TestSplitForm::builtMainPart()
{
    // There is no document.xml. From the standard names alone the merge builds a main part, and it
    // returns 2 to tell the caller so.
    DocumentPartMap parts { { "node_document_0.xml", part("node_document_0.xml", "<Node title=\"document\"/>") },
                            { "node_resources_0.xml", part("node_resources_0.xml", "<Node title=\"resources\"/>") },
                            { "undostack_0.xml", part("undostack_0.xml", "<UndoStack/>") } };
    QDomDocument merged;
    QString error;
    QCOMPARE(XMLSplitMerge::merge(parts, merged, &error), 2);
    const QDomElement root = merged.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("Orbel"));
    QVERIFY(!root.hasAttributes());
    QCOMPARE(root.firstChildElement().tagName(), QStringLiteral("Node"));
    // The outer node is made by the merge and gets an id of its own. QUuid is null for a text that
    // is not a valid id, so this also checks the form.
    QVERIFY(!QUuid(root.firstChildElement().attribute("id")).isNull());
    QCOMPARE(root.lastChildElement().tagName(), QStringLiteral("UndoStack"));
    // The built outer node plus the document and resources nodes from their parts.
    QCOMPARE(merged.elementsByTagName("Node").size(), 3);

    // The resources part is required for building a main part, so without it the merge fails.
    parts.remove("node_resources_0.xml");
    error.clear();
    QCOMPARE(XMLSplitMerge::merge(parts, merged, &error), 0);
    // The error collects messages without a separator: first the one from the attempt to build a
    // main part, then the one about the missing main part.
    QCOMPARE(error, QStringLiteral(" failed to find node_resources_0.xmlFailed to find main document id "
                                   "'document.xml' in data\n"));
}

void TestSplitForm::cloudForm()
{
    const QUuid main = QUuid::createUuid();
    const QUuid document = QUuid::createUuid();
    const QUuid resources = QUuid::createUuid();
    // The description of one part as the cloud store keeps it. The bytes are stored apart and
    // found through the same id.
    auto meta = [](const QString& name) {
        return QJsonDocument(QJsonObject { { "name", name }, { "mimetype", "application/xml" }, { "encoding", "utf-8" } });
    };
    QMap<QUuid, QJsonDocument> metaData { { document, meta("node_document_0.xml") },
                                          { resources, meta("node_resources_0.xml") } };
    // The third entry has no metadata. Data without a description is skipped and is no fault,
    // unlike the opposite case at the end of this test.
    QMap<QUuid, QByteArray> data { { document, "<Node title=\"document\"><Text id=\"i\"/></Node>" },
                                   { resources, "<Node title=\"resources\"/>" },
                                   { main, "data without metadata is ignored" } };
    QByteArray merged;
    QString error;
    // No main part: one is built, which the cloud store takes as success.
    QCOMPARE(XMLSplitMerge::merge(metaData, {}, data, merged, &error), 2);
    QVERIFY(merged.contains("<Text id=\"i\"/>"));

    QMap<QUuid, QJsonDocument> noName = metaData;
    // One description without a name makes the whole conversion return an empty map, although the
    // other two parts are complete.
    noName.insert(main, QJsonDocument(QJsonObject { { "mimetype", "application/xml" } }));
    error.clear();
    QVERIFY(XMLSplitMerge::documentPartsFromMetaData(noName, data, &error).isEmpty());
    // The whole text is compared, letter for letter, so the message and this line have to be
    // changed together.
    QCOMPARE(error, QStringLiteral("Failed to find 'name' in medatadata for document part %1")
                        .arg(main.toString(QUuid::WithBraces)));
    // The merge then reports the missing standard parts after it.
    QCOMPARE(XMLSplitMerge::merge(noName, {}, data, merged, &error), 0);
    // The error was not cleared after the conversion above, and merge adds to what it finds, so
    // only the end of the text is checked.
    QVERIFY(error.endsWith("Failed to find main document id 'document.xml' in data\n"));

    QMap<QUuid, QByteArray> noData = data;
    // A description whose data is missing fails as a whole too, and the message gives the id
    // because the lookup goes by id.
    noData.remove(resources);
    error.clear();
    QVERIFY(XMLSplitMerge::documentPartsFromMetaData(metaData, noData, &error).isEmpty());
    QCOMPARE(error, QStringLiteral("Failed to find data for id %1").arg(resources.toString(QUuid::WithBraces)));
}

ORBEL_TEST_GUILESS_MAIN(TestSplitForm)
#include "tst_splitform.moc"
