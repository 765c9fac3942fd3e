// Reading ideas from the native XML: each attribute and element against the
// state it leaves, and the ids rewritten after a read with new ids.

#include "core/global/ideanodetypes.h"
#include "core/uiutil/binarytext.h"
#include "core/uiutil/inflate.h"
#include "core/uiutil/valuetext.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodetreereader.h"
#include "model/node/shapenode.h"
#include "model/ops/documentundostack.h"
#include "model/tableinterface.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QDomElement>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

// The first three ids are the ones written into the XML of resolveIdsRewritesReferences(), the
// next three their replacements. All six differ, so an id left as it was, or mapped to the wrong
// partner, shows in the compared text.
const QUuid idA(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
const QUuid idB(QStringLiteral("{aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee}"));
const QUuid idC(QStringLiteral("{cccccccc-0000-4000-8000-000000000001}"));
const QUuid newA(QStringLiteral("{0000000a-0000-4000-8000-00000000000a}"));
const QUuid newB(QStringLiteral("{0000000b-0000-4000-8000-00000000000b}"));
const QUuid newC(QStringLiteral("{0000000c-0000-4000-8000-00000000000c}"));

// Seven significant digits without trailing zeros, so 7.0 becomes "7" and the expected texts can
// be written as plainly as the attributes. A number too large that slipped through would show in
// exponent form instead of 0.
QString number(double value)
{
    return QString::number(value, 'g', 7);
}

// Asks the getter for layers 0 to layerCount() - 1 in order, so the result has one part per layer
// even where the element gave that layer nothing. Three layers read as "1;7;-1"; a single layer
// has no separator.
template <typename Getter>
QString perLayer(const IdeaNode* idea, Getter getter)
{
    QStringList parts;
    for (int layer = 0; layer < idea->layerCount(); ++layer)
        parts << getter(layer);
    return parts.join(QLatin1Char(';'));
}

// The type name goes before the value because a date and a string can print alike:
// "QDate:2020-01-02" against "QString:2020-01-02". An invalid variant has no type name and gets a
// word of its own.
QString variantText(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("invalid");
    return QString::fromLatin1(value.metaType().name()) + QLatin1Char(':') + value.toString();
}

// Only the size is compared, not the pixels, which lets a lossy format such as JPEG share the
// expected text of the others.
QString imageText(const QImage& image)
{
    return image.isNull() ? QStringLiteral("null") : QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
}

// What the probe of a test row reads from the idea, as text.
QString stateOf(const IdeaNode* idea, const QString& probe)
{
    // Probe names are compared exactly, one after another, and the first match returns. Layer
    // values come out in the form of perLayer(), the values inside one layer parted by commas, so
    // the result resembles the list attributes.
    if (probe == QLatin1String("xyz")) {
        return perLayer(idea, [idea](int layer) {
            const IdeaLayerPosition p = idea->xyz(layer);
            return number(p.x) + QLatin1Char(',') + number(p.y) + QLatin1Char(',') + number(p.z);
        });
    }
    if (probe == QLatin1String("centre")) {
        return perLayer(idea, [idea](int layer) {
            const Orbel::UIUtil::Vec2D c = idea->circleCentre(layer);
            return number(c.x) + QLatin1Char(',') + number(c.y);
        });
    }
    // The casts to int print flags as 0 and 1, the form flagsOfParts() also builds.
    if (probe == QLatin1String("central"))
        return perLayer(idea, [idea](int layer) { return QString::number(int(idea->isCentral(layer))); });
    if (probe == QLatin1String("priority"))
        return perLayer(idea, [idea](int layer) { return QString::number(idea->priority(layer)); });
    if (probe == QLatin1String("level"))
        return perLayer(idea, [idea](int layer) { return QString::number(idea->level(layer)); });
    if (probe == QLatin1String("orientation"))
        return perLayer(idea, [idea](int layer) { return QString::number(idea->orientation(layer)); });
    if (probe == QLatin1String("layout"))
        return perLayer(idea, [idea](int layer) { return QString::number(idea->subtreeLayout(layer)); });
    if (probe == QLatin1String("words"))
        return perLayer(idea, [idea](int layer) { return QString::number(idea->requiredWordCount(layer)); });
    // The number of entries the idea keeps, which is asked for separately from the number of
    // layers it reports.
    if (probe == QLatin1String("stored"))
        return QString::number(idea->storedLayerCount());
    if (probe == QLatin1String("text"))
        return idea->text();
    if (probe == QLatin1String("tip"))
        return idea->tip();
    if (probe == QLatin1String("url"))
        return idea->url().toString();
    if (probe == QLatin1String("contained"))
        return QString::number(int(idea->isFileContained()));
    if (probe == QLatin1String("blob"))
        return QString::fromLatin1(idea->fileBlob());
    if (probe == QLatin1String("movie"))
        return QString::fromLatin1(idea->movie());
    if (probe == QLatin1String("image"))
        return imageText(idea->image());
    if (probe == QLatin1String("preview"))
        return imageText(idea->preview());
    // Goes through the document by the idea's file name instead of asking the idea, so it shows
    // the picture the document hands out, frame included.
    if (probe == QLatin1String("registered picture"))
        return imageText(idea->document()->image(idea->imageFileName()));
    if (probe == QLatin1String("shape"))
        return idea->shapeName();
    // The same order as the six numbers of the matrix attribute: "100 0 0 nan 5 inf" comes out as
    // "100 0 0 0 5 0", with 100 in m11 and 5 in dx.
    if (probe == QLatin1String("matrix")) {
        const QTransform m = idea->wMatrix();
        return QStringList{ number(m.m11()), number(m.m12()), number(m.m21()), number(m.m22()), number(m.dx()),
                            number(m.dy()) }
            .join(QLatin1Char(' '));
    }
    if (probe == QLatin1String("reftype"))
        return QString::number(idea->refType());
    // The field's name follows the six characters of "field:". It is turned into an id by the
    // bibliography library, so a row names a field as the XML does.
    if (probe.startsWith(QLatin1String("field:")))
        return variantText(idea->refFieldValue(Orbel::BibRefLib::fieldFromName(probe.mid(6))));
    if (probe == QLatin1String("fields"))
        return QString::number(idea->refFieldIds().size());
    // Caption, print size, image set and frame width in one text. With no caption and nothing else
    // set, the result starts with the bar: "|0x0|0|0".
    if (probe == QLatin1String("image values")) {
        return QStringLiteral("%1|%2x%3|%4|%5")
            .arg(idea->caption())
            .arg(idea->printSize().width())
            .arg(idea->printSize().height())
            .arg(idea->imageSet())
            .arg(idea->frameWidth());
    }
    // The order matters to the rows that spell the result out: fill colour, table of contents,
    // separate title, task done, status, exam points, title location, title fit, phrase path. An
    // empty phrase path leaves a trailing comma, as in "1,1,1,0,0,0,0,1,".
    if (probe == QLatin1String("flags")) {
        return QStringList{ QString::number(int(idea->useAutomaticFillColor())),
                            QString::number(int(idea->showInTOC())), QString::number(int(idea->hasSeparateTitle())),
                            QString::number(int(idea->taskDone())), QString::number(idea->status()),
                            QString::number(idea->examPoints()), QString::number(idea->titleLocation()),
                            QString::number(idea->fitTitle()), idea->phrasePath() }
            .join(QLatin1Char(','));
    }
    // A misspelt probe fails the comparison with its own name in the message instead of passing as
    // an empty value.
    return QStringLiteral("<unknown probe %1>").arg(probe);
}

// The z64 form of the bytes with the declared length replaced: the stream
// itself stays small, only the header claims more.
QString z64WithDeclaredLength(const QByteArray& bytes, quint32 declared)
{
    // qCompress() puts the uncompressed length in front of the stream as four big-endian bytes.
    // Only these four are overwritten, so the compressed data behind them stays as it was.
    QByteArray compressed = qCompress(bytes);
    qToBigEndian(declared, compressed.data());
    return QString::fromLatin1(compressed.toBase64());
}

// Three by two, with unequal sides, so that swapped width and height would show.
QImage smallPicture()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

// Encodes to PNG first and then compresses and base64-encodes the bytes, the layering the z64
// picture elements are read with.
QString z64Png(const QImage& image)
{
    QByteArray bytes;
    Orbel::UIUtil::imageToByteArray(image, QStringLiteral("PNG"), &bytes);
    return Orbel::UIUtil::byteArrayToCompressedBase64(bytes);
}

// A PNG whose header is whole and whose pixel data breaks off: only
// decoding tells that it holds no picture.
QString z64PngCutShort()
{
    QByteArray bytes;
    Orbel::UIUtil::imageToByteArray(smallPicture(), QStringLiteral("PNG"), &bytes);
    // The closing IEND chunk of a PNG takes 12 bytes, so cutting 16 also damages the end of the
    // chunk before it. The cut comes before the compression: the base64 and the compressed stream
    // stay whole, and only the PNG decoder meets the damage.
    bytes.chop(16);
    return Orbel::UIUtil::byteArrayToCompressedBase64(bytes);
}

// One pixel over the allowed side and one pixel high: a sound picture that takes little memory and
// can be refused only for its width.
QImage pictureWiderThanTheLimit()
{
    QImage image(Orbel::UIUtil::maxImageSide + 1, 1, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

// Tag and text are put in by one call of arg(), so a percent sign in the picture text is not taken
// for a place marker. The text must not contain the end mark of a CDATA section.
QString pictureElement(const QString& tag, const QString& text)
{
    return QStringLiteral("<%1><![CDATA[%2]]></%1>").arg(tag, text);
}

// The flags of the first count parts of a ";"-separated list, each read as
// a text of its own by UIUtil::stringToBool, as "1;0;…".
QString flagsOfParts(const QString& text, int count)
{
    // Empty parts are kept by split() and count as a part, while parts beyond count are cut off. A
    // text with fewer parts than count gives a shorter result, so the rows using this hold four
    // parts for their four layers: "true;;1;" splits into "true", "", "1" and "".
    QStringList flags;
    for (const QString& part : text.split(QLatin1Char(';')).mid(0, count))
        flags << QString::number(int(Orbel::UIUtil::stringToBool(part)));
    return flags.join(QLatin1Char(';'));
}

// Every per-layer value of the idea, one line.
QString layerState(const IdeaNode* idea)
{
    // Nine values per layer in a fixed order, layers parted by a bar, so two ideas can be compared
    // with one string comparison. Positions, circle centres and required word counts are not in
    // it.
    QStringList parts;
    for (int layer = 0; layer < idea->layerCount(); ++layer) {
        parts << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(idea->isCentral(layer))
                     .arg(idea->priority(layer))
                     .arg(idea->level(layer))
                     .arg(idea->orientation(layer))
                     .arg(idea->subtreeLayout(layer))
                     .arg(idea->showTitleInTextView(layer))
                     .arg(idea->isVisible(layer))
                     .arg(idea->isCollapsed(layer))
                     .arg(idea->showInTextView(layer));
    }
    return parts.join(QLatin1String(" | "));
}

} // namespace

// Most tests follow one path: the document gets its layers, readIdea() builds an idea of the kind
// the tag names and reads the element into it, and the test then looks at the idea. The layers
// have to be there before the read, because the per-layer lists are cut to their number. The
// table-driven test reads its results through stateOf(); the others ask the idea, the undo stack
// or the document directly. Document and table factory are set up or cleared around each test.
class TestIdeaReading : public QObject
{
    Q_OBJECT

private:
    // Made in init() and dropped in cleanup(), so each test function and each data row starts with
    // a new document. Node pointers taken from it are good only within one test.
    std::unique_ptr<DocumentFixture> m_fixture;

    // The node that readIdea() adds its ideas to, and the one whose layer count the tests raise.
    LayeredNode* layers() const { return m_fixture->document()->documentNode(); }

    // A new idea of the kind, in the state a read gives it, read from the
    // element with new ids as a paste or an import does.
    IdeaNode* readIdea(const QString& xml, bool allLayers = true, bool firstFlag = false,
                       QMap<QUuid, QUuid>* map = nullptr, QList<Node*>* readList = nullptr)
    {
        // XML that does not parse comes back as a null element and leads to a null idea, which the
        // callers catch with QVERIFY before they use it.
        const QDomElement element = Orbel::Test::parsedElement(xml);
        if (element.isNull())
            return nullptr;
        // Lower case here, so a row may write the tag in any case. A tag that is none of the four
        // below is read as a text idea, a misspelt one too.
        const QString tag = element.tagName().toLower();
        int kind = IdeaNodeTypes::Text;
        if (tag == QLatin1String("hyperlink"))
            kind = IdeaNodeTypes::Hyperlink;
        else if (tag == QLatin1String("reference"))
            kind = IdeaNodeTypes::BibRef;
        else if (tag == QLatin1String("image"))
            kind = IdeaNodeTypes::Image;
        else if (tag == QLatin1String("table"))
            kind = IdeaNodeTypes::Table;
        // The node has to exist with its final type before anything is read, since the reader
        // fills a node it is given. Restoring marks it as one that is being loaded rather than
        // newly made by a user.
        IdeaNode* idea = ideaNodeCast(
            Orbel::Test::addTypedChild(layers(), IdeaNodeTypes::nodeTypeOfIdeaType(kind), Node::Restoring));
        if (!idea)
            return nullptr;
        // Stands in when the caller passes no map, so the reader gets a map in each case. What is
        // collected in it is dropped on return.
        QMap<QUuid, QUuid> ownMap;
        // Mind the order of the flags: readIdea() takes allLayers before firstFlag, while
        // readNode() takes them the other way round. Both are bool, so a mix-up compiles without a
        // word.
        NodeTreeReader::readNode(idea, element, map ? map : &ownMap, firstFlag, allLayers, false, true, readList);
        return idea;
    }

private slots:
    // Runs once before all tests. The document registry and the shapes factory outlive the single
    // documents and go together in cleanupTestCase().
    void initTestCase()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }
    void init()
    {
        // A failed check in init() makes Qt Test skip the test function, so the tests can use
        // layers() without looking at it again.
        m_fixture = std::make_unique<DocumentFixture>();
        QVERIFY(layers());
    }
    void cleanup()
    {
        // Cleared first and for each test, also one that ended early at a failed check: the
        // factory set in spreadSheetBecomesTheTableText() refers to local variables of that
        // function, which are gone by now.
        setTableFactory({});
        // The document goes before the deferred deletes are flushed, so that objects its end
        // leaves for later deletion go within the same test too.
        m_fixture.reset();
        Orbel::Test::flushDeferredDeletes();
    }
    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    // Each row: an idea element read into a document of some layers, and
    // what one probe reads afterwards.
    void readsTheState_data()
    {
        // The layer count is set on the document before the read. The expected text has the form
        // stateOf() gives the probe. The warning is a regular expression, and an empty one means
        // that none is asked for.
        QTest::addColumn<int>("layerCount");
        QTest::addColumn<bool>("allLayers");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("warning");

        // Per-layer and single-layer forms.
        QTest::newRow("xyzv beats x and y") << 2 << true << "<Text xyzv=\"1,2,3;4,5,6\" x=\"9\" y=\"9\" z=\"9\"/>"
                                            << "xyz"
                                            << "1,2,3;4,5,6" << "";
        // Without allLayers the list is passed over although it is there: x, y and z go to layer
        // 0, and layer 1 keeps 0,0,0.
        QTest::newRow("single-layer form without allLayers")
            << 2 << false << "<Text xyzv=\"1,2,3;4,5,6\" x=\"7\" y=\"8\" z=\"2\"/>"
            << "xyz"
            << "7,8,2;0,0,0" << "";
        // Attribute order must not matter. The missing z stays 0.
        QTest::newRow("x and y in either order") << 1 << true << "<Text y=\"8\" x=\"7\"/>"
                                                 << "xyz"
                                                 << "7,8,0" << "";
        // An empty position keeps its place: layer 1 reads as 0,0,0 and 4,5,6 lands in layer 2.
        // The priority list below treats an empty item differently.
        QTest::newRow("xyzv empty item counts") << 3 << true << "<Text xyzv=\"1,2,3;;4,5,6\"/>"
                                                << "xyz"
                                                << "1,2,3;0,0,0;4,5,6" << "";
        // A position needs exactly three numbers. "1,2" is not filled up to 1,2,0; the whole layer
        // reads as 0,0,0.
        QTest::newRow("xyzv of two parts") << 2 << true << "<Text xyzv=\"1,2;4,5,6\"/>"
                                           << "xyz"
                                           << "0,0,0;4,5,6" << "";
        // Here the empty item takes no layer: "3;;2" gives 3 to layer 0 and 2 to layer 1. Treating
        // it like xyzv would give layer 1 the empty item instead.
        QTest::newRow("priorityv skips an empty item")
            << 2 << true << "<Text iscentralv=\"false;false\" priorityv=\"3;;2\"/>"
            << "priority"
            << "3;2" << "";
        // Text that is no number reads as 0 but still takes its layer.
        QTest::newRow("levelv reads text as 0") << 2 << true << "<Text iscentralv=\"false;false\" levelv=\"4;x\"/>"
                                                << "level"
                                                << "4;0" << "";
        // Counterclockwise is 2 and clockwise is 1. Had the single attribute won, layer 0 would
        // read 1.
        QTest::newRow("orientationv beats orientation")
            << 2 << true << "<Text orientationv=\"counterclockwise;clockwise\" orientation=\"clockwise\"/>"
            << "orientation"
            << "2;1" << "";
        // The keys are matched by exact case, so "Clockwise" is unknown and reads as 0. Flags are
        // more lenient: "TRUE" counts as true further down.
        QTest::newRow("orientation key case") << 1 << true << "<Text orientation=\"Clockwise\"/>"
                                              << "orientation"
                                              << "0" << "";
        // An unknown layout key gives -1, not 0, because 0 is a layout of its own, the tree of the
        // next row.
        QTest::newRow("subtreestylev") << 3 << true << "<Text subtreestylev=\"topdown;simplelist;nonsense\"/>"
                                       << "layout"
                                       << "1;7;-1" << "";
        QTest::newRow("subtreestyle tree") << 1 << true << "<Text subtreestyle=\"tree\"/>"
                                           << "layout"
                                           << "0" << "";
        QTest::newRow("subtreestyle simplelist") << 1 << true << "<Text subtreestyle=\"simplelist\"/>"
                                                 << "layout"
                                                 << "7" << "";
        // The value below zero is raised to 0, and the one beside it is kept.
        QTest::newRow("requiredwordcountv not negative")
            << 2 << true << "<Text requiredwordcountv=\"-5;300\"/>"
            << "words"
            << "0;300" << "";
        // A centre needs two numbers. "3" alone gives 0,0 for that layer, not 3,0.
        QTest::newRow("circlecentrev") << 2 << true << "<Text circlecentrev=\"1,2;3\"/>"
                                       << "centre"
                                       << "1,2;0,0" << "";
        // The halves come as separate attributes, here y before x. The expected 3,4 shows that
        // each ends up on its own side whatever the order.
        QTest::newRow("circle centre from both halves")
            << 1 << true << "<Text circlecentrey=\"4\" circlecentrex=\"3\"/>"
            << "centre"
            << "3,4" << "";
        // Central ideas: files wrote "iscentralidea" only for central ones.
        QTest::newRow("old text idea is not central") << 1 << true << "<Text x=\"1\" y=\"2\"/>"
                                                      << "central"
                                                      << "0" << "";
        QTest::newRow("iscentralidea") << 1 << true << "<Text iscentralidea=\"TRUE\"/>"
                                       << "central"
                                       << "1" << "";
        // An empty flag reads as false and keeps its layer, so "true;;1" is 1;0;1 and not 1;1;0.
        QTest::newRow("iscentralv") << 3 << true << "<Text iscentralv=\"true;;1\"/>"
                                    << "central"
                                    << "1;0;1" << "";
        // Each flag of a per-layer list reads as the part alone would: other
        // spellings, numbers, spaces, and characters outside ASCII, whose
        // lower case follows Unicode's rules.
        for (const QString& flags :
             { QStringLiteral("TRUE;tRuE;01;+1"), QStringLiteral(" 1;1 ;yes;-1"), QStringLiteral("true;;1;"),
               QStringLiteral("1.0;0x1;1e0;00000001"), QString::fromUtf8("ｔｒｕｅ;１;true\u00a0;trüe"),
               QString::fromUtf8("TRUE\u0130;\u0130;T\u0280UE;\u212Arue") }) {
            // The expectation is worked out by UIUtil::stringToBool() part by part, so the row
            // checks that list and single flag agree, not what a spelling means. The text is
            // escaped because it goes into an attribute.
            QTest::addRow("iscentralv \"%s\"", qUtf8Printable(flags))
                << 4 << true << QStringLiteral("<Text iscentralv=\"%1\"/>").arg(flags.toHtmlEscaped()) << "central"
                << flagsOfParts(flags, 4) << "";
        }
        // The same text read again in a document of more layers, and a
        // list of keys after another.
        QTest::newRow("iscentralv of two layers") << 2 << true << "<Text iscentralv=\"false;true;true\"/>"
                                                  << "central"
                                                  << "0;1" << "";
        // The text is that of the row before, which read 0;1 with two layers; now the third flag
        // has a layer as well. Keep the two rows in this order, or the repeated read with more
        // layers is no longer tried.
        QTest::newRow("iscentralv of three layers") << 3 << true << "<Text iscentralv=\"false;true;true\"/>"
                                                    << "central"
                                                    << "0;1;1" << "";
        QTest::newRow("orientationv, then another")
            << 2 << true << "<Text orientationv=\"clockwise;counterclockwise\"/>"
            << "orientation"
            << "1;2" << "";
        // The empty item takes layer 1 and reads as 0, so the third key has no layer left and is
        // dropped.
        QTest::newRow("orientationv, the other way round")
            << 2 << true << "<Text orientationv=\"counterclockwise;;clockwise\"/>"
            << "orientation"
            << "2;0" << "";
        // Three ways to miss the form of three numbers: four parts, three empty parts, and a
        // trailing comma, which makes an empty fourth part. Each leaves its layer at 0,0,0.
        QTest::newRow("xyzv of four parts and of empty parts")
            << 3 << true << "<Text xyzv=\"1,2,3,4;,,;7,8,9,\"/>"
            << "xyz"
            << "0,0,0;0,0,0;0,0,0" << "";
        // "1,2," has three parts and is refused as a whole, while ",4" has the right two parts, of
        // which the empty one reads as 0.
        QTest::newRow("circlecentrev with a trailing comma") << 2 << true << "<Text circlecentrev=\"1,2,;,4\"/>"
                                                             << "centre"
                                                             << "0,0;0,4" << "";
        // No more entries than layers.
        QTest::newRow("list longer than the layers")
            << 2 << true << "<Text iscentralv=\"false;false;false\" priorityv=\"1;2;3;4;5\"/>"
            << "stored"
            << "2" << "";
        // Numbers that are not finite read as 0.
        QTest::newRow("x nan") << 1 << true << "<Text x=\"nan\" y=\"5\"/>"
                               << "xyz"
                               << "0,5,0" << "";
        // The sign makes no difference: both infinities become 0, and the finite y beside them is
        // kept.
        QTest::newRow("x inf") << 1 << true << "<Text x=\"inf\" y=\"5\" z=\"-inf\"/>"
                               << "xyz"
                               << "0,5,0" << "";
        // A save writes positions in single precision: beyond it reads as 0,
        // as the infinity such a save would write does.
        QTest::newRow("x and z beyond float") << 1 << true << "<Text x=\"1e39\" y=\"5\" z=\"-1.1e71\"/>"
                                              << "xyz"
                                              << "0,5,0" << "";
        // Each number is judged alone once the item has its three parts: "inf,2,nan" keeps the 2.
        // That differs from a wrong number of parts, which drops the whole position. 1e39 is
        // finite as a double but above the largest float, about 3.4e38.
        QTest::newRow("xyzv inf, nan and beyond float")
            << 2 << true << "<Text xyzv=\"inf,2,nan;1e39,1,1\"/>"
            << "xyz"
            << "0,2,0;0,1,1" << "";
        QTest::newRow("circle centre inf") << 1 << true << "<Text circlecentrex=\"inf\" circlecentrey=\"3\"/>"
                                           << "centre"
                                           << "0,3" << "";
        QTest::newRow("circlecentrev nan") << 1 << true << "<Text circlecentrev=\"nan,-inf\"/>"
                                           << "centre"
                                           << "0,0" << "";
        // Only the entries that are not finite become 0; the matrix is not dropped as a whole.
        QTest::newRow("matrix nan") << 1 << true << "<Text matrix=\"100 0 0 nan 5 inf\"/>"
                                    << "matrix"
                                    << "100 0 0 0 5 0" << "";
        // Names are exact; element tags are not.
        QTest::newRow("attribute in capitals") << 1 << true << "<Text X=\"5\" Y=\"6\"/>"
                                               << "xyz"
                                               << "0,0,0" << "";
        // This row and the next write the same tag in two spellings, and both must reach the text.
        QTest::newRow("RTFText") << 1 << true << "<Text><RTFText><![CDATA[<p>a</p>]]></RTFText></Text>"
                                 << "text"
                                 << "<p>a</p>" << "";
        QTest::newRow("rtftext") << 1 << true << "<Text><rtftext><![CDATA[<p>b</p>]]></rtftext></Text>"
                                 << "text"
                                 << "<p>b</p>" << "";
        QTest::newRow("RTFTip") << 1 << true << "<Text><RTFTip><![CDATA[<p>tip</p>]]></RTFTip></Text>"
                                << "tip"
                                << "<p>tip</p>" << "";
        // Values read whatever the per-layer forms say.
        QTest::newRow("flags and markers")
            << 1 << true
            << "<Text iscentralv=\"true\" useautomaticfillcolor=\"false\" showintoc=\"false\" hasseparatetitle=\"1\""
               " taskdone=\"true\" status=\"3\" exampoints=\"7\" titlelocation=\"left\" fittitle=\"adjustfont\""
               " phrasecontext=\"a/b\"/>"
            << "flags"
            << "0,0,1,1,3,7,3,2,a/b" << "";
        // An unknown key reads as none: the default location.
        QTest::newRow("title location that is no key") << 1 << true << "<Text titlelocation=\"middle\"/>"
                                                       << "flags"
                                                       << "1,1,1,0,0,0,0,1," << "";
        // The XML parser turns the attribute into "a&amp;b", and the reader has to unescape that
        // once more to get "a&b".
        QTest::newRow("shape name escaped once more") << 1 << true << "<Text shapeid=\"a&amp;amp;b\"/>"
                                                      << "shape"
                                                      << "a&b" << "";
        // The caption is escaped once only, so the parser alone brings back the angle brackets.
        QTest::newRow("image values")
            << 1 << true << "<Image caption=\"Fig &lt;1&gt;\" printsize=\"30,40\" imageset=\"2\" framewidth=\"4\"/>"
            << "image values"
            << "Fig <1>|30x40|2|4" << "";
        // A size needs exactly two numbers. Three parts leave it at 0x0 rather than taking the
        // first two.
        QTest::newRow("print size of three parts") << 1 << true << "<Image printsize=\"30,40,50\"/>"
                                                   << "image values"
                                                   << "|0x0|0|0" << "";
        // QUrl::toString() shows a space in the path as a plain space, so the expected text equals
        // the attribute.
        QTest::newRow("url") << 1 << true << "<Hyperlink url=\"https://example.org/a b\" contained=\"true\"/>"
                             << "url"
                             << "https://example.org/a b" << "";
        // Pictures and held files, through the capped decoding.
        const QImage picture = smallPicture();
        QTest::newRow("BlobZ64") << 1 << true
                                 << "<Hyperlink><BlobZ64><![CDATA["
                                        + Orbel::UIUtil::byteArrayToCompressedBase64("held bytes")
                                        + "]]></BlobZ64></Hyperlink>"
                                 << "blob"
                                 << "held bytes" << "";
        // The length in the header is one above the cap while the data is a few bytes long, so the
        // refusal has to come from the declared length. The idea keeps no file, and a warning
        // tells of it.
        QTest::newRow("BlobZ64 declaring more than the cap")
            << 1 << true
            << "<Hyperlink><BlobZ64><![CDATA["
                   + z64WithDeclaredLength("held bytes", quint32(Orbel::UIUtil::maxPayloadSize + 1))
                   + "]]></BlobZ64></Hyperlink>"
            << "blob"
            << ""
            << "contained file of idea .* damaged or too large";
        // Readable as base64, but the bytes are no compressed stream, so decoding fails after the
        // first step.
        QTest::newRow("BlobZ64 not base64 of a stream")
            << 1 << true << "<Hyperlink><BlobZ64><![CDATA[bm90IGEgc3RyZWFt]]></BlobZ64></Hyperlink>"
            << "blob"
            << ""
            << "contained file of idea .* damaged";
        QTest::newRow("MovieZ64") << 1 << true
                                  << "<Image><MovieZ64><![CDATA["
                                         + Orbel::UIUtil::byteArrayToCompressedBase64("GIF89a frames")
                                         + "]]></MovieZ64></Image>"
                                  << "movie"
                                  << "GIF89a frames" << "";
        QTest::newRow("PreviewPNGImageZ64") << 1 << true
                                            << "<Hyperlink><PreviewPNGImageZ64><![CDATA["
                                                   + Orbel::UIUtil::imageToCompressedBase64(&picture, "PNG")
                                                   + "]]></PreviewPNGImageZ64></Hyperlink>"
                                            << "preview"
                                            << "3x2" << "";
        QTest::newRow("ImagePNGImageZ64") << 1 << true
                                          << "<Image><ImagePNGImageZ64><![CDATA["
                                                 + Orbel::UIUtil::imageToCompressedBase64(&picture, "PNG")
                                                 + "]]></ImagePNGImageZ64></Image>"
                                          << "image"
                                          << "3x2" << "";
        // The content is not even a PNG. The picture is refused with the same warning as one whose
        // pixels are damaged.
        QTest::newRow("ImagePNGImageZ64 declaring more than the cap")
            << 1 << true
            << "<Image><ImagePNGImageZ64><![CDATA["
                   + z64WithDeclaredLength("PNG bytes", quint32(Orbel::UIUtil::maxPayloadSize + 1))
                   + "]]></ImagePNGImageZ64></Image>"
            << "image"
            << "null"
            << "picture of idea .* damaged or too large";
        // JPEG does not give back the exact pixels, which is why only the size is expected.
        QTest::newRow("JPEGImageZ64")
            << 1 << true
            << "<Image>" + pictureElement("JPEGImageZ64", Orbel::UIUtil::imageToCompressedBase64(&picture, "JPEG"))
                   + "</Image>"
            << "image"
            << "3x2" << "";
        // The text view's picture, framed as the idea says.
        QTest::newRow("registered picture")
            << 1 << true << "<Image>" + pictureElement("ImagePNGImageZ64", z64Png(picture)) + "</Image>"
            << "registered picture"
            << "3x2" << "";
        // The frame goes around all four sides: 3 + 2*2 = 7 wide and 2 + 2*2 = 6 high.
        QTest::newRow("registered framed picture")
            << 1 << true
            << "<Image framewidth=\"2\">" + pictureElement("ImagePNGImageZ64", z64Png(picture)) + "</Image>"
            << "registered picture"
            << "7x6" << "";
        // XPM is a text format, so the picture stands in the element without base64 or
        // compression.
        QTest::newRow("XPMImage") << 1 << true
                                  << "<Image>" + pictureElement("XPMImage", Orbel::UIUtil::imageToString(&picture, "XPM"))
                                         + "</Image>"
                                  << "image"
                                  << "3x2" << "";
        // The stream unpacks without trouble, and the fault comes out when the PNG is decoded. The
        // probe "image" asks for the picture and so brings on the warning.
        QTest::newRow("ImagePNGImageZ64 cut short")
            << 1 << true << "<Image>" + pictureElement("ImagePNGImageZ64", z64PngCutShort()) + "</Image>"
            << "image"
            << "null"
            << "picture of idea .* damaged or too large";
        // Undamaged and small in bytes, but one pixel too wide. The warning is the same as for a
        // damaged picture.
        QTest::newRow("ImagePNGImageZ64 wider than the limit")
            << 1 << true
            << "<Image>"
                   + pictureElement("ImagePNGImageZ64",
                                    z64Png(pictureWiderThanTheLimit()))
                   + "</Image>"
            << "image"
            << "null"
            << "picture of idea .* damaged or too large";
        // A picture that does not decode leaves the one before it.
        QTest::newRow("damaged picture after a sound one")
            << 1 << true
            << "<Image>" + pictureElement("ImagePNGImageZ64", z64Png(picture))
                   + pictureElement("ImagePNGImageZ64", z64PngCutShort()) + "</Image>"
            << "image"
            << "3x2"
            << "picture of idea .* damaged or too large";
        // Base64 of the PNG bytes without the compression step of the Z64 elements.
        QTest::newRow("PNGImage64") << 1 << true
                                    << "<Image><PNGImage64><![CDATA["
                                           + Orbel::UIUtil::imageToBase64(&picture, "PNG")
                                           + "]]></PNGImage64></Image>"
                                    << "image"
                                    << "3x2" << "";
        QTest::newRow("PNGImage byte list") << 1 << true
                                            << "<Image><PNGImage><![CDATA["
                                                   + Orbel::UIUtil::imageToString(&picture, "PNG")
                                                   + "]]></PNGImage></Image>"
                                            << "image"
                                            << "3x2" << "";
        // Reference fields: the field table's value types, anything else as
        // text; stream forms only as a field's type.
        QTest::newRow("reftype") << 1 << true << "<Reference reftype=\"book\"/>"
                                 << "reftype" << QString::number(Orbel::BibRefLib::refTypeFromName("book")) << "";
        // As if none were given (an article), which is what a save of it,
        // written without the name, reads back as.
        QTest::newRow("reftype that is no type")
            << 1 << true << "<Reference reftype=\"nonsense\"/>"
            << "reftype" << QString::number(Orbel::BibRefLib::refTypeFromName("article")) << "";
        // The type attribute decides the type of the stored value: a QUrl is kept here, not its
        // text.
        QTest::newRow("typed url field")
            << 1 << true << "<Reference><RefField name=\"url\" type=\"Url\" value=\"https://example.org/x\"/></Reference>"
            << "field:url"
            << "QUrl:https://example.org/x" << "";
        QTest::newRow("typed date field")
            << 1 << true << "<Reference><RefField name=\"accessdate\" type=\"Date\" value=\"2020-01-02\"/></Reference>"
            << "field:accessdate"
            << "QDate:2020-01-02" << "";
        // A type that reference fields do not take costs only the type: the value is kept as the
        // string "1,2,3,4".
        QTest::newRow("refused type kept as text")
            << 1 << true << "<Reference><RefField name=\"title\" type=\"Rect\" value=\"1,2,3,4\"/></Reference>"
            << "field:title"
            << "QString:1,2,3,4" << "";
        QTest::newRow("unknown type kept as text")
            << 1 << true << "<Reference><RefField name=\"title\" type=\"Nonsense\" value=\"x\"/></Reference>"
            << "field:title"
            << "QString:x" << "";
        // The value sits in the element's text as a serialized variant. What counts is the type
        // found inside, here a string, which a field may hold.
        QTest::newRow("complex value of a field type")
            << 1 << true
            << "<Reference><RefField name=\"title\" type=\"ComplexVariant\"><![CDATA["
                   + Orbel::UIUtil::variantToString(QVariant(QStringLiteral("Streamed")))
                   + "]]></RefField></Reference>"
            << "field:title"
            << "QString:Streamed" << "";
        // The rectangle comes as a stream, so unlike the refused type with a value attribute there
        // is no plain text to fall back on. The field stays without a value, and a warning names
        // it.
        QTest::newRow("complex value of a refused type")
            << 1 << true
            << "<Reference><RefField name=\"title\" type=\"complexvariant\"><![CDATA["
                   + Orbel::UIUtil::variantToString(QVariant(QRect(1, 2, 3, 4)))
                   + "]]></RefField></Reference>"
            << "field:title"
            << "invalid"
            << "reference field \"title\" .* no readable value";
        // An unknown field name must not leave an entry behind, so the count of fields is checked
        // rather than a value.
        QTest::newRow("field that is no field")
            << 1 << true << "<Reference><RefField name=\"nonsense\" type=\"String\" value=\"x\"/></Reference>"
            << "fields"
            << "0" << "";
    }
    void readsTheState()
    {
        QFETCH(int, layerCount);
        QFETCH(bool, allLayers);
        QFETCH(QString, xml);
        QFETCH(QString, probe);
        QFETCH(QString, expected);
        QFETCH(QString, warning);
        // Has to come before the read: lists are cut to the layers there are. The check after it
        // makes sure that the row runs with exactly the number it asks for and that the document
        // did not start with more.
        layers()->ensureLayerCount(layerCount);
        QCOMPARE(layers()->layerCount(), layerCount);
        // ignoreMessage() also demands the message: the test fails if the warning never comes. It
        // is set before the read because some warnings come while reading and others only when the
        // probe asks for a picture.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));

        IdeaNode* idea = readIdea(xml, allLayers);

        QVERIFY(idea);
        // For pictures the probe is part of the test, as it is the first use that decodes them.
        QCOMPARE(stateOf(idea, probe), expected);
    }

    // A read picture waits for its first use: one whose damage only its
    // pixels show is refused then, with one warning; the read warns of
    // nothing and the document registers no picture for it.
    void damagedPictureIsRefusedAtItsFirstUse()
    {
        // From here on a warning about a picture fails the test, unless it was announced. This is
        // what proves that the read below is silent.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("picture")));
        IdeaNode* idea = readIdea("<Image>" + pictureElement("ImagePNGImageZ64", z64PngCutShort()) + "</Image>");
        QVERIFY(idea);
        // Announced only after the read and for one message only. The first image() uses it up, so
        // a second warning from the next call would fail the test: the refusal has to be
        // remembered.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("picture of idea .* damaged or too large")));
        QVERIFY(idea->image().isNull());
        QVERIFY(idea->image().isNull());
        // Asked last, after the failed decoding, so it also shows that the refusal registers
        // nothing.
        QVERIFY(!m_fixture->document()->hasImage(idea->imageFileName()));
    }

    // Opening a file records nothing: the address is stored, not edited, and
    // the document's version stays.
    void readingAHyperlinkRecordsNoStep()
    {
        DocumentUndoStack* stack = m_fixture->stack();
        QVERIFY(stack);
        // Both numbers are taken before the read and compared after it. Setting the address
        // through an undoable edit would raise the step count.
        const int steps = stack->count();
        const Orbel::Util::VersionId version = m_fixture->document()->version();

        IdeaNode* idea = readIdea("<Hyperlink title=\"Site\" url=\"https://example.org/\" contained=\"true\"/>");

        QVERIFY(idea);
        QCOMPARE(idea->url(), QUrl(QStringLiteral("https://example.org/")));
        QVERIFY(idea->isFileContained());
        QCOMPARE(stack->count(), steps);
        QCOMPARE(m_fixture->document()->version(), version);
    }

    // The native reader hands its template switch in the first flag; a
    // template's bodies stay bodies and its tips tips.
    void templateReadKeepsTheBody()
    {
        // The last argument is firstFlag; the true before it is allLayers. Body and tip differ in
        // their text, so one landing in the other's place would show.
        IdeaNode* idea = readIdea(QStringLiteral("<Text><RTFText><![CDATA[<p>body</p>]]></RTFText>"
                                                 "<RTFTip><![CDATA[<p>tip</p>]]></RTFTip></Text>"),
                                  true, true);
        QVERIFY(idea);
        QCOMPARE(idea->text(), QStringLiteral("<p>body</p>"));
        QCOMPARE(idea->tip(), QStringLiteral("<p>tip</p>"));
    }

    // The list must hold the idea itself, once and with nothing else beside it.
    void readListGetsTheIdea()
    {
        QList<Node*> read;
        IdeaNode* idea = readIdea(QStringLiteral("<Text title=\"t\"/>"), true, false, nullptr, &read);
        QVERIFY(idea);
        QCOMPARE(read, QList<Node*>{ idea });
    }

    // A table goes through a table of the default size and is kept as the
    // text that table writes; without a table factory, as written.
    void spreadSheetBecomesTheTableText_data()
    {
        QTest::addColumn<bool>("withFactory");
        QTest::newRow("table factory") << true;
        QTest::newRow("no table factory") << false;
    }
    void spreadSheetBecomesTheTableText()
    {
        QFETCH(bool, withFactory);
        QList<QSize> sizes;
        QStringList texts;
        if (withFactory) {
            // The lambda keeps references to the two local lists, which is allowed only because
            // cleanup() takes the factory away again. Without a factory the read finds none, as
            // cleanup() left it empty.
            setTableFactory([&sizes, &texts](const QUuid& id, QObject* parent, const QSize& size) {
                auto* table = new Orbel::Test::TestTable(id, parent, size);
                sizes.append(size);
                // The destroyed signal is the only trace left of the table the reader makes and
                // drops; the test never gets hold of it otherwise.
                QObject::connect(table, &QObject::destroyed, [&texts] { texts.append(QStringLiteral("gone")); });
                return table;
            });
        }

        IdeaNode* idea = readIdea(QStringLiteral("<Table><SpreadSheet rows=\"2\"><Cell v=\"a &amp; b\"/>"
                                                 "</SpreadSheet></Table>"));

        QVERIFY(idea);
        const QString stored = idea->tableXML();
        // Only the start and the cell are compared, because the table may write more than was
        // read. The ampersand must still be escaped in the stored text, or it would no longer be
        // XML.
        QVERIFY2(stored.startsWith(QLatin1String("<SpreadSheet rows=\"2\">")), qPrintable(stored));
        QVERIFY2(stored.contains(QLatin1String("<Cell v=\"a &amp; b\"/>")), qPrintable(stored));
        if (withFactory) {
            // One table was made, in the size 26 by 100 and not in one taken from the element,
            // which says two rows.
            QCOMPARE(sizes, QList<QSize>{ QSize(26, 100) });
            // The temporary table is gone once read.
            QCOMPARE(texts, QStringList{ QStringLiteral("gone") });
        }
    }

    // Ideas read with the same per-layer values may share them until one
    // of them changes: a change to one leaves the other as it was read.
    void ideasReadAlikeChangeApart_data()
    {
        QTest::addColumn<int>("layerCount");
        QTest::addColumn<QString>("xml");
        QTest::newRow("one layer") << 1 << QStringLiteral("<Text level=\"3\" priority=\"2\"/>");
        QTest::newRow("one layer, central") << 1 << QStringLiteral("<Text iscentralidea=\"true\"/>");
        // Nearly every list differs between its two layers, so a value put into the wrong layer
        // would show as well. Priority and layout are alike in both.
        QTest::newRow("two layers")
            << 2
            << QStringLiteral("<Text iscentralv=\"false;false\" levelv=\"3;4\" priorityv=\"2;2\" "
                              "orientationv=\"counterclockwise;clockwise\" subtreestylev=\"topdown;topdown\" "
                              "showtitleintextviewv=\"true;false\" visibleonlayerv=\"true;false\" "
                              "visiblev=\"true;false\" showintextviewv=\"false;true\"/>");
    }
    void ideasReadAlikeChangeApart()
    {
        QFETCH(int, layerCount);
        QFETCH(QString, xml);
        layers()->ensureLayerCount(layerCount);
        IdeaNode* first = readIdea(xml);
        IdeaNode* second = readIdea(xml);
        QVERIFY(first && second);
        // Taken before anything changes; the rest of the test measures against this text. That
        // both ideas match it now rules out that they differed from the start.
        const QString read = layerState(second);
        QCOMPARE(layerState(first), read);

        // Each new value is sure to differ from the old one: flags are inverted, numbers raised,
        // and 3 - orientation swaps 1 and 2 and turns 0 into 3, as no whole number equals 3 minus
        // itself. The setters are called on the first idea only.
        for (int layer = 0; layer < layerCount; ++layer) {
            first->setCentral_p(layer, !first->isCentral(layer), false);
            first->setLevel_p(layer, first->level(layer) + 5);
            first->setPriority_p(layer, first->priority(layer) + 3);
            first->setOrientation_p(layer, 3 - first->orientation(layer));
            first->setShowTitleInTextView_p(layer, !first->showTitleInTextView(layer));
            first->setVisible_p(layer, !first->isVisible(layer));
            first->setCollapsed_p(layer, !first->isCollapsed(layer));
            first->setShowInTextView_p(layer, !first->showInTextView(layer));
        }

        // Without this the next line would prove nothing: setters without effect would leave the
        // second idea unchanged too.
        QVERIFY(layerState(first) != read);
        QCOMPARE(layerState(second), read);
        // And a third read alike is the second.
        IdeaNode* third = readIdea(xml);
        QVERIFY(third);
        // A change that had reached the values kept for sharing would turn up here, in an idea
        // read after it.
        QCOMPARE(layerState(third), read);
    }

    // After a read with new ids, the idea's links to ideas, its shape node
    // and the id in its address follow the map, without an undo step.
    void resolveIdsRewritesReferences()
    {
        // Two links to ideas and one to a web page, so the rewriting has something to change and
        // something to leave alone.
        const QString body = QStringLiteral("<p>x <a href=\"#%1\">A</a> and <a href=\"#%2\">B</a> "
                                            "<a href=\"https://example.org/\">web</a></p>")
                                 .arg(idA.toString(), idB.toString());
        // The address and the shape node id carry their ids without braces, the links in the body
        // with them. Both spellings have to be found in the map.
        const QString xml = QStringLiteral("<Hyperlink url=\"https://example.org/map#%1\" shapenodeid=\"%2\">"
                                           "<RTFText><![CDATA[%3]]></RTFText></Hyperlink>")
                                .arg(idA.toString(QUuid::WithoutBraces), idC.toString(QUuid::WithoutBraces), body);
        IdeaNode* idea = readIdea(xml);
        QVERIFY(idea);
        // The read itself leaves the old id in place; it changes only with the call of
        // resolveIdsAfterLoad().
        QCOMPARE(idea->shapeNodeId(), idC);
        // The shape the idea is attached to again, so that re-attaching it
        // makes no node of its own.
        QVERIFY(createShapeNode(m_fixture->document()->resourcesNode(), QStringLiteral("circle")));
        // Counted after the shape node is made, so that making it cannot be mistaken for a step of
        // the rewriting.
        const int steps = m_fixture->stack()->count();

        // The map goes from old id to new id.
        idea->resolveIdsAfterLoad({ { idA, newA }, { idB, newB }, { idC, newC } });

        // A rewritten link comes out with a space before its closing bracket, while the web link
        // keeps the form it was written in. The new ids keep their braces.
        QCOMPARE(idea->text(), QStringLiteral("<p>x <a href=\"#%1\" >A</a> and <a href=\"#%2\" >B</a> "
                                              "<a href=\"https://example.org/\">web</a></p>")
                                   .arg(newA.toString(), newB.toString()));
        // Only the fragment changes, and it stays without braces as it was written.
        QCOMPARE(idea->url(),
                 QUrl(QStringLiteral("https://example.org/map#") + newA.toString(QUuid::WithoutBraces)));
        QCOMPARE(idea->shapeNodeId(), newC);
        QCOMPARE(m_fixture->stack()->count(), steps);

        // Ids the map does not hold stay.
        const QString before = idea->text();
        // Two fresh random ids match nothing in the idea, so text and shape node must stay as the
        // first call left them.
        idea->resolveIdsAfterLoad({ { QUuid::createUuid(), QUuid::createUuid() } });
        QCOMPARE(idea->text(), before);
        QCOMPARE(idea->shapeNodeId(), newC);
    }
};

// A class with Q_OBJECT that is declared in a .cpp file needs its generated code included after
// the class, hence the include that follows.
ORBEL_TEST_GUILESS_MAIN(TestIdeaReading)
#include "tst_ideareading.moc"
