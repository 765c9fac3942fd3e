#include "widgets/anim/fadewidget.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace Orbel::UIUtil {

void fadeWidget(QWidget* widget, bool fadeIn, int duration)
{
    if (!widget || widget->isVisible() == fadeIn)
        return;

    auto* effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);

    auto* animation = new QPropertyAnimation(effect, "opacity");
    animation->setDuration(duration);
    animation->setStartValue(fadeIn ? 0.0 : 1.0);
    animation->setEndValue(fadeIn ? 1.0 : 0.0);

    // The widget may be destroyed (taking the effect with it) or get another
    // effect before the fade ends: the finishing step then leaves it alone.
    const QPointer<QWidget> guardedWidget(widget);
    const QPointer<QGraphicsOpacityEffect> guardedEffect(effect);
    QObject::connect(animation, &QAbstractAnimation::finished, animation,
                     [guardedWidget, guardedEffect, fadeIn]() {
                         if (!guardedWidget)
                             return;
                         if (!fadeIn)
                             guardedWidget->hide();
                         if (guardedEffect && guardedWidget->graphicsEffect() == guardedEffect)
                             guardedWidget->setGraphicsEffect(nullptr);
                     });

    if (fadeIn)
        widget->show();
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace Orbel::UIUtil
