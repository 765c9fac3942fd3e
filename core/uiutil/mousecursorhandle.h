// Scope guard for the application's mouse cursor.
#pragma once

#include <Qt>

namespace Orbel::UIUtil {

// While one exists the application shows its cursor; guards nest, each pushing
// and popping one override cursor.
class MouseCursorHandle
{
public:
    explicit MouseCursorHandle(Qt::CursorShape shape);
    virtual ~MouseCursorHandle();

    MouseCursorHandle(const MouseCursorHandle&) = delete;
    MouseCursorHandle& operator=(const MouseCursorHandle&) = delete;
};

} // namespace Orbel::UIUtil
