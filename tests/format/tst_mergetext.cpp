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
    const QDomElement element = node.toElement();
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes.append(map.item(i).nodeName() + QStringLiteral("=\"") + map.item(i).nodeValue() + QLatin1Char('"'));
    std::sort(attributes.begin(), attributes.end());
    *out += QLatin1Char('<') + element.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' ')) + QLatin1Char('>');
    bool inText = false;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isCharacterData()) {
            *out += (inText ? QString() : QStringLiteral("[")) + child.toCharacterData().data();
            inText = true;
            continue;
        }
        if (inText)
            *out += QLatin1Char(']');
        inText = false;
        canonical(child, out);
    }
    *out += (inText ? QStringLiteral("]") : QString()) + QStringLiteral("</") + element.tagName() + QLatin1Char('>');
}

QString canonicalText(const QDomDocument& document)
{
    QString text;
    if (!document.documentElement().isNull())
        canonical(document.documentElement(), &text);
    return text;
}

DocumentPart part(const QString& name, const QByteArray& data, const QString& mimetype = QStringLiteral("application/xml"),
                  const QString& encoding = QStringLiteral("utf-8"))
{
    return { name, mimetype, encoding, data };
}

DocumentPartMap withMain(const QByteArray& orbelContent, DocumentPartMap parts)
{
    parts.insert(QStringLiteral("document.xml"),
                 part(QStringLiteral("document.xml"),
                      "<SplitDoc version=\"2.0\">\n <Orbel version=\"1.19\">" + orbelContent + "</Orbel>\n</SplitDoc>"));
    return parts;
}

} // namespace

class TestMergeText : public QObject
{
    Q_OBJECT

private slots:
    void mergedDocument_data();
    void mergedDocument();
};

void TestMergeText::mergedDocument_data()
{
    QTest::addColumn<DocumentPartMap>("parts");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("text around place holders")
        << withMain("<Node id=\"r\">before<PlaceHolder documentpart=\"a.xml\"/>between<PlaceHolder "
                    "documentpart=\"a.xml\"></PlaceHolder> after</Node>",
                    { { "a.xml", part("a.xml", "<Text id=\"t\" title=\"&lt;a&gt; &amp; &quot;b&quot;\"/>") } })
        << QByteArray("<Orbel version=\"1.19\"><Node id=\"r\">before<Text id=\"t\" title=\"&lt;a> &amp; &quot;b&quot;\"/>"
                      "between<Text id=\"t\" title=\"&lt;a> &amp; &quot;b&quot;\"/> after</Node></Orbel>");
    QTest::newRow("part with declaration, document type and comment")
        << withMain("<Node id=\"r\"><PlaceHolder documentpart=\"a.xml\"/></Node>",
                    { { "a.xml", part("a.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                               "<!DOCTYPE Text [<!ENTITY who \"world\">]>\n<!-- note -->\n"
                                               "<Text id=\"t\">hello &who;<?keep this?></Text>\n") } })
        << QByteArray("<Orbel version=\"1.19\"><Node id=\"r\"><!-- note --><Text id=\"t\">hello world<?keep this?></Text>"
                      "</Node></Orbel>");
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray utf16Part = utf16.encode(QString::fromUtf8("<Text id=\"t\" title=\"\u00e4\u65e5\"/>"));
    QTest::newRow("part in UTF-16")
        << withMain("<Node id=\"r\"><PlaceHolder documentpart=\"a.xml\"/></Node>", { { "a.xml", part("a.xml", utf16Part) } })
        << QByteArray("<Orbel version=\"1.19\"><Node id=\"r\"><Text id=\"t\" title=\"\xc3\xa4\xe6\x97\xa5\"/></Node></Orbel>");
    QTest::newRow("rich text holding the end of a CDATA section")
        << withMain("<Text id=\"t\"><RTFText documentpart=\"t.html\" mimetype=\"text/html\" encoding=\"utf-8\"/></Text>",
                    { { "t.html", part("t.html", "<p>a ]]> b</p>", "text/html") } })
        << QByteArray("<Orbel version=\"1.19\"><Text id=\"t\"><RTFText><![CDATA[<p>a ]]]]><![CDATA[> b</p>]]></RTFText>"
                      "</Text></Orbel>");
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
    QVERIFY(expectedDocument.setContent(expected, false));

    QDomDocument merged;
    QString error;
    const int result = XMLSplitMerge::merge(parts, merged, &error);
    QVERIFY2(result == 1, qPrintable(error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(canonicalText(merged), canonicalText(expectedDocument));

    // The zipped form's text, which the reader gets, holds the same.
    QByteArray text;
    QCOMPARE(XMLSplitMerge::merge(parts, text, &error), 1);
    QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel "));
    QDomDocument reread;
    QVERIFY(reread.setContent(text, false));
    QCOMPARE(canonicalText(reread), canonicalText(expectedDocument));
}

ORBEL_TEST_MAIN(TestMergeText)

#include "tst_mergetext.moc"
