/*
 * Declares double dispatch over the concrete shapes: a caller holding only a Shape hands a visitor
 * to accept, and the overload chosen there tells the visitor the real class. Since each visit is
 * pure virtual, adding a shape class here obliges every concrete visitor to handle it.
 */
#pragma once

namespace Orbel::ShapeLib {

// Forward declarations suffice for the pointer parameters; a visitor that uses a shape's members
// needs that shape's own header.
class ShapePicture;
class ShapeSquare;
class ShapeImage;
class ShapeRoundedSquareGradient;
class ShapeRoundedSquare;
class ShapeRoundedCube;
class ShapeRoundedBox;
class ShapeRoundedRect;
class ShapeRectangle;
class ShapePolySurface;
class ShapeOverlaidPolygonSurfaces;
class ShapePolygon;
class ShapeEllipsoid;
class ShapeEllipse;
class ShapeCube;
class ShapeCircle;
class ShapeBubble;
class ShapeBox;

// Visitor over the concrete shape classes; each shape's accept calls the
// visit for its own class (the placeholder picture reaches the picture's).
class ShapeActor
{
public:
    virtual ~ShapeActor();

    // The overloads differ only in pointer type. A subclass that does not override accept arrives
    // at its base class's visit.
    virtual void visit(ShapePicture* shape) = 0;
    virtual void visit(ShapeSquare* shape) = 0;
    virtual void visit(ShapeImage* shape) = 0;
    virtual void visit(ShapeRoundedSquareGradient* shape) = 0;
    virtual void visit(ShapeRoundedSquare* shape) = 0;
    virtual void visit(ShapeRoundedCube* shape) = 0;
    virtual void visit(ShapeRoundedBox* shape) = 0;
    virtual void visit(ShapeRoundedRect* shape) = 0;
    virtual void visit(ShapeRectangle* shape) = 0;
    virtual void visit(ShapePolySurface* shape) = 0;
    virtual void visit(ShapeOverlaidPolygonSurfaces* shape) = 0;
    virtual void visit(ShapePolygon* shape) = 0;
    virtual void visit(ShapeEllipsoid* shape) = 0;
    virtual void visit(ShapeEllipse* shape) = 0;
    virtual void visit(ShapeCube* shape) = 0;
    virtual void visit(ShapeCircle* shape) = 0;
    virtual void visit(ShapeBubble* shape) = 0;
    virtual void visit(ShapeBox* shape) = 0;
};

} // namespace Orbel::ShapeLib
