/*
 * Saves a document that covers the shape classes, reads it back and checks that nothing is lost on
 * the way. initTestCase builds the document, saves it with two previews and loads the bytes again;
 * the tests then compare the original, the bytes and the loaded document, which they share as
 * fields. Loading keeps the ids of the file, which is how a shape read back is paired with the one
 * it came from. Some tests go on to further saves and loads, to catch changes that only add up
 * over repeated cycles. The loader reports failure by exception, so the tests turn that into a
 * failure with its message.
 */
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/exception.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/shapenode.h"
#include "shapes/shape.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeoverlaidpolygonsurfaces.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolygon.h"
#include "shapes/shapepolysurface.h"
#include "shapes/shapesfactory.h"
#include "tests/format/helper_xmltext.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/roundtripfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDomElement>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QPixmap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <memory>

using namespace Orbel::Document;
using namespace Orbel::ShapeLib;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLStreamDocExporter;
using Orbel::Test::parsed;
using Orbel::Test::shapeElement;
using Orbel::Util::Exception;

namespace {

using Orbel::Test::flushDeferredDeletes;

// What the save commands write: every layer, and the previews given.
QByteArray save(DocumentObj* doc, const QPixmap& image = QPixmap(), const QPicture& picture = QPicture())
{
    XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    exporter.mapImage = image;
    exporter.mapPicture = picture;
    QByteArray bytes;
    // QVERIFY returns without a value, so it cannot stand in a function that returns bytes. A
    // failed export therefore only warns here, and the caller has to notice it from the bytes.
    if (!exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), doc))
        qWarning("the document was not written");
    return bytes;
}

// Reads with the file's ids kept, so that nodes can be matched by id.
std::unique_ptr<DocumentObj> load(const QByteArray& bytes)
{
    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    XMLDocImporter importer;
    importer.renewIds = false;
    // The unique_ptr keeps ownership while Import works through the plain pointer, so an exception
    // from Import destroys the partly read document on its way to the caller.
    DocumentObj* target = doc.get();
    importer.Import(&buffer, QStringLiteral("loaded.vlod"), target, false);
    return doc;
}

QImage previewImageOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // QBuffer ignores setData while it is open, so the bytes go in first.
    buffer.open(QIODevice::ReadOnly);
    return XMLDocImporter::readPreviewImage(&buffer);
}

QPicture previewPictureOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return XMLDocImporter::readPreviewPicture(&buffer);
}

QByteArray pictureBytes(const QPicture& picture)
{
    // Copies the recorded paint commands by size, zero bytes included, so the result outlives a
    // temporary picture.
    return QByteArray(picture.data(), picture.size());
}

// Reading applies the properties through undoable setters, which raise the
// content version: the one value allowed to differ between two saves.
QString withoutContentVersion(const QByteArray& bytes)
{
    // The value ends at the next quote, so contentver="17" becomes contentver="" and the rest of
    // the line stays. The attribute itself is kept, so a save that lost it would still differ.
    static const QRegularExpression contentVersion(QStringLiteral("contentver=\"[^\"]*\""));
    return QString::fromUtf8(bytes).replace(contentVersion, QStringLiteral("contentver=\"\""));
}

// The first differing line of two files, for a message that says where.
QString firstDifference(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('\n'));
    const QStringList right = b.split(QLatin1Char('\n'));
    // Only the lines that both files have are compared; when these agree, the line counts returned
    // below tell a longer file from a shorter one.
    for (qsizetype i = 0; i < std::min(left.size(), right.size()); ++i) {
        // Both lines go into one arg call, which fills its places in one pass, so a "%3" within
        // the first line is not taken for a place. Each is cut to 1500 characters to keep the
        // message readable.
        if (left.at(i) != right.at(i))
            return QStringLiteral("line %1:\n%2\n%3").arg(i + 1).arg(left.at(i).left(1500), right.at(i).left(1500));
    }
    return QStringLiteral("%1 lines against %2").arg(left.size()).arg(right.size());
}

QList<ShapeNode*> shapeNodesOf(const DocumentObj* doc)
{
    // The nodes come in the order of the resources node's children, and the list is empty without
    // a resources node.
    QList<ShapeNode*> nodes;
    if (Node* resources = doc->resourcesNode()) {
        for (Node* child : resources->childNodes()) {
            if (ShapeNode* shapeNode = shapeNodeCast(child))
                nodes.append(shapeNode);
        }
    }
    return nodes;
}

// Finds the counterpart of a shape in another document by node id, which works only because load
// keeps the ids. Returns null when no shape node has the id.
Shape* shapeById(const DocumentObj* doc, const QUuid& nodeId)
{
    for (ShapeNode* node : shapeNodesOf(doc)) {
        if (node->id() == nodeId)
            return node->shape();
    }
    return nullptr;
}

} // namespace

// The fields are filled once by initTestCase and shared by the tests, except
// polySurfaceKeepsItsSurfaces, which works on shapes of its own. A test that needs a changed
// document loads another one instead of altering m_original.
class TestNativeRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyShapeClassIsWritten();
    void fileIsStableAcrossSaves();
    void shapesComeBack_data();
    void shapesComeBack();
    void readIdeasAreMeasuredWithTheirShapes();
    void bothPreviewsComeBack();
    void polySurfaceKeepsItsSurfaces();
    void shapeNamesSurviveThreeCycles();

private:
    std::unique_ptr<DocumentObj> m_original;
    // The first save of m_original with both previews; m_read is loaded from exactly these bytes.
    QByteArray m_first;
    std::unique_ptr<DocumentObj> m_read;
};

void TestNativeRoundTrip::initTestCase()
{
    Orbel::Test::startRoundTripServices();

    m_original = Orbel::Test::roundTripDocument();
    m_first = save(m_original.get(), Orbel::Test::roundTripPreviewImage(), Orbel::Test::roundTripPreviewPicture());
    QVERIFY(!m_first.isEmpty());
    // When initTestCase fails, Qt Test skips the test functions, so they can use m_read without a
    // null check.
    try {
        m_read = load(m_first);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TestNativeRoundTrip::cleanupTestCase()
{
    // The documents go first and the singletons last, so that nothing in a document is destroyed
    // after the services it was built with.
    m_read.reset();
    m_original.reset();
    Orbel::Document::setTableFactory({});
    flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

void TestNativeRoundTrip::everyShapeClassIsWritten()
{
    const QString text = QString::fromUtf8(m_first);
    // The space at the end of a tag keeps a longer name from standing in for a shorter one:
    // "<ShapeImage " is not found in "<ShapeImageDummy ", nor "<Surface " in "<SurfaceData ".
    for (const char* element :
         { "<ShapeBox ", "<ShapeRectangle ", "<ShapeSquare ", "<ShapeCube ", "<ShapeRoundedRectangle ",
           "<ShapeRoundedSquare ", "<ShapeRoundedSquareGradient ", "<ShapeRoundedCube ", "<ShapeRoundedBox ",
           "<ShapeEllipse ", "<ShapeCircle ", "<ShapeEllipsoid ", "<ShapeBubble ", "<ShapePolygon ",
           "<ShapePolySurface ", "<ShapeOverlaidPolygonSurfaces ", "<ShapeImage ", "<ShapePicture ",
           "<ShapeImageDummy ", "<PNGImageZ64>", "<SVGX64>", "<SurfaceData ", "<Surface ",
           " polygon=\"", " titlearea=\"", " silhouette=\"" }) {
        QVERIFY2(text.contains(QLatin1String(element)), element);
    }
    // One preview for the pixmap and one for the picture given to save.
    QCOMPARE(text.count(QStringLiteral("<Preview ")), 2);
}

// Saving what was read gives the same file but for the content version, the
// two previews included when the caller hands back the ones read.
void TestNativeRoundTrip::fileIsStableAcrossSaves()
{
    const QByteArray second = save(m_read.get(), QPixmap::fromImage(previewImageOf(m_first)), previewPictureOf(m_first));
    // The canvas rectangles are written but never read: they follow from the
    // ideas, and the map view fits them again once it has laid them out. A
    // read leaves the default rectangles, so the first save after it writes
    // those; from then on they stay.
    static const QRegularExpression canvasRects(QStringLiteral("(<Canvas [^>]*?) size=\"[^\"]*\" origin=\"[^\"]*\"([^>]*?) "
                                                               "rectv=\"[^\"]*\""));
    // Keeps the attributes around the three removed ones: <Canvas a="1" size="2" origin="3" b="4"
    // rectv="5" becomes <Canvas a="1" b="4". The pattern needs another attribute before size,
    // since the tag part already takes the space after the name.
    const auto withoutCanvasRects = [](QString text) {
        return text.replace(canvasRects, QStringLiteral("\\1\\2"));
    };
    const QString first = withoutCanvasRects(withoutContentVersion(m_first));
    const QString again = withoutCanvasRects(withoutContentVersion(second));
    // Tests the mask itself. If the attributes were written in another order the pattern would
    // match nothing, and this says so before the rectangles turn up as a difference.
    QVERIFY2(first != withoutContentVersion(m_first), "the canvas rectangles were not found");
    QVERIFY2(first == again, qPrintable(firstDifference(first, again)));

    std::unique_ptr<DocumentObj> reread;
    try {
        reread = load(second);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    const QByteArray third = save(reread.get(), QPixmap::fromImage(previewImageOf(second)), previewPictureOf(second));
    // Both of these saves come from documents that were read, so the canvas rectangles have
    // settled and are compared too; only the content version is masked.
    const QString unmasked = withoutContentVersion(second);
    const QString thrice = withoutContentVersion(third);
    QVERIFY2(unmasked == thrice, qPrintable(firstDifference(unmasked, thrice)));
}

void TestNativeRoundTrip::shapesComeBack_data()
{
    QTest::addColumn<QUuid>("nodeId");
    // One row for each shape node of the original. The id is the only value passed on; class and
    // shape name just label the row.
    for (ShapeNode* node : shapeNodesOf(m_original.get())) {
        Shape* shape = node->shape();
        // A null shape stops here, before its class name is asked for.
        QVERIFY(shape);
        QTest::addRow("%s %s", qPrintable(shape->className()), qPrintable(shape->name())) << node->id();
    }
}

// Every attribute and every piece of content of each class, compared on the
// shapes read back.
void TestNativeRoundTrip::shapesComeBack()
{
    QFETCH(QUuid, nodeId);
    Shape* original = shapeById(m_original.get(), nodeId);
    Shape* read = shapeById(m_read.get(), nodeId);
    QVERIFY(original);
    QVERIFY2(read, "the shape node was not read back");

    // The class comes first, so a shape read back as another class is reported as that and not as
    // a failed cast further down.
    QCOMPARE(read->className(), original->className());
    QCOMPARE(read->name(), original->name());
    QCOMPARE(read->longName(), original->longName());
    QCOMPARE(read->displayName(), original->displayName());
    QCOMPARE(read->connections().toString(), original->connections().toString());
    QCOMPARE(read->titleLocation(), original->titleLocation());
    QCOMPARE(read->initialized(), original->initialized());

    // The original decides which branch runs; the shape read back must then pass the same cast.
    // Classes with no branch of their own go straight to the checks at the end.
    if (auto* image = qobject_cast<ShapeImage*>(original)) {
        auto* readImage = qobject_cast<ShapeImage*>(read);
        QVERIFY(readImage);
        QCOMPARE(readImage->hasImage(), image->hasImage());
        const QImage before = image->image();
        const QImage after = readImage->image();
        // Compared before the conversion below, because ARGB32 has an alpha channel in any case
        // and would hide a difference.
        QCOMPARE(after.hasAlphaChannel(), before.hasAlphaChannel());
        // Opaque pictures too come back pixel for pixel.
        QCOMPARE(after.convertToFormat(QImage::Format_ARGB32), before.convertToFormat(QImage::Format_ARGB32));
        // Images end here: their pixels stand in for the isEqual and string comparisons that the
        // other classes go through.
        return;
    }
    if (auto* picture = qobject_cast<ShapePicture*>(original)) {
        auto* readPicture = qobject_cast<ShapePicture*>(read);
        QVERIFY(readPicture);
        QCOMPARE(readPicture->svgText(), picture->svgText());
        QCOMPARE(readPicture->isRecolorable(), picture->isRecolorable());
    } else if (auto* polygon = qobject_cast<ShapePolygon*>(original)) {
        auto* readPolygon = qobject_cast<ShapePolygon*>(read);
        QVERIFY(readPolygon);
        // Two empty point lists would compare equal and prove nothing. The fixed counts of two
        // surfaces below serve the same purpose.
        QVERIFY(polygon->points().count() > 0);
        QCOMPARE(readPolygon->points().toString(), polygon->points().toString());
    } else if (auto* surfaces = qobject_cast<ShapePolySurface*>(original)) {
        auto* readSurfaces = qobject_cast<ShapePolySurface*>(read);
        QVERIFY(readSurfaces);
        QCOMPARE(surfaces->surfaces().size(), 2);
        QCOMPARE(readSurfaces->surfaces(), surfaces->surfaces());
        QCOMPARE(readSurfaces->darkness(), surfaces->darkness());
        QCOMPARE(readSurfaces->silhouette().toString(), surfaces->silhouette().toString());
    } else if (auto* overlaid = qobject_cast<ShapeOverlaidPolygonSurfaces*>(original)) {
        auto* readOverlaid = qobject_cast<ShapeOverlaidPolygonSurfaces*>(read);
        QVERIFY(readOverlaid);
        QCOMPARE(overlaid->surfaces().size(), 2);
        QCOMPARE(readOverlaid->titleArea().toString(), overlaid->titleArea().toString());
        QCOMPARE(readOverlaid->surfaces().size(), overlaid->surfaces().size());
        // The sizes were compared just before, and a failed QCOMPARE leaves the function, so the
        // index is valid in both lists.
        for (qsizetype i = 0; i < overlaid->surfaces().size(); ++i) {
            const auto& a = overlaid->surfaces().at(i);
            const auto& b = readOverlaid->surfaces().at(i);
            QCOMPARE(b.points.toString(), a.points.toString());
            QCOMPARE(b.thickness, a.thickness);
            QCOMPARE(b.transparency1, a.transparency1);
            QCOMPARE(b.transparency2, a.transparency2);
            QCOMPARE(b.drawLines, a.drawLines);
            QCOMPARE(b.drawPolygon, a.drawPolygon);
            QCOMPARE(b.gradient, a.gradient);
        }
    }
    // What the classes compare beyond the above, and the whole string form.
    QVERIFY(read->isEqual(original));
    QCOMPARE(ShapesFactory::shapeToStringList(read), ShapesFactory::shapeToStringList(original));
}

// Ideas find their shapes only after all nodes are read; sizes measured
// before that are those of an idea without a shape, and the read would centre
// and fit the map on them.
void TestNativeRoundTrip::readIdeasAreMeasuredWithTheirShapes()
{
    // Counts the ideas checked, because a document read back without ideas would pass the loop
    // untouched.
    int measured = 0;
    for (Node* child : m_read->documentNode()->childNodes()) {
        auto* idea = qobject_cast<IdeaNode*>(child);
        if (!idea)
            continue;
        QVERIFY(idea->shape());
        QCOMPARE(idea->rect(0, false), idea->rect(0, true));
        ++measured;
    }
    QVERIFY(measured > 0);
    // The picture idea's title sits underneath its shape, which makes it
    // taller than an idea without a shape.
    bool found = false;
    for (Node* child : m_read->documentNode()->childNodes()) {
        if (auto* idea = qobject_cast<IdeaNode*>(child); idea && idea->title() == QStringLiteral("A picture")) {
            found = true;
            QVERIFY2(idea->rect(0, false).height() > idea->rect(0, false).width(),
                     "the picture idea kept the size of an idea without a shape");
        }
    }
    QVERIFY(found);
}

void TestNativeRoundTrip::bothPreviewsComeBack()
{
    // Read from the bytes alone, without loading the document.
    const QImage image = previewImageOf(m_first);
    // 300 by 200 is enlarged to fit 1024 by 768.
    QCOMPARE(image.size(), QSize(1024, 682));
    // The middle of the preview. Its height comes from the width, the tighter limit: 1024 * 200 /
    // 300 is 682.67, cut to 682, while filling the height of 768 would need a width of 1152.
    QCOMPARE(image.pixelColor(512, 341), QColor(30, 60, 90));
    const QPicture picture = previewPictureOf(m_first);
    QVERIFY2(!picture.isNull(), "the picture preview behind the image preview was not found");
    QCOMPARE(pictureBytes(picture), pictureBytes(Orbel::Test::roundTripPreviewPicture()));
    QCOMPARE(picture.boundingRect(), Orbel::Test::roundTripPreviewPicture().boundingRect());
}

// A poly-surface's surfaces, darkness and outline used to be left out of its
// element, so the shape came back empty and drew nothing.
void TestNativeRoundTrip::polySurfaceKeepsItsSurfaces()
{
    ShapePolySurface shape;
    // Names and values alternate, and a name may repeat: each "points" adds one surface, as the
    // expected text below shows.
    shape.setAttributeList({ QStringLiteral("type"), QStringLiteral("facets"), QStringLiteral("points"),
                             QStringLiteral("0,0 0.5,0 0.5,0.5 "), QStringLiteral("points"),
                             QStringLiteral("-0.5,0 0,0 0,-0.5 "), QStringLiteral("darkness"), QStringLiteral("120"),
                             QStringLiteral("silhouette"), QStringLiteral("-0.5,-0.5 0.5,-0.5 0.5,0.5 ") });
    const QString text = shapeElement(&shape);
    QVERIFY2(text.contains(QStringLiteral(" silhouette=\"-0.5,-0.5 0.5,-0.5 0.5,0.5 \"")), qPrintable(text));
    // Only the first surface has a darkness value: the lists pair up by order.
    QVERIFY2(text.contains(QStringLiteral("<Surface points=\"0,0 0.5,0 0.5,0.5 \" darkness=\"120\"/>"
                                          "<Surface points=\"-0.5,0 0,0 0,-0.5 \"/>")),
             qPrintable(text));

    ShapePolySurface read;
    // The element is read straight into a shape, without importer or document, so a failure here
    // lies with the shape's own reading or writing.
    read.readAttributes(parsed(text));
    QVERIFY(read.isEqual(&shape));
    // One value for two surfaces: the reader must not make up a darkness for the second.
    QCOMPARE(read.darkness(), QList<int> { 120 });
    QCOMPARE(shapeElement(&read), text);
}

// Names are stored escaped once more than XML needs; a read that did not
// undo exactly that would add one "amp;" per save.
void TestNativeRoundTrip::shapeNamesSurviveThreeCycles()
{
    std::unique_ptr<DocumentObj> doc = load(m_first);
    for (int cycle = 1; cycle <= 3; ++cycle) {
        try {
            // Each cycle saves the result of the one before, so an escaping error would grow. The
            // old document stays alive until the new one is loaded.
            doc = load(save(doc.get()));
        } catch (const Exception& e) {
            QFAIL(qPrintable(e.message()));
        }
        // Compared with the original, not with the previous cycle, so a small drift cannot pass.
        for (ShapeNode* node : shapeNodesOf(m_original.get())) {
            Shape* read = shapeById(doc.get(), node->id());
            QVERIFY(read);
            QCOMPARE(read->name(), node->shape()->name());
            QCOMPARE(read->displayName(), node->shape()->displayName());
        }
    }
    // Makes sure that a name with characters XML must escape was among those compared. The lookup
    // cannot be null, as the loop has verified it for the same node.
    QVERIFY(shapeById(doc.get(), shapeNodesOf(m_original.get()).constLast()->id())->name().contains(
        QStringLiteral("& <named> \"q\"")));
}

ORBEL_TEST_MAIN(TestNativeRoundTrip)

#include "tst_nativeroundtrip.moc"
