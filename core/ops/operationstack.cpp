/*
 * Funnels the specific change signals of an undo stack into changed() and answers whether the
 * stack is busy. The constructor wires each of those signals to the slot overload for its argument
 * type, and the slot drops the value. Derived classes do the undo and redo work and move the depth
 * counters, which the busy test reads together with the flag.
 */
#include "core/ops/operationstack.h"

namespace Orbel::OrbelUtil {

OperationStack::OperationStack(QObject* parent)
    : QObject(parent)
{
    connect(this, &OperationStack::canRedoChanged, this,
            qOverload<bool>(&OperationStack::onXXXChanged));
    connect(this, &OperationStack::canUndoChanged, this,
            qOverload<bool>(&OperationStack::onXXXChanged));
    connect(this, &OperationStack::cleanChanged, this,
            qOverload<bool>(&OperationStack::onXXXChanged));
    connect(this, &OperationStack::indexChanged, this,
            qOverload<int>(&OperationStack::onXXXChanged));
    connect(this, &OperationStack::redoTextChanged, this,
            qOverload<const QString&>(&OperationStack::onXXXChanged));
    connect(this, &OperationStack::undoTextChanged, this,
            qOverload<const QString&>(&OperationStack::onXXXChanged));
}

OperationStack::~OperationStack() = default;

OperationHandle OperationStack::createOperationHandle(const QString& text, bool waitCursor)
{
    return OperationHandle(this, text, waitCursor);
}

void OperationStack::setBusy(bool busy)
{
    // A plain flag, not a count: one false ends several trues.
    m_busy = busy;
}

bool OperationStack::isBusy() const
{
    // With m_undoDepth at 1 this stays true even after setBusy(false).
    return m_busy || m_redoDepth != 0 || m_undoDepth != 0;
}

bool OperationStack::isRedoing() const
{
    return m_redoDepth != 0;
}

bool OperationStack::isUndoing() const
{
    return m_undoDepth != 0;
}

void OperationStack::onXXXChanged(bool)
{
    emit changed();
}

void OperationStack::onXXXChanged(int)
{
    emit changed();
}

void OperationStack::onXXXChanged(const QString&)
{
    emit changed();
}

void OperationStack::onXXXChanged()
{
    emit changed();
}

} // namespace Orbel::OrbelUtil
