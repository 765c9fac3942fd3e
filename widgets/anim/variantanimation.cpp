/*
 * Hooks the animation's state change and emits started() or stopped() when Running is entered or
 * left.
 */
#include "widgets/anim/variantanimation.h"

namespace Orbel::UIUtil {

VariantAnimation::VariantAnimation(QObject* parent)
    : QVariantAnimation(parent)
{
}

VariantAnimation::~VariantAnimation() = default;

void VariantAnimation::updateState(QAbstractAnimation::State newState,
                                   QAbstractAnimation::State oldState)
{
    // The base class handles the new state first, before listeners hear of it.
    QVariantAnimation::updateState(newState, oldState);
    if (newState == Running && oldState != Running)
        emit started();
    else if (newState != Running && oldState == Running)
        emit stopped();
}

} // namespace Orbel::UIUtil
