// Opening a file makes its nodes directly, without an undoable operation per
// node, and builds the file's DOM as it reads it instead of parsing the whole
// text first. The document must be the one the operations make from the whole
// DOM: every node with the same class, id, title, state and place, every
// value of ideas and links on every layer, the same version and history, and
// the same saved bytes. A damaged text fails with the same message.
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/exception.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "format/xmldocimporter.h"
#include "format/xmldocxexporter.h"
#include "format/xmldocximporter.h"
#include "format/xmlstreamdocexporter.h"
#include "format/xmlstreamdomsource.h"
#include "format/xmltokeniser.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/currenttime.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/format/helper_xmltext.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/generatedcontent.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/roundtripfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDomDocument>
#include <QEvent>
#include <QFile>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QXmlStreamReader>

#include <memory>
#include <utility>

using namespace Orbel::Document;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLStreamDocExporter;
using Orbel::Persistence::XMLStreamDomSource;
using Orbel::Persistence::XMLTokeniser;

namespace {

using Orbel::Test::flushDeferredDeletes;

QByteArray save(DocumentObj* doc)
{
    XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    if (!exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), doc))
        qWarning("the document was not written");
    return bytes;
}

// Opened as the program opens a file, the file's ids kept so that the two
// reads can be compared byte for byte.
std::unique_ptr<DocumentObj> open(const QByteArray& bytes, bool directCreation, bool streamed = false)
{
    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    XMLDocImporter importer;
    importer.renewIds = false;
    importer.directCreation = directCreation;
    importer.streamedReading = streamed;
    DocumentObj* target = doc.get();
    importer.Import(&buffer, QStringLiteral("opened.vlod"), target, false);
    doc->undoStack()->setActive(false);
    doc->setState(Node::Active);
    doc->undoStack()->setActive(true);
    doc->createDefaultNodes();
    return doc;
}

// The generated files hold no dates, which a read would take from the
// clock: they are read and saved once, as a saved file holds them.
QByteArray savedAfterReading(const QByteArray& bytes)
{
    const std::unique_ptr<DocumentObj> doc = open(bytes, false);
    return save(doc.get());
}

// The message of what the read throws; empty when it throws nothing.
template <typename Read>
QString failureOf(Read read)
{
    try {
        read();
    } catch (const Orbel::Util::Exception& e) {
        return e.message();
    }
    return QString();
}

QString idsOf(const QList<DrawableNode*>& nodes)
{
    QStringList ids;
    for (const DrawableNode* node : nodes)
        ids.append(node ? node->id().toString() : QStringLiteral("null"));
    return ids.join(QLatin1Char(','));
}

// One line per node in tree order, with what the node holds on every layer.
// The text with elements no reader knows put into the first idea with a
// body, ahead of the body: more than the parse keeps at hand of the
// elements it built last, so the idea's own element is read after them.
QByteArray withSpareElements(QByteArray text)
{
    const qsizetype body = text.indexOf("<RTFText");
    if (body < 0)
        return {};
    return text.insert(body, QByteArray("<Spare kind=\"x\"><Inner/></Spare>").repeated(12));
}

void describe(const Node* node, int depth, int layers, QStringList& lines)
{
    QString line = QStringLiteral("%1 %2 %3 '%4' state %5 children %6")
                       .arg(depth)
                       .arg(node->typeName(), node->id().toString(), node->title())
                       .arg(node->state())
                       .arg(node->childNodes().size());
    if (const DrawableNode* drawable = drawableNodeCast(node)) {
        line += QStringLiteral(" colours %1 %2 %3 font '%4' tip '%5' dates %6 %7 %8")
                    .arg(drawable->lineColor().name(QColor::HexArgb), drawable->fillColor().name(QColor::HexArgb),
                         drawable->textColor().name(QColor::HexArgb), drawable->font().toString(), drawable->tip(),
                         drawable->dateAdded().toString(Qt::ISODateWithMs),
                         drawable->dateModified().toString(Qt::ISODateWithMs),
                         drawable->dateVisited().toString(Qt::ISODateWithMs));
        for (int layer = 0; layer < layers; ++layer) {
            line += QStringLiteral(" | layer %1 visible %2 collapsed %3 neighbours %4")
                        .arg(layer)
                        .arg(drawable->isVisible(layer))
                        .arg(drawable->isCollapsed(layer))
                        .arg(idsOf(drawable->neighbours(layer)));
        }
    }
    if (const IdeaNode* idea = constIdeaNodeCast(node)) {
        line += QStringLiteral(" shape '%1' text '%2'").arg(idea->shapeName(), idea->text());
        for (int layer = 0; layer < layers; ++layer) {
            line += QStringLiteral(" | layer %1 at %2,%3 z %4 centre %5,%6 central %7 priority %8 level %9")
                        .arg(layer)
                        .arg(idea->position(layer).x, 0, 'g', 17)
                        .arg(idea->position(layer).y, 0, 'g', 17)
                        .arg(idea->z(layer))
                        .arg(idea->circleCentre(layer).x, 0, 'g', 17)
                        .arg(idea->circleCentre(layer).y, 0, 'g', 17)
                        .arg(idea->isCentral(layer))
                        .arg(idea->priority(layer))
                        .arg(idea->level(layer));
            line += QStringLiteral(" layout %1").arg(idea->subtreeLayout(layer));
        }
    }
    lines.append(line);
    for (const Node* child : node->childNodes())
        describe(child, depth + 1, layers, lines);
}

QStringList description(DocumentObj* doc)
{
    QStringList lines;
    lines << QStringLiteral("version %1 clean version %2 undo steps %3")
                 .arg(doc->version().toString(), doc->cleanVersion().toString())
                 .arg(doc->undoStack()->count());
    const LayeredNode* layered = doc->documentNode();
    const int layers = layered ? layered->layerCount() : 0;
    if (const RootNode* root = doc->rootNode())
        describe(root, 0, layers, lines);
    return lines;
}

} // namespace

class TestReadEquivalence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void directReadIsTheSame_data();
    void directReadIsTheSame();
    void mergeIsTheSame_data() { directReadIsTheSame_data(); }
    void mergeIsTheSame();
    void streamedDomIsTheWholeDom_data();
    void streamedDomIsTheWholeDom();
    void streamedWhereTheStreamReadsAlone_data();
    void streamedWhereTheStreamReadsAlone();
    void savedDocumentsReopenStreamed_data();
    void savedDocumentsReopenStreamed();
    void damagedTextFailsAlike_data();
    void damagedTextFailsAlike();
    void damagedMergeLeavesTheMap_data();
    void damagedMergeLeavesTheMap();
    void bufferReadsAsAFile_data();
    void bufferReadsAsAFile();
    void plainCharactersLookedAtOneByOne();
};

void TestReadEquivalence::initTestCase()
{
    Orbel::Test::startRoundTripServices();
}

void TestReadEquivalence::cleanupTestCase()
{
    Orbel::Document::setTableFactory({});
    flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

namespace {

// The saved maps the direct read and the merge are both checked on. Made
// once for both (reading and saving each map is most of what the rows'
// making costs); a step that went wrong is named in failure.
struct ReadRows
{
    QList<QPair<QByteArray, QByteArray>> rows;
    QString failure;
};

const ReadRows& readRows()
{
    static const ReadRows made = [] {
        ReadRows made;
        {
            const std::unique_ptr<DocumentObj> fixture = Orbel::Test::roundTripDocument();
            made.rows.append({ "round-trip fixture", save(fixture.get()) });
        }
        flushDeferredDeletes();
        for (const unsigned seed : { 1U, 2U, 3U, 20261214U }) {
            made.rows.append({ QByteArray("generated, seed ") + QByteArray::number(seed),
                               savedAfterReading(Orbel::Bench::generatedFile(300, seed)) });
        }
        // Enough ideas for every kind of content: bodies and notes as rich
        // text documents write them, and pictures.
        made.rows.append({ "generated with bodies, notes and pictures",
                           savedAfterReading(Orbel::Bench::generatedFile(600, 20261221)) });
        made.rows.append({ "an idea with many elements inside",
                           withSpareElements(savedAfterReading(Orbel::Bench::generatedFile(30, 5))) });
        // Without a content version the read keeps to the operations, whose
        // raised version the document then keeps.
        static const QRegularExpression contentVersion(QStringLiteral(" contentver=\"[^\"]*\""));
        const QString unversioned
            = QString::fromUtf8(savedAfterReading(Orbel::Bench::generatedFile(50, 7))).replace(contentVersion, QString());
        if (unversioned.contains(QLatin1String("contentver")))
            made.failure = QStringLiteral("the content version was not taken out");
        made.rows.append({ "no content version", unversioned.toUtf8() });
        // An instruction among the ideas: the stream's own scanner reads up
        // to it and Qt's reader the rest, in the middle of the node tree.
        QByteArray instruction = savedAfterReading(Orbel::Bench::generatedFile(200, 11));
        qsizetype middle = -1;
        for (int idea = 0; idea < 100; ++idea)
            middle = instruction.indexOf("<Text", middle + 1);
        if (middle > 0)
            instruction.insert(middle, "<?app data?>");
        else
            made.failure = QStringLiteral("no hundredth idea to put the instruction before");
        made.rows.append({ "instruction among the ideas", instruction });
        flushDeferredDeletes();
        return made;
    }();
    return made;
}

} // namespace

void TestReadEquivalence::directReadIsTheSame_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const ReadRows& made = readRows();
    QVERIFY2(made.failure.isEmpty(), qPrintable(made.failure));
    for (const auto& [name, bytes] : made.rows)
        QTest::newRow(name.constData()) << bytes;
}

void TestReadEquivalence::directReadIsTheSame()
{
    QFETCH(QByteArray, bytes);
    // What the writer writes is streamed, and tokenised by the stream's own
    // scanner.
    QVERIFY(XMLStreamDomSource::streamable(bytes));
    QVERIFY(XMLStreamDomSource(bytes).usesOwnScanner());
    std::unique_ptr<DocumentObj> throughOperations;
    std::unique_ptr<DocumentObj> direct;
    std::unique_ptr<DocumentObj> streamed;
    try {
        throughOperations = open(bytes, false);
        direct = open(bytes, true);
        streamed = open(bytes, true, true);
    } catch (const Orbel::Util::Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    const QStringList expected = description(throughOperations.get());
    const QByteArray expectedBytes = save(throughOperations.get());
    QVERIFY(expected.size() > 10);
    QVERIFY(!expectedBytes.isEmpty());
    for (DocumentObj* read : { direct.get(), streamed.get() }) {
        const QStringList actual = description(read);
        QCOMPARE(actual.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(actual.at(i), expected.at(i));
        QVERIFY(save(read) == expectedBytes);
    }
    streamed.reset();
    direct.reset();
    throughOperations.reset();
    flushDeferredDeletes();
}

// A merge into an open map parses the whole text first, through the stream
// (the ideas' and links' attributes kept beside the DOM), or through Qt's
// parse of the whole text: both leave the same map.
void TestReadEquivalence::mergeIsTheSame()
{
    QFETCH(QByteArray, bytes);
    QByteArray fixture;
    {
        const std::unique_ptr<DocumentObj> document = Orbel::Test::roundTripDocument();
        fixture = save(document.get());
    }
    flushDeferredDeletes();
    const Orbel::Document::TestClock clock(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    const auto merged = [&](bool streamed) {
        std::unique_ptr<DocumentObj> doc = open(fixture, true);
        QBuffer buffer;
        buffer.setData(bytes);
        XMLDocImporter importer;
        importer.renewIds = false;
        importer.streamedReading = streamed;
        DocumentObj* target = doc.get();
        importer.Import(&buffer, QStringLiteral("merged.vlod"), target, true);
        return doc;
    };
    std::unique_ptr<DocumentObj> whole;
    std::unique_ptr<DocumentObj> throughStream;
    try {
        whole = merged(false);
        throughStream = merged(true);
    } catch (const Orbel::Util::Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    const QStringList expected = description(whole.get());
    const QStringList actual = description(throughStream.get());
    QVERIFY(expected.size() > 20);
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    QVERIFY(save(throughStream.get()) == save(whole.get()));
    throughStream.reset();
    whole.reset();
    flushDeferredDeletes();
}

// The DOM the stream builds, once the whole text is read, is the one the
// whole-text parse builds, as far as anything in it shows.
void TestReadEquivalence::streamedDomIsTheWholeDom_data()
{
    QTest::addColumn<QByteArray>("text");
    // Whether the text is plain enough for the scanner of its own; the rest
    // goes to Qt's reader.
    QTest::addColumn<bool>("scanned");
    QTest::newRow("declaration, comments and instructions")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before -->\n<?app first?>\n"
                      "<Orbel version=\"1.19\"><!-- inside --><Node title=\"root\"><?app second data?>"
                      "</Node></Orbel>\n<!-- after -->\n")
        << false;
    QTest::newRow("text, whitespace and CDATA")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel version=\"1.19\">\n  <Text>\n  "
                      "<RTFText><![CDATA[  <p>body</p>  ]]></RTFText>"
                      "<Empty><![CDATA[]]></Empty><Blank><![CDATA[   ]]></Blank>"
                      "<Mixed>a &amp; b <b>c</b> &#x1F4A1; d</Mixed><Spaces> \t\n </Spaces>"
                      "<Nbsp>\xC2\xA0</Nbsp></Text>\n</Orbel>")
        << true;
    QTest::newRow("attributes")
        << QByteArray("<Orbel version=\"1.19\" xmlns:x=\"urn:x\"><Text id=\"a\" x:id=\"b\" title=\"&lt;&quot;&apos;&gt;\" "
                      "tab=\"a&#9;b\" line=\"a\nb\" empty=\"\" accents=\"Gr\xC3\xBCnde \xE6\x97\xA5\"/></Orbel>")
        << false;
    QTest::newRow("without declaration") << QByteArray("<Orbel><a/><b><c/></b></Orbel>") << false;
    QTest::newRow("standalone") << QByteArray("<?xml version='1.0' standalone='yes'?><Orbel/>") << true;
    QTest::newRow("references in attributes")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orbel version=\"1.19\">"
                      "<Text title=\"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;\" "
                      "notes=\"one&#10;two&#9;three&#13;&#xA0;&#x1F4A1;&#65;\" single='it&apos;s \"quoted\" &gt;'\n"
                      "\tspaced = \"x\" /><Node title=\"&#x10FFFF;&#xD7FF;\"\t></Node \n></Orbel>\n")
        << true;
    QTest::newRow("texts, comments and CDATA")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before - no -->\n<Orbel version=\"1.19\">\n"
                      "<Text><!----><RTFText><![CDATA[<p>&amp; ]] ]]></RTFText>\n <Blank><![CDATA[ ]]></Blank>"
                      "<Word>one > two \xE6\x97\xA5 &amp; &#x1F4A1;&#10;&lt;</Word><Ref>&#32;</Ref><Nbsp>\xC2\xA0</Nbsp><Space> \t\n</Space>"
                      "<Long>" + QByteArray(100000, 'x') + "</Long><Two>a<!-- c -->b</Two></Text>\n</Orbel>\n<!-- after -->")
        << true;
    // A body as a rich-text document writes it opens with a document type,
    // and a text may name the root: neither counts inside a CDATA section,
    // a comment or an instruction.
    QTest::newRow("document types and roots inside texts")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- <!DOCTYPE before> -->\n"
                      "<Orbel version=\"1.19\"><Text><RTFText><![CDATA[<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML "
                      "4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n<html><body><p>&lt;Orbel "
                      "<Orbel version=\"1.0\"></p></body></html>]]></RTFText>"
                      "<!-- <Orbel version=\"1.0\"> <!DOCTYPE x> --></Text></Orbel>\n")
        << true;
    QTest::newRow("generated file") << Orbel::Bench::generatedFile(40, 3) << true;
    QTest::newRow("an idea with many elements inside") << withSpareElements(Orbel::Bench::generatedFile(40, 3)) << true;
    QTest::newRow("carriage returns")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Orbel version=\"1.19\">\r\n<a>x\r\ny</a></Orbel>")
        << false;
    QTest::newRow("unusual reference")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orbel version=\"1.19\" title=\"&#x00041;\"/>")
        << true;
    // References at the edges of what the tokeniser takes (six digits, the
    // last character), and bytes next to the controls it leaves to Qt.
    QTest::newRow("references at the limits")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orbel version=\"1.19\" a=\"&#000065;&#x10FFFF;&#xFFFD;\">"
                      "<T>&#00065;&amp;x\x7Fy</T><U>\x7F~ \xEF\xBF\xBD&#xE000;&#57344;</U></Orbel>")
        << true;
    // The value's end and its references found sixteen and eight bytes at a
    // time: values of every length up to a few steps, a reference at every
    // place in them, the other quote inside, and the value ending in the
    // text's last bytes.
    QByteArray values("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orbel version=\"1.19\">");
    for (int length = 0; length <= 35; ++length) {
        values += "<V a=\"" + QByteArray(length, 'x') + "\" b='" + QByteArray(length, 'y') + "\"'/>";
        for (int at = 0; at <= length; ++at) {
            const QByteArray before(at, 'p');
            const QByteArray after(length - at, 'q');
            values += "<R a=\"" + before + "&amp;" + after + "\" b='" + before + "&#x41;&#66;" + after
                + "' c=\"" + before + "'&quot;" + after + "\"/>";
        }
    }
    QTest::newRow("values across the eight-byte steps") << values + "</Orbel>" << true;
    // A tab or line feed past the first steps of a long value is Qt's
    // reader's to normalise.
    for (const auto& [name, white] : { std::pair("tab late in a long value", "\t"),
                                       std::pair("line feed late in a long value", "\n") }) {
        QTest::newRow(name)
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orbel version=\"1.19\" a=\"0123456789abcdefghi")
                + white + "j&amp;k\" b=\"0123456789abcdefghijklmnopqrstuvwxyz\"/>"
            << false;
    }
    // Names found sixteen bytes at a time: element and attribute names of
    // every length up to a few steps, of every kind of name character, each
    // ended by each thing that may follow it.
    QByteArray names("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orbel version=\"1.19\">");
    const QByteArray nameCharacters("aZ0_.-9zA");
    for (int length = 1; length <= 40; ++length) {
        QByteArray name("n");
        for (int i = 1; i < length; ++i)
            name += nameCharacters.at(i % nameCharacters.size());
        names += "<" + name + " " + name + "=\"1\" x" + name + " = '2'\t" + name + "x\n=\"3\"/><" + name + ">t</"
            + name + "><" + name + "\n/><" + name + "\t></" + name + "\n>";
    }
    QTest::newRow("names across the sixteen-byte steps") << names + "</Orbel>" << true;
    // A letter outside ASCII late in a long name: Qt's reader reads it.
    QTest::newRow("long name with a letter outside ASCII")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orbel version=\"1.19\" "
                      "abcdefghijklmnopqrstu\xC3\xA9=\"a\"/>")
        << false;
    // Elements of one name with attributes left out, in another order, with
    // the values of the element before and with new ones, and elements of
    // very many attributes.
    QByteArray kinds("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orbel version=\"1.19\"><Node title=\"n\">");
    kinds += "<Text id=\"1\" priority=\"2\" level=\"3\" x=\"4\"/><Text id=\"2\" level=\"3\" x=\"4\"/>"
             "<Text id=\"3\" level=\"3\" priority=\"2\" x=\"5\"/><Text x=\"5\" id=\"4\"/>"
             "<Text id=\"5\" priority=\"&amp;\" level=\"3\" x=\"5\"/><Text id=\"5\" priority=\"&amp;\"/>";
    QByteArray many("<Text");
    for (int i = 0; i < 80; ++i)
        many += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i % 3) + "\"";
    kinds += many + "/>" + many + " b=\"x\"/><Text a79=\"9\" a0=\"0\" a70=\"7\"/>" + many + "/>";
    QTest::newRow("attributes of one kind of element, left out and reordered") << kinds + "</Node></Orbel>" << true;
    QTest::newRow("value in the last bytes")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orbel version=\"1.19\" a=\"&lt;\"/>") << true;
    // A byte-order mark opening a value, a text, a CDATA section or a
    // comment is a character of it.
    QTest::newRow("byte-order marks")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orbel version=\"1.19\" a=\"\xEF\xBB\xBFroot\" "
                      "b=\"\xEF\xBB\xBF\xEF\xBB\xBF\" c=\"\xEF\xBB\xBF&amp;\"><T>\xEF\xBB\xBFtext</T><U>\xEF\xBB\xBF&lt;</U>"
                      "<C><![CDATA[\xEF\xBB\xBF<c>]]></C><!--\xEF\xBB\xBFnote--></Orbel>")
        << true;
    // Values of ASCII alone are taken as Latin-1: a letter outside ASCII at
    // every place of values on both sides of the length up to which they
    // are looked at so, and in the eight-byte steps of that look.
    QByteArray letters("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orbel version=\"1.19\">");
    for (int length = 1; length <= 70; ++length) {
        letters += "<L a=\"" + QByteArray(length, 'a') + "\"/>";
        for (int at = 0; at < length; ++at) {
            const QByteArray letter = (at % 2) ? QByteArray("\xC3\xA9") : QByteArray("\xE6\x97\xA5");
            QByteArray value(length, 'b');
            value.replace(at, 1, letter);
            letters += "<L a=\"" + value + "\" b=\"\x7F" + value.left(at + letter.size()) + "\"/>";
        }
    }
    QTest::newRow("letters outside ASCII at every place of a value") << letters + "</Orbel>" << true;
    QTest::newRow("reference of seven digits")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orbel version=\"1.19\"><T>&#0000065;</T></Orbel>")
        << false;
    // Qt's reader takes the text over where the scanner stops: deep in open
    // elements, before the root and after it.
    const QByteArray file = Orbel::Bench::generatedFile(40, 3);
    const qsizetype body = file.indexOf("<RTFText");
    QVERIFY(body > 0);
    QByteArray lineFeed = file;
    QTest::newRow("line feed in a value among the ideas")
        << lineFeed.insert(body, "<Spare a=\"x\"><Inner title=\"one\ntwo\"><Deeper/></Inner>tail</Spare>") << false;
    QByteArray instruction = file;
    QTest::newRow("instruction in an idea") << instruction.insert(body, "<?app inside?>") << false;
    QTest::newRow("instruction after the root") << file + "<!-- c --><?app after?>\n" << false;
    QByteArray before = file;
    before.insert(before.indexOf("<Orbel"), "<!-- c -->\n<?app before?>\n");
    QTest::newRow("instruction before the root") << before << false;
}

void TestReadEquivalence::streamedDomIsTheWholeDom()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, scanned);
    QVERIFY(XMLStreamDomSource::streamable(text));
    QDomDocument whole;
    QVERIFY(whole.setContent(text, false));
    for (const bool ownScanner : { true, false }) {
        XMLStreamDomSource source(text, ownScanner);
        QVERIFY(source.start());
        QVERIFY(source.finish());
        QVERIFY(!source.failed());
        QCOMPARE(source.usesOwnScanner() && !source.handedOver(), ownScanner && scanned);
        QCOMPARE(source.document().toString(-1), whole.toString(-1));
        QCOMPARE(source.document().toString(1), whole.toString(1));
        // The check that builds nothing takes what the build takes.
        const XMLStreamDomSource::Check check = XMLStreamDomSource::check(text, ownScanner);
        QVERIFY(check.wellFormed);
        QCOMPARE(check.scanned, ownScanner && scanned);
    }
}

// A fault anywhere in the text fails the read with the message of the
// whole-text parse, also one the stream meets after nodes were made.
void TestReadEquivalence::damagedTextFailsAlike_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray file = Orbel::Bench::generatedFile(60, 5);
    // The thirtieth idea: ideas are read before and after the damage.
    qsizetype middle = -1;
    for (int idea = 0; idea < 30; ++idea)
        middle = file.indexOf("<Text", middle + 1);
    QVERIFY(middle > 0);
    QByteArray mismatched = file;
    mismatched.insert(middle, "<Text></Txet>");
    QTest::newRow("mismatched tag in the middle") << mismatched;
    QTest::newRow("cut in the middle") << file.left(middle + 20);
    QTest::newRow("cut after a text") << file.left(middle) + "words";
    QTest::newRow("text after the root") << file + "trailing";
    QTest::newRow("second root") << file + "<Other/>";
    QByteArray badReference = file;
    badReference.insert(middle, "<Text title=\"&bogus;\"/>");
    QTest::newRow("undeclared entity") << badReference;
    QByteArray badCharacter = file;
    badCharacter.insert(middle, "<Text title=\"&#0;\"/>");
    QTest::newRow("character reference to nothing") << badCharacter;
    // Faults of the kind a hand-written scanner misses.
    const std::pair<const char*, const char*> inserted[] = {
        { "attribute given twice", "<Text title=\"a\" title=\"b\"/>" },
        { "attributes run together", "<Text title=\"a\"id=\"b\"/>" },
        { "long name with a character outside names", "<Text abcdefghijklmnopqrstu*=\"a\"/>" },
        { "long name cut by a quote", "<Text abcdefghijklmnopqrstu\"=\"a\"/>" },
        { "angle bracket in a value", "<Text title=\"a<b\"/>" },
        { "angle bracket late in a long value", "<Text title=\"0123456789abcdefghijklmnop<q\"/>" },
        { "reference cut late in a long value", "<Text title=\"0123456789abcdefghijklmnop&am\" id=\"p;\"/>" },
        // A reference the closing quote cuts, its ";" in the next value.
        { "entity cut by the quote", "<Text title=\"abcdefg&amp\" id=\";\"/>" },
        { "character reference cut by the quote", "<Text title=\"&#65\" id=\"6;\"/>" },
        { "value never closed", "<Text title=\"abcdefghijklmnop/>" },
        { "end of a CDATA section in a text", "<Text>a ]]> b</Text>" },
        { "double dash in a comment", "<!-- a -- b -->" },
        { "character outside XML", "<Text title=\"\x01\"/>" },
    };
    for (const auto& [name, text] : inserted) {
        QByteArray damaged = file;
        damaged.insert(middle, text);
        QTest::newRow(name) << damaged;
    }
    QByteArray newer = file;
    newer.replace("version=\"1.19\"", "version=\"1.21\"");
    QTest::newRow("newer version, cut") << newer.left(middle);
}

void TestReadEquivalence::damagedTextFailsAlike()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(XMLStreamDomSource::streamable(bytes));
    const auto failure = [&bytes](bool streamed) { return failureOf([&] { open(bytes, true, streamed); }); };
    const QString whole = failure(false);
    QVERIFY(!whole.isEmpty());
    QCOMPARE(failure(true), whole);
    flushDeferredDeletes();
    // The stream names the fault where Qt's reader of the whole text does,
    // also when its own scanner read the text up to there.
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY(reader.hasError());
    XMLStreamDomSource source(bytes);
    QVERIFY(!(source.start() && source.finish()));
    QVERIFY(source.failed());
    QCOMPARE(source.errorString(), reader.errorString());
    QCOMPARE(source.lineNumber(), reader.lineNumber());
    QCOMPARE(source.columnNumber(), reader.columnNumber());
    // The check that builds nothing refuses it alike.
    for (const bool ownScanner : { true, false }) {
        const XMLStreamDomSource::Check check = XMLStreamDomSource::check(bytes, ownScanner);
        QVERIFY(!check.wellFormed);
        QVERIFY(!check.scanned);
        QCOMPARE(check.errorString, reader.errorString());
        QCOMPARE(check.lineNumber, reader.lineNumber());
        QCOMPARE(check.columnNumber, reader.columnNumber());
    }
    // Up to the fault it built what Qt's reader builds alone.
    XMLStreamDomSource qtAlone(bytes, false);
    QVERIFY(!(qtAlone.start() && qtAlone.finish()));
    QCOMPARE(source.document().toString(-1), qtAlone.document().toString(-1));
}

// A damaged file merged into an open map is refused before the map is
// touched, wherever the damage is, with the message of the whole-text parse:
// the map saves as it did before.
void TestReadEquivalence::damagedMergeLeavesTheMap_data()
{
    damagedTextFailsAlike_data();
    const QByteArray file = Orbel::Bench::generatedFile(60, 5);
    for (const int percent : { 5, 50, 95 }) {
        const qsizetype at = file.size() * percent / 100;
        QTest::addRow("cut at %d %%", percent) << file.left(at);
        QByteArray stray = file;
        QTest::addRow("stray tag at %d %%", percent) << stray.insert(stray.indexOf('<', at), "</Stray>");
    }
}

void TestReadEquivalence::damagedMergeLeavesTheMap()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(XMLStreamDomSource::streamable(bytes));
    const std::unique_ptr<DocumentObj> doc = open(savedAfterReading(Orbel::Bench::generatedFile(40, 3)), true);
    const QByteArray before = save(doc.get());
    const QStringList described = description(doc.get());
    const auto failure = [&](bool streamed) {
        QBuffer buffer;
        buffer.setData(bytes);
        XMLDocImporter importer;
        importer.streamedReading = streamed;
        DocumentObj* target = doc.get();
        return failureOf([&] { importer.Import(&buffer, QStringLiteral("merged.vlod"), target, true); });
    };
    const QString whole = failure(false);
    QVERIFY(!whole.isEmpty());
    QCOMPARE(failure(true), whole);
    QCOMPARE(description(doc.get()), described);
    QVERIFY(save(doc.get()) == before);
    flushDeferredDeletes();
}

// A buffer's text is read where it stands instead of being copied: the
// document is the one the same bytes make when read from a file, also from
// a buffer opened as text or one standing elsewhere when the read begins,
// and a damaged text fails alike.
void TestReadEquivalence::bufferReadsAsAFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("textMode");
    QTest::addColumn<qint64>("position");
    const QByteArray generated = savedAfterReading(Orbel::Bench::generatedFile(120, 3));
    flushDeferredDeletes();
    QByteArray carriageReturns = generated;
    carriageReturns.replace('\n', "\r\n");
    QByteArray damaged = generated;
    damaged.chop(20);
    QTest::newRow("generated") << generated << false << qint64(0);
    QTest::newRow("standing in the middle") << generated << false << qint64(generated.size() / 2);
    QTest::newRow("line ends with carriage returns") << carriageReturns << false << qint64(0);
    QTest::newRow("line ends with carriage returns, as text") << carriageReturns << true << qint64(0);
    QTest::newRow("cut short") << damaged << false << qint64(0);
}

void TestReadEquivalence::bufferReadsAsAFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, textMode);
    QFETCH(qint64, position);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("read.vlod")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    const auto read = [](QIODevice* device, QString* failure) {
        auto doc = std::make_unique<DocumentObj>();
        XMLDocImporter importer;
        importer.renewIds = false;
        DocumentObj* target = doc.get();
        try {
            importer.Import(device, QStringLiteral("read.vlod"), target, false);
        } catch (const Orbel::Util::Exception& e) {
            *failure = e.message();
            return QStringList();
        }
        return description(doc.get()) << QString::fromUtf8(save(doc.get()));
    };
    QString fileFailure;
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList fromFile = read(&file, &fileFailure);
    QBuffer buffer;
    buffer.setData(bytes);
    QVERIFY(buffer.open(textMode ? QIODevice::ReadOnly | QIODevice::Text : QIODevice::ReadOnly));
    QVERIFY(buffer.seek(position));
    QString bufferFailure;
    const QStringList fromBuffer = read(&buffer, &bufferFailure);
    QCOMPARE(bufferFailure, fileFailure);
    QCOMPARE(fromBuffer.size(), fromFile.size());
    for (qsizetype i = 0; i < fromFile.size(); ++i)
        QCOMPARE(fromBuffer.at(i), fromFile.at(i));
    // The buffer's bytes are its caller's as they were.
    QCOMPARE(buffer.data(), bytes);
    flushDeferredDeletes();
}

// Only a text the stream reads as the whole parse does is streamed: a
// document type of the file itself (which may declare entities) and a second
// root element are the whole parse's; what CDATA sections, comments and
// instructions hold is text, whatever it looks like.
void TestReadEquivalence::streamedWhereTheStreamReadsAlone_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("streamed");
    const QByteArray declaration("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const QByteArray body("<RTFText><![CDATA[<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\n<p>x</p>]]></RTFText>");
    QTest::newRow("plain") << declaration + "<Orbel version=\"1.19\"><Text/></Orbel>" << true;
    QTest::newRow("document type in a body")
        << declaration + "<Orbel version=\"1.19\"><Text>" + body + "</Text></Orbel>" << true;
    QTest::newRow("document type in a comment before the root")
        << declaration + "<!-- <!DOCTYPE Orbel> -->\n<Orbel version=\"1.19\"/>" << true;
    QTest::newRow("document type in an instruction")
        << declaration + "<?app <!DOCTYPE Orbel>?>\n<Orbel version=\"1.19\"/>" << true;
    QTest::newRow("root named in a body and a comment")
        << declaration + "<Orbel version=\"1.19\"><Text><RTFText><![CDATA[<Orbel version=\"1.0\">]]></RTFText>"
               "<!-- <Orbel version=\"1.0\"> --></Text></Orbel>"
        << true;
    QTest::newRow("document type of the file")
        << declaration + "<!DOCTYPE Orbel>\n<Orbel version=\"1.19\"><Text>" + body + "</Text></Orbel>" << false;
    QTest::newRow("entities declared")
        << declaration + "<!DOCTYPE Orbel [<!ENTITY a \"x\">]>\n<Orbel version=\"1.19\" title=\"&a;\"/>" << false;
    QTest::newRow("document type after a body")
        << declaration + "<Orbel version=\"1.19\"><Text>" + body + "<!DOCTYPE Orbel></Text></Orbel>" << false;
    QTest::newRow("second root element")
        << declaration + "<Orbel version=\"1.19\"><Text>" + body + "<Orbel version=\"1.0\"/></Text></Orbel>"
        << false;
    QTest::newRow("CDATA section never closed")
        << declaration + "<Orbel version=\"1.19\"><Text><RTFText><![CDATA[<p>x</p></RTFText></Text></Orbel>"
        << false;
    QTest::newRow("comment never closed") << declaration + "<Orbel version=\"1.19\"><!-- x </Orbel>" << false;
    QTest::newRow("no root") << declaration + "<!-- <Orbel version=\"1.19\"/> -->" << false;
}

void TestReadEquivalence::streamedWhereTheStreamReadsAlone()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, streamed);
    QCOMPARE(XMLStreamDomSource::streamable(text), streamed);
}

// Every document of the current version that the program writes, in either
// form, is read back as a stream: bodies and notes as rich text documents
// write them, tables, pictures, references, a held file and the previews.
void TestReadEquivalence::savedDocumentsReopenStreamed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("zipped");
    QTest::addColumn<int>("ideas");
    std::unique_ptr<DocumentObj> fixture = Orbel::Test::roundTripDocument();
    Orbel::Test::GeneratedContent content(1);
    for (Node* child : fixture->documentNode()->childNodes()) {
        if (DrawableNode* drawable = drawableNodeCast(child))
            drawable->setTip(content.note());
        if (IdeaNode* idea = ideaNodeCast(child); idea && idea->ideaType() == Orbel::Document::IdeaNodeTypes::Text)
            idea->setText(content.body());
    }
    XMLStreamDocExporter plain;
    plain.layersEnabled = true;
    plain.mapImage = Orbel::Test::roundTripPreviewImage();
    plain.mapPicture = Orbel::Test::roundTripPreviewPicture();
    QByteArray plainBytes;
    QVERIFY(plain.exportToBuffer(&plainBytes, QStringLiteral("saved.vlod"), fixture.get()));
    QVERIFY(plainBytes.contains("<![CDATA[<!DOCTYPE HTML PUBLIC"));
    Orbel::Persistence::XMLDocXExporter zipped;
    zipped.layersEnabled = true;
    QByteArray zippedBytes;
    QVERIFY(zipped.exportToBuffer(&zippedBytes, QStringLiteral("saved.vlodx"), fixture.get()));
    const int fixtureIdeas = fixture->documentNode()->countDescendants(Node::IdeaNodeType);
    QTest::newRow("bodies, tables, pictures, references") << plainBytes << false << fixtureIdeas;
    QTest::newRow("bodies, tables, pictures, references, zipped") << zippedBytes << true << fixtureIdeas;
    fixture.reset();
    flushDeferredDeletes();
    QTest::newRow("generated") << savedAfterReading(Orbel::Bench::generatedFile(300, 9)) << false << 300;
    flushDeferredDeletes();
}

void TestReadEquivalence::savedDocumentsReopenStreamed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, zipped);
    QFETCH(int, ideas);
    auto doc = std::make_unique<DocumentObj>();
    DocumentObj* target = doc.get();
    QBuffer buffer;
    buffer.setData(bytes);
    bool streamed = false;
    try {
        if (zipped) {
            Orbel::Persistence::XMLDocXImporter importer;
            importer.Import(&buffer, QStringLiteral("saved.vlodx"), target, false);
            streamed = importer.wasStreamed();
        } else {
            XMLDocImporter importer;
            importer.Import(&buffer, QStringLiteral("saved.vlod"), target, false);
            streamed = importer.wasStreamed();
        }
    } catch (const Orbel::Util::Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY(streamed);
    QCOMPARE(doc->documentNode()->countDescendants(Node::IdeaNodeType), ideas);
    doc.reset();
    flushDeferredDeletes();
}

ORBEL_TEST_MAIN(TestReadEquivalence)

// The look at a text's characters, which passes many bytes at a step,
// answers as a look at one character after another: each byte value and
// each kind of sequence (well-formed, overlong, a surrogate, beyond U+10FFFF,
// cut short, the two non-characters) at every place of runs long enough for
// a few steps.
void TestReadEquivalence::plainCharactersLookedAtOneByOne()
{
    const auto oneByOne = &Orbel::Test::plainCharactersOneByOne;
    const QList<QByteArray> pieces = Orbel::Test::characterPieces();
    int plain = 0;
    int notPlain = 0;
    for (const QByteArray& piece : std::as_const(pieces)) {
        for (int length = 0; length <= 40; ++length) {
            for (int at = 0; at <= length; ++at) {
                QByteArray text(length, 'a');
                text.insert(at, piece);
                const bool expected = oneByOne(text);
                QVERIFY2(XMLTokeniser::plainCharacters({ text.constData(), std::size_t(text.size()) }) == expected,
                         text.toHex().constData());
                ++(expected ? plain : notPlain);
            }
        }
    }
    QVERIFY(plain > 0 && notPlain > 0);
    // Texts as long as one and two steps of four blocks, each piece
    // at every place, alone among ASCII, and behind a well-formed letter
    // outside ASCII ending just before it, so that a step holds several
    // sequences, one of them running over the step's end.
    for (const QByteArray& piece : std::as_const(pieces)) {
        for (const int length : { 64, 127, 129 }) {
            for (int at = 0; at <= length; ++at) {
                for (const bool after : { false, true }) {
                    QByteArray text(length, 'a');
                    text.insert(at, piece);
                    if (after && at >= 2)
                        text.replace(at - 2, 2, "\xC3\xA9");
                    QVERIFY2(XMLTokeniser::plainCharacters({ text.constData(), std::size_t(text.size()) })
                                 == oneByOne(text),
                             text.toHex().constData());
                }
            }
        }
    }
}

#include "tst_readequivalence.moc"
