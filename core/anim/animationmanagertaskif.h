#pragma once

namespace Orbel::AnimMan {

class Scheduler;

// The part of a window's animation manager through which tasks find the
// window's scheduler.
class AnimationManagerTaskIF
{
public:
    virtual ~AnimationManagerTaskIF() = default;

    // The manager's scheduler; none while it has not made one.
    virtual Scheduler* scheduler() = 0;
};

} // namespace Orbel::AnimMan
