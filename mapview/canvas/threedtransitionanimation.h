#pragma once

#include "widgets/anim/variantanimation.h"

#include <QColor>
#include <QPoint>
#include <QRectF>

namespace Orbel::MMView {

// Turns the map into 3D and back: tilt and rotation, the grid's colour and
// the scene rectangle move together as the value runs from 0 to 1 (into 3D)
// or from 1 to 0 (back to 2D). The scene fills it and applies what it emits.
class ThreeDTransitionAnimation : public UIUtil::VariantAnimation
{
    Q_OBJECT

public:
    explicit ThreeDTransitionAnimation(QObject* parent = nullptr);
    ~ThreeDTransitionAnimation() override;

    // Angles in hundredths of a degree.
    void setTiltRotation(int startTilt, int endTilt, int startRotation, int endRotation);
    void setSceneRects(const QRectF& start, const QRectF& end);
    void setGridColors(const QColor& start, const QColor& end);

signals:
    void gridColorChanged(const QColor& color);
    // x the tilt, y the rotation.
    void tiltRotChanged(const QPoint& tiltRotation);
    void sceneRectChanged(const QRectF& rect);

protected:
    void updateCurrentValue(const QVariant& value) override;

private:
    QColor m_startGridColor;
    QColor m_endGridColor;
    int m_startTilt = 0;
    int m_startRotation = 0;
    int m_endTilt = 0;
    int m_endRotation = 0;
    QRectF m_startSceneRect;
    QRectF m_endSceneRect;
};

} // namespace Orbel::MMView
