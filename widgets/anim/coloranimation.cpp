/*
 * Runs a QVariantAnimation whose steps are blended by interpolateColor in the chosen model, with
 * Qt's own blend as the fallback.
 */
#include "widgets/anim/coloranimation.h"

#include <QColor>
#include <QEasingCurve>

namespace Orbel::UIUtil {

ColorAnimation::ColorAnimation(int colorModel, QObject* parent)
    : QVariantAnimation(parent)
    , colorModel(colorModel)
{
    setEasingCurve(QEasingCurve::InOutCubic);
    setDuration(300);
}

ColorAnimation::~ColorAnimation() = default;

QVariant ColorAnimation::interpolated(const QVariant& from, const QVariant& to,
                                      qreal progress) const
{
    const QColor blended = interpolateColor(from.value<QColor>(), to.value<QColor>(),
                                            double(progress), colorModel);
    // An invalid blend is the sign to fall back to the base class, whose result is likewise
    // returned as a QColor.
    if (blended.isValid())
        return QVariant::fromValue(blended);
    return QVariant::fromValue(
        QVariantAnimation::interpolated(from, to, progress).value<QColor>());
}

} // namespace Orbel::UIUtil
