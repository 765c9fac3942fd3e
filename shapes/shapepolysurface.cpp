/*
 * Holds a figure made of several polygons plus one separate outline, reads and writes it as
 * document attributes or a flat string list, and paints it. Painting goes through the surfaces,
 * while line crossings, the outline polygon and the size check in normalizePoints look at the
 * silhouette. Surfaces and darkness values are two lists tied by index, so code that removes or
 * reorders entries in one must do the same in the other.
 */
#include "shapes/shapepolysurface.h"

#include "core/uiutil/geometry.h"
#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QDomElement>
#include <QPainter>
#include <QPen>

namespace Orbel::ShapeLib {

ShapePolySurface::ShapePolySurface(const QUuid& id)
    : Shape(id)
{
    setName(QStringLiteral("PolySurface"));
    setLongName(tr("PolySurface"));
    setDisplayName(tr("PolySurface"));
}

QString ShapePolySurface::className() const
{
    return QStringLiteral("ShapePolySurface");
}

void ShapePolySurface::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

void ShapePolySurface::readAttributes(const QDomNode& element)
{
    Shape::readAttributes(element);
    const QDomElement self = element.toElement();
    if (self.isNull())
        return;
    if (self.hasAttribute(QStringLiteral("silhouette")))
        m_silhouette.fromString(self.attribute(QStringLiteral("silhouette")));
    // Files of older versions carry no surfaces: they leave the lists alone.
    QDomElement child = self.firstChildElement(QStringLiteral("Surface"));
    if (child.isNull())
        return;
    // Reached only when at least one Surface child exists, so the old lists give way to a complete
    // new set instead of growing.
    m_surfaces.clear();
    m_darkness.clear();
    for (; !child.isNull(); child = child.nextSiblingElement(QStringLiteral("Surface"))) {
        m_surfaces.append(UIUtil::Vec2DList(child.attribute(QStringLiteral("points"))));
        if (child.hasAttribute(QStringLiteral("darkness")))
            m_darkness.append(child.attribute(QStringLiteral("darkness")).toInt());
    }
}

bool ShapePolySurface::isEqual(const Shape* other) const
{
    if (!Shape::isEqual(other))
        return false;
    const auto* surface = dynamic_cast<const ShapePolySurface*>(other);
    return surface && surface->m_surfaces == m_surfaces && surface->m_darkness == m_darkness
        && surface->m_silhouette == m_silhouette;
}

Shape* ShapePolySurface::clone() const
{
    auto* shape = new ShapePolySurface();
    // copyFrom brings over the base state; the three members of this class follow by hand, and a
    // new member needs its own line here, in isEqual and in the string-list methods.
    shape->copyFrom(*this);
    shape->m_surfaces = m_surfaces;
    shape->m_darkness = m_darkness;
    shape->m_silhouette = m_silhouette;
    return shape;
}

QStringList ShapePolySurface::attributeList() const
{
    QStringList list = Shape::attributeList();
    for (const UIUtil::Vec2DList& surface : m_surfaces)
        list << QStringLiteral("points") << surface.toString();
    for (int value : m_darkness)
        list << QStringLiteral("darkness") << QString::number(value);
    list << QStringLiteral("silhouette") << m_silhouette.toString();
    return list;
}

void ShapePolySurface::setAttributeList(const QStringList& pairs)
{
    // Clearing first makes the list replace the content: without it a second call would append to
    // the surfaces of the first, and a list with no silhouette would keep the old one.
    m_surfaces.clear();
    m_darkness.clear();
    m_silhouette.clear();
    Shape::setAttributeList(pairs);
    // Stops one short of the end, so a trailing key without a value is ignored.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        const QString& key = pairs.at(i);
        const QString& value = pairs.at(i + 1);
        if (key == QLatin1String("points"))
            m_surfaces.append(UIUtil::Vec2DList(value));
        else if (key == QLatin1String("darkness"))
            m_darkness.append(value.toInt());
        else if (key == QLatin1String("silhouette"))
            m_silhouette.fromString(value);
    }
}

bool ShapePolySurface::intersectLine(const QPointF& from, const QPointF& to,
                                     const QPointF& itemPos, double scale,
                                     const ShapeDrawData* data, QPointF* out) const
{
    Q_UNUSED(scale)
    if (!data)
        return false;
    const QTransform& t = data->transform();
    const QPointF offset = data->shapeOffset();
    // Line ends and silhouette go through the same transform, so the crossing is looked for in one
    // common space; the result is mapped back below.
    const QPointF a = t.map(from - itemPos - offset);
    const QPointF b = t.map(to - itemPos - offset);
    const QPolygonF polygon =
        t.map(scaledPolygon(m_silhouette, data->size().width(), data->size().height()));
    QPointF hit;
    if (!UIUtil::intersectSegmentPolygon(polygon, a, b, &hit))
        return false;
    if (out)
        *out = data->inverseTransform().map(hit) + itemPos + offset;
    return true;
}

QPolygonF ShapePolySurface::outlinePolygon(const QPointF& pos, const ShapeDrawData* data) const
{
    return unitPointsToOutline(m_silhouette.toPolygonF(), pos, data);
}

// For a silhouette spanning 0..2 by 0..1 the centre (1, 0.5) moves to the origin and f becomes 1 /
// 2, giving -0.5..0.5 by -0.25..0.25. Surfaces get the same move and factor, so they keep their
// place relative to the silhouette.
void ShapePolySurface::normalizePoints()
{
    const QRectF bounds = m_silhouette.boundingRectF();
    if (bounds.top() >= -0.5 && bounds.bottom() <= 0.5 && bounds.left() >= -0.5
        && bounds.right() <= 0.5)
        return;
    const QPointF centre = bounds.center();
    if (!centre.isNull()) {
        const UIUtil::Vec2D move(-centre.x(), -centre.y());
        m_silhouette.translate(move);
        for (UIUtil::Vec2DList& surface : m_surfaces)
            surface.translate(move);
    }
    const double f = 1.0 / std::max(bounds.height(), bounds.width());
    // Only shrinks: a silhouette 0.8 across that merely lay off centre has f = 1.25 and keeps its
    // size after the move.
    if (f < 1.0) {
        m_silhouette.scale(f, f);
        for (UIUtil::Vec2DList& surface : m_surfaces)
            surface.scale(f, f);
    }
}

void ShapePolySurface::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                            const double& scale, bool selected, bool iconMode, bool antialias,
                            bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(shadowScale)
    Q_UNUSED(extraFlag)
    if (!painter || !data)
        return;
    const double w = size.width();
    const double h = size.height();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, antialias);
    painter->translate(data->shapeOffset());
    // Combined with the translation above, so points are transformed first and then shifted by the
    // offset.
    painter->setWorldTransform(data->transform(), true);
    applyBrushTransform(painter, data);
    QPen pen;
    pen.setWidthF(data->lineWidth());
    pen.setColor(data->lineColor());
    painter->setPen(pen);
    for (qsizetype i = 0; i < m_surfaces.size(); ++i) {
        // A surface without its own factor keeps the plain fill colour.
        const int factor = i < m_darkness.size() ? m_darkness.at(i) : 100;
        // QColor::darker takes a percentage: 100 leaves the colour as it is, 200 halves its
        // brightness.
        painter->setBrush(QBrush(data->fillColor().darker(factor), Qt::SolidPattern));
        painter->drawPolygon(scaledPolygon(m_surfaces.at(i), w, h), Qt::OddEvenFill);
    }
    if (m_surfaces.isEmpty())
        painter->drawPolygon(scaledPolygon(m_silhouette, w, h), Qt::OddEvenFill);
    painter->restore();
}

} // namespace Orbel::ShapeLib
