#include "mapview/items/thinstroke.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace {

// Painting happens on the GUI thread only.
int wholeDraws = 0;

} // namespace

ThinStroke::Whole::Whole()
{
    ++wholeDraws;
}

ThinStroke::Whole::~Whole()
{
    --wholeDraws;
}

ThinStroke::ThinStroke(QPainter* painter, double width)
    : m_painter(painter)
{
    const QPaintEngine* engine = painter ? painter->paintEngine() : nullptr;
    if (wholeDraws > 0 || !engine || engine->type() != QPaintEngine::Raster || painter->hasClipping()
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return;
    const QPen& pen = painter->pen();
    if (pen.isCosmetic() || pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern || !(width > 0.0))
        return;
    m_device = painter->deviceTransform();
    if (m_device.type() > QTransform::TxScale)
        return;
    const double scale = std::max(std::abs(m_device.m11()), std::abs(m_device.m22()));
    if (!(width * scale <= MaxDeviceWidth))
        return;
    // The clips are set in device pixels, with the world transform left
    // out: the painter must then map by whole pixels alone.
    m_world = painter->worldTransform();
    bool invertible = false;
    const QTransform base = m_world.inverted(&invertible) * m_device;
    if (!invertible || base.type() > QTransform::TxTranslate || base.dx() != std::round(base.dx())
        || base.dy() != std::round(base.dy()))
        return;
    m_region = engine->systemClip();
    if (m_region.isEmpty())
        return;
    m_offset = QPoint(int(base.dx()), int(base.dy()));
    m_thin = true;
}

int ThinStroke::rectanglesMet(const QRectF& bounds) const
{
    if (!m_thin)
        return -1;
    // The stroker's antialiasing and caps reach a pixel or two beyond the
    // line.
    const QRect reach = m_device.mapRect(bounds).toAlignedRect().adjusted(-3, -3, 3, 3);
    // A short line gains less than its clips cost, and a line across many
    // rectangles would be walked once for each.
    constexpr int ShortestLength = 32;
    if (std::max(reach.width(), reach.height()) < ShortestLength)
        return -1;
    int count = 0;
    for (const QRect& rect : m_region) {
        if (!rect.intersects(reach))
            continue;
        if (count == MostRectangles)
            return -1;
        m_met[std::size_t(count++)] = rect;
    }
    return count;
}

// The painter had no clip of its own (see the constructor): switching the
// clip off again leaves it drawing as before, and costs far less than
// saving and restoring its whole state for each line and rectangle.
void ThinStroke::clipTo(const QRect& rect) const
{
    m_painter->setWorldTransform(QTransform());
    m_painter->setClipRect(rect.translated(-m_offset));
    m_painter->setWorldTransform(m_world);
}

void ThinStroke::endClip() const
{
    m_painter->setClipping(false);
}

} // namespace Orbel::MMView
