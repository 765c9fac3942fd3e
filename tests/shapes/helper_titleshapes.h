// The shapes the title layout and fit tests run over: four of the library's
// and one whose title area never holds a line.
#pragma once

#include "core/uiutil/vec2dlist.h"
#include "shapes/shapeellipse.h"
#include "shapes/shapepolygon.h"
#include "shapes/shaperectangle.h"
#include "shapes/shaperoundedrect.h"

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <memory>

namespace Orbel::Test {

// A title area made of two bands of opposite orientation whose signed
// centroid lies far below both: no line of the title can ever be placed, so a
// growing fit gives up after its last step.
class HollowTitleShape : public ShapeLib::ShapeRectangle
{
public:
    QPainterPath titleAreaPath(const QRectF& rect) const override
    {
        const double x = rect.x();
        const double y = rect.y();
        const double w = rect.width();
        const double h = rect.height();
        QPainterPath path;
        path.addRect(QRectF(x, y, w, 0.4 * h));
        path.moveTo(x, y + 0.6 * h);
        path.lineTo(x, y + 1.04 * h);
        path.lineTo(x + w, y + 1.04 * h);
        path.lineTo(x + w, y + 0.6 * h);
        path.closeSubpath();
        return path;
    }
};

// "ellipse", "rectangle", "roundedrectangle", "star" (concave: some lines
// cross the outline four times, and a larger size may hold a title that a
// smaller one a step below does not); any other name gives the hollow shape.
inline std::unique_ptr<ShapeLib::Shape> makeTitleTestShape(const QString& name)
{
    if (name == QLatin1String("ellipse"))
        return std::make_unique<ShapeLib::ShapeEllipse>();
    if (name == QLatin1String("rectangle"))
        return std::make_unique<ShapeLib::ShapeRectangle>();
    if (name == QLatin1String("roundedrectangle"))
        return std::make_unique<ShapeLib::ShapeRoundedRect>();
    if (name == QLatin1String("star")) {
        auto star = std::make_unique<ShapeLib::ShapePolygon>();
        star->setPoints(UIUtil::Vec2DList(QStringLiteral(
            "0,-0.5 0.12,-0.15 0.5,-0.15 0.2,0.08 0.3,0.5 0,0.25 -0.3,0.5 -0.2,0.08 -0.5,-0.15 "
            "-0.12,-0.15 ")));
        return star;
    }
    return std::make_unique<HollowTitleShape>();
}

} // namespace Orbel::Test
