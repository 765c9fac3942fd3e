#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class QImage;
class QPainter;

namespace Orbel::MMView {

// The drop shadow under an idea's title: the title's glyphs in the shadow
// colour, blurred and drawn at an offset, both measured in device pixels.
// The blurred picture is made once per look (the caller's key for text,
// font and layout, with colour, radius and device scale) and kept in one
// program-wide cache bounded by memory, so a repaint draws one picture
// instead of rendering the title offscreen and blurring it again.
class TitleShadow
{
public:
    // Draws the shadow of what drawText paints inside textRect (item
    // coordinates) under painter. False when nothing was drawn: an empty
    // rectangle, a degenerate transform, or a picture too large to make.
    static bool draw(QPainter* painter, const QString& key, const QRectF& textRect, double radius,
                     const QPointF& offset, const QColor& colour, const std::function<void(QPainter*)>& drawText);
    // Spreads an alpha mask by about radius pixels (three box passes each
    // way, close to a Gaussian).
    static void blurAlpha(QImage& mask, double radius);
    static int cachedCount();
    static void clearCache();
    // How far beyond textRect (item coordinates) the shadow may reach when
    // drawn at the device scale given.
    static QMarginsF reach(double radius, const QPointF& offset, double scale);
    // Longest side in device pixels a shadow picture may have.
    static constexpr int MaxSide = 4096;
};

} // namespace Orbel::MMView
