#pragma once

#include "shapes/shapeactor.h"

class QXmlStreamWriter;

namespace Orbel::ShapeLib {
class Shape;
}

namespace Orbel::Persistence {

// Writes the child elements of a shape element: the picture of an image
// shape, the SVGX of a picture shape, the surfaces of an overlaid-surfaces
// shape and of a poly-surface shape; the other classes have none.
class XMLStreamShapeContentWriter : public ShapeLib::ShapeActor
{
public:
    explicit XMLStreamShapeContentWriter(QXmlStreamWriter* writer);
    ~XMLStreamShapeContentWriter() override;

    // The shape's element, named by its class, with its attributes and
    // content; nothing for a null shape.
    static void writeShape(QXmlStreamWriter* writer, ShapeLib::Shape* shape);

    void visit(ShapeLib::ShapePicture* shape) override;
    void visit(ShapeLib::ShapeSquare* shape) override;
    void visit(ShapeLib::ShapeImage* shape) override;
    void visit(ShapeLib::ShapeRoundedSquareGradient* shape) override;
    void visit(ShapeLib::ShapeRoundedSquare* shape) override;
    void visit(ShapeLib::ShapeRoundedCube* shape) override;
    void visit(ShapeLib::ShapeRoundedBox* shape) override;
    void visit(ShapeLib::ShapeRoundedRect* shape) override;
    void visit(ShapeLib::ShapeRectangle* shape) override;
    void visit(ShapeLib::ShapePolySurface* shape) override;
    void visit(ShapeLib::ShapeOverlaidPolygonSurfaces* shape) override;
    void visit(ShapeLib::ShapePolygon* shape) override;
    void visit(ShapeLib::ShapeEllipsoid* shape) override;
    void visit(ShapeLib::ShapeEllipse* shape) override;
    void visit(ShapeLib::ShapeCube* shape) override;
    void visit(ShapeLib::ShapeCircle* shape) override;
    void visit(ShapeLib::ShapeBubble* shape) override;
    void visit(ShapeLib::ShapeBox* shape) override;

    QXmlStreamWriter* writer;
};

} // namespace Orbel::Persistence
