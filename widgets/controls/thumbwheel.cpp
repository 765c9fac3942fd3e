/*
 * Turns mouse, wheel and key input into slider values and paints the visible half of a ribbed
 * cylinder to match. valueAt() maps a pixel to a value through the angle on the cylinder's
 * surface; a drag adds the difference between two such values to the current one, so pressing
 * alone changes nothing. Drags and the mouse wheel sum in 64 bits, are limited by toInt() and end
 * in setValue(int), which wraps if asked. The ratio links both directions: valueAt() divides the
 * angle by it and paintEvent() multiplies by it.
 */
#include "widgets/controls/thumbwheel.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Orbel::UIUtil {

ThumbWheel::ThumbWheel(QWidget* parent, int minimum, int maximum)
    : QAbstractSlider(parent)
{
    setRange(minimum, maximum);
    // Turned by the keyboard too, so it takes the focus by click and Tab.
    setFocusPolicy(Qt::StrongFocus);
}

ThumbWheel::~ThumbWheel() = default;

// Any value other than Qt::Horizontal is treated as vertical throughout the class.
void ThumbWheel::setWheelOrientation(int orientation)
{
    m_orientation = orientation;
    update();
}

void ThumbWheel::setDragTracking(bool enable)
{
    m_dragTracking = enable;
}

void ThumbWheel::setRatio(double ratio)
{
    m_ratio = ratio;
}

namespace {

// Sums of slider values are taken in 64 bits and brought back into int's
// range, so that no wrap or drag overflows.
int toInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void ThumbWheel::setValue(double value)
{
    // Clamping would let a NaN through, and converting that to int is undefined. The limits below
    // are exact as doubles, so the conversion after them always fits.
    if (std::isnan(value))
        return;
    const double limited = std::clamp(value, double(std::numeric_limits<int>::min()),
                                      double(std::numeric_limits<int>::max()));
    setValue(int(limited));
}

void ThumbWheel::setValue(int value)
{
    qint64 wrapped = value;
    // One shift by the length of the range, in which both ends count as the same place. With -180
    // to 180, 190 becomes -170 and -190 becomes 170; 600 becomes 240, still outside, and the
    // slider clamps it to 180. A value raised from below the minimum ends below the maximum, so
    // the second shift never undoes the first.
    if (m_wrapping && (wrapped < minimum() || wrapped > maximum())) {
        if (wrapped < minimum())
            wrapped = wrapped - minimum() + maximum();
        if (wrapped > maximum())
            wrapped = wrapped - maximum() + minimum();
    }
    QAbstractSlider::setValue(toInt(wrapped));
}

int ThumbWheel::valueAt(const QPoint& position) const
{
    const QRect area = rect();
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int c = horizontal ? position.x() : position.y();
    const int a = horizontal ? area.left() : area.top();
    const int b = horizontal ? area.right() : area.bottom();
    // The angle runs from 0 at the near end to pi at the far end; positions beyond either end
    // stick to it. The test b > a keeps a wheel one pixel long from dividing by zero.
    double angle = 0.0;
    if (c > b)
        angle = std::numbers::pi;
    else if (c >= a && b > a)
        angle = std::acos(1.0 - 2.0 * (c - a) / double(b - a));
    const double degrees = angle * 57.29577951308232 / m_ratio;
    // Negative on purpose, as it is subtracted from the minimum below. With -180 to 180, ratio 1
    // and pixels 0 to 100, pixel 50 is 90 degrees, giving -90 here and the value -90; pixel 100 is
    // 180 degrees and gives 0.
    const double turned = std::trunc((double(maximum()) - minimum()) * degrees / -360.0);
    // A ratio of zero gives NaN or an infinity. NaN becomes the minimum; an infinity is cut to
    // 4e18, which fits 64 bits even after the subtraction.
    if (std::isnan(turned))
        return minimum();
    return toInt(minimum() - qint64(std::clamp(turned, -4e18, 4e18)));
}

void ThumbWheel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Remembers only where the drag starts, so the wheel does not jump to the pointer.
        m_pressedValue = valueAt(event->position().toPoint());
    }
}

void ThumbWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !m_dragTracking)
        return;
    const int at = valueAt(event->position().toPoint());
    // Adds the way since the last position: value 10, pressed at -90 and now at -80, gives 20.
    // Storing the new position afterwards keeps the same way from being added twice.
    setValue(toInt(qint64(value()) + at - m_pressedValue));
    m_pressedValue = at;
}

void ThumbWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const int at = valueAt(event->position().toPoint());
    // With tracking off this applies the whole drag at once; with tracking on, only what the last
    // move left.
    setValue(toInt(qint64(value()) + at - m_pressedValue));
    m_pressedValue = at;
    m_dragging = false;
}

void ThumbWheel::wheelEvent(QWheelEvent* event)
{
    const int step = event->modifiers().testFlag(Qt::ControlModifier) ? singleStep() : pageStep();
    // Qt reports eighths of a degree, so a usual notch of 120 is 15 degrees; with Ctrl and a
    // single step of 1 the value falls by 15. The division drops fractions of a degree.
    const int degrees = event->angleDelta().y() / 8;
    setValue(toInt(qint64(value()) - qint64(step) * degrees));
    event->accept();
}

// Arrow keys across the wheel's axis do nothing but are still accepted; keys not listed are
// ignored, so that the parent widget can have them.
void ThumbWheel::keyPressEvent(QKeyEvent* event)
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    switch (event->key()) {
    case Qt::Key_Home:
        setValue(minimum());
        break;
    case Qt::Key_End:
        setValue(maximum());
        break;
    case Qt::Key_Left:
        if (horizontal)
            triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        if (horizontal)
            triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_Up:
        if (!horizontal)
            triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        if (!horizontal)
            triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void ThumbWheel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
}

void ThumbWheel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
}

void ThumbWheel::paintEvent(QPaintEvent*)
{
    const QRect area = rect();
    // An empty size would give a null pixmap, on which nothing can be painted.
    if (area.isEmpty())
        return;
    QPixmap buffer(size());
    QPainter painter(&buffer);
    painter.setOpacity(1.0);
    painter.fillRect(area, palette().brush(backgroundRole()));

    constexpr double pi = std::numbers::pi;
    const double range = double(maximum()) - minimum();
    // A range of one value has no turn to show.
    const double rotation =
        range > 0 ? std::fmod((double(value()) - minimum()) * 2 * pi / range * m_ratio, 2 * pi / 30) : 0.0;

    const QPen lightPen(palette().color(QPalette::Midlight), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QPen darkPen(palette().color(QPalette::Shadow), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);

    const bool horizontal = m_orientation == Qt::Horizontal;
    const int origin = horizontal ? area.x() : area.y();
    const int extent = horizontal ? area.width() : area.height();
    // Sixteen edges bound the 15 ribs of half a turn. The cosine projects them onto the widget, so
    // ribs grow narrower towards both ends.
    int edges[16];
    for (int k = 0; k < 16; ++k)
        edges[k] = origin + int((1 - std::cos(k * 2 * pi / 30 + rotation)) * (extent * 0.5));

    const QColor background = palette().color(backgroundRole());
    for (int k = 0; k < 15; ++k) {
        QColor ribColor;
        if (!isEnabled())
            ribColor = palette().color(QPalette::Midlight);
        else
            ribColor = background.lighter(k <= 6 ? 60 + 12 * k : 180 - 12 * k);
        const int from = edges[k];
        const int to = edges[k + 1];
        if (horizontal) {
            const int top = area.top();
            const int bottom = area.bottom();
            painter.fillRect(QRect(QPoint(from, top + 1), QPoint(to - 1, bottom - 2)), ribColor);
            painter.setPen(darkPen);
            painter.drawLine(from + 1, top + 2, from + 1, bottom - 2);
            painter.drawLine(from + 1, top + 2, to, top + 2);
            painter.drawLine(from, bottom - 1, to, bottom - 1);
            painter.setPen(lightPen);
            painter.drawLine(from, top + 1, from, bottom - 2);
            painter.drawLine(from, top + 1, to, top + 1);
            painter.drawLine(from, bottom - 2, to, bottom - 2);
        } else {
            const int left = area.left();
            const int right = area.right();
            painter.fillRect(QRect(QPoint(left + 1, from), QPoint(right - 2, to - 1)), ribColor);
            painter.setPen(darkPen);
            painter.drawLine(left + 2, from + 1, right - 2, from + 1);
            painter.drawLine(left + 2, from + 1, left + 2, to);
            painter.drawLine(right - 1, from, right - 1, to);
            painter.setPen(lightPen);
            painter.drawLine(left + 1, from, right - 2, from);
            painter.drawLine(left + 1, from, left + 1, to);
            painter.drawLine(right - 2, from, right - 2, to);
        }
    }
    qDrawShadePanel(&painter, area, palette(), false, 1, nullptr);
    // Painting on the pixmap has to end before the pixmap is drawn onto the widget.
    painter.end();

    QPainter widgetPainter(this);
    widgetPainter.drawPixmap(0, 0, buffer);
}

} // namespace Orbel::UIUtil
