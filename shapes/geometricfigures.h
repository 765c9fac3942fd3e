// Drawing and geometry shared by the geometric shape families (ellipses,
// rectangles, rounded shapes).
#pragma once

#include "core/uiutil/vec2dlist.h"

#include <QGradientStops>
#include <QPolygonF>
#include <QRadialGradient>

#include <functional>

class QBrush;
class QColor;
class QPainter;
class QPointF;
class QSizeF;

namespace Orbel::ShapeLib {

class ShapeDrawData;

// The drawing sequence of a geometric shape: antialiasing from the flag,
// translation by the shape offset, a half-transparent dark-grey ground
// shadow squashed by shadowScale when it differs from 1.0, the data's
// transform combined, the fill (the caller's brush with the data's inverse
// transform as brush transform, or ownBrush when given), a pen of the data's
// line width and colour, then the figure. The painter is left as it was.
void drawGeometricFigure(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                         bool antialias, double shadowScale, const QBrush* ownBrush,
                         const std::function<void(QPainter*)>& figure);

// Colour stops of the highlight gradients: for a grey of red 128 or more the
// grey then a darker grey at 1.0; for a darker grey a lighter grey then the
// grey at secondStop; for any other colour the colour lightened by
// lighterFactor then the colour at secondStop.
QGradientStops highlightGradientStops(const QColor& color, double secondStop, int lighterFactor);

// The highlight of a fill colour over a figure of figureSize centred on the
// origin: a radial gradient centred a quarter of the size towards the upper
// left, of radius radiusFactor times the size's diagonal, with the stops of
// highlightGradientStops.
QRadialGradient highlightGradient(const QSizeF& figureSize, double radiusFactor,
                                  const QColor& color, double secondStop, int lighterFactor);

// Unit-space points scaled by sx and sy about the origin.
QPolygonF scaledPolygon(const UIUtil::Vec2DList& points, double sx, double sy);

// Where a link segment crosses the axis-parallel ellipse of the data's shape
// size (see Shape::intersectLine for the arguments).
bool intersectShapeEllipse(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                           const ShapeDrawData* data, QPointF* out);
// The same along a line of points (see Shape::intersectLineAlong): each
// point is mapped once, in the same arithmetic, so that every segment gives
// what intersectShapeEllipse gives it.
qsizetype intersectShapeEllipseAlong(const QPolygonF& line, bool backward, const QPointF& itemPos,
                                     const ShapeDrawData* data, QPointF* out);

// Unit-space points turned into an outline in item coordinates at pos; an
// empty polygon when the data's transform is degenerate.
QPolygonF unitPointsToOutline(const QPolygonF& unitPoints, const QPointF& pos,
                              const ShapeDrawData* data);

} // namespace Orbel::ShapeLib
