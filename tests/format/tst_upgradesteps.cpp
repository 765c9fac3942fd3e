// The upgrade steps from format 1.0 to 1.15, each on small DOM fixtures:
// the elements before the step and what they must be after it.
#include "core/util/versionid.h"
#include "format/xmldocimporter.h"

#include <QDomCDATASection>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QMap>
#include <QTest>
#include <QUuid>

#include <array>

using Orbel::Persistence::XMLDocImporter;
using Orbel::Util::VersionId;

namespace {

// One step under test: the version it starts from, the function, and the version it must return.
struct Step
{
    const char* name;
    VersionId (*convert)(QDomDocument&);
    const char* to;
};

// Versions without a step of their own, such as 1.5 and 1.8, have no entry. The data rows store an
// index into this table, found by stepIndex.
const std::array<Step, 10> stepTable = { {
    { "1.0", &XMLDocImporter::Convert10to11, "1.1" },
    { "1.1", &XMLDocImporter::Convert11to12, "1.2" },
    { "1.2", &XMLDocImporter::Convert12to13, "1.3" },
    { "1.3", &XMLDocImporter::Convert13to14, "1.4" },
    { "1.4", &XMLDocImporter::Convert14to15, "1.5" },
    { "1.7", &XMLDocImporter::Convert17to18, "1.8" },
    { "1.9", &XMLDocImporter::Convert19to110, "1.10" },
    { "1.10", &XMLDocImporter::Convert110to111, "1.11" },
    { "1.13", &XMLDocImporter::Convert113to114, "1.14" },
    { "1.14", &XMLDocImporter::Convert114to115, "1.15" },
} };

// An unknown name ends the program while the data rows are being built, so a typing error can't
// test the wrong step. qFatal doesn't return, hence no value after it.
int stepIndex(const char* name)
{
    for (std::size_t i = 0; i < stepTable.size(); ++i) {
        if (qstrcmp(stepTable.at(i).name, name) == 0)
            return int(i);
    }
    qFatal("no step from %s", name);
}

// The root element lets a fixture hold several siblings. Its version is 1.0 for both the input and
// the expected text, so steps() also fails if a step touches the root's version: writing that is
// left to upgradeDom.
QDomDocument parse(const QString& body)
{
    QDomDocument document;
    const QString text = QStringLiteral("<Orbel version=\"1.0\">%1</Orbel>").arg(body);
    QString error;
    // Namespace processing is off, so nodeName() gives the names as written.
    if (!document.setContent(text, false, &error))
        qWarning("fixture does not parse: %s in %s", qPrintable(error), qPrintable(text));
    return document;
}

// Elements with their attributes sorted, so that the order in which a step
// sets attributes does not matter; CDATA and text in brackets.
QString canonical(const QDomNode& node)
{
    // Must come before the isText() test, which is also true for a CDATA section. The two kinds
    // need different marks because the 1.4 step treats them differently.
    if (node.isCDATASection())
        return QStringLiteral("[cdata:%1]").arg(node.toCDATASection().data());
    if (node.isText())
        return QStringLiteral("[text:%1]").arg(node.nodeValue());
    // Comments and processing instructions add nothing to the result.
    if (!node.isElement() && !node.isDocument())
        return {};
    QString text;
    if (node.isElement()) {
        // A QMap iterates by key, so b="2" a="1" comes out as a="1" b="2".
        QMap<QString, QString> sorted;
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            sorted.insert(attributes.item(i).nodeName(), attributes.item(i).nodeValue());
        text = QLatin1Char('<') + node.nodeName();
        for (auto it = sorted.cbegin(); it != sorted.cend(); ++it)
            text += QStringLiteral(" %1=\"%2\"").arg(it.key(), it.value());
        text += QLatin1Char('>');
    }
    // Children keep their document order, so a step that reorders elements is noticed.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        text += canonical(child);
    if (node.isElement())
        text += QStringLiteral("</%1>").arg(node.nodeName());
    return text;
}

// An old id has 8-4-4-8 hex digits, twelve bytes, and a UUID has sixteen. The last group is split
// and padded with zeros: c9d0e1f2 becomes c9d0-e1f200000000.
const QString oldA = QStringLiteral("a1b2c3d4-e5f6-a7b8-c9d0e1f2");
const QString newA = QStringLiteral("{a1b2c3d4-e5f6-a7b8-c9d0-e1f200000000}");
const QString oldB = QStringLiteral("00000001-0002-0003-04050607");
const QString newB = QStringLiteral("{00000001-0002-0003-0405-060700000000}");

} // namespace

class TestUpgradeSteps : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void legacyIds_data();
    void legacyIds();
    void richTextIdsAreReplacedOnce();
};

void TestUpgradeSteps::steps_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The second argument picks the step by its starting version; the first is just the label of
    // the data row.
    const auto row = [](const char* name, const char* from, const QString& before, const QString& after) {
        QTest::newRow(name) << stepIndex(from) << before << after;
    };

    // 1.0 to 1.1
    row("1.0 link default name", "1.0", "<Link name=\"link\"/><Link name=\"Link\"/><Text name=\"link\"/>",
        "<Link name=\"\"/><Link name=\"Link\"/><Text name=\"link\"/>");
    // Just the first Text changes, from width 5 to 0. The empty Node elements in front make sure
    // that "root" and "defaults" are found by name, not as the first child.
    row("1.0 default text with height", "1.0",
        "<Node/><Node name=\"root\"><Node/><Node name=\"defaults\"><Node/><Text width=\"5\" height=\"3\"/>"
        "<Text width=\"7\" height=\"1\"/></Node></Node>",
        "<Node/><Node name=\"root\"><Node/><Node name=\"defaults\"><Node/><Text width=\"0\" height=\"3\"/>"
        "<Text width=\"7\" height=\"1\"/></Node></Node>");
    row("1.0 default text without height", "1.0",
        "<Node name=\"root\"><Node name=\"defaults\"><Text width=\"5\"/></Node></Node>",
        "<Node name=\"root\"><Node name=\"defaults\"><Text width=\"5\"/></Node></Node>");
    // No width attribute may be added where there was none.
    row("1.0 default text without width", "1.0",
        "<Node name=\"root\"><Node name=\"defaults\"><Text height=\"3\"/></Node></Node>",
        "<Node name=\"root\"><Node name=\"defaults\"><Text height=\"3\"/></Node></Node>");
    row("1.0 defaults outside the root", "1.0",
        "<Node name=\"other\"><Node name=\"defaults\"><Text width=\"5\" height=\"3\"/></Node></Node>",
        "<Node name=\"other\"><Node name=\"defaults\"><Text width=\"5\" height=\"3\"/></Node></Node>");

    // 1.1 to 1.2
    row("1.1 default names", "1.1", "<Link name=\"link\"/><Text name=\"text\"/><Text name=\"Text\"/><Link name=\"text\"/>",
        "<Link name=\"\"/><Text name=\"\"/><Text name=\"Text\"/><Link name=\"text\"/>");

    // 1.2 to 1.3
    row("1.2 http address", "1.2", "<Text url=\"example.org/a\" urltype=\"http\"/>",
        "<Text url=\"http://example.org/a\"/>");
    // Slashes already present aren't doubled.
    row("1.2 http address with slashes", "1.2", "<Text url=\"//example.org/a\" urltype=\"http\"/>",
        "<Text url=\"http://example.org/a\"/>");
    row("1.2 mail address", "1.2", "<Text url=\"someone@example.org\" urltype=\"mailto\"/>",
        "<Text url=\"mailto:someone@example.org\"/>");
    // The double slash belongs to http alone; other types get their name and a colon.
    row("1.2 other type gets no slashes", "1.2", "<Text url=\"example.org\" urltype=\"ftp\"/>",
        "<Text url=\"ftp:example.org\"/>");
    row("1.2 no url", "1.2", "<Text urltype=\"http\"/>", "<Text/>");
    // An empty address stays empty and doesn't become a bare "http:". The type attribute goes in
    // either case.
    row("1.2 empty url", "1.2", "<Text url=\"\" urltype=\"http\"/>", "<Text url=\"\"/>");
    // "%zz" is no valid percent escape, so the percent sign itself is encoded as %25 and the
    // address survives.
    row("1.2 tolerant parse", "1.2", "<Text url=\"example.org/a%zz\" urltype=\"http\"/>",
        "<Text url=\"http://example.org/a%25zz\"/>");

    // 1.3 to 1.4
    row("1.3 link style", "1.3", "<Link style=\"3\"/><Link/><Text style=\"2\"/>",
        "<Link style=\"0\"/><Link/><Text style=\"2\"/>");

    // 1.4 to 1.5
    row("1.4 ids and neighbours", "1.4",
        QStringLiteral("<Node id=\"%1\"/><Text id=\"%2\" imagenodeid=\"%1\" neighbours=\"%1,,%2\"/>").arg(oldA, oldB),
        QStringLiteral("<Node id=\"%1\"/><Text id=\"%2\" imagenodeid=\"%1\" neighbours=\"%1,%2\"/>").arg(newA, newB));
    // Shape isn't among the converted tags, so its id stays in the old form: the expected text
    // takes %2, the old id, for it.
    row("1.4 every tag in turn", "1.4",
        QStringLiteral("<Link id=\"%1\"/><Canvas id=\"%1\"/><Camera id=\"%1\"/><Image id=\"%1\"/><Shape id=\"%1\"/>")
            .arg(oldA),
        QStringLiteral("<Link id=\"%1\"/><Canvas id=\"%1\"/><Camera id=\"%1\"/><Image id=\"%1\"/><Shape id=\"%2\"/>")
            .arg(newA, oldA));
    // Only ids that belong to an element of the document are replaced in rich text. No element has
    // the second id here, so it stays.
    row("1.4 rich text", "1.4",
        QStringLiteral("<Text id=\"%1\"><RTFText><![CDATA[%1 and %1, not %2]]></RTFText></Text>").arg(oldA, oldB),
        QStringLiteral("<Text id=\"%1\"><RTFText><![CDATA[%1 and %1, not %2]]></RTFText></Text>").arg(newA, oldB));
    // The step looks at the first child of RTFText. With plain text in front, the CDATA section
    // behind it stays as it was, and an empty RTFText does no harm.
    row("1.4 rich text without CDATA", "1.4",
        QStringLiteral("<Text id=\"%1\"><RTFText>%1<![CDATA[%1]]></RTFText><RTFText/></Text>").arg(oldA),
        QStringLiteral("<Text id=\"%1\"><RTFText>%2<![CDATA[%2]]></RTFText><RTFText/></Text>").arg(newA, oldA));

    // 1.7 to 1.8
    row("1.7 shape numbers", "1.7",
        "<Text shapeid=\"4\" imagenodeid=\"X\"/><Text shapeid=\"6\"/><Text shapeid=\"-1\"/><Text shapeid=\"x\"/>"
        "<Text shapeid=\"0\"/>",
        "<Text shapeid=\"diamond\" shapenodeid=\"\"/><Text shapeid=\"text\" shapenodeid=\"\"/>"
        "<Text shapeid=\"text\" shapenodeid=\"\"/><Text shapeid=\"circle\" shapenodeid=\"\"/>"
        "<Text shapeid=\"circle\" shapenodeid=\"\"/>");
    // Number 5 is the image shape: it alone keeps the image id, now as shapenodeid, and its
    // textlocation changes from 3 to 1.
    row("1.7 image shape", "1.7", "<Text shapeid=\"5\" imagenodeid=\"X\" textlocation=\"3\"/>",
        "<Text shapeid=\"image\" textlocation=\"1\" shapenodeid=\"X\"/>");
    // Without a shapeid the image reference is dropped and textlocation keeps its value, but the
    // empty shapenodeid is still added.
    row("1.7 no shape", "1.7", "<Text imagenodeid=\"X\" textlocation=\"3\"/>",
        "<Text textlocation=\"3\" shapenodeid=\"\"/>");
    // The id stays on the outer Shape while the name moves into the new ShapeImage. The children
    // end up in reverse order, B before A, and the test pins this down.
    row("1.7 image node", "1.7", "<Image id=\"I\" name=\"photo\"><A/><B/></Image>",
        "<Shape id=\"I\" name=\"\"><ShapeImage name=\"image - photo\"><B/><A/></ShapeImage></Shape>");
    // The inner image has to be found and converted too, although its parent is replaced during
    // the same step.
    row("1.7 image in an image", "1.7", "<Image name=\"outer\"><Image name=\"inner\"><C/></Image></Image>",
        "<Shape name=\"\"><ShapeImage name=\"image - outer\"><Shape name=\"\"><ShapeImage name=\"image - inner\">"
        "<C/></ShapeImage></Shape></ShapeImage></Shape>");

    // 1.9 to 1.10
    row("1.9 link font", "1.9", "<Link family=\"DejaVu Sans\" pointsize=\"10.9\" weight=\"75\" italic=\"1\"/>",
        "<Link font=\"DejaVu Sans,10,-1,5,75,1,0,0,0,0\"/>");
    // Missing attributes give an empty family, size 12 and weight 0.
    row("1.9 no font attributes", "1.9", "<Text/>", "<Text font=\",12,-1,5,0,0,0,0,0,0\"/>");
    // Only "1" counts as italic in this step, unlike the 1.10 step, which accepts "TRUE" for a
    // flag.
    row("1.9 italic true is upright", "1.9", "<Text family=\"Serif\" pointsize=\"8\" weight=\"50\" italic=\"true\"/>",
        "<Text font=\"Serif,8,-1,5,50,0,0,0,0,0\"/>");
    // The parsed family is "A&B" and the step escapes it once more, so the stored value is
    // "A&amp;B". A size that is no number falls back to 12, and the weight is capped at 1000.
    row("1.9 family escaped", "1.9", "<Text family=\"A&amp;B\" pointsize=\"nan\" weight=\"99999\"/>",
        "<Text font=\"A&amp;amp;B,12,-1,5,1000,0,0,0,0,0\"/>");

    // 1.10 to 1.11
    row("1.10 scale", "1.10",
        "<Text width=\"200\" height=\"50\" matrix=\"id\" scale=\"3\" adjusttexttofitshape=\"1\"/>",
        "<Text matrix=\"100 0 0 100\" adjusttexttofitshape=\"true\" adjustshapetofittext=\"false\"/>");
    // The scale is the square root of width times height: sqrt(3 * 3) = 3 turns the factor 2 into
    // 6. The translation 5 6 isn't scaled.
    row("1.10 translation kept", "1.10", "<Text width=\"3\" height=\"3\" matrix=\"2 0 0 2 5 6\"/>",
        "<Text matrix=\"6 0 0 6 5 6\" adjusttexttofitshape=\"false\" adjustshapetofittext=\"false\"/>");
    // A missing height counts as 0, so the scale is 0. "TRUE" is read without regard to case and
    // written back in lower case.
    row("1.10 no height", "1.10", "<Text width=\"200\" adjustshapetofittext=\"TRUE\"/>",
        "<Text matrix=\"0 0 0 0\" adjusttexttofitshape=\"false\" adjustshapetofittext=\"true\"/>");
    // The area is -36, which has no real root; the scale must become 0 and not "nan".
    row("1.10 negative area", "1.10", "<Text width=\"-4\" height=\"9\" matrix=\"1 0 0 1\"/>",
        "<Text matrix=\"0 0 0 0\" adjusttexttofitshape=\"false\" adjustshapetofittext=\"false\"/>");
    // The infinite entry becomes 0, while the finite 1 is still scaled by sqrt(4 * 4) = 4.
    row("1.10 infinite matrix", "1.10", "<Text width=\"4\" height=\"4\" matrix=\"inf 0 0 1\"/>",
        "<Text matrix=\"0 0 0 4\" adjusttexttofitshape=\"false\" adjustshapetofittext=\"false\"/>");

    // 1.13 to 1.14
    row("1.13 camera origin", "1.13", "<Camera x=\"12.5\" y=\"3\" z=\"-4\" xorg=\"9\"/>",
        "<Camera x=\"12.5\" y=\"3\" z=\"-4\" xorg=\"0\" yorg=\"3\" zorg=\"-4\" title=\"\"/>");
    // isref is 1 for the link with priority 2 and 0 for the one without a priority. Attributes
    // missing before are created empty under their new names.
    row("1.13 link lines", "1.13",
        "<Link name=\"l\" color=\"#ff0000\" width=\"2\" style=\"1\" priority=\"2\"/><Link/>",
        "<Link title=\"l\" linecolor=\"#ff0000\" linewidth=\"2\" linestyle=\"1\" priority=\"2\" isref=\"1\"/>"
        "<Link title=\"\" linecolor=\"\" linewidth=\"\" linestyle=\"\" isref=\"0\"/>");
    // Palette names match only with a plain number in range: 3 and 15 are renamed, 16 and "03" are
    // not. Matching is case-sensitive, so "DefaultIdeaFont" stays.
    row("1.13 variables", "1.13",
        "<Variable name=\"defaultideafillcolorpalette3\"/><Variable name=\"defaultideafillcolorpalette16\"/>"
        "<Variable name=\"defaultideafillcolorpalette03\"/><Variable name=\"defaultlinkwidth\"/>"
        "<Variable name=\"defaultlinkcolorpalette15\"/><Variable name=\"defaultideafont\"/>"
        "<Variable name=\"DefaultIdeaFont\"/>",
        "<Variable name=\"defaultfillcolorpalette3\"/><Variable name=\"defaultideafillcolorpalette16\"/>"
        "<Variable name=\"defaultideafillcolorpalette03\"/><Variable name=\"defaultlinewidth\"/>"
        "<Variable name=\"defaultlinecolorpalette15\"/><Variable name=\"defaultfont\"/>"
        "<Variable name=\"DefaultIdeaFont\"/>");
    // Blob is an unknown tag and keeps its name, while a Canvas without a name gets an empty
    // title.
    row("1.13 titles", "1.13", "<Node name=\"root\"><Shape name=\"s\"/><Canvas/><Blob name=\"b\"/></Node>",
        "<Node title=\"root\"><Shape title=\"s\"/><Canvas title=\"\"/><Blob name=\"b\"/></Node>");
    // isurl="1" changes the tag to Hyperlink, which keeps the url and loses the text attribute.
    row("1.13 hyperlink", "1.13", "<Text name=\"t\" isurl=\"1\" url=\"http://x\" text=\"x\" textlocation=\"2\"/>",
        "<Hyperlink title=\"t\" url=\"http://x\" titlelocation=\"2\"/>");
    // "true" isn't accepted for isurl: the element stays a Text, keeps its text and loses the url.
    row("1.13 text that is no link", "1.13", "<Text isurl=\"true\" url=\"http://x\" text=\"x\"/>",
        "<Text title=\"\" text=\"x\" titlelocation=\"\"/>");

    // 1.14 to 1.15
    row("1.14 canvas size", "1.14", "<Canvas width=\"800\"/><Canvas width=\"800\" height=\"600\"/>",
        "<Canvas size=\"800,0\"/><Canvas size=\"800,600\"/>");
}

void TestUpgradeSteps::steps()
{
    QFETCH(int, step);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QDomDocument document = parse(before);
    const QDomDocument expected = parse(after);
    // Two fixtures that both failed to parse would compare as equal, so each must have a root
    // element.
    QVERIFY(!document.documentElement().isNull() && !expected.documentElement().isNull());

    const VersionId reached = stepTable.at(std::size_t(step)).convert(document);
    QCOMPARE(reached, VersionId(stepTable.at(std::size_t(step)).to));
    QCOMPARE(canonical(document), canonical(expected));
}

// The old id is read field by field as hex digits. Reading stops at the first character that
// doesn't fit, and everything after it is zero.
void TestUpgradeSteps::legacyIds_data()
{
    QTest::addColumn<QString>("oldId");
    QTest::addColumn<QString>("newId");

    QTest::newRow("full") << oldA << newA;
    QTest::newRow("upper case") << oldA.toUpper() << newA;
    // The first three fields are numbers padded on the left, but the last is read as bytes in
    // pairs of digits: "4" becomes the byte 04 followed by zeros, hence 0400 and not 0000.
    QTest::newRow("short fields") << "1-2-3-4" << "{00000001-0002-0003-0400-000000000000}";
    // The first field takes eight digits. The ninth stands where a dash is needed, so reading ends
    // and the later fields are lost.
    QTest::newRow("stops at a long field") << "123456789-0001-0002-03040506" << "{12345678-0000-0000-0000-000000000000}";
    // "12" is kept as 0012, but the x ends the reading, so neither the 4 nor the following fields
    // count.
    QTest::newRow("stops at a stranger") << "abcd-12x4-0000-00000000" << "{0000abcd-0012-0000-0000-000000000000}";
    QTest::newRow("no digits") << "zz" << "{00000000-0000-0000-0000-000000000000}";
    QTest::newRow("empty") << "" << "{00000000-0000-0000-0000-000000000000}";
    // Were the prefix accepted, the first field would be 00000012. Instead the 0 is read and the x
    // stops it.
    QTest::newRow("no sign or prefix") << "0x12-0001-0002-03040506" << "{00000000-0000-0000-0000-000000000000}";
}

void TestUpgradeSteps::legacyIds()
{
    QFETCH(QString, oldId);
    QFETCH(QString, newId);

    QCOMPARE(XMLDocImporter::uuidFromLegacyId(oldId).toString(), newId);
}

// Ids such as "1" and "2" occur inside the new ids: replacing them one
// after the other would feed each replacement into the next and make the
// text grow by a factor for every id. Each place is replaced once.
void TestUpgradeSteps::richTextIdsAreReplacedOnce()
{
    QString body;
    const QString digits = QStringLiteral("0123456789abcdef");
    for (const QChar digit : digits)
        body += QStringLiteral("<Node id=\"%1\"/>").arg(digit);
    // The empty id would match at every position of the text, so it must not take part in the
    // replacement. The sixteen digits stand side by side, so each must be matched on its own.
    body += QStringLiteral("<Node id=\"\"/><Text><RTFText><![CDATA[%1]]></RTFText></Text>").arg(digits);
    QDomDocument document = parse(body);

    XMLDocImporter::Convert14to15(document);

    QString expected;
    // Each digit gives one UUID of 38 characters with its braces, so the result has 16 * 38 = 608
    // characters in the order of the digits.
    for (const QChar digit : digits)
        expected += XMLDocImporter::uuidFromLegacyId(digit).toString();
    const QDomElement rich = document.elementsByTagName(QStringLiteral("RTFText")).at(0).toElement();
    QCOMPARE(rich.firstChild().toCDATASection().data(), expected);
}

QTEST_MAIN(TestUpgradeSteps)
#include "tst_upgradesteps.moc"
