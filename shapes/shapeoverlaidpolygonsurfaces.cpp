/*
 * Keeps a short list of polygon surfaces in unit coordinates, paints them one over the other with
 * gradients built from the shape's fill colour, and converts them to and from XML. Two caches
 * derive from that list: one outline round all surfaces, used for line hits and the outline
 * polygon, and one simplified path per surface, used for painting. Whatever changes the list must
 * call rebuildOutline afterwards, or both caches go stale. Reading from a DOM element and from the
 * string list end in the same attribute helpers, which depend on the gradient kind being applied
 * first.
 */
#include "shapes/shapeoverlaidpolygonsurfaces.h"

#include "core/uiutil/geometry.h"
#include "core/uiutil/gradienttext.h"
#include "core/uiutil/valuetext.h"
#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace Orbel::ShapeLib {

namespace {

const QString kSurfaceTag = QStringLiteral("SurfaceData");

// Thickness and transparencies come from documents: out-of-range values are
// brought into range where they are used, never stored back.
double usableThickness(double thickness)
{
    // The finite test catches NaN and infinity, so neither reaches the pen width or the stroker;
    // both count as no thickness, as does a negative value.
    return std::isfinite(thickness) && thickness > 0 ? thickness : 0.0;
}

int alphaFromTransparency(int transparency)
{
    // Transparency 55 gives alpha 200. A stored 300 is clamped to 255 and gives alpha 0, and a
    // stored -5 gives the opaque 255.
    return 255 - std::clamp(transparency, 0, 255);
}

QPainterPath polygonPath(const UIUtil::Vec2DList& points, double sx, double sy)
{
    QPainterPath path;
    path.addPolygon(scaledPolygon(points, sx, sy));
    // Simplifying leaves a path without crossing edges. It follows the path's default odd-even
    // rule, so an area that the polygon winds round twice stays out of the fill.
    return path.simplified();
}

UIUtil::Vec2DList pointsFromText(const QString& text)
{
    return UIUtil::Vec2DList(text);
}

// The gradient kind and its geometry replace the whole gradient, so they are
// applied before the attributes that refine it.
void applyGradientType(const QString& value, QGradient* gradient)
{
    // Assigning a fresh gradient also resets stops, spread and coordinate mode to their defaults.
    // A text that yields none of the three kinds leaves the gradient as it was.
    switch (UIUtil::stringToGradientType(value)) {
    case QGradient::LinearGradient:
        *gradient = QLinearGradient();
        break;
    case QGradient::RadialGradient:
        *gradient = QRadialGradient();
        break;
    case QGradient::ConicalGradient:
        *gradient = QConicalGradient();
        break;
    default:
        break;
    }
}

void applyGradientParams(const QString& value, QGradient* gradient)
{
    // The kind already set decides how the text is parsed, so on a gradient without a kind the
    // parameters have no effect. Like the kind, they replace the gradient as a whole.
    switch (gradient->type()) {
    case QGradient::LinearGradient:
        *gradient = UIUtil::stringToLinearGradient(value);
        break;
    case QGradient::RadialGradient:
        *gradient = UIUtil::stringToRadialGradient(value);
        break;
    case QGradient::ConicalGradient:
        *gradient = UIUtil::stringToConicalGradient(value);
        break;
    default:
        break;
    }
}

// The attributes other than the gradient kind and geometry.
void applyPlainAttribute(const QString& name, const QString& value,
                         ShapeOverlaidPolygonSurfaces::SurfaceData* surface)
{
    if (name == QLatin1String("thickness"))
        surface->thickness = value.toDouble();
    else if (name == QLatin1String("transparency1"))
        surface->transparency1 = value.toInt();
    else if (name == QLatin1String("transparency2"))
        surface->transparency2 = value.toInt();
    else if (name == QLatin1String("drawlines"))
        surface->drawLines = UIUtil::stringToBool(value);
    else if (name == QLatin1String("drawpolygon"))
        surface->drawPolygon = UIUtil::stringToBool(value);
    else if (name == QLatin1String("gradientspread"))
        surface->gradient.setSpread(UIUtil::stringToGradientSpread(value));
    else if (name == QLatin1String("gradientcoordinatemode"))
        surface->gradient.setCoordinateMode(UIUtil::stringToGradientCoordinateMode(value));
    else if (name == QLatin1String("gradientstops"))
        surface->gradient.setStops(UIUtil::stringToGradientStops(value));
    else if (name == QLatin1String("points"))
        surface->points = pointsFromText(value);
}

// QGradient's own comparison reads the conical geometry of a gradient without
// a type, which a default QGradient never sets.
bool sameGradient(const QGradient& a, const QGradient& b)
{
    // One gradient with a kind is enough to use Qt's comparison. Two without a kind are compared
    // by the properties that are set for them too.
    if (a.type() != QGradient::NoGradient || b.type() != QGradient::NoGradient)
        return a == b;
    return a.spread() == b.spread() && a.coordinateMode() == b.coordinateMode()
        && a.interpolationMode() == b.interpolationMode() && a.stops() == b.stops();
}

QString gradientParamsText(const QGradient& gradient)
{
    switch (gradient.type()) {
    case QGradient::LinearGradient:
        return UIUtil::linearGradientToString(static_cast<const QLinearGradient&>(gradient));
    case QGradient::RadialGradient:
        return UIUtil::radialGradientToString(static_cast<const QRadialGradient&>(gradient));
    case QGradient::ConicalGradient:
        return UIUtil::conicalGradientToString(static_cast<const QConicalGradient&>(gradient));
    default:
        return QString();
    }
}

} // namespace

ShapeOverlaidPolygonSurfaces::ShapeOverlaidPolygonSurfaces(const QUuid& id)
    : Shape(id)
{
    setName(QStringLiteral("Overlaid Polygons"));
    setLongName(tr("Overlaid Polygons"));
    setDisplayName(tr("Overlaid Polygons"));
    rebuildOutline();
}

ShapeOverlaidPolygonSurfaces::~ShapeOverlaidPolygonSurfaces() = default;

QString ShapeOverlaidPolygonSurfaces::className() const
{
    return QStringLiteral("ShapeOverlaidPolygonSurfaces");
}

void ShapeOverlaidPolygonSurfaces::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

void ShapeOverlaidPolygonSurfaces::readAttributes(const QDomNode& element)
{
    Shape::readAttributes(element);
    const QDomElement self = element.toElement();
    // Without the attribute the present title area stays. The surfaces read below are likewise
    // added to those already held, whereas setAttributeList empties both first.
    if (self.hasAttribute(QStringLiteral("titlearea")))
        m_titleArea = pointsFromText(self.attribute(QStringLiteral("titlearea")));
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomElement childElement = child.toElement();
        if (childElement.isNull() || childElement.tagName() != kSurfaceTag)
            continue;
        // A new surface for each child means that attributes missing from the element keep the
        // defaults of SurfaceData and do not carry over from the previous child.
        SurfaceData surface;
        readSurface(childElement, &surface);
        if (m_surfaces.size() < MaxSurfaces)
            m_surfaces.append(surface);
    }
    // Needed even if no surface was read, since it brings the outline and the unit paths in line
    // with whatever the list now holds.
    rebuildOutline();
}

bool ShapeOverlaidPolygonSurfaces::isEqual(const Shape* other) const
{
    if (!Shape::isEqual(other))
        return false;
    const auto* shape = dynamic_cast<const ShapeOverlaidPolygonSurfaces*>(other);
    if (!shape || shape->m_surfaces.size() != m_surfaces.size()
        || shape->m_titleArea != m_titleArea)
        return false;
    // Surfaces are compared position by position, because the order decides which one lies on top.
    // Values are compared as stored: thickness -1 and 0 draw alike but make two shapes unequal.
    // The outline needs no test, as it follows from points and thickness.
    for (qsizetype i = 0; i < m_surfaces.size(); ++i) {
        const SurfaceData& a = m_surfaces.at(i);
        const SurfaceData& b = shape->m_surfaces.at(i);
        if (a.drawLines != b.drawLines || a.drawPolygon != b.drawPolygon
            || !sameGradient(a.gradient, b.gradient) || a.points != b.points
            || a.thickness != b.thickness || a.transparency1 != b.transparency1
            || a.transparency2 != b.transparency2)
            return false;
    }
    return true;
}

Shape* ShapeOverlaidPolygonSurfaces::clone() const
{
    auto* shape = new ShapeOverlaidPolygonSurfaces();
    shape->copyFrom(*this);
    shape->m_surfaces = m_surfaces;
    shape->m_titleArea = m_titleArea;
    // Outline and unit paths are derived data, so the copy builds its own once its surfaces are in
    // place.
    shape->rebuildOutline();
    return shape;
}

QStringList ShapeOverlaidPolygonSurfaces::attributeList() const
{
    QStringList list = Shape::attributeList();
    list << QStringLiteral("titlearea") << m_titleArea.toString();
    // The key repeats once per surface, so the result must be read as a sequence of pairs and not
    // as a map. The order of the pairs is the stacking order that setAttributeList restores.
    for (const SurfaceData& surface : m_surfaces) {
        QString text;
        QXmlStreamWriter writer(&text);
        writeSurface(&writer, surface);
        list << QStringLiteral("surface") << text;
    }
    return list;
}

void ShapeOverlaidPolygonSurfaces::setAttributeList(const QStringList& pairs)
{
    Shape::setAttributeList(pairs);
    m_surfaces.clear();
    m_titleArea.clear();
    // Strings are taken in pairs, and a last key without a value is skipped: with five strings the
    // loop runs for i = 0 and i = 2 only.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        const QString& key = pairs.at(i);
        const QString& value = pairs.at(i + 1);
        if (key == QLatin1String("titlearea")) {
            m_titleArea = pointsFromText(value);
        } else if (key == QLatin1String("surface")) {
            SurfaceData surface;
            parseSurface(value, &surface);
            if (m_surfaces.size() < MaxSurfaces)
                m_surfaces.append(surface);
        }
    }
    rebuildOutline();
}

bool ShapeOverlaidPolygonSurfaces::intersectLine(const QPointF& from, const QPointF& to,
                                                 const QPointF& itemPos, double scale,
                                                 const ShapeDrawData* data, QPointF* out) const
{
    Q_UNUSED(scale)
    if (!data)
        return false;
    const QTransform& t = data->transform();
    const QPointF offset = data->shapeOffset();
    const QPointF a = t.map(from - itemPos - offset);
    const QPointF b = t.map(to - itemPos - offset);
    // As the other shapes: the unit outline at the shape size, then the transform.
    const QSizeF& size = data->shapeSize();
    const QPolygonF polygon =
        t.map(QTransform::fromScale(size.width(), size.height()).map(m_outline));
    QPointF hit;
    if (!UIUtil::intersectSegmentPolygon(polygon, a, b, &hit))
        return false;
    // The caller may pass no target if it only wants to know whether the line hits. On a miss the
    // target is left untouched.
    if (out)
        *out = data->inverseTransform().map(hit) + itemPos + offset;
    return true;
}

QPolygonF ShapeOverlaidPolygonSurfaces::outlinePolygon(const QPointF& pos,
                                                       const ShapeDrawData* data) const
{
    return unitPointsToOutline(m_outline, pos, data);
}

QPainterPath ShapeOverlaidPolygonSurfaces::titleAreaPath(const QRectF& rect) const
{
    if (m_titleArea.count() == 0)
        return QPainterPath();
    return polygonPath(m_titleArea, rect.width(), rect.height());
}

void ShapeOverlaidPolygonSurfaces::draw(QPainter* painter, const QSizeF& size,
                                        const ShapeDrawData* data, const double& scale,
                                        bool selected, bool iconMode, bool antialias,
                                        bool fullOpacity, double shadowScale,
                                        bool extraFlag) const
{
    if (!painter || !data)
        return;
    painter->save();
    // The loop variable has to be a reference: drawSurface recognises the shape's own surfaces by
    // their address, and a copy would be simplified anew on each paint.
    for (const SurfaceData& surface : m_surfaces)
        drawSurface(surface, painter, size, data, scale, selected, iconMode, antialias,
                    fullOpacity, shadowScale, extraFlag);
    painter->restore();
}

void ShapeOverlaidPolygonSurfaces::writeAttributes(QXmlStreamWriter* writer) const
{
    if (!writer)
        return;
    writer->writeAttribute(QStringLiteral("titlearea"), m_titleArea.toString());
}

void ShapeOverlaidPolygonSurfaces::writeContent(QXmlStreamWriter* writer) const
{
    if (!writer)
        return;
    for (const SurfaceData& surface : m_surfaces)
        writeSurface(writer, surface);
}

QPainterPath ShapeOverlaidPolygonSurfaces::surfacePath(int index, const QRectF& rect) const
{
    // The range test has to come first, since at() must not be called with an index outside the
    // list.
    if (index < 0 || index >= m_surfaces.size() || m_surfaces.at(index).points.count() == 0)
        return QPainterPath();
    return polygonPath(m_surfaces.at(index).points, rect.width(), rect.height());
}

void ShapeOverlaidPolygonSurfaces::drawSurface(const SurfaceData& surface, QPainter* painter,
                                               const QSizeF& size, const ShapeDrawData* data,
                                               const double& scale, bool selected,
                                               bool iconMode, bool antialias,
                                               bool fullOpacity, double shadowScale,
                                               bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    if (!painter || !data || surface.points.count() == 0)
        return;
    const double w = size.width();
    const double h = size.height();

    painter->save();
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    // A copy is changed, so the stored surface stays as loaded. Only the stops at 0 and 1 are
    // overwritten with the fill colour and the two alphas; stops in between keep their stored
    // colours.
    QGradient gradient = surface.gradient;
    QColor color = data->fillColor();
    color.setAlpha(alphaFromTransparency(surface.transparency1));
    gradient.setColorAt(1.0, color);
    color.setAlpha(alphaFromTransparency(surface.transparency2));
    gradient.setColorAt(0.0, color);
    const QBrush brush(gradient);
    pen.setBrush(brush);
    painter->setBrush(brush);
    // The pen grows with the diagonal: a size of 300 x 400 has diagonal 500, so thickness 0.02
    // gives a width of 10. The cap comes before the conversion because a double too large for int
    // has no defined result. Fractions are cut off, and Qt draws a pen of width 0 as a line one
    // pixel wide.
    const double penWidth = std::sqrt(w * w + h * h) * usableThickness(surface.thickness);
    pen.setWidth(int(std::min(penWidth, 1e6)));

    painter->setRenderHint(QPainter::Antialiasing, antialias);
    // Later painter calls act on the points first, so a point goes through the data's transform
    // and is then moved by the offset. Swapping the two lines would rotate or scale the offset as
    // well.
    painter->translate(data->shapeOffset());
    painter->setWorldTransform(data->transform(), true);
    applyBrushTransform(painter, data);

    QList<QPointF> edges;
    const int n = surface.points.count();
    edges.reserve(2 * n);
    // Each edge is stored as its own pair of end points, and the modulo closes the ring: three
    // points give the edges 0-1, 1-2 and 2-0, six entries in all.
    for (int i = 0; i < n; ++i) {
        const UIUtil::Vec2D& p = surface.points.at(i);
        const UIUtil::Vec2D& q = surface.points.at((i + 1) % n);
        edges << QPointF(p.x * w, p.y * h) << QPointF(q.x * w, q.y * h);
    }
    // The painter already carries the transform, so the fill is scaled to
    // the drawing size exactly as the edge lines are. Simplifying is costly:
    // one of this shape's own surfaces has its unit path ready, while a
    // surface from elsewhere or a flat size is simplified here.
    const QPainterPath* unitPath = nullptr;
    // The match is by address, not by value, and the index is held within both lists.
    for (qsizetype i = 0; i < m_surfaces.size() && i < m_unitPaths.size(); ++i) {
        if (&m_surfaces.at(i) == &surface)
            unitPath = &m_unitPaths.at(i);
    }
    const QPainterPath path = unitPath && w > 0 && h > 0
        ? QTransform::fromScale(w, h).map(*unitPath)
        : polygonPath(surface.points, w, h);

    // A scale of exactly 1.0 means no shadow. The inner save and restore confine the grey brush,
    // the opacity and the shadow transform to this block, so the surface itself is painted with
    // its gradient again.
    if (shadowScale != 1.0) {
        painter->save();
        painter->setBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
        painter->setOpacity(0.5);
        painter->setTransform(shadowTransform(size, shadowScale), true);
        painter->drawPath(path);
        painter->restore();
    }
    // When lines are drawn too, the fill goes without a pen; otherwise a half-transparent border
    // would be laid on twice and look darker. With both flags off, only the shadow can appear.
    if (surface.drawPolygon) {
        painter->setPen(surface.drawLines ? QPen(Qt::NoPen) : pen);
        painter->drawPath(path);
    }
    if (surface.drawLines) {
        painter->setPen(pen);
        // The count is in lines, not points: n lines use up all 2 * n entries.
        painter->drawLines(edges.constData(), n);
    }
    painter->restore();
}

void ShapeOverlaidPolygonSurfaces::readSurface(const QDomElement& element, SurfaceData* surface)
{
    if (!surface)
        return;
    const QDomNamedNodeMap attributes = element.attributes();
    const QString type = element.attribute(QStringLiteral("gradienttype"));
    if (element.hasAttribute(QStringLiteral("gradienttype")))
        applyGradientType(type, &surface->gradient);
    // This has to follow the kind, which selects the parser for the parameters.
    if (element.hasAttribute(QStringLiteral("gradientparams")))
        applyGradientParams(element.attribute(QStringLiteral("gradientparams")),
                            &surface->gradient);
    // This pass meets the kind and the parameters again, but applyPlainAttribute does not know
    // their names and so leaves the gradient intact.
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        applyPlainAttribute(attribute.name(), attribute.value(), surface);
    }
}

void ShapeOverlaidPolygonSurfaces::parseSurface(const QString& text, SurfaceData* surface)
{
    if (!surface)
        return;
    // Attributes are applied in this order, not in that of the text. Kind and parameters each
    // replace the gradient, so both must stand before coordinate mode, spread and stops.
    static const QStringList order = {
        QStringLiteral("thickness"),     QStringLiteral("transparency1"),
        QStringLiteral("transparency2"), QStringLiteral("drawlines"),
        QStringLiteral("drawpolygon"),   QStringLiteral("gradienttype"),
        QStringLiteral("gradientparams"), QStringLiteral("gradientcoordinatemode"),
        QStringLiteral("gradientspread"), QStringLiteral("gradientstops"),
        QStringLiteral("points")};
    QXmlStreamReader reader(text);
    // atEnd also becomes true on a parse error, which ends the loop on malformed text. The tag is
    // matched at any depth, and if the text holds several such elements, later ones overwrite
    // values set by earlier ones.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement
            || reader.qualifiedName() != kSurfaceTag)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        for (const QString& name : order) {
            if (!attributes.hasAttribute(name))
                continue;
            const QString value = attributes.value(name).toString();
            if (name == QLatin1String("gradienttype"))
                applyGradientType(value, &surface->gradient);
            else if (name == QLatin1String("gradientparams"))
                applyGradientParams(value, &surface->gradient);
            else
                applyPlainAttribute(name, value, surface);
        }
    }
}

void ShapeOverlaidPolygonSurfaces::writeSurface(QXmlStreamWriter* writer,
                                                const SurfaceData& surface)
{
    if (!writer)
        return;
    const QGradient& gradient = surface.gradient;
    writer->writeStartElement(kSurfaceTag);
    // Thickness and transparencies are written as stored, even out of range, because the limits
    // apply only in drawing and in the outline.
    writer->writeAttribute(QStringLiteral("thickness"), UIUtil::doubleToString(surface.thickness));
    writer->writeAttribute(QStringLiteral("transparency1"), QString::number(surface.transparency1));
    writer->writeAttribute(QStringLiteral("transparency2"), QString::number(surface.transparency2));
    writer->writeAttribute(QStringLiteral("drawlines"), UIUtil::boolToString(surface.drawLines));
    writer->writeAttribute(QStringLiteral("drawpolygon"), UIUtil::boolToString(surface.drawPolygon));
    writer->writeAttribute(QStringLiteral("gradienttype"),
                           UIUtil::gradientTypeToString(gradient.type()));
    // A gradient without a kind has no geometry to write, and readers cope with the missing
    // attribute.
    if (gradient.type() != QGradient::NoGradient)
        writer->writeAttribute(QStringLiteral("gradientparams"), gradientParamsText(gradient));
    writer->writeAttribute(QStringLiteral("gradientspread"),
                           UIUtil::gradientSpreadToString(gradient.spread()));
    writer->writeAttribute(QStringLiteral("gradientcoordinatemode"),
                           UIUtil::gradientCoordinateModeToString(gradient.coordinateMode()));
    writer->writeAttribute(QStringLiteral("gradientstops"),
                           UIUtil::gradientStopsToString(gradient.stops()));
    writer->writeAttribute(QStringLiteral("points"), surface.points.toString());
    writer->writeEndElement();
}

void ShapeOverlaidPolygonSurfaces::rebuildOutline()
{
    QPainterPath all;
    // Under the default odd-even rule, an area covered by two surfaces would turn into a hole.
    // Winding fill counts turns, so two in the same direction still lie inside.
    all.setFillRule(Qt::WindingFill);
    m_unitPaths.clear();
    m_unitPaths.reserve(m_surfaces.size());
    for (const SurfaceData& surface : m_surfaces) {
        // A surface without points gets an empty path instead of being left out, which keeps the
        // two lists aligned for the lookup in drawSurface.
        m_unitPaths.append(surface.points.count() == 0 ? QPainterPath()
                                                        : polygonPath(surface.points, 1, 1));
        if (surface.points.count() == 0)
            continue;
        QPainterPath path;
        path.addPolygon(surface.points.toPolygonF());
        // The root of 2 is the diagonal of the unit square, so this matches the pen width in
        // drawSurface for a square size: thickness 0.1 gives about 0.141.
        const double s = std::sqrt(2.0) * usableThickness(surface.thickness);
        // The stroker turns a zero width into one unit, the whole shape: a
        // surface without thickness adds only its own polygon.
        if (s > 0) {
            QPainterPathStroker stroker;
            stroker.setWidth(s);
            stroker.setCapStyle(Qt::RoundCap);
            path.addPath(stroker.createStroke(path));
        }
        all.addPath(path);
        // Circles of the stroke's half width round off the corners, as the round caps of the
        // separately drawn edge lines do in drawSurface.
        if (s > 0) {
            for (const UIUtil::Vec2D& p : surface.points)
                all.addEllipse(QPointF(p.x, p.y), s / 2, s / 2);
        }
    }
    // All parts are merged and then put into a single polygon. If surfaces lie apart, Qt links
    // them by extra lines, so the outline can hold edges that belong to no surface.
    m_outline = all.simplified().toFillPolygon();
}

} // namespace Orbel::ShapeLib
