// A value animation that says when it starts and stops running.
#pragma once

#include <QVariantAnimation>

namespace Orbel::UIUtil {

// QVariantAnimation reports state changes only as stateChanged(); users such
// as the canvas want to hear "now running" and "no longer running", and treat
// a pause like a stop.
class VariantAnimation : public QVariantAnimation
{
    Q_OBJECT

public:
    explicit VariantAnimation(QObject* parent = nullptr);
    ~VariantAnimation() override;

signals:
    // Running from stopped or paused.
    void started();
    // Stopped or paused after running.
    void stopped();

protected:
    void updateState(QAbstractAnimation::State newState,
                     QAbstractAnimation::State oldState) override;
};

} // namespace Orbel::UIUtil
