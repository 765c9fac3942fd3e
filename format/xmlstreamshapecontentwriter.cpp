#include "format/xmlstreamshapecontentwriter.h"

#include "core/uiutil/binarytext.h"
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
    if (!writer || !shape)
        return;
    writer->writeStartElement(shape->className());
    XMLStreamShapeAttribWriter attributes(writer);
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
    writer->writeCDATA(UIUtil::bytesToBase64(UIUtil::svgToSvgx(shape->svgText().toUtf8())));
    writer->writeEndElement();
}

void XMLStreamShapeContentWriter::visit(ShapeSquare*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeImage* shape)
{
    if (!shape || !writer)
        return;
    const QImage image = shape->image();
    if (image.isNull())
        return;
    // JPEG keeps opaque photographs small; only PNG keeps transparency.
    const bool alpha = image.hasAlphaChannel();
    writer->writeStartElement(alpha ? QStringLiteral("PNGImageZ64") : QStringLiteral("JPEGImageZ64"));
    writer->writeCDATA(UIUtil::imageToCompressedBase64(&image, alpha ? QStringLiteral("PNG") : QStringLiteral("JPEG")));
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

void XMLStreamShapeContentWriter::visit(ShapePolySurface*)
{
}

void XMLStreamShapeContentWriter::visit(ShapeOverlaidPolygonSurfaces* shape)
{
    if (shape)
        shape->writeContent(writer);
}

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
