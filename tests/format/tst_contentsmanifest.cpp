/*
 * Checks the XML manifest that XMLSplitMerge::createContentsDocument builds from a map of document
 * parts. The tests fill a map by splitting a document, by adding payloads or by hand, turn the
 * manifest into text and read it back into a second map, so that names, types and encodings can be
 * compared key by key. What reading into a map would hide, such as the doctype, the order of the
 * entries and whether another parser accepts the text, is checked on the text itself or with
 * xmllint.
 */
#include "format/xmlsplitmerge.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Orbel::UIUtil::XMLSplitMerge;
using DocumentPart = XMLSplitMerge::DocumentPart;
using DocumentPartMap = XMLSplitMerge::DocumentPartMap;

namespace {

// The parts the manifest lists, read back as the zipped reader reads them.
DocumentPartMap partsListedIn(const QByteArray& text)
{
    QDomDocument manifest;
    manifest.setContent(text, false);
    DocumentPartMap parts;
    // The fourth field, the content, stays empty because the manifest carries none. Inserting by
    // name folds a repeated entry into one, so equal keys alone do not rule out a duplicate; the
    // count of entry lines does that.
    for (QDomElement e = manifest.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        parts.insert(e.attribute("name"), { e.attribute("name"), e.attribute("mimetype"), e.attribute("encoding"), {} });
    return parts;
}

// Keeps the entries in the order of the text, which a map cannot show. It counts on the indented
// output giving each entry a line of its own.
QStringList entryLines(const QByteArray& text)
{
    QStringList lines;
    for (const QByteArray& line : text.split('\n')) {
        if (line.contains("<entry"))
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}

} // namespace

class TestContentsManifest : public QObject
{
    Q_OBJECT

private slots:
    void listsEveryPartInNameOrder();
    void chunksAndDuplicates();
    void emptyMap();
    void passesXmllint();
};

void TestContentsManifest::listsEveryPartInNameOrder()
{
    const QByteArray xml = "<Orbel><DocumentSettings/><Node id=\"r\"><Node title=\"document\"><Text id=\"b\"><RTFText>"
                           "<![CDATA[<p>x</p>]]></RTFText></Text></Node><Node title=\"resources\"/></Node></Orbel>";
    DocumentPartMap parts;
    QVERIFY(XMLSplitMerge::split(xml, parts, -1, false, nullptr));
    const QByteArray text = XMLSplitMerge::createContentsDocument(parts).toByteArray(1);

    QVERIFY2(text.startsWith("<!DOCTYPE contents>\n<contents>\n"), text.constData());
    QVERIFY(!text.contains("<?xml"));
    QVERIFY(!text.contains("contents.xml"));
    const DocumentPartMap listed = partsListedIn(text);
    QCOMPARE(listed.keys(), parts.keys());
    // The keys were compared first because value() gives a default part for a missing name, which
    // would make a failure here harder to read.
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        QCOMPARE(listed.value(it.key()).mimetype, it->mimetype);
        QCOMPARE(listed.value(it.key()).encoding, it->encoding);
    }
    QCOMPARE(listed.value("document.xml").mimetype, QStringLiteral("application/xml"));
    QCOMPARE(listed.value("document.xml").encoding, QStringLiteral("utf-8"));
    // In the text, too, in name order (QString order: capitals first).
    const QStringList lines = entryLines(text);
    QCOMPARE(lines.size(), parts.size());
    // Capital R (0x52) sorts before the small d (0x64) of document.xml, so the text part has to
    // come first.
    QVERIFY2(lines.first().contains(QLatin1String("name=\"RTFText_b_0.html\"")), qPrintable(lines.first()));
}

void TestContentsManifest::chunksAndDuplicates()
{
    DocumentPartMap parts;
    // 30 bytes at a limit of 10 give three parts: two equal ones of ten x, and one of five x and
    // five y. The attributes that come back describe raw bytes, not the application/xml and utf-8
    // passed in.
    const XMLSplitMerge::PartAttributes chunked = XMLSplitMerge::addDocumentPart(
        QByteArray(25, 'x') + QByteArray(5, 'y'), 10, false, "big_%1.xml", "application/xml", "utf-8", parts);
    // Equal chunks of one payload are stored apart: a list names a part once.
    QCOMPARE(chunked.documentpart, QStringLiteral("big_0.xml;big_1.xml;big_2.xml"));
    QCOMPARE(chunked.mimetype, QStringLiteral("application/octet-stream"));
    QCOMPARE(chunked.encoding, QStringLiteral("raw"));
    const XMLSplitMerge::PartAttributes same =
        XMLSplitMerge::addDocumentPart("image", -1, false, "a_%1.png", "image/png", "raw", parts);
    const XMLSplitMerge::PartAttributes again =
        XMLSplitMerge::addDocumentPart("image", -1, false, "b_%1.png", "image/png", "raw", parts);
    // The second call with the same bytes answers with the part already stored, so the list below
    // has a_0.png and no b_0.png.
    QCOMPARE(again.documentpart, same.documentpart);

    const DocumentPartMap listed = partsListedIn(XMLSplitMerge::createContentsDocument(parts).toByteArray(1));
    QCOMPARE(listed.keys(), (QStringList { "a_0.png", "big_0.xml", "big_1.xml", "big_2.xml" }));
    QCOMPARE(listed.value("big_1.xml").mimetype, QStringLiteral("application/octet-stream"));
    QCOMPARE(listed.value("big_1.xml").encoding, QStringLiteral("raw"));
}

void TestContentsManifest::emptyMap()
{
    // Without parts the document still has its doctype and its root element, so a reader finds an
    // empty list.
    const QDomDocument manifest = XMLSplitMerge::createContentsDocument({});
    QCOMPARE(manifest.doctype().name(), QStringLiteral("contents"));
    QCOMPARE(manifest.documentElement().tagName(), QStringLiteral("contents"));
    QVERIFY(!manifest.documentElement().hasChildNodes());
}

void TestContentsManifest::passesXmllint()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        QSKIP("xmllint is not installed (libxml2-utils)");
    DocumentPartMap parts;
    // The ampersand has to be escaped in the attribute, or the text is not well-formed and xmllint
    // refuses it.
    parts.insert("a&b.xml", { "a&b.xml", "application/xml", "utf-8", "<a/>" });
    parts.insert("document.xml", { "document.xml", "application/xml-compressed", "utf-8", "x" });
    QTemporaryDir dir;
    const QString path = dir.filePath("contents.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(XMLSplitMerge::createContentsDocument(parts).toByteArray(1));
    // Closing writes out what is still buffered before another process reads the file.
    file.close();
    QProcess lint;
    lint.start("xmllint", { "--noout", path });
    QVERIFY(lint.waitForFinished(30000));
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
    QCOMPARE(partsListedIn(XMLSplitMerge::createContentsDocument(parts).toByteArray(1)).keys(), parts.keys());
}

ORBEL_TEST_GUILESS_MAIN(TestContentsManifest)
#include "tst_contentsmanifest.moc"
