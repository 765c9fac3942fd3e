/*
 * Blends stored start and end pairs by the fraction the animation delivers, and emits the results
 * in a fixed order: grid colour, then tilt and rotation, then scene rectangle. The setters just
 * store the end points; updateCurrentValue reads them afresh at each step, so a setter called
 * mid-run shifts the next step. Nothing is applied here, receivers act on the signals.
 */
#include "mapview/canvas/threedtransitionanimation.h"

#include "core/uiutil/colorhelpers.h"

#include <QEasingCurve>

#include <cmath>

namespace Orbel::MMView {

namespace {

// The blending model that matches the colour's own kind (RGB, HSV, HSL ...).
int modelOf(const QColor& color)
{
    // A spec without a case of its own, an invalid colour's included, blends as RGB.
    switch (color.spec()) {
    case QColor::Hsv:
        return UIUtil::HsvModel;
    case QColor::Cmyk:
        return UIUtil::CmykModel;
    case QColor::Hsl:
        return UIUtil::HslModel;
    default:
        return UIUtil::RgbModel;
    }
}

double between(double from, double to, double t)
{
    return from + (to - from) * t;
}

} // namespace

ThreeDTransitionAnimation::ThreeDTransitionAnimation(QObject* parent)
    : UIUtil::VariantAnimation(parent)
{
    setEasingCurve(QEasingCurve::InOutCubic);
    setDuration(1500);
}

ThreeDTransitionAnimation::~ThreeDTransitionAnimation() = default;

void ThreeDTransitionAnimation::setTiltRotation(int startTilt, int endTilt, int startRotation, int endRotation)
{
    m_startTilt = startTilt;
    m_endTilt = endTilt;
    m_startRotation = startRotation;
    m_endRotation = endRotation;
}

void ThreeDTransitionAnimation::setSceneRects(const QRectF& start, const QRectF& end)
{
    m_startSceneRect = start;
    m_endSceneRect = end;
}

void ThreeDTransitionAnimation::setGridColors(const QColor& start, const QColor& end)
{
    m_startGridColor = start;
    m_endGridColor = end;
}

void ThreeDTransitionAnimation::updateCurrentValue(const QVariant& value)
{
    bool isNumber = false;
    const double t = value.toDouble(&isNumber);
    if (state() != QAbstractAnimation::Running || !isNumber)
        return;
    // The start colour alone picks the model, even when the end colour has another spec.
    const QColor color =
        UIUtil::interpolateColor(m_startGridColor, m_endGridColor, t, modelOf(m_startGridColor));
    // An invalid blend skips just this signal; the angles and the rectangle below still go out.
    if (color.isValid())
        emit gridColorChanged(color);
    // Halves away from zero.
    const int tilt = int(std::round(between(m_startTilt, m_endTilt, t)));
    // From 0 to -4501 at t = 0.5 gives -2250.5, which rounds to -2251.
    const int rotation = int(std::round(between(m_startRotation, m_endRotation, t)));
    emit tiltRotChanged(QPoint(tilt, rotation));
    const QPointF topLeft(between(m_startSceneRect.left(), m_endSceneRect.left(), t),
                          between(m_startSceneRect.top(), m_endSceneRect.top(), t));
    const QPointF bottomRight(between(m_startSceneRect.right(), m_endSceneRect.right(), t),
                              between(m_startSceneRect.bottom(), m_endSceneRect.bottom(), t));
    emit sceneRectChanged(QRectF(topLeft, bottomRight));
}

} // namespace Orbel::MMView
