/*
 * Turns a shape into the XML attributes of its already opened element. The overload for the
 * shape's class receives it, and derived classes hand it up by cast until an overload writes the
 * common attributes; the polygon, poly-surface and overlaid-surfaces classes then add their own.
 * The start tag must still be open in the stream writer, so this pass has to run before anything
 * is written inside the element.
 */
#include "format/xmlstreamshapeattribwriter.h"

#include "core/uiutil/vec2dlist.h"
#include "core/uiutil/xmlescape.h"
#include "shapes/shapebox.h"
#include "shapes/shapebubble.h"
#include "shapes/shapecircle.h"
#include "shapes/shapecube.h"
#include "shapes/shapeellipse.h"
#include "shapes/shapeellipsoid.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeoverlaidpolygonsurfaces.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolysurface.h"
#include "shapes/shapepolygon.h"
#include "shapes/shaperectangle.h"
#include "shapes/shaperoundedbox.h"
#include "shapes/shaperoundedcube.h"
#include "shapes/shaperoundedrect.h"
#include "shapes/shaperoundedsquare.h"
#include "shapes/shaperoundedsquaregradient.h"
#include "shapes/shapesquare.h"

#include <QString>
#include <QXmlStreamWriter>

namespace Orbel::Persistence {

using namespace Orbel::ShapeLib;

namespace {

// Shape texts are stored escaped once more than XML escapes them; the shape
// reader undoes exactly that one layer.
void writeEscaped(QXmlStreamWriter* writer, const QString& name, const QString& value)
{
    // Two layers result: A & B is escaped to A &amp; B here, and writeAttribute escapes the
    // ampersand again, so the file holds A &amp;amp; B.
    writer->writeAttribute(name, UIUtil::toXmlText(UIUtil::escapeXmlEntities(value)));
}

} // namespace

XMLStreamShapeAttribWriter::XMLStreamShapeAttribWriter(QXmlStreamWriter* writer)
    : writer(writer)
{
}

XMLStreamShapeAttribWriter::~XMLStreamShapeAttribWriter() = default;

void XMLStreamShapeAttribWriter::writeCommonAttributes(const Shape* shape)
{
    // Returning here does not stop the calling visit, so overloads that add attributes of their
    // own test both pointers again.
    if (!shape || !writer)
        return;
    writeEscaped(writer, QStringLiteral("name"), shape->name());
    writeEscaped(writer, QStringLiteral("longname"), shape->longName());
    writeEscaped(writer, QStringLiteral("dispname"), shape->displayName());
    // An empty connection list leaves the attribute out, whereas the three names above are written
    // even when empty.
    if (shape->connections().count() > 0)
        writeEscaped(writer, QStringLiteral("connections"), shape->connections().toString());
}

void XMLStreamShapeAttribWriter::visit(ShapePicture* shape)
{
    writeCommonAttributes(shape);
}

void XMLStreamShapeAttribWriter::visit(ShapeSquare* shape)
{
    // The cast picks the base class's overload; passing the pointer as it is would select this
    // same method and recurse without end. A null pointer stays null through the cast and is
    // caught in writeCommonAttributes.
    visit(static_cast<ShapeRectangle*>(shape));
}

void XMLStreamShapeAttribWriter::visit(ShapeImage* shape)
{
    writeCommonAttributes(shape);
}

void XMLStreamShapeAttribWriter::visit(ShapeRoundedSquareGradient* shape)
{
    // From here the chain runs through rounded square, square and rectangle, so the common
    // attributes are written once, at its end.
    visit(static_cast<ShapeRoundedSquare*>(shape));
}

void XMLStreamShapeAttribWriter::visit(ShapeRoundedSquare* shape)
{
    visit(static_cast<ShapeSquare*>(shape));
}

void XMLStreamShapeAttribWriter::visit(ShapeRoundedCube* shape)
{
    visit(static_cast<ShapeCube*>(shape));
}

void XMLStreamShapeAttribWriter::visit(ShapeRoundedBox* shape)
{
    visit(static_cast<ShapeBox*>(shape));
}

void XMLStreamShapeAttribWriter::visit(ShapeRoundedRect* shape)
{
    visit(static_cast<ShapeRectangle*>(shape));
}

void XMLStreamShapeAttribWriter::visit(ShapeRectangle* shape)
{
    writeCommonAttributes(shape);
}

void XMLStreamShapeAttribWriter::visit(ShapePolySurface* shape)
{
    writeCommonAttributes(shape);
    // The outline here, the surfaces as content: without them the shape
    // would come back empty and draw nothing.
    if (shape && writer && shape->silhouette().count() > 0)
        writer->writeAttribute(QStringLiteral("silhouette"), shape->silhouette().toString());
}

void XMLStreamShapeAttribWriter::visit(ShapeOverlaidPolygonSurfaces* shape)
{
    writeCommonAttributes(shape);
    if (shape && writer)
        shape->writeAttributes(writer);
}

void XMLStreamShapeAttribWriter::visit(ShapePolygon* shape)
{
    writeCommonAttributes(shape);
    // There is no test for an empty list, unlike the silhouette's: a polygon without points still
    // gets the attribute.
    if (shape && writer)
        writeEscaped(writer, QStringLiteral("polygon"), shape->points().toString());
}

void XMLStreamShapeAttribWriter::visit(ShapeEllipsoid* shape)
{
    visit(static_cast<ShapeEllipse*>(shape));
}

void XMLStreamShapeAttribWriter::visit(ShapeEllipse* shape)
{
    // Circles, bubbles and ellipsoids end here too.
    writeCommonAttributes(shape);
}

void XMLStreamShapeAttribWriter::visit(ShapeCube* shape)
{
    visit(static_cast<ShapeSquare*>(shape));
}

void XMLStreamShapeAttribWriter::visit(ShapeCircle* shape)
{
    visit(static_cast<ShapeEllipse*>(shape));
}

void XMLStreamShapeAttribWriter::visit(ShapeBubble* shape)
{
    visit(static_cast<ShapeCircle*>(shape));
}

void XMLStreamShapeAttribWriter::visit(ShapeBox* shape)
{
    writeCommonAttributes(shape);
}

} // namespace Orbel::Persistence
