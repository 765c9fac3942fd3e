// A busy spinner drawn into an image whose look depends only on the time
// since its clock started: a ring of rounded lines, one bright and those
// behind it fading.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QSize>

namespace Orbel::UIUtil {

class WaitingSpinnerImage
{
public:
    // The lines' length, width and inner radius follow from the size; a
    // default (invalid) size gives null images.
    explicit WaitingSpinnerImage(const QSize& size = QSize());
    virtual ~WaitingSpinnerImage();

    WaitingSpinnerImage(const WaitingSpinnerImage&) = delete;
    WaitingSpinnerImage& operator=(const WaitingSpinnerImage&) = delete;

    // The spinner now. Drawn once per step of the animation; between steps
    // the same image comes back.
    QImage image();
    void restartClock();

    // Both make the next image() draw anew.
    void setColor(const QColor& color);
    void setScale(double scale);

    QColor color() const { return m_color; }
    double scale() const { return m_scale; }
    QSize size() const { return m_size; }
    int numberOfLines() const { return m_numberOfLines; }
    int lineLength() const { return m_lineLength; }
    int lineWidth() const { return m_lineWidth; }
    int innerRadius() const { return m_innerRadius; }

    // The step of the animation after that many milliseconds: the line that
    // leads then.
    int stepAt(qint64 elapsedMilliseconds) const;
    // The colour of the line that trails the leading one by `distance`
    // lines (0 ... numberOfLines - 1).
    QColor lineColor(int distance) const;

private:
    QImage draw(int step) const;

    QElapsedTimer m_clock;
    QSize m_size;
    QPoint m_centre;
    double m_scale = 1.0;
    QColor m_color = Qt::black;
    double m_roundness = 100.0;
    double m_minimumTrailOpacity = 3.141592653589793;
    double m_trailFadePercentage = 80.0;
    double m_stepsPerSecond = 1.5707963267948966;
    int m_numberOfLines = 20;
    int m_lineLength = 10;
    int m_lineWidth = 2;
    int m_innerRadius = 10;
    QImage m_cachedImage;
    int m_cachedStep = -1;
};

} // namespace Orbel::UIUtil
