/*
 * Exercises the shapes factory: finding registered shapes, making new ones by name or from string
 * lists, grouping them in categories, and reading shape files. The first slot creates the icon
 * database and then the factory, and the other tests reach that one factory through its Instance
 * function. Lookups hand out pointers to shapes the factory keeps, whereas the create, load and
 * read functions hand out new shapes, which the tests hold in unique_ptr. Because the registered
 * shapes are shared, a change made to them in one test is seen by those that follow. The last test
 * destroys the singletons and builds them again, so no shape pointer may be kept across it.
 */
#include "core/uiutil/binarytext.h"
#include "media/icons/svgicondatabase.h"
#include "media/images/svgx.h"
#include "shapes/shape.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapeoverlaidpolygonsurfaces.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolygon.h"
#include "shapes/shapepolysurface.h"
#include "shapes/shapesfactory.h"
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Orbel::ShapeLib;

namespace {

// Only builds the path. The file need not exist, and the error tests use this to name a missing
// one.
QString dataFile(const QString& name)
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/shapes/") + name;
}

// Gives resource paths grouped by folder. If the resources were not registered the list would be
// empty and loops over it would check nothing, which is why the categories test also compares its
// size with 40.
QStringList resourceShapeFiles()
{
    QStringList files;
    for (const char* folder : {"arrows", "callouts", "geometric", "stars"}) {
        const QDir dir(QStringLiteral(":/shapes/") + QLatin1String(folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.svg")}, QDir::Files))
            files << dir.filePath(name);
    }
    return files;
}

} // namespace

// initTestCase runs once, before the other slots, and has to succeed for them: they use the
// factory instance without checking it.
class TestShapesFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lookupByName_data();
    void lookupByName();
    void defaultShapeAndItsCopy();
    void createShapeByNameOrClassName_data();
    void createShapeByNameOrClassName();
    void stringListRoundTrip_data();
    void stringListRoundTrip();
    void stringListFallbacks();
    void lookupByAttributeListWithAndWithoutClassName();
    void lookupById();
    void categories();
    void picturesMadeAgainMatchFreshScans();
    void selectableShapesLeaveOutThePlaceholder();
    void iconShapes();
    void defaultTitleLocation();
    void loadShapeFile_data();
    void loadShapeFile();
    void shapeFileReadsPointsUnchanged();
    void shapeFileErrors_data();
    void shapeFileErrors();
    void renderResourceShapeSheet();
    void aFactoryMadeAgainHoldsTheSamePictures();
};

void TestShapesFactory::initTestCase()
{
    // As at start-up: the icon database first, then the factory, which takes
    // a few shapes from the icon set.
    Orbel::IconDB::SVGIconDatabase::create(2);
    ShapesFactory* factory = ShapesFactory::create();
    QVERIFY(factory);
    QCOMPARE(ShapesFactory::Instance(), factory);
}

void TestShapesFactory::lookupByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");

    QTest::newRow("lower case") << "circle" << "ShapeCircle";
    QTest::newRow("any case") << "Circle" << "ShapeCircle";
    // The name "image" belongs to a placeholder class, not to ShapeImage, which has no registered
    // shape.
    QTest::newRow("placeholder under image") << "image" << "ShapeImageDummy";
    QTest::newRow("rounded rectangle") << "roundedrectangle" << "ShapeRoundedRectangle";
    QTest::newRow("star") << "star" << "ShapePolygon";
    QTest::newRow("resource arrow") << "arrow-chevron" << "ShapePicture";
    QTest::newRow("resource callout") << "callout love it" << "ShapePicture";
    // An empty class name in a row means that no shape is expected.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("unknown") << "no such shape" << "";
}

void TestShapesFactory::lookupByName()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    Shape* shape = ShapesFactory::Instance()->findShape(name);
    // A missing shape turns into a null QString, which compares equal to the empty text in the
    // rows.
    QCOMPARE(shape ? shape->className() : QString(), className);
    QCOMPARE(shapeByName(name), shape);
}

void TestShapesFactory::defaultShapeAndItsCopy()
{
    ShapesFactory* factory = ShapesFactory::Instance();
    // This pointer stays with the factory and must not be deleted here, unlike the copy made
    // below.
    Shape* registered = factory->defaultShape();
    QVERIFY(registered);
    QCOMPARE(registered, factory->findShape(QStringLiteral("circle")));

    std::unique_ptr<Shape> copy(factory->createDefaultShape());
    QVERIFY(copy);
    QVERIFY(copy.get() != registered);
    // A copy differs from its original in identity only: a new id, but equal content.
    QVERIFY(copy->id() != registered->id());
    QVERIFY(copy->isEqual(registered));
    copy.reset();
    // The registered circle is untouched by deleting the caller's copy.
    QCOMPARE(factory->defaultShape(), registered);
}

void TestShapesFactory::createShapeByNameOrClassName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");

    QTest::newRow("registry key") << "Ellipse" << "ShapeEllipse";
    QTest::newRow("class name") << "ShapeEllipse" << "ShapeEllipse";
    // createShape ignores case for class names as well as for registry keys. The string-list form
    // does not.
    QTest::newRow("rounded rectangle class") << "shaperoundedrectangle" << "ShapeRoundedRectangle";
    QTest::newRow("resource key") << "star7" << "ShapePicture";
    QTest::newRow("empty") << "" << "";
    // ShapeCube is a real class, and the string-list form can make one, but no cube is registered,
    // so createShape finds nothing to copy.
    QTest::newRow("unregistered class") << "ShapeCube" << "";
    QTest::newRow("unknown") << "pentacle" << "";
}

void TestShapesFactory::createShapeByNameOrClassName()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    std::unique_ptr<Shape> shape(ShapesFactory::Instance()->createShape(name));
    QCOMPARE(shape ? shape->className() : QString(), className);
    if (shape) {
        // The caller deletes what createShape returns. If it were a registered shape, the factory
        // would be left with a dangling pointer.
        for (Shape* registered : ShapesFactory::Instance()->selectableShapes())
            QVERIFY(registered != shape.get());
    }
}

void TestShapesFactory::stringListRoundTrip_data()
{
    // Each row gives a class name and the key and value pairs to follow it in the list. Rows
    // without pairs test the class with its default values.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("content");

    const QStringList none;
    QTest::newRow("bubble") << "ShapeBubble" << none;
    QTest::newRow("ellipsoid") << "ShapeEllipsoid" << none;
    QTest::newRow("circle") << "ShapeCircle" << none;
    QTest::newRow("ellipse") << "ShapeEllipse" << none;
    QTest::newRow("rectangle") << "ShapeRectangle" << none;
    QTest::newRow("square") << "ShapeSquare" << none;
    QTest::newRow("cube") << "ShapeCube" << none;
    QTest::newRow("box") << "ShapeBox" << none;
    QTest::newRow("rounded rectangle") << "ShapeRoundedRectangle" << none;
    QTest::newRow("rounded square") << "ShapeRoundedSquare" << none;
    QTest::newRow("rounded square gradient") << "ShapeRoundedSquareGradient" << none;
    QTest::newRow("rounded cube") << "ShapeRoundedCube" << none;
    QTest::newRow("rounded box") << "ShapeRoundedBox" << none;
    QTest::newRow("placeholder") << "ShapeImageDummy" << none;
    // Partly transparent, so the round trip covers alpha too. PNG is lossless, and the picture is
    // turned into text right here, so the row does not depend on this local image.
    QImage picture(6, 3, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 30, 180));
    QTest::newRow("image") << "ShapeImage"
                           << QStringList{"init", "1", "imagez64",
                                          Orbel::UIUtil::imageToCompressedBase64(
                                              &picture, QStringLiteral("PNG"))};
    QTest::newRow("polygon")
        << "ShapePolygon" << QStringList{"type", "kite", "points", "0,-0.5 0.5,0 0,0.5 -0.5,0 "};
    QTest::newRow("picture") << "ShapePicture"
                             << QStringList{"svg",
                                            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                            "viewBox=\"0 0 4 2\"><rect width=\"4\" height=\"2\" "
                                            "style=\"fill:#336699\"/></svg>"};
    QTest::newRow("poly-surface") << "ShapePolySurface"
                                  << QStringList{"points", "-0.5,-0.5 0.5,-0.5 0,0.5 ",
                                                 "darkness", "130", "silhouette",
                                                 "-0.5,-0.5 0.5,-0.5 0,0.5 "};
    // A whole surface travels as one list entry holding an XML element, so its quotes, commas and
    // semicolons must pass through the list unchanged.
    QTest::newRow("overlaid polygons")
        << "ShapeOverlaidPolygonSurfaces"
        << QStringList{"titlearea", "-0.25,-0.25 0.25,-0.25 0.25,0.25 ", "surface",
                       "<SurfaceData thickness=\"0.05\" transparency1=\"0\" transparency2=\"80\" "
                       "drawlines=\"true\" drawpolygon=\"true\" gradienttype=\"linear\" "
                       "gradientparams=\"1,1;0,0\" gradientstops=\"0;#000000,1;#ffffff\" "
                       "points=\"-0.5,-0.5 0.5,-0.5 0.5,0.5 \"/>"};
}

void TestShapesFactory::stringListRoundTrip()
{
    QFETCH(QString, className);
    QFETCH(QStringList, content);
    ShapesFactory* factory = ShapesFactory::Instance();

    // The list form is the class name first, then the pairs.
    std::unique_ptr<Shape> original(
        factory->createShapeFromStringList(QStringList(className) + content));
    QVERIFY(original);
    QCOMPARE(original->className(), className);

    const QStringList list = ShapesFactory::shapeToStringList(original.get());
    QCOMPARE(list.first(), className);
    std::unique_ptr<Shape> copy(factory->createShapeFromStringList(list));
    QVERIFY(copy);
    QCOMPARE(copy->className(), className);
    QVERIFY(copy->isEqual(original.get()));
    // Writing the copy again compares every attribute as text, in addition to what isEqual looks
    // at. The reference is the first list written, not the row's input, so a row need not use the
    // exact form the shape writes.
    QCOMPARE(ShapesFactory::shapeToStringList(copy.get()), list);
}

void TestShapesFactory::stringListFallbacks()
{
    ShapesFactory* factory = ShapesFactory::Instance();
    // An empty list and an unknown class both give null, and a null shape gives an empty list, so
    // callers have to check for these results.
    QVERIFY(!factory->createShapeFromStringList({}));
    QVERIFY(!factory->createShapeFromStringList({QStringLiteral("ShapeUnknown")}));
    QVERIFY(ShapesFactory::shapeToStringList(nullptr).isEmpty());

    // No bitmap shape is registered: the class name makes a new one and the
    // pairs apply to it.
    std::unique_ptr<Shape> image(factory->createShapeFromStringList(
        {QStringLiteral("ShapeImage"), QStringLiteral("type"), QStringLiteral("Photo"),
         QStringLiteral("txtl"), QStringLiteral("4")}));
    // dynamic_cast of null is null, so this line also guards the uses of the pointer below.
    QVERIFY(dynamic_cast<ShapeImage*>(image.get()));
    QCOMPARE(image->name(), QStringLiteral("photo"));
    QCOMPARE(image->titleLocation(), 4);

    // Class names compare exactly in the string-list form.
    QVERIFY(!factory->createShapeFromStringList({QStringLiteral("shapecircle")}));
}

void TestShapesFactory::lookupByAttributeListWithAndWithoutClassName()
{
    Shape* square = shapeByName(QStringLiteral("square"));
    QVERIFY(square);
    const QStringList attributes = square->attributeList();
    // The class name in front is optional for this lookup. All three forms must lead to the
    // registered square itself, not to a copy.
    QCOMPARE(shapeByAttributeList(attributes), square);
    QCOMPARE(shapeByAttributeList(QStringList(square->className()) + attributes), square);
    QCOMPARE(shapeByAttributeList(ShapesFactory::shapeToStringList(square)), square);

    QVERIFY(!shapeByAttributeList({}));
    // When a class name is given it has to fit: the square's attributes under the circle's class
    // name match nothing.
    QVERIFY(!shapeByAttributeList(QStringList(QStringLiteral("ShapeCircle")) + attributes));
    QStringList other = attributes;
    // Entry 1 is the value of the first pair. Changing it alone is enough to lose the match,
    // although the remaining pairs are still those of the square.
    other[1] = QStringLiteral("no such shape");
    QVERIFY(!shapeByAttributeList(other));
}

void TestShapesFactory::lookupById()
{
    Shape* star = shapeByName(QStringLiteral("star"));
    QVERIFY(star);
    QCOMPARE(shapeById(star->id()), star);
    QCOMPARE(ShapesFactory::Instance()->findShapeById(star->id()), star);
    // A newly generated id belongs to no registered shape.
    QVERIFY(!shapeById(QUuid::createUuid()));
}

void TestShapesFactory::categories()
{
    // Registering again (as start-up does) counts once.
    registerShapeResources();
    // A second registration must also leave the files reachable.
    QVERIFY(QFile::exists(QStringLiteral(":/shapes/callouts/callout 1.svg")));
    const QList<Shape*> all = ShapesFactory::Instance()->categorizedShapes();
    // arrows (9), callouts (16), geometric (9 built-in + 11), stars (1 + 4).
    QCOMPARE(all.size(), 9 + 16 + 20 + 5);
    QVERIFY(!all.contains(nullptr));

    // The categories follow one another in the list: arrows at 0 to 8, callouts at 9 to 24,
    // geometric at 25 to 44, stars at 45 to 49. Within geometric the nine built-in shapes come
    // first, in this fixed order, so the shape at 25 + 4 = 29 is the rectangle. Adding a shape to
    // a category moves every index after it.
    const QStringList builtIn = {"bubble", "ellipsoid", "circle", "ellipse", "rectangle",
                                 "square", "roundedrectangle", "roundedsquare",
                                 "roundedsquaregradient"};
    for (int i = 0; i < builtIn.size(); ++i)
        QCOMPARE(all.at(25 + i), shapeByName(builtIn.at(i)));
    QStringList geometricResources;
    for (int i = 34; i < 45; ++i)
        geometricResources << all.at(i)->name();
    // Sorted before comparing, so the test fixes which resource shapes are present but not their
    // order.
    geometricResources.sort();
    QCOMPARE(geometricResources,
             QStringList({"circle-quarter", "diamond", "heptagon", "hexagon", "octagon",
                          "parallelogram-horizontal", "parallelogram-vertical", "pentagon",
                          "trapezoid", "triangle-isoceles", "triangle-rightangle"}));
    // As in the geometric category, the built-in shape precedes the ones from resources.
    QCOMPARE(all.at(45), shapeByName(QStringLiteral("star")));

    QStringList callouts;
    for (int i = 9; i < 25; ++i)
        callouts << all.at(i)->name();
    QVERIFY(callouts.contains(QStringLiteral("callout 1")));
    QVERIFY(callouts.contains(QStringLiteral("callout sun")));

    // Every resource picture became a picture shape, recolourable through
    // its one gradient; the chevron writes its elements with a prefix, so
    // its gradient is not recognised and it keeps its own colours.
    QCOMPARE(resourceShapeFiles().size(), 40);
    for (const QString& file : resourceShapeFiles()) {
        // The registered name is the file name without its suffix, blanks included, as in "callout
        // 1".
        const QString name = QFileInfo(file).baseName();
        auto* picture = dynamic_cast<ShapePicture*>(shapeByName(name));
        QVERIFY2(picture, qPrintable(file));
        QVERIFY2(picture->isRecolorable() == (name != QLatin1String("arrow-chevron")),
                 qPrintable(file));
        QVERIFY2(!picture->outline().isEmpty(), qPrintable(file));
    }
}

// A copy of each of the factory's pictures, made from the text the factory
// scanned, has the outline and marker region of a fresh scan.
void TestShapesFactory::picturesMadeAgainMatchFreshScans()
{
    int pictures = 0;
    for (const Shape* shape : ShapesFactory::Instance()->categorizedShapes()) {
        const auto* picture = dynamic_cast<const ShapePicture*>(shape);
        if (!picture)
            continue;
        ++pictures;
        const std::unique_ptr<Shape> copy(picture->clone());
        auto* made = dynamic_cast<ShapePicture*>(copy.get());
        QVERIFY(made);
        // Copied by value on purpose: outline() returns a reference, and the update calls below
        // would change what it refers to, so the later comparison would always succeed.
        const QPolygonF outline = made->outline();
        const QPolygonF region = made->colorRegion();
        QCOMPARE(outline, picture->outline());
        made->updateOutline();
        made->updateColorRegion();
        QVERIFY2(made->outline() == outline, qPrintable(picture->name()));
        QVERIFY2(made->colorRegion() == region, qPrintable(picture->name()));
    }
    // Arrows, callouts, geometric and star pictures add up to 40. The count shows that the loop
    // did not skip them all.
    QCOMPARE(pictures, 9 + 16 + 11 + 4);
}

void TestShapesFactory::selectableShapesLeaveOutThePlaceholder()
{
    const QList<Shape*> shapes = selectableShapes();
    QVERIFY(shapes.contains(shapeByName(QStringLiteral("circle"))));
    // The placeholder can be found by name, as the name lookup test shows, but is not offered for
    // selection.
    QVERIFY(!shapes.contains(shapeByName(QStringLiteral("image"))));
    QVERIFY(!shapes.contains(nullptr));
}

void TestShapesFactory::iconShapes()
{
    // The placeholder draws the icon set's picture of an image.
    auto* placeholder = dynamic_cast<ShapeImageDummy*>(shapeByName(QStringLiteral("image")));
    QVERIFY(placeholder);
    const QString imageIcon = Orbel::IconDB::SVGIconDatabase::baseLayerFile(QStringLiteral("image"));
    // The icon may be absent from the icon set, and then nothing is required of the placeholder's
    // text.
    if (!imageIcon.isEmpty() && QFile::exists(imageIcon))
        QVERIFY(!placeholder->svgText().isEmpty());

    for (const char* iconName : {"toc", "bibref", "bib", "listofimagerefs", "table",
                                "listoftablerefs", "hyperlink"}) {
        const QString icon = QString::fromLatin1(iconName);
        const QString file = Orbel::IconDB::SVGIconDatabase::baseLayerFile(icon);
        Shape* shape = shapeByName(icon);
        // Without an icon file no shape may be registered under that name, so both outcomes are
        // tested, whichever icons are installed.
        if (file.isEmpty() || !QFile::exists(file)) {
            QVERIFY2(!shape, qPrintable(icon));
            continue;
        }
        QVERIFY2(dynamic_cast<ShapePicture*>(shape), qPrintable(icon));
        QCOMPARE(shape->titleLocation(), 1);
        // Icon shapes are reachable by name but belong to no category.
        QVERIFY(!ShapesFactory::Instance()->categorizedShapes().contains(shape));
    }
}

void TestShapesFactory::defaultTitleLocation()
{
    ShapesFactory* factory = ShapesFactory::Instance();
    const int before = shapeByName(QStringLiteral("circle"))->titleLocation();
    factory->setDefaultTitleLocation(-1);
    QCOMPARE(shapeByName(QStringLiteral("circle"))->titleLocation(), before);

    // "Title always underneath".
    factory->setDefaultTitleLocation(1);
    QCOMPARE(factory->defaultTitleLocation(), 1);
    // The setting is applied to shapes that are already registered, not just to ones made later.
    for (Shape* shape : factory->categorizedShapes())
        QCOMPARE(shape->titleLocation(), 1);
    // The placeholder is in no category, so the loop above does not cover it.
    QCOMPARE(shapeByName(QStringLiteral("image"))->titleLocation(), 1);

    // -1 forces nothing and restores nothing.
    factory->setDefaultTitleLocation(-1);
    QCOMPARE(shapeByName(QStringLiteral("circle"))->titleLocation(), 1);
    // The factory outlives this test, so the value set here is the one that later tests run with.
    factory->setDefaultTitleLocation(0);
}

void TestShapesFactory::loadShapeFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");

    QTest::newRow("svg") << "badge.svg" << "ShapePicture" << "badge";
    // Suffixes are matched in any case, and the shape's name comes out in lower case.
    QTest::newRow("svg upper-case suffix") << "Badge.SVG" << "ShapePicture" << "badge";
    QTest::newRow("svgx") << "badge.svgx" << "ShapePicture" << "badge";
    QTest::newRow("shape") << "kite.shape" << "ShapePolygon" << "kite";
    // This file holds the same SVG bytes as the others. The suffix alone decides whether a file is
    // read.
    QTest::newRow("other suffix") << "badge.txt" << "" << "";
    QTest::newRow("missing") << "missing.svg" << "" << "";
}

void TestShapesFactory::loadShapeFile()
{
    QFETCH(QString, fileName);
    QFETCH(QString, className);
    QFETCH(QString, name);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Failure to open the file gives an empty array, which the check below reports.
    const QByteArray svg = [] {
        QFile file(dataFile(QStringLiteral("badge.svg")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(!svg.isEmpty());
    // Returns false if the file cannot be opened or not all bytes are written.
    const auto put = [&dir](const QString& file, const QByteArray& bytes) {
        QFile out(dir.filePath(file));
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
    QVERIFY(put(QStringLiteral("badge.svg"), svg));
    // On a file system that ignores case this is the same file as badge.svg. The bytes are
    // identical, so both rows still hold.
    QVERIFY(put(QStringLiteral("Badge.SVG"), svg));
    QVERIFY(put(QStringLiteral("badge.txt"), svg));
    QVERIFY(put(QStringLiteral("badge.svgx"), Orbel::UIUtil::svgToSvgx(svg)));
    QVERIFY(QFile::copy(dataFile(QStringLiteral("kite.shape")), dir.filePath("kite.shape")));

    std::unique_ptr<Shape> shape(ShapesFactory::loadShapeFile(dir.filePath(fileName)));
    QCOMPARE(shape ? shape->className() : QString(), className);
    // Rows that expect no shape end here; an unexpected null has already failed the comparison
    // above.
    if (!shape)
        return;
    QCOMPARE(shape->name(), name);
    // The kite is a polygon and skips these checks, which concern pictures.
    if (auto* picture = dynamic_cast<ShapePicture*>(shape.get())) {
        QCOMPARE(picture->longName(), name);
        QCOMPARE(picture->displayName(), name);
        QVERIFY(picture->isRecolorable());
        QVERIFY(!picture->outline().isEmpty());
        QCOMPARE(picture->aspectRatio(nullptr), 2.0);
    }
}

void TestShapesFactory::shapeFileReadsPointsUnchanged()
{
    // With null data the file at the path is read.
    std::unique_ptr<ShapePolygon> shape(
        ShapesFactory::readShapeXml(dataFile(QStringLiteral("kite.shape")), nullptr));
    QVERIFY(shape);
    QCOMPARE(shape->name(), QStringLiteral("kite"));
    // The first polygon only; the empty part and the three-item part are
    // skipped; the point outside the unit square stays where it is.
    QCOMPARE(shape->points().toString(), QStringLiteral("0,-0.5 0.25,0 0,0.5 -0.25,0 2,1.5 "));
    QCOMPARE(shape->connections().toString(), QStringLiteral("0,-0.5 0.25,0 0,0.5 "));

    // The same from data in memory; the path is then not used.
    const QByteArray data = "<s><svg:polygon points=\"0,0 3,0 3,3\"/><point x=\"1\"/></s>";
    std::unique_ptr<ShapePolygon> fromData(
        ShapesFactory::readShapeXml(QStringLiteral("/no/such/file.shape"), &data));
    QVERIFY(fromData);
    // The data holds no name element, and the name is not derived from the path instead.
    QCOMPARE(fromData->name(), QString());
    QCOMPARE(fromData->points().toString(), QStringLiteral("0,0 3,0 3,3 "));
    QCOMPARE(fromData->connections().toString(), QStringLiteral("1,0 "));
}

void TestShapesFactory::shapeFileErrors_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("warning");

    // This XML is well formed but has no points, so null is returned. The empty warning text means
    // the test expects no message.
    QTest::newRow("no outline") << QByteArray("<shape><name>x</name><polygon/></shape>")
                                << QString();
    // The shape element is never closed. The pattern ends with $, so the message must finish with
    // the position of the error.
    QTest::newRow("malformed")
        << QByteArray("<shape><name>x</name>") << QStringLiteral(", line 1, column \\d+$");
    QTest::newRow("empty") << QByteArray() << QStringLiteral(", line \\d+, column \\d+$");
}

void TestShapesFactory::shapeFileErrors()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, warning);
    // Has to come before the call that warns. Qt Test also fails the row if the announced message
    // never appears, so this checks the warning rather than just hiding it.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QVERIFY(!ShapesFactory::readShapeXml(QString(), &data));
    // A file that cannot be read gives null, just as unusable data does.
    QVERIFY(!ShapesFactory::readShapeXml(dataFile(QStringLiteral("missing.shape")), nullptr));
}

// Not asserted: a sheet of every resource shape for a person to look at.
void TestShapesFactory::renderResourceShapeSheet()
{
    const QStringList files = resourceShapeFiles();
    const int cell = 96;
    const int columns = 8;
    // Rows are rounded up so that a last, partly filled row still fits: 40 files in 8 columns give
    // (40 + 7) / 8 = 5 rows, a sheet of 768 x 480.
    QImage sheet(columns * cell, int((files.size() + columns - 1) / columns) * cell,
                 QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < files.size(); ++i) {
        QSvgRenderer renderer(files.at(i));
        QVERIFY2(renderer.isValid(), qPrintable(files.at(i)));
        // The picture keeps its proportions within 80 x 72. One with a 2:1 view box becomes 80 x
        // 40.
        const QSizeF box = renderer.viewBoxF().size().scaled(cell - 16, cell - 24, Qt::KeepAspectRatio);
        // Centred across the cell, 4 from its top. File 10 is in column 2, row 1, so a picture 80
        // wide starts at (2 * 96 + 8, 96 + 4) = (200, 100).
        const QPointF corner((i % columns) * cell + (cell - box.width()) / 2,
                             (i / columns) * cell + 4);
        renderer.render(&painter, QRectF(corner, box));
        // The caption starts 78 below the top of the cell, while the picture ends at 4 + 72 = 76
        // at the latest, so the two never overlap.
        painter.drawText(QRectF((i % columns) * cell, (i / columns) * cell + cell - 18, cell, 16),
                         Qt::AlignCenter, QFileInfo(files.at(i)).baseName());
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artefacts");
    // Also succeeds if the folder is already there, so repeated runs overwrite the sheet.
    QDir().mkpath(folder);
    QVERIFY(sheet.save(folder + QStringLiteral("/shapes-sheet.png")));
}

// The factory keeps what it read and scanned for the next one made (a test
// run makes one per test function): that one holds the same pictures, in
// the same categories and order, with the same outlines.
void TestShapesFactory::aFactoryMadeAgainHoldsTheSamePictures()
{
    // Turns every categorized picture into one line of text: name, recolourable flag, points and
    // SVG. The list order records the order of the shapes.
    const auto pictures = [] {
        QStringList lines;
        for (const Shape* shape : ShapesFactory::Instance()->categorizedShapes()) {
            const auto* picture = dynamic_cast<const ShapePicture*>(shape);
            if (!picture)
                continue;
            QStringList points;
            for (const QPolygonF* polygon : {&picture->outline(), &picture->colorRegion()}) {
                // Seventeen significant digits tell any two different doubles apart, so even the
                // smallest change in a point shows.
                for (const QPointF& point : *polygon)
                    points << QString::number(point.x(), 'g', 17) + QLatin1Char(',') + QString::number(point.y(), 'g', 17);
                // Ends each polygon, so a point moving from the outline to the colour region could
                // not go unnoticed.
                points << QStringLiteral("|");
            }
            lines << picture->name() + QLatin1Char(' ') + QString::number(int(picture->isRecolorable())) + QLatin1Char(' ')
                    + points.join(QLatin1Char(' ')) + QLatin1Char(' ') + picture->svgText();
        }
        return lines;
    };
    // Plain text, which outlives the factory; shape pointers taken at this stage would not.
    const QStringList first = pictures();
    QCOMPARE(first.size(), 9 + 16 + 11 + 4);
    // Both singletons must be made again afterwards, and in the same order as at the start,
    // because the factory takes some shapes from the icon database.
    Orbel::Util::Singleton::destroyAll();
    Orbel::IconDB::SVGIconDatabase::create(2);
    ShapesFactory::create();
    QCOMPARE(pictures(), first);
}

ORBEL_TEST_GUILESS_MAIN(TestShapesFactory)
#include "tst_shapesfactory.moc"
