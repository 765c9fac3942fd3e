/*
 * Keeps one idea's drawing state in step with the shape that draws it. Setters drop unchanged
 * values and store new ones through ShapeDrawData before the shape reacts: colours go to
 * updateColors, while transform, text, font and title location end in applyZoom, which lays the
 * title out again. The shape sits in a QPointer that turns null when the shape is destroyed, hence
 * the tests before forwarding.
 */
#include "shapes/shapeclient.h"

#include "shapes/shape.h"
#include "shapes/shapeimagedummy.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace Orbel::ShapeLib {

ShapeClient::ShapeClient(Shape* shape, const QTransform& transform, double zoom,
                         const QString& text, const QFont& font, int titleLocation)
    : ShapeDrawData(transform, text, font, titleLocation)
    , m_zoom(zoom)
    , m_shape(shape)
    , m_unzoomedFont(font)
{
    if (!shape)
        bindPlaceholder();
}

ShapeClient::~ShapeClient()
{
    // If the placeholder is already gone the pointer is null, and deleting null does nothing.
    if (m_ownsShape)
        delete m_shape.data();
}

bool ShapeClient::setTransform(const QTransform& transform)
{
    if (transform == this->transform())
        return false;
    // Stored first, because the layout started by applyZoom reads the transform from this object.
    ShapeDrawData::setTransform(transform);
    applyZoom();
    return true;
}

void ShapeClient::setFillStyle(int style)
{
    if (style == fillStyle())
        return;
    ShapeDrawData::setFillStyle(style);
    if (m_shape)
        m_shape->updateColors(this);
}

bool ShapeClient::setFillColor(const QColor& color)
{
    if (color == fillColor())
        return false;
    ShapeDrawData::setFillColor(color);
    if (m_shape)
        m_shape->updateColors(this);
    return true;
}

bool ShapeClient::setLineColor(const QColor& color)
{
    if (color == lineColor())
        return false;
    ShapeDrawData::setLineColor(color);
    if (m_shape)
        m_shape->updateColors(this);
    return true;
}

void ShapeClient::updateText(const QString& text, bool fit)
{
    if (text == this->text())
        return;
    // The order matters: the fit has to see the new text, and the final layout has to see the
    // transform that the fit may have rescaled.
    ShapeDrawData::setText(text);
    if (fit && m_shape)
        m_shape->fitTitle(this);
    applyZoom();
}

void ShapeClient::updateFont(const QFont& font, bool fit)
{
    // Compared with the unzoomed font, since the drawing font is scaled: at zoom 2 a 10 point font
    // is drawn at 20 points and would not match itself.
    if (font == m_unzoomedFont)
        return;
    m_unzoomedFont = font;
    if (fit && m_shape)
        m_shape->fitTitle(this);
    applyZoom();
}

void ShapeClient::updateTitleLocation(int location, bool fit)
{
    if (location == titleLocation())
        return;
    ShapeDrawData::setTitleLocation(location);
    if (fit && m_shape)
        m_shape->fitTitle(this);
    applyZoom();
}

QImage ShapeClient::previewImage() const
{
    if (!m_shape)
        return QImage();
    return m_shape->previewImage();
}

Shape* ShapeClient::boundShape() const
{
    return m_shape.data();
}

void ShapeClient::setShape(Shape* shape)
{
    // Handing the client its own placeholder back keeps it alive and owned. A null shape replaces
    // an owned placeholder with a new one.
    if (m_ownsShape && m_shape != shape) {
        delete m_shape.data();
        m_ownsShape = false;
    }
    if (shape)
        m_shape = shape;
    else
        bindPlaceholder();
    applyZoom();
}

void ShapeClient::fitShapeToTitle()
{
    if (m_shape)
        m_shape->fitTitle(this);
}

bool ShapeClient::titleFits(double scale) const
{
    if (!m_shape)
        return false;
    return m_shape->titleFits(scale, this);
}

QPolygonF ShapeClient::outlinePolygon(const QPointF& pos) const
{
    if (!m_shape)
        return QPolygonF();
    return m_shape->outlinePolygon(pos, this);
}

bool ShapeClient::linkAttachPoint(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                                  QPointF* out) const
{
    if (!m_shape)
        return false;
    return m_shape->linkAttachPoint(from, to, itemPos, m_zoom, this, out);
}

qsizetype ShapeClient::linkAttachPointAlong(const QPolygonF& line, bool backward, const QPointF& itemPos,
                                            QPointF* out) const
{
    if (!m_shape)
        return -1;
    return m_shape->linkAttachPointAlong(line, backward, itemPos, m_zoom, this, out);
}

void ShapeClient::paint(QPainter* painter, bool selected, const QColor& selectionColor,
                        bool presentationHighlight, double shadowScale, bool extraFlag,
                        double opacity)
{
    if (!m_shape || !painter)
        return;
    const double previousOpacity = painter->opacity();
    // Opacities multiply: a painter at 0.5 and a request of 0.4 give 0.2. Full opacity overrides
    // both.
    painter->setOpacity(m_fullOpacity ? 1.0 : previousOpacity * opacity);
    m_shape->paint(painter, this, m_zoom, selected, false, true, m_fullOpacity, shadowScale,
                   extraFlag);
    // Restored before the frame is drawn, so the idea's own opacity does not fade the frame.
    painter->setOpacity(previousOpacity);

    if (!selected)
        return;
    // A shape may suppress the ordinary selection frame, but not the presentation highlight.
    if (m_shape->hidesSelectionFrame() && !presentationHighlight)
        return;

    const QPen pen = presentationHighlight
        ? QPen(QBrush(m_presentationHighlightColor, Qt::SolidPattern),
               m_presentationHighlightLineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)
        : QPen(QBrush(selectionColor, Qt::SolidPattern), m_selectedItemLineWidth, Qt::DotLine,
               Qt::RoundCap, Qt::RoundJoin);
    // Inside the item, so that the stroke does not reach beyond it.
    const int w = int(size().width());
    const int h = int(size().height());
    const int hw = w / 2;
    const int hh = h / 2;
    // Half the pen width, cut to a whole number, moves the frame inwards. An item of 101 by 60
    // with a pen of 4 gives hw 50, hh 30 and p 2: the frame runs from (-48, -28) to (48, 28) and
    // its stroke ends at 50 and 30.
    const int p = int(pen.widthF()) / 2;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(pen);
    painter->drawRect(QRectF(QPointF(p - hw, p - hh), QPointF(hw - p, hh - p)));
    painter->restore();
}

void ShapeClient::setZoom(const double& zoom, bool apply)
{
    if (zoom == 0.0)
        return;
    m_zoom = zoom;
    if (apply)
        applyZoom();
}

QFont ShapeClient::zoomedFont(const QFont& unzoomed, double zoom)
{
    QFont font = unzoomed;
    // QFont reports a point size of -1 when the font was set in pixels, so such fonts take the
    // other branch.
    if (unzoomed.pointSizeF() > 0) {
        // Single precision, as fonts store their sizes.
        const float size = float(unzoomed.pointSizeF());
        const float zoomed = float(size * zoom);
        if (zoomed > 0)
            font.setPointSizeF(zoomed);
    } else if (unzoomed.pixelSize() > 0) {
        // Pixel sizes are whole: 13 at zoom 1.5 is 19.5 and becomes 20. A result of 0, as from 4
        // at zoom 0.1, is not applied and the font keeps its unzoomed size.
        const int zoomed = int(std::lround(unzoomed.pixelSize() * zoom));
        if (zoomed > 0)
            font.setPixelSize(zoomed);
    }
    return font;
}

void ShapeClient::applyZoom()
{
    // Starts from the unzoomed font each time, so repeated calls do not compound the zoom. The
    // font is set before the layout, which takes this client as its data.
    ShapeDrawData::setFont(zoomedFont(m_unzoomedFont, m_zoom));
    if (m_shape)
        m_shape->applyTitleLayout(m_zoom, this);
}

void ShapeClient::setPresentationHighlightColor(const QColor& color)
{
    m_presentationHighlightColor = color;
}

void ShapeClient::setPresentationHighlightLineWidth(int width)
{
    m_presentationHighlightLineWidth = width;
}

void ShapeClient::setSelectedItemLineWidth(int width)
{
    m_selectedItemLineWidth = width;
}

// Overwrites the pointer without deleting anything, so a caller must first dispose of a
// placeholder still owned, as setShape does.
void ShapeClient::bindPlaceholder()
{
    // Never registered with the factory; the client deletes it.
    m_shape = new ShapeImageDummy();
    m_ownsShape = true;
}

} // namespace Orbel::ShapeLib
