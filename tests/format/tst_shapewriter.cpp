/*
 * Turns shapes into their XML element text through shapeElement and checks that text. Classes with
 * little to write are compared as a whole string, so the order of attributes counts as well as
 * their values. Images, pictures and overlaid surfaces are parsed again and checked by element,
 * and escaped names, pictures and surfaces also go back through readAttributes into a fresh shape
 * that must agree with the first. Each test builds its own shapes and shares only the constant
 * attribute text, so the tests can run in any order.
 */
#include "core/uiutil/binarytext.h"
#include "shapes/shapebox.h"
#include "shapes/shapebubble.h"
#include "shapes/shapecircle.h"
#include "shapes/shapecube.h"
#include "shapes/shapeellipse.h"
#include "shapes/shapeellipsoid.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapeoverlaidpolygonsurfaces.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolygon.h"
#include "shapes/shapepolysurface.h"
#include "shapes/shaperectangle.h"
#include "shapes/shaperoundedbox.h"
#include "shapes/shaperoundedcube.h"
#include "shapes/shaperoundedrect.h"
#include "shapes/shaperoundedsquare.h"
#include "shapes/shaperoundedsquaregradient.h"
#include "shapes/shapesquare.h"
#include "tests/format/helper_xmltext.h"
#include "tests/support/testenvironment.h"

#include <QDomElement>
#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

using namespace Orbel::ShapeLib;
using Orbel::Test::parsed;

namespace {

using ShapeMaker = std::function<Shape*()>;

// The shape given its names and connection points the way a file gives them.
void name(Shape* shape, const QString& attributes)
{
    // The tag S is a mere carrier for the attributes. The tag a test expects later has to come
    // from the shape itself.
    shape->readAttributes(parsed(QStringLiteral("<S %1/>").arg(attributes)));
}

// Every name is stored in lower case.
const QString names = QStringLiteral("name=\"n\" longname=\"long\" dispname=\"disp\"");

} // namespace

// Lets a factory be a column of test data, since addColumn and QFETCH look a type up by its meta
// type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ShapeMaker)

class TestShapeWriter : public QObject
{
    Q_OBJECT

private slots:
    // Rows hold a factory and not a shape, so a shape exists only while its own row runs and is
    // freed there.
    void writesEveryClass_data()
    {
        QTest::addColumn<ShapeMaker>("make");
        QTest::addColumn<QString>("expected");
        // Gives the text of a shape with nothing but names: "ShapeBox" becomes <ShapeBox name="n"
        // longname="long" dispname="disp"/>. It has no connections attribute, so these rows also
        // check that none is written for a shape without connection points.
        const auto plain = [](const QString& element) {
            return QStringLiteral("<%1 %2/>").arg(element, names);
        };
        QTest::newRow("box") << ShapeMaker([] { return new ShapeBox; }) << plain("ShapeBox");
        QTest::newRow("rectangle") << ShapeMaker([] { return new ShapeRectangle; }) << plain("ShapeRectangle");
        QTest::newRow("square") << ShapeMaker([] { return new ShapeSquare; }) << plain("ShapeSquare");
        QTest::newRow("cube") << ShapeMaker([] { return new ShapeCube; }) << plain("ShapeCube");
        // The element name is spelled out in full and differs from the C++ class name
        // ShapeRoundedRect.
        QTest::newRow("rounded rectangle") << ShapeMaker([] { return new ShapeRoundedRect; })
                                           << plain("ShapeRoundedRectangle");
        QTest::newRow("rounded square") << ShapeMaker([] { return new ShapeRoundedSquare; })
                                        << plain("ShapeRoundedSquare");
        QTest::newRow("rounded square gradient") << ShapeMaker([] { return new ShapeRoundedSquareGradient; })
                                                 << plain("ShapeRoundedSquareGradient");
        QTest::newRow("rounded cube") << ShapeMaker([] { return new ShapeRoundedCube; }) << plain("ShapeRoundedCube");
        QTest::newRow("rounded box") << ShapeMaker([] { return new ShapeRoundedBox; }) << plain("ShapeRoundedBox");
        QTest::newRow("ellipse") << ShapeMaker([] { return new ShapeEllipse; }) << plain("ShapeEllipse");
        QTest::newRow("circle") << ShapeMaker([] { return new ShapeCircle; }) << plain("ShapeCircle");
        QTest::newRow("ellipsoid") << ShapeMaker([] { return new ShapeEllipsoid; }) << plain("ShapeEllipsoid");
        QTest::newRow("bubble") << ShapeMaker([] { return new ShapeBubble; }) << plain("ShapeBubble");
        QTest::newRow("poly surface") << ShapeMaker([] { return new ShapePolySurface; }) << plain("ShapePolySurface");
        QTest::newRow("image without picture") << ShapeMaker([] { return new ShapeImage; }) << plain("ShapeImage");
        // Each point is written as x,y and a space, the last one too, in the order given. The
        // points are set before the names are read, so the row also needs readAttributes to leave
        // them alone when the element has no polygon attribute.
        QTest::newRow("polygon") << ShapeMaker([] {
            auto* shape = new ShapePolygon;
            Orbel::UIUtil::Vec2DList points;
            points.append(Orbel::UIUtil::Vec2D(-0.5, 0.5));
            points.append(Orbel::UIUtil::Vec2D(0, -0.5));
            points.append(Orbel::UIUtil::Vec2D(0.5, 0.5));
            shape->setPoints(points);
            return shape;
        }) << QStringLiteral("<ShapePolygon %1 polygon=\"-0.5,0.5 0,-0.5 0.5,0.5 \"/>").arg(names);
    }
    void writesEveryClass()
    {
        QFETCH(ShapeMaker, make);
        QFETCH(QString, expected);
        // The factory returns a bare pointer, and the test takes ownership of it here.
        const std::unique_ptr<Shape> shape(make());
        name(shape.get(), names);
        QCOMPARE(Orbel::Test::shapeElement(shape.get()), expected);
    }

    void connectionsOnlyWhenThereAreSome()
    {
        ShapeCircle circle;
        // The leading space keeps the new attribute apart from dispname, which ends the shared
        // text.
        name(&circle, names + QStringLiteral(" connections=\"0,-0.5 0.5,0 \""));
        QCOMPARE(Orbel::Test::shapeElement(&circle),
                 QStringLiteral("<ShapeCircle %1 connections=\"0,-0.5 0.5,0 \"/>").arg(names));
    }

    void namesAreEscapedOnceMoreAndReadBackOnce()
    {
        ShapeCircle circle;
        circle.setName(QStringLiteral("a&<>\"b"));
        const QString text = Orbel::Test::shapeElement(&circle);
        // The stream escapes the text the writer escaped already.
        QVERIFY2(text.contains(QStringLiteral("name=\"a&amp;amp;&amp;lt;&amp;gt;&amp;quot;b\"")), qPrintable(text));
        // Two layers have to come off again: the XML parser turns &amp;amp; into &amp;, and
        // readAttributes turns that into &. With only one removed, the name would gain a layer at
        // each save.
        ShapeCircle read;
        read.readAttributes(parsed(text));
        QCOMPARE(read.name(), circle.name());
        // Saved and read again, nothing grows.
        QCOMPARE(Orbel::Test::shapeElement(&read), text);
    }

    void imagesKeepTransparencyAsPng_data()
    {
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("format");
        QTest::newRow("transparent") << true << "PNGImageZ64" << "PNG";
        QTest::newRow("opaque") << false << "PNGImageZ64" << "PNG";
    }
    void imagesKeepTransparencyAsPng()
    {
        QFETCH(bool, alpha);
        QFETCH(QString, element);
        QFETCH(QString, format);
        // The sides differ, so swapped width and height would fail the size check. Alpha 100 of
        // 255 is partly transparent, while RGB32 has no alpha channel at all.
        QImage image(8, 6, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(alpha ? QColor(255, 0, 0, 100) : QColor(Qt::red));
        ShapeImage shape;
        shape.setImage(image);
        const QDomElement shapeElement = parsed(Orbel::Test::shapeElement(&shape));
        const QDomElement content = shapeElement.firstChildElement();
        QCOMPARE(content.tagName(), element);
        // The picture is the one child element, with nothing after it.
        QVERIFY(content.nextSiblingElement().isNull());
        const QImage read = Orbel::UIUtil::imageFromCompressedBase64(content.text(), format);
        QCOMPARE(read.size(), image.size());
        // Holds both ways: an opaque image must not come back with an alpha channel.
        QCOMPARE(read.hasAlphaChannel(), alpha);
    }

    void picturesCarryTheirSvgx_data()
    {
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<QString>("svg");
        QTest::newRow("picture") << false
                                 << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                                    "<rect width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>";
        QTest::newRow("empty picture") << false << "";
        QTest::newRow("placeholder") << true << "";
    }
    void picturesCarryTheirSvgx()
    {
        QFETCH(bool, placeholder);
        QFETCH(QString, svg);
        // Both branches are held as ShapePicture, so the same checks serve the placeholder and the
        // ordinary picture.
        const std::unique_ptr<ShapePicture> shape(placeholder ? new ShapeImageDummy : new ShapePicture);
        // With an empty row setSvg is not called, and the shape stays as constructed. An SVGX64
        // child is expected even then.
        if (!svg.isEmpty())
            shape->setSvg(svg, false);
        const QDomElement element = parsed(Orbel::Test::shapeElement(shape.get()));
        QCOMPARE(element.tagName(), shape->className());
        const QDomElement content = element.firstChildElement();
        QCOMPARE(content.tagName(), QStringLiteral("SVGX64"));
        // Read back through the picture's own reader.
        ShapePicture read;
        // The reader is a plain ShapePicture in the placeholder row too, so its SVG text must
        // survive the change of class.
        read.readAttributes(element);
        QCOMPARE(read.svgText(), shape->svgText());
    }

    // Starts from text rather than setters: read, write, read again, then compare the two shapes.
    void overlaidSurfacesWriteTheirOwnParts()
    {
        const QString source = QStringLiteral(
            "<ShapeOverlaidPolygonSurfaces name=\"o\" longname=\"\" dispname=\"\" titlearea=\"-0.25,-0.25 0.25,-0.25 0.25,0.25 \">"
            "<SurfaceData thickness=\"0.01\" points=\"-0.5,-0.5 0.5,-0.5 0,0.5 \"/>"
            "<SurfaceData thickness=\"0.02\" points=\"-0.4,-0.4 0.4,-0.4 0,0.4 \"/>"
            "</ShapeOverlaidPolygonSurfaces>");
        ShapeOverlaidPolygonSurfaces shape;
        shape.readAttributes(parsed(source));
        QCOMPARE(shape.surfaces().size(), 2);
        const QString text = Orbel::Test::shapeElement(&shape);
        const QDomElement element = parsed(text);
        // The title area must come back character for character, including the space after its
        // last point.
        QCOMPARE(element.attribute(QStringLiteral("titlearea")), QStringLiteral("-0.25,-0.25 0.25,-0.25 0.25,0.25 "));
        // Two surfaces went in, so two must be written, neither dropped nor doubled.
        QCOMPARE(element.elementsByTagName(QStringLiteral("SurfaceData")).size(), 2);
        ShapeOverlaidPolygonSurfaces read;
        read.readAttributes(element);
        QVERIFY(read.isEqual(&shape));
    }

    // A null shape gives empty text. QString compares null and empty as equal, so either passes.
    void nothingForNoShape() { QCOMPARE(Orbel::Test::shapeElement(nullptr), QString()); }
};

ORBEL_TEST_MAIN(TestShapeWriter)
#include "tst_shapewriter.moc"
