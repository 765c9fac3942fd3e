#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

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
    // A line of text as the shadow of text too small to read sees it: the
    // band its glyphs stand in (item coordinates) and the share of the band
    // their ink covers.
    struct InkBand
    {
        QRectF rect;
        double coverage = 0;
    };
    // The shadow of text too small to read: at a pixel or two its glyphs'
    // shapes are lost in the blur, and the blur of their ink spread evenly
    // over its bands looks the same. Made without drawing a glyph or
    // blurring a picture; drawn as draw draws.
    static bool drawInk(QPainter* painter, const QString& key, const QRectF& textRect,
                        const std::vector<InkBand>& bands, double radius, const QPointF& offset,
                        const QColor& colour);
    // Spreads an alpha mask by about radius pixels (three box passes each
    // way, close to a Gaussian).
    static void blurAlpha(QImage& mask, double radius);
    static int cachedCount();
    static void clearCache();
    // While one lives, no shadow is drawn: for a picture too small to
    // show them.
    class Omitted
    {
    public:
        Omitted();
        ~Omitted();
        Omitted(const Omitted&) = delete;
        Omitted& operator=(const Omitted&) = delete;
    };
    static bool omitted();
    // How far beyond textRect (item coordinates) the shadow may reach when
    // drawn at the device scale given.
    static QMarginsF reach(double radius, const QPointF& offset, double scale);
    // Longest side in device pixels a shadow picture may have.
    static constexpr int MaxSide = 4096;

private:
    struct MaskGeometry
    {
        double scale = 1;
        int pad = 0;
        int dpi = 96;
        double radius = 0;
    };
    // Fills a blurred coverage mask of the columns and lines given.
    using MaskMaker = std::function<void(uchar* mask, int columns, int lines, const MaskGeometry& at)>;
    // The picture of the key at the painter's device scale, made by the
    // mask maker when none is kept, drawn under textRect.
    static bool picture(QPainter* painter, const QString& key, const QRectF& textRect, double radius,
                        const QPointF& offset, const QColor& colour, const MaskMaker& makeMask);
};

} // namespace Orbel::MMView
