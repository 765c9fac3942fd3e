/*
 * Declares the visitor that fills a shape element's start tag. A caller opens the element, passes
 * the visitor to the shape's accept, and writes child elements afterwards, since the stream takes
 * attributes only right after the start tag.
 */
#pragma once

#include "shapes/shapeactor.h"

class QString;
class QXmlStreamWriter;

namespace Orbel::ShapeLib {
class Shape;
}

namespace Orbel::Persistence {

// Writes the attributes of a shape element: the ones every shape has, then
// the class's own. Each class forwards to its base class's visit.
class XMLStreamShapeAttribWriter : public ShapeLib::ShapeActor
{
public:
    explicit XMLStreamShapeAttribWriter(QXmlStreamWriter* writer);
    ~XMLStreamShapeAttribWriter() override;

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

    // Borrowed from the caller, not owned, and has to outlive this object's visits. With a null
    // one the visits write nothing.
    QXmlStreamWriter* writer;

private:
    // Shared end of the forwarding chains; runs once per visited shape, before the attributes that
    // belong to its class.
    void writeCommonAttributes(const ShapeLib::Shape* shape);
};

} // namespace Orbel::Persistence
