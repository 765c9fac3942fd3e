// Shapes from outside: shape files (XML with a name, connection points and an
// outline), SVG pictures made into shapes, and the stored forms that
// documents keep of every shape class (its XML element and its string list).
#include "fuzz/fuzzsupport.h"
#include "shapes/shape.h"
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
#include "shapes/shapesfactory.h"
#include "shapes/shapesquare.h"

#include <QDomDocument>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

using namespace Orbel;
using namespace Orbel::ShapeLib;

namespace {

// Hands one input to the shape factory's static readers, then to a new object of each class in the
// table below, and last to the factory instance. The results are only built and destroyed, not
// compared with anything.
template<typename T>
std::unique_ptr<Shape> make()
{
    return std::make_unique<T>();
}

// Wrapping each constructor in the same signature lets one loop cover classes of different types.
// A class left out of this list is not tried by that loop, and an entry needs a default
// constructor.
const std::vector<std::function<std::unique_ptr<Shape>()>> shapeClasses = {
    make<ShapeBox>,           make<ShapeBubble>,        make<ShapeCircle>,
    make<ShapeCube>,          make<ShapeEllipse>,       make<ShapeEllipsoid>,
    make<ShapeImage>,         make<ShapeImageDummy>,    make<ShapeOverlaidPolygonSurfaces>,
    make<ShapePicture>,       make<ShapePolygon>,       make<ShapePolySurface>,
    make<ShapeRectangle>,     make<ShapeRoundedBox>,    make<ShapeRoundedCube>,
    make<ShapeRoundedRect>,   make<ShapeRoundedSquare>, make<ShapeRoundedSquareGradient>,
    make<ShapeSquare>,
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication();
    // Created once, before the first input, because each run fetches the factory through
    // Instance().
    ShapesFactory::create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    const std::unique_ptr<Shape> shapeFile(ShapesFactory::readShapeXml(QStringLiteral("fuzz.shape"), &bytes));
    const std::unique_ptr<Shape> picture(ShapesFactory::createPictureShape(bytes, QStringLiteral("fuzz")));

    QDomDocument document;
    // Input that is not well-formed XML skips only readAttributes; the string list forms are still
    // tried.
    const bool parsed = bool(document.setContent(bytes));
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const auto& makeShape : shapeClasses) {
        if (parsed)
            makeShape()->readAttributes(document.documentElement());
        // A second new object, so nothing read from the XML carries over. The first line is
        // dropped here but kept for the factory call below: "a\nb\nc" gives b and c here, and
        // input without a newline gives an empty list.
        makeShape()->setAttributeList(lines.mid(1));
    }
    const std::unique_ptr<Shape> listed(ShapesFactory::Instance()->createShapeFromStringList(lines));
    return 0;
}
