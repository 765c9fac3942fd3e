#pragma once

#include <QPointer>
#include <QString>

#include <memory>

namespace Orbel::UIUtil {
class MouseCursorHandle;
}

namespace Orbel::OrbelUtil {

class OperationStack;

// The shared part of an OperationHandle. Creating it opens an undo step on the
// stack (and shows the wait cursor when asked); destroying it, when the last
// handle lets go, closes the step and restores the cursor. GUI thread only.
class OperationHandleObj
{
public:
    OperationHandleObj(OperationStack* stack, const QString& text, bool waitCursor);
    virtual ~OperationHandleObj();

    OperationHandleObj(const OperationHandleObj&) = delete;
    OperationHandleObj& operator=(const OperationHandleObj&) = delete;

    // Only the GUI thread touches it, so a plain int.
    int refCount = 0;

private:
    // Set when this handle shows the wait cursor; released after the step closes.
    std::unique_ptr<UIUtil::MouseCursorHandle> m_waitCursor;
    // Guarded: a stack destroyed while a handle lives is seen as gone.
    QPointer<OperationStack> m_stack;
};

// A named group of undoable operations that closes when the last copy of the
// handle is released. Copies share one OperationHandleObj. A handle made
// without a stack is empty and does nothing, not even the cursor; commands
// declare an empty handle and assign one from the stack when there is one.
class OperationHandle
{
public:
    OperationHandle() = default;
    OperationHandle(OperationStack* stack, const QString& text, bool waitCursor = false);
    OperationHandle(const OperationHandle& other);
    OperationHandle& operator=(const OperationHandle& other);
    virtual ~OperationHandle();

private:
    void release();

    OperationHandleObj* m_obj = nullptr;
};

} // namespace Orbel::OrbelUtil
