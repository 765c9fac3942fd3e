#pragma once

namespace Orbel::AnimMan {

class AnimationManagerTaskIF;

// Implemented by the objects that act as owners of animation tasks (the
// window's container): they hand out the animation manager's task interface.
// An owner object that does not implement it gives no interface.
class TaskOwner
{
public:
    virtual ~TaskOwner() = default;

    virtual AnimationManagerTaskIF* animationManagerTaskIF() const = 0;
};

} // namespace Orbel::AnimMan
