#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <array>

class QPainter;
class QRectF;

namespace Orbel::MMView {

// Draws lines far under a device pixel wide a clip rectangle at a time.
//
// The raster engine draws such a line with its cosmetic stroker, which
// writes the pixels straight into the picture only while the paint is
// clipped to one rectangle. A view's paint beside the overview in its
// corner, or an update of several areas, is clipped to a region of several
// rectangles (and a paint with no clip of its own to the device's), and then
// every pixel goes through the clip's span walk: about three times the work
// for the same line, most of a large map's paint at fit zoom. So such a line
// is drawn once for each rectangle of the paint's region it meets, clipped
// to that rectangle. The stroker walks a line the same way whatever the clip
// (it cuts lines at the device's edges only), so the pixels are those of one
// draw but for the engine's rounding in its two ways of blending: a level in
// 255, rarely a few where lines cross. Lines wider than MaxDeviceWidth, all
// that can be read, are drawn once as they always were, and so is anything
// under a clip of the painter's own, a turned view or a brush that is no
// plain colour.
class ThinStroke
{
public:
    static constexpr double MaxDeviceWidth = 0.5;

    // For the painter's pen, of the width given in item coordinates.
    ThinStroke(QPainter* painter, double width);

    // Calls draw, whose drawing lies within bounds (item coordinates), once
    // for each rectangle it meets, or once as it is.
    template <typename Draw>
    void draw(const QRectF& bounds, const Draw& draw) const
    {
        const int count = rectanglesMet(bounds);
        if (count < 0) {
            draw();
            return;
        }
        for (int i = 0; i < count; ++i) {
            clipTo(m_met[std::size_t(i)]);
            draw();
            endClip();
        }
    }

    // While one lives, every line is drawn once as it is: the picture the
    // rectangles' drawing is compared with.
    class Whole
    {
    public:
        Whole();
        ~Whole();
        Whole(const Whole&) = delete;
        Whole& operator=(const Whole&) = delete;
    };

private:
    static constexpr int MostRectangles = 4;

    // How many rectangles the drawing within bounds meets (into m_met), or
    // -1 when it is to be drawn once as it is.
    int rectanglesMet(const QRectF& bounds) const;
    void clipTo(const QRect& rect) const;
    void endClip() const;

    QPainter* m_painter;
    QTransform m_device;
    QTransform m_world;
    QRegion m_region;
    QPoint m_offset;
    bool m_thin = false;
    mutable std::array<QRect, MostRectangles> m_met;
};

} // namespace Orbel::MMView
