// A colour animation that blends in a chosen colour model.
#pragma once

#include "core/uiutil/colorhelpers.h"

#include <QVariantAnimation>

namespace Orbel::UIUtil {

// Qt blends colours channel by channel in RGB, which passes through greys and
// muddy tones; the canvas wants hue blends (HSL) that take the short way
// round the colour circle. Start and end values are QColors.
class ColorAnimation : public QVariantAnimation
{
    Q_OBJECT

public:
    // colorModel: one of ColorModel (1 RGB, 2 HSV, 3 CMYK, 4 HSL); any other
    // number blends as a plain QVariantAnimation does. 300 ms, InOutCubic.
    explicit ColorAnimation(int colorModel = HslModel, QObject* parent = nullptr);
    ~ColorAnimation() override;

protected:
    QVariant interpolated(const QVariant& from, const QVariant& to,
                          qreal progress) const override;

private:
    int colorModel;
};

} // namespace Orbel::UIUtil
