/*
 * Implements a shape whose figure is a freely given list of points, m_points, the one state its
 * methods share. The points come from setPoints, an XML attribute or an attribute list, and stay
 * independent of any item size. Drawing, title area and line intersection each scale them afresh
 * to the size at hand, so nothing derived has to be refreshed when the points change.
 */
#include "shapes/shapepolygon.h"

#include "core/uiutil/geometry.h"
#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QPainter>
#include <QTransform>

namespace Orbel::ShapeLib {

ShapePolygon::ShapePolygon(const QUuid& id)
    : Shape(id)
{
    setName(QStringLiteral("Polygon"));
    setLongName(tr("Polygon"));
    setDisplayName(tr("Polygon"));
}

void ShapePolygon::setPoints(const UIUtil::Vec2DList& points)
{
    m_points = points;
}

QString ShapePolygon::className() const
{
    return QStringLiteral("ShapePolygon");
}

void ShapePolygon::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

// The XML attribute is called "polygon", while the attribute list uses the key "points"; the two
// names are not interchangeable. Without the attribute, the current points stay as they are.
void ShapePolygon::readAttributes(const QDomNode& element)
{
    Shape::readAttributes(element);
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (attribute.name() == QLatin1String("polygon"))
            m_points.fromString(attribute.value());
    }
}

bool ShapePolygon::isEqual(const Shape* other) const
{
    if (!Shape::isEqual(other))
        return false;
    const auto* polygon = dynamic_cast<const ShapePolygon*>(other);
    return polygon && polygon->m_points == m_points;
}

// Nothing here keeps the new shape, so the caller has to take it over.
Shape* ShapePolygon::clone() const
{
    auto* shape = new ShapePolygon();
    shape->copyFrom(*this);
    shape->m_points = m_points;
    return shape;
}

QStringList ShapePolygon::attributeList() const
{
    return Shape::attributeList() << QStringLiteral("points") << m_points.toString();
}

void ShapePolygon::setAttributeList(const QStringList& pairs)
{
    Shape::setAttributeList(pairs);
    // Keys sit at even positions, each followed by its value. The bound i + 1 skips a trailing key
    // without one: of five entries, only 0 and 2 are tested as keys. The first "points" wins.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs.at(i) == QLatin1String("points")) {
            m_points.fromString(pairs.at(i + 1));
            break;
        }
    }
}

// Returns false without touching out when nothing is hit; out may be null if only the answer
// matters. itemPos and the shape offset are taken off both ends first and added back to the hit,
// which is therefore in the same coordinates as from and to.
bool ShapePolygon::intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                                 double scale, const ShapeDrawData* data, QPointF* out) const
{
    Q_UNUSED(scale)
    if (!data)
        return false;
    const QTransform& t = data->transform();
    // A flattened shape has no outline to meet (and no inverse to map a
    // crossing back with).
    if (!t.isInvertible())
        return false;
    const QPointF offset = data->shapeOffset();
    const QPointF a = t.map(from - itemPos - offset);
    const QPointF b = t.map(to - itemPos - offset);
    // At the item size, so the link ends where the idea's frame is.
    const QPolygonF polygon =
        t.map(scaledPolygon(m_points, data->size().width(), data->size().height()));
    QPointF hit;
    if (!UIUtil::intersectSegmentPolygon(polygon, a, b, &hit))
        return false;
    if (out)
        *out = data->inverseTransform().map(hit) + itemPos + offset;
    return true;
}

QPolygonF ShapePolygon::outlinePolygon(const QPointF& pos, const ShapeDrawData* data) const
{
    return unitPointsToOutline(m_points.toPolygonF(), pos, data);
}

QPainterPath ShapePolygon::unitOutlinePath() const
{
    QPainterPath path;
    path.addPolygon(scaledPolygon(m_points, 1.2, 1.2));
    // addPolygon leaves the subpath open, so the last edge back to the first point has to be
    // added.
    path.closeSubpath();
    return path;
}

QPainterPath ShapePolygon::titleAreaPath(const QRectF& rect) const
{
    QPainterPath path;
    path.addPolygon(scaledPolygon(m_points, rect.width(), rect.height()));
    path.closeSubpath();
    return path;
}

void ShapePolygon::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                        const double& scale, bool selected, bool iconMode, bool antialias,
                        bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    const QPolygonF figure = scaledPolygon(m_points, size.width(), size.height());
    // The callback refers to the local figure and must not be run after this call returns. With
    // the odd-even rule, the centre of a five-pointed star drawn in one stroke stays unfilled.
    drawGeometricFigure(painter, size, data, antialias, shadowScale, nullptr,
                        [&figure](QPainter* p) { p->drawPolygon(figure, Qt::OddEvenFill); });
}

} // namespace Orbel::ShapeLib
