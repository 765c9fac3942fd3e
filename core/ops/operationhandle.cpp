/*
 * Keeps an undo step open for as long as a copy of its handle lives. The first handle creates the
 * shared object, which opens the step if the stack is idle; copies only count up. The last release
 * deletes that object, and its destructor closes the step, again only on an idle stack.
 */
#include "core/ops/operationhandle.h"

#include "core/ops/operationstack.h"
#include "core/uiutil/mousecursorhandle.h"

namespace Orbel::OrbelUtil {

OperationHandleObj::OperationHandleObj(OperationStack* stack, const QString& text, bool waitCursor)
    : m_stack(stack)
{
    if (waitCursor)
        m_waitCursor = std::make_unique<UIUtil::MouseCursorHandle>(Qt::WaitCursor);
    // The busy test is made again when the object goes: a step is only opened
    // here when the stack is idle now.
    if (m_stack && !m_stack->isBusy())
        m_stack->beginMacro(text);
}

OperationHandleObj::~OperationHandleObj()
{
    if (m_stack && !m_stack->isBusy())
        m_stack->endMacro();
    m_waitCursor.reset();
}

OperationHandle::OperationHandle(OperationStack* stack, const QString& text, bool waitCursor)
{
    if (!stack)
        return;
    m_obj = new OperationHandleObj(stack, text, waitCursor);
    m_obj->refCount = 1;
}

OperationHandle::OperationHandle(const OperationHandle& other)
    : m_obj(other.m_obj)
{
    if (m_obj)
        ++m_obj->refCount;
}

OperationHandle& OperationHandle::operator=(const OperationHandle& other)
{
    // Self-assignment must stop here: release() would empty other too, and the step would be lost.
    if (m_obj == other.m_obj)
        return *this;
    release();
    m_obj = other.m_obj;
    if (m_obj)
        ++m_obj->refCount;
    return *this;
}

OperationHandle::~OperationHandle()
{
    release();
}

void OperationHandle::release()
{
    if (!m_obj)
        return;
    OperationHandleObj* obj = m_obj;
    // Cleared before the delete, so this handle is already empty while endMacro() runs.
    m_obj = nullptr;
    if (--obj->refCount == 0)
        delete obj;
}

} // namespace Orbel::OrbelUtil
