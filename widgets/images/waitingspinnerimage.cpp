/*
 * Draws a ring of fading lines whose position comes from a running clock. image() turns the
 * elapsed time into a step and calls draw() only when the step has changed or the cache was
 * cleared; draw() asks lineColor() how far each line has faded. No timer runs here, so the caller
 * has to ask for a new image to see movement.
 */
#include "widgets/images/waitingspinnerimage.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace Orbel::UIUtil {

WaitingSpinnerImage::WaitingSpinnerImage(const QSize& size)
{
    m_clock.start();
    if (size != QSize()) {
        m_size = size;
        // For 100 x 60 the radius is 30, the inner radius 6, the line length 24, the line width 2
        // and the centre (50, 30).
        const int radius = std::min(size.width(), size.height()) / 2;
        m_innerRadius = int(radius * 0.2);
        m_lineLength = radius - m_innerRadius;
        m_lineWidth = int(m_lineLength * 0.1);
        m_centre = QPoint(size.width() / 2, size.height() / 2);
    }
}

WaitingSpinnerImage::~WaitingSpinnerImage() = default;

void WaitingSpinnerImage::restartClock()
{
    m_clock.restart();
}

void WaitingSpinnerImage::setColor(const QColor& color)
{
    m_color = color;
    // The step may not have moved since the last image, so the cache must go or the old colour
    // would come back.
    m_cachedImage = QImage();
    m_cachedStep = -1;
}

void WaitingSpinnerImage::setScale(double scale)
{
    m_scale = scale;
    m_cachedImage = QImage();
    m_cachedStep = -1;
}

int WaitingSpinnerImage::stepAt(qint64 elapsedMilliseconds) const
{
    const int elapsed = int(elapsedMilliseconds);
    // At about 1.57 steps a second, 10000 ms gives step 15; 13000 ms gives 20, which wraps to 0.
    return int(elapsed * m_stepsPerSecond / 1000) % m_numberOfLines;
}

QColor WaitingSpinnerImage::lineColor(int distance) const
{
    if (distance == 0)
        return m_color;
    const double minimumAlpha = m_minimumTrailOpacity / 100.0;
    const int trail = int(std::ceil((m_numberOfLines - 1) * m_trailFadePercentage / 100.0));
    QColor color = m_color;
    if (distance > trail) {
        color.setAlphaF(float(minimumAlpha));
    } else {
        const double alpha = m_color.alphaF();
        const double faded = alpha - (alpha - minimumAlpha) / (trail + 1) * distance;
        color.setAlphaF(float(std::clamp(faded, 0.0, 1.0)));
    }
    return color;
}

QImage WaitingSpinnerImage::image()
{
    const int step = stepAt(m_clock.elapsed());
    if ((step == m_cachedStep && !m_cachedImage.isNull()) || m_size.isEmpty())
        return m_cachedImage;
    m_cachedImage = draw(step);
    m_cachedStep = step;
    return m_cachedImage;
}

QImage WaitingSpinnerImage::draw(int step) const
{
    QPixmap pixmap(m_size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_numberOfLines; ++i) {
        painter.save();
        painter.translate(m_centre);
        painter.scale(m_scale, m_scale);
        // Rotating before moving out by the inner radius makes the move follow the line's own
        // direction, which forms the ring.
        painter.rotate(360.0 * i / m_numberOfLines);
        painter.translate(m_innerRadius, 0);
        int distance = step - i;
        if (distance < 0)
            distance += m_numberOfLines;
        painter.setBrush(lineColor(distance));
        painter.drawRoundedRect(QRectF(0, -(m_lineWidth / 2), m_lineLength, m_lineWidth), m_roundness,
                                m_roundness, Qt::RelativeSize);
        painter.restore();
    }
    painter.end();
    return pixmap.toImage();
}

} // namespace Orbel::UIUtil
