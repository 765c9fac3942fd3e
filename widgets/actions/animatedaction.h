#pragma once

#include "widgets/actions/action.h"

#include <QIcon>
#include <QList>
#include <QString>

class QTimer;

namespace Orbel::OrbelWidgets {

// An action whose icon pulses (grows and shrinks) while it is checked or
// while its owner drives it. The frames are rendered once from an icon of
// the SVG icon database; a tick only swaps the action's icon. Whether the
// icon pulses follows the general option "animateactionbuttons".
class AnimatedAction : public Action
{
    Q_OBJECT

public:
    AnimatedAction(const char* iconName, const QString& text, const QKeySequence& shortcut, QObject* parent,
                   const char* name);
    ~AnimatedAction() override;

    // Builds the frames from another icon; the icon name is kept, so turning
    // the animation on again goes back to the named icon.
    void setAnimationIcon(const QIcon& icon);
    // For owners of actions that are not checkable.
    void setAnimating(bool on);
    // Stops the timer and shows the rest frame.
    void stopAnimation();
    bool isAnimating() const;

    bool animationEnabled() const { return m_animationEnabled; }
    const QList<QIcon>& frames() const;
    int currentFrame() const { return m_currentFrame; }
    int restFrame() const { return m_restFrame; }

public slots:
    void tick();
    void actionToggled(bool checked);
    void setAnimationEnabled(bool on);

private:
    // Takes the icon the frames are made from; they are rendered on first
    // use.
    void makeFrames(const QIcon& icon);
    void renderFrames() const;
    void showFrame(int index);

    bool m_animationEnabled = false;
    QTimer* m_timer = nullptr;
    QString m_iconName;
    mutable QList<QIcon> m_frames;
    // The icon of frames not rendered yet.
    mutable QIcon m_frameSource;
    mutable bool m_framesPending = false;
    int m_frameSide = 0;
    int m_currentFrame = 0;
    int m_direction = 1;
    int m_restFrame = 0;
    // The frame the action shows; -1 for the plain icon.
    int m_shownFrame = -1;
};

} // namespace Orbel::OrbelWidgets
