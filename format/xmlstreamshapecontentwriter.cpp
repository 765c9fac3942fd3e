/*
 * Writes a whole shape element into an XML stream: start tag, attributes, child elements, end tag.
 * writeShape is the entry point and sends two visitors to the shape in turn, first the attribute
 * writer and then an object of this class. Picture, image and surface data become child elements,
 * while classes described by their attributes alone have empty overloads. Both visitors share the
 * caller's stream writer and keep no other state.
 */
#include "format/xmlstreamshapecontentwriter.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/vec2dlist.h"
#include "format/xmlstreamshapeattribwriter.h"
#include "media/images/svgx.h"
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

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QXmlStreamWriter>

namespace Orbel::Persistence {

using namespace Orbel::ShapeLib;

XMLStreamShapeContentWriter::XMLStreamShapeContentWriter(QXmlStreamWriter* writer)
    : writer(writer)
{
}

XMLStreamShapeContentWriter::~XMLStreamShapeContentWriter() = default;

void XMLStreamShapeContentWriter::writeShape(QXmlStreamWriter* writer, Shape* shape)
{
    // A null shape leaves no element at all, so a caller may pass one on unchecked.
    if (!writer || !shape)
        return;
    writer->writeStartElement(shape->className());
    XMLStreamShapeAttribWriter attributes(writer);
    // This pass has to come before the content pass: once a child element is begun, the start tag
    // is closed and takes no more attributes.
    shape->accept(&attributes);
    XMLStreamShapeContentWriter content(writer);
    shape->accept(&content);
    writer->writeEndElement();
}

void XMLStreamShapeContentWriter::visit(ShapePicture* shape)
{
    if (!shape || !writer)
        return;
    // Written even for an empty picture, as the reader expects the element.
    writer->writeStartElement(QStringLiteral("SVGX64"));
    // The SVG text is taken as UTF-8 bytes, converted by svgToSvgx and put into base64, whose
    // characters cannot end the CDATA section.
    writer->writeCDATA(UIUtil::bytesToBase64(UIUtil::svgToSvgx(shape->svgText().toUtf8())));
    writer->writeEndElement();
}

// The empty overloads do not forward to a base class as the attribute writer's do, so a derived
// class that gains content must write it in its own overload.
void XMLStreamShapeContentWriter::visit(ShapeSquare*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeImage* shape)
{
    if (!shape || !writer)
        return;
    const QImage image = shape->image();
    // Unlike an empty picture shape, a null image gets no element.
    if (image.isNull())
        return;
    // PNG whether or not the picture is opaque: the shape keeps only the
    // decoded pixels, so JPEG would be encoded afresh on every save and the
    // picture would lose a little more each time. Readers take either form.
    writer->writeStartElement(QStringLiteral("PNGImageZ64"));
    writer->writeCDATA(UIUtil::imageToCompressedBase64(&image, QStringLiteral("PNG")));
    writer->writeEndElement();
}

void XMLStreamShapeContentWriter::visit(ShapeRoundedSquareGradient*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeRoundedSquare*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeRoundedCube*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeRoundedBox*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeRoundedRect*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeRectangle*)
{
}

void XMLStreamShapeContentWriter::visit(ShapePolySurface* shape)
{
    if (!shape || !writer)
        return;
    // One element per surface, in drawing order, with its darkening factor
    // when it has one.
    const QList<UIUtil::Vec2DList>& surfaces = shape->surfaces();
    // Factors belong to surfaces by index, and the list may be shorter: with three surfaces and
    // two factors, the third element has no darkness attribute. Factors beyond the last surface
    // are not written.
    const QList<int>& darkness = shape->darkness();
    for (qsizetype i = 0; i < surfaces.size(); ++i) {
        writer->writeStartElement(QStringLiteral("Surface"));
        writer->writeAttribute(QStringLiteral("points"), surfaces.at(i).toString());
        if (i < darkness.size())
            writer->writeAttribute(QStringLiteral("darkness"), QString::number(darkness.at(i)));
        writer->writeEndElement();
    }
}

void XMLStreamShapeContentWriter::visit(ShapeOverlaidPolygonSurfaces* shape)
{
    // The shape writes its child elements itself, as it does its own attributes in the attribute
    // writer.
    if (shape)
        shape->writeContent(writer);
}

// The points already stand in the polygon attribute.
void XMLStreamShapeContentWriter::visit(ShapePolygon*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeEllipsoid*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeEllipse*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeCube*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeCircle*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeBubble*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeBox*)
{
}

} // namespace Orbel::Persistence
