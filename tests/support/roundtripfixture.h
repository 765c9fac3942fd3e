// One document that holds every idea kind with all of its content, links
// with every attribute, one shape of every shape class (both kinds of image
// shape) with its own content, blobs, canvas pictures on two layers, layer
// names that need quoting and root variables: what a save followed by a read
// must give back unchanged. It is centred on (0, 0) on layer 0 and repaired,
// as a read leaves a document, so that reading moves nothing. The previews
// belong to the file, not to the document: roundTripPreviewImage() and
// roundTripPreviewPicture() give an exporter both.
//
// Before building it, startRoundTripServices() makes the settings store with
// the fixture's variables, the document registry and the shapes factory, and
// registers TestTable's factory (the table idea then holds a live table).
#pragma once

#include "core/global/ideanodetypes.h"
#include "core/uiutil/binarytext.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/settings.h"
#include "core/util/variabledef.h"
#include "core/util/variabledefcatalogue.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/node/shapenode.h"
#include "model/settings/documentsettings.h"
#include "shapes/shapeoverlaidpolygonsurfaces.h"
#include "shapes/shapesfactory.h"
#include "tests/support/testtable.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QXmlStreamWriter>

#include <memory>

namespace Orbel::Test {

inline const QString roundTripTextVariable = QStringLiteral("roundtrip.text");
// A size has no text form, so it is written as "ComplexVariant".
inline const QString roundTripSizeVariable = QStringLiteral("roundtrip.size");

// The table's own text. One attribute per element: a read table keeps the
// element as the DOM saves it, which does not keep the attributes' order.
inline const QString roundTripTableXml =
    QStringLiteral("<SpreadSheet rows=\"2\"><Cell column=\"1\">a &amp; b</Cell><Cell column=\"2\"/></SpreadSheet>");

// Declares the fixture's two document variables in the settings store.
inline void declareRoundTripVariables()
{
    using Orbel::Util::VariableDef;
    auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::create();
    // The default is an empty string while roundTripDocument() stores "a & <b>", so a value lost
    // on the way cannot pass for the stored one.
    store->declare(VariableDef(roundTripTextVariable, 7, VariableDef::StringType, VariableDef::DocumentScope, false,
                               false),
                   QString());
    // Here too the default, 1 by 1, differs from the 3 by 4 that the document stores.
    store->declare(VariableDef(roundTripSizeVariable, 7, VariableDef::SizeType, VariableDef::DocumentScope, false,
                               false),
                   QSize(1, 1));
}

// What a test of the fixture stands on: the settings store with the
// fixture's variables, the document registry, the shapes factory and the
// test table's factory.
inline void startRoundTripServices()
{
    // The variable store is made after the settings and the catalogue, in the same order as in
    // ProgramOptionsFixture, and its auto sync is switched off before the first variable is
    // declared.
    Orbel::Util::Settings::create();
    Orbel::Util::VariableDefCatalogue::create();
    Orbel::UIUtil::SettingsVariableContainerSingleton::create()->setAutoSync(false);
    declareRoundTripVariables();
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
    TestTable::registerFactory();
}

// Gives a flat picture of one colour. With alpha set, the top left pixel is made fully
// transparent, so even an opaque colour yields an image that really uses its alpha channel: the 5
// by 3 picture of the image idea has one transparent pixel and 14 blue ones.
inline QImage roundTripPicture(const QSize& size, const QColor& color, bool alpha)
{
    // ARGB32 keeps colour and alpha apart, so a translucent fill is stored exactly; a
    // premultiplied format could round its colour.
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(color);
    if (alpha)
        image.setPixelColor(0, 0, QColor(0, 0, 0, 0));
    return image;
}

// Encodes the image in memory. PNG is lossless, so decoding the bytes gives back the same pixels.
inline QByteArray roundTripPngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Names that need escaping, in lower case as shapes store them.
inline QString roundTripShapeName(const QString& className)
{
    // "ShapeBox" becomes shapebox & <named> "q", which puts an ampersand, angle brackets and
    // double quotes into one name.
    return className.toLower() + QStringLiteral(" & <named> \"q\"");
}

// Point lists travel as text inside the string lists, in the form that Vec2DList itself writes.
inline QString roundTripPointText(const QPolygonF& polygon)
{
    return Orbel::UIUtil::Vec2DList(polygon).toString();
}

// A single-coloured drawing, which a picture shape makes recolourable.
inline const QString roundTripShapeSvg = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\">"
    "<path d=\"M 1 1 L 19 1 L 10 9 Z\" style=\"fill:#2a6f3c;stroke:#000000\"/></svg>");

// The string-list form of one shape of every class the native file writes,
// each with names other than its class's and with the class's own content.
// ShapeImage comes twice: with transparency and opaque, a picture that a
// lossy format would not keep.
inline QList<QStringList> roundTripShapeLists()
{
    using Orbel::ShapeLib::ShapeOverlaidPolygonSurfaces;
    // Starts a list with the class name, followed by alternating keys and values. The value of
    // "type" therefore sits at index 2, which the two image shapes below rely on, and callers
    // append further pairs for the class's own content.
    const auto named = [](const QString& className) {
        const QString name = roundTripShapeName(className);
        return QStringList { className,
                             QStringLiteral("type"),
                             name,
                             QStringLiteral("disp"),
                             name + QStringLiteral(" shown"),
                             QStringLiteral("long"),
                             name + QStringLiteral(" in full") };
    };

    QList<QStringList> lists;
    // These classes get the three names and nothing more; the classes that need content of their
    // own follow one by one.
    for (const char* plain : { "ShapeBox", "ShapeRectangle", "ShapeSquare", "ShapeCube", "ShapeRoundedRectangle",
                               "ShapeRoundedSquare", "ShapeRoundedSquareGradient", "ShapeRoundedCube",
                               "ShapeRoundedBox", "ShapeEllipse", "ShapeCircle", "ShapeEllipsoid", "ShapeBubble",
                               "ShapeImageDummy" }) {
        lists.append(named(QString::fromLatin1(plain)));
    }

    // The coordinates stay within -0.5 to 0.5 and are multiples of 0.125, which a double holds
    // exactly, so a difference after reading is not a rounding error of the literals.
    lists.append(named(QStringLiteral("ShapePolygon"))
                 << QStringLiteral("points")
                 << roundTripPointText(QPolygonF({ { 0, -0.5 }, { 0.5, 0.25 }, { -0.375, 0.5 }, { -0.5, -0.125 } })));

    // The keys "points" and "darkness" each occur twice, so the order of the list carries meaning,
    // and turning it into a map would lose entries.
    lists.append(named(QStringLiteral("ShapePolySurface"))
                 << QStringLiteral("points")
                 << roundTripPointText(QPolygonF({ { -0.5, -0.5 }, { 0, -0.5 }, { 0, 0.5 }, { -0.5, 0.5 } }))
                 << QStringLiteral("points")
                 << roundTripPointText(QPolygonF({ { 0, -0.5 }, { 0.5, -0.25 }, { 0.5, 0.5 }, { 0, 0.5 } }))
                 << QStringLiteral("darkness") << QStringLiteral("100") << QStringLiteral("darkness")
                 << QStringLiteral("150") << QStringLiteral("silhouette")
                 << roundTripPointText(QPolygonF({ { -0.5, -0.5 }, { 0.5, -0.5 }, { 0.5, 0.5 }, { -0.5, 0.5 } })));

    QStringList overlaid = named(QStringLiteral("ShapeOverlaidPolygonSurfaces"));
    overlaid << QStringLiteral("titlearea")
             << roundTripPointText(QPolygonF({ { -0.25, -0.25 }, { 0.25, -0.25 }, { 0.25, 0.25 }, { -0.25, 0.25 } }));
    // The two surfaces differ in each value but drawPolygon. The first has its left corners at
    // -0.5 and 0.5, thickness 0.03125, transparencies 10 and 200, and lines. The second has them
    // at -0.25 and 0.25, thickness 0.0625, transparencies 11 and 199, and no lines. Surfaces
    // swapped or merged on reading thus show up.
    for (int i = 0; i < 2; ++i) {
        ShapeOverlaidPolygonSurfaces::SurfaceData surface;
        surface.points = Orbel::UIUtil::Vec2DList(
            QPolygonF({ { -0.5, -0.5 + i * 0.25 }, { 0.5, -0.5 }, { 0.5, 0.5 }, { -0.5, 0.5 - i * 0.25 } }));
        surface.thickness = 0.03125 * (i + 1);
        surface.transparency1 = 10 + i;
        surface.transparency2 = 200 - i;
        surface.drawLines = i == 0;
        surface.drawPolygon = true;
        if (i == 0) {
            // The linear gradient covers a spread, a coordinate mode other than Qt's default, and
            // a middle stop with an alpha of 64.
            QLinearGradient gradient(QPointF(0, 0), QPointF(1, 0.5));
            gradient.setSpread(QGradient::ReflectSpread);
            gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
            gradient.setStops({ { 0.0, QColor(255, 0, 0) }, { 0.5, QColor(0, 128, 0, 64) }, { 1.0, QColor(0, 0, 255) } });
            surface.gradient = gradient;
        } else {
            // The focal point lies away from the centre, so both have to be stored. It is about
            // 0.35 from the centre and so inside the radius of 0.75. The coordinate mode stays at
            // Qt's default, unlike in the linear gradient.
            QRadialGradient gradient(QPointF(0.5, 0.5), 0.75, QPointF(0.25, 0.25));
            gradient.setSpread(QGradient::RepeatSpread);
            gradient.setStops({ { 0.0, QColor(10, 20, 30) }, { 1.0, QColor(200, 100, 0) } });
            surface.gradient = gradient;
        }
        // A surface has too many parts for a plain value, so its XML text, as writeSurface()
        // produces it, becomes the value of the "surface" key.
        QString text;
        QXmlStreamWriter writer(&text);
        ShapeOverlaidPolygonSurfaces::writeSurface(&writer, surface);
        overlaid << QStringLiteral("surface") << text;
    }
    lists.append(overlaid);

    QImage translucent = roundTripPicture(QSize(6, 4), QColor(20, 120, 220, 180), true);
    QImage opaque = roundTripPicture(QSize(16, 8), QColor(128, 128, 128), false);
    // Photograph-like, not one flat colour, which even JPEG would keep.
    for (int y = 0; y < opaque.height(); ++y) {
        // Red and green stay in range by themselves, at most 15 * 16 = 240 and 7 * 32 = 224. Blue
        // needs the remainder: at x = 15, y = 7 the product is 840, which gives 72.
        for (int x = 0; x < opaque.width(); ++x)
            opaque.setPixelColor(x, y, QColor(x * 16, y * 32, (x * y * 8) % 256));
    }
    QStringList withAlpha = named(QStringLiteral("ShapeImage"));
    // Both image shapes come from the same class name, so named() would give them the same type
    // name. Index 2 is replaced to tell them apart; the new names are lower case like the others.
    withAlpha[2] = QStringLiteral("image with alpha & <named>");
    // A shape holding its picture is initialised, as reading one makes it.
    withAlpha << QStringLiteral("init") << QStringLiteral("1") << QStringLiteral("imagez64")
              << Orbel::UIUtil::imageToCompressedBase64(&translucent, QStringLiteral("PNG"));
    lists.append(withAlpha);
    QStringList withoutAlpha = named(QStringLiteral("ShapeImage"));
    withoutAlpha[2] = QStringLiteral("opaque image & <named>");
    withoutAlpha << QStringLiteral("init") << QStringLiteral("1") << QStringLiteral("imagez64")
                 << Orbel::UIUtil::imageToCompressedBase64(&opaque, QStringLiteral("PNG"));
    lists.append(withoutAlpha);

    lists.append(named(QStringLiteral("ShapePicture")) << QStringLiteral("svg") << roundTripShapeSvg);
    return lists;
}

// The image preview: smaller than the stored size, so the writer scales it.
inline QPixmap roundTripPreviewImage()
{
    // A QPixmap needs a running GUI application, so this cannot be called before one exists. The
    // single colour stays the same when the map is scaled.
    QPixmap map(300, 200);
    map.fill(QColor(30, 60, 90));
    return map;
}

// The picture preview: paint commands.
inline QPicture roundTripPreviewPicture()
{
    QPicture picture;
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    painter.setBrush(QColor(0, 100, 0));
    painter.drawRect(QRect(1, 2, 30, 40));
    painter.drawEllipse(QRect(10, 10, 50, 20));
    painter.drawLine(QPoint(0, 0), QPoint(64, 48));
    // The recording is complete only once the painter has ended, which must happen before the
    // picture is handed out.
    painter.end();
    return picture;
}

// Builds the tree from the top down: layers, ideas, the links that need the ideas' ids, resources,
// canvas pictures, root variables and titles. The last part then repairs and centres everything,
// so a node added to the fixture belongs before that part. The caller owns the document.
inline std::unique_ptr<Orbel::Document::DocumentObj> roundTripDocument()
{
    using namespace Orbel::Document;
    using Orbel::UIUtil::Vec2D;
    using Orbel::UIUtil::Vec2DList;
    namespace Bib = Orbel::BibRefLib::BibUtils;

    auto doc = std::make_unique<DocumentObj>();
    doc->createDefaultNodes();
    doc->setState(Node::Active);
    LayeredNode* layers = doc->documentNode();
    // Layer 1 is needed for the second layer name and the second canvas picture. The ideas and
    // links all go on layer 0, the layer that is centred at the end.
    layers->insertLayer(1, 0);
    layers->setLayerName(0, QStringLiteral("First, with a comma"));
    layers->setLayerName(1, QStringLiteral("=second; with a semicolon"));

    // The positions given to the ideas are only starting points: the centring at the end shifts
    // them all by the same amount, so a test should ask the idea for its position and not expect
    // 10, 20.
    IdeaNode* central = createIdeaUndoable(IdeaNodeTypes::Text, layers, 0, Vec2D(10, 20));
    central->setTitle(QStringLiteral("Central idea"));
    central->setTip(QStringLiteral("<p>A tip</p>"));
    central->setText(QStringLiteral("<p>Body with <b>bold</b> text and Umlauts \u00e4\u00f6\u00fc</p>"));
    central->setPhrasePath(QStringLiteral("phrases/general"));
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    font.setBold(true);
    central->setFont(font);

    IdeaNode* second = createIdeaUndoable(IdeaNodeTypes::Text, layers, 0, Vec2D(250, -80));
    second->setTitle(QStringLiteral("Second idea \u2013 \u65e5\u672c"));

    IdeaNode* hyperlink = createIdeaUndoable(IdeaNodeTypes::Hyperlink, layers, 0, Vec2D(-200, 140));
    hyperlink->setTitle(QStringLiteral("Web page"));
    hyperlink->setURL(QUrl(QStringLiteral("https://example.org/page?a=1&b=2")));
    hyperlink->setFileContained_p(true);
    // The length is passed because the data starts with a zero byte, at which a length taken from
    // the C string would stop. The 14 bytes also include 0xfe, which never occurs in valid UTF-8,
    // so the data cannot be stored as plain text.
    hyperlink->setFileBlob(QByteArray("\x00\x01 held file \xfe", 14));
    hyperlink->setPreview(roundTripPicture(QSize(6, 4), QColor(200, 10, 10), false));

    IdeaNode* reference = createIdeaUndoable(IdeaNodeTypes::BibRef, layers, 0, Vec2D(300, 200));
    reference->setTitle(QStringLiteral("A reference"));
    reference->setRefType_p(Bib::RefBook);
    // The field values cover three types: strings, a URL and a date. The year is a string and has
    // to come back as one; the date is a leap day.
    reference->setRefFieldValue_p(Bib::FieldTitle, QStringLiteral("Maps & minds"));
    reference->setRefFieldValue_p(Bib::FieldYear, QStringLiteral("1998"));
    reference->setRefFieldValue_p(Bib::FieldUrl, QUrl(QStringLiteral("https://example.org/book")));
    reference->setRefFieldValue_p(Bib::FieldAccessDate, QDate(2024, 2, 29));

    IdeaNode* table = createIdeaUndoable(IdeaNodeTypes::Table, layers, 0, Vec2D(-300, -200));
    table->setTitle(QStringLiteral("A table"));
    table->setCaption_p(QStringLiteral("Table caption"));
    table->setTableSet_p(2);
    table->setTableXML_p(roundTripTableXml);
    // Comes after the table's text is set, and relies on the factory that startRoundTripServices()
    // registered.
    table->ensureTable();

    IdeaNode* image = createIdeaUndoable(IdeaNodeTypes::Image, layers, 0, Vec2D(-100, -300));
    image->setTitle(QStringLiteral("A picture"));
    image->setImage_p(roundTripPicture(QSize(5, 3), QColor(10, 10, 200), true));
    // The movie is given as encoded bytes, here a 4 by 4 PNG, whereas the image above is given as
    // pixels.
    image->setMovie_p(roundTripPngBytes(roundTripPicture(QSize(4, 4), QColor(10, 150, 10), false)));
    image->setCaption_p(QStringLiteral("Picture caption"));
    // 0 by 0 is not the same as a default QSize, which is -1 by -1, so a reader must not replace
    // one with the other.
    image->setPrintSize_p(QSize(0, 0));
    image->setImageSet_p(1);
    image->setFrameWidth_p(3);

    const QList<QPair<int, QString>> listKinds = { { IdeaNodeTypes::TOC, QStringLiteral("Contents") },
                                                   { IdeaNodeTypes::Bib, QStringLiteral("Bibliography") },
                                                   { IdeaNodeTypes::LOT, QStringLiteral("List of tables") },
                                                   { IdeaNodeTypes::LOI, QStringLiteral("List of images") } };
    // Places the four list ideas below one another, at y = 400, 480, 560 and 640 before the
    // centring.
    double y = 400;
    for (const auto& [kind, title] : listKinds) {
        IdeaNode* idea = createIdeaUndoable(kind, layers, 0, Vec2D(0, y));
        idea->setTitle(title);
        y += 80;
    }

    // All three links start at the central idea and have no points of their own at first. The
    // results kept here are tested for null before use; the third link gets no attributes, not
    // even a title.
    LinkNode* plain = addLinkBetween(layers, 0, central->id(), second->id(), Vec2DList(), central->id());
    LinkNode* decorated = addLinkBetween(layers, 0, central->id(), hyperlink->id(), Vec2DList(), central->id());
    addLinkBetween(layers, 0, central->id(), reference->id(), Vec2DList(), central->id());
    if (plain) {
        plain->setTitle(QStringLiteral("plain link"));
    }
    if (decorated) {
        decorated->setTitle(QStringLiteral("decorated link"));
        decorated->setTip(QStringLiteral("<p>A link's tip &amp; more</p>"));
        // The numeric attributes are all set to values other than zero, so one that is dropped and
        // read back as zero is noticed.
        decorated->setDirection_p(1);
        decorated->setArrowStyle_p(2);
        decorated->setLineStyle_p(1);
        decorated->setLineColorAlgorithm_p(1);
        decorated->setLineWidthStyle_p(1);
        decorated->setTitleFillColorAlgorithm_p(1);
        decorated->setTitleTextColorAlgorithm_p(1);
        decorated->setTitleLocation_p(1);
        decorated->setUseDefaultShape_p(false);
        decorated->setLineWidth_p(5);
        decorated->setLineColor_p(QColor(10, 20, 30));
        decorated->setPenStyle_p(Qt::DashLine);
        decorated->setFont_p(font);
        Vec2DList points;
        // A fraction and a negative number, both exact in binary.
        points.append(Vec2D(1.5, -2.25));
        decorated->setPoints_p(points);
    }

    createShapeNode(doc->resourcesNode(), QStringLiteral("circle"));
    // Each node is made without a shape name and takes its class, names and content from its list.
    // A node that could not be made is skipped, which leaves the document one shape short.
    for (const QStringList& list : roundTripShapeLists()) {
        if (ShapeNode* shapeNode = createShapeNode(doc->resourcesNode(), QString()))
            shapeNode->setShapeFromStringList(list);
    }
    addBlobToResources(doc->resourcesNode(), QStringLiteral("data"), QStringLiteral("bin"),
                       QByteArray("\x00\x01\x02 binary \xff", 13));
    addBlobToResources(doc->resourcesNode(), QStringLiteral("picture"), QStringLiteral("png"),
                       roundTripPngBytes(roundTripPicture(QSize(3, 3), QColor(1, 2, 3), false)));
    // One picture is wide and opaque, the other tall and partly transparent, so pictures that
    // change layers or swap their sides are found.
    doc->canvasNode()->setImage(0, roundTripPicture(QSize(16, 8), QColor(10, 200, 30), false));
    doc->canvasNode()->setImage(1, roundTripPicture(QSize(8, 16), QColor(200, 30, 10), true));

    RootNode* root = doc->rootNode();
    // The value contains characters that XML must escape.
    root->addVariable_p(roundTripTextVariable, roundTripTextVariable, QStringLiteral("a & <b>"));
    root->addVariable_p(roundTripSizeVariable, roundTripSizeVariable, QSize(3, 4));

    // The settings have a title of their own, different from the document's, so the two cannot be
    // mixed up unnoticed.
    doc->documentSettings()->setTitle(QStringLiteral("House style"));
    doc->documentSettings()->setDescription(QStringLiteral("Settings of the round trip"));
    doc->setTitle(QStringLiteral("Round trip"));
    doc->setAuthor(QStringLiteral("A. Author"));

    // Repaired and centred as a read leaves it.
    doc->repairNodeTree(false);
    QList<IdeaNode*> ideas;
    QRectF united;
    // Measures all ideas before any of them moves; moving them in the same loop would mix old and
    // new positions in the united rectangle. Children that are not ideas are passed over.
    for (Node* child : layers->childNodes()) {
        if (auto* idea = qobject_cast<IdeaNode*>(child)) {
            ideas.append(idea);
            const QRectF rect = idea->rect(0, false);
            // The first rectangle replaces the empty start value, and later ones extend it.
            united = united.width() <= 0 ? rect : united.united(rect);
        }
    }
    const QPointF centre = united.center();
    for (IdeaNode* idea : std::as_const(ideas)) {
        const Vec2D at = idea->position(0);
        // One shift for all ideas keeps their distances. With a centre of (20, -10), an idea at
        // (10, 20) would move to (-10, 30), and the centre itself to (0, 0).
        idea->moveTo(0, Vec2D(at.x - centre.x(), at.y - centre.y()), false, false, false);
    }
    // The repair is run again on the moved ideas, and setClean() follows as the last step, after
    // all changes made here.
    doc->repairNodeTree(false);
    doc->setClean();
    return doc;
}

} // namespace Orbel::Test
