#include "model/ops/undostack.h"

#include "model/modellog.h"
#include "model/ops/deferredstep.h"

#include <memory>

namespace Orbel::OpMan {

UndoStack::DepthRaise::DepthRaise(int& depth)
    : m_depth(depth)
{
    ++m_depth;
}

UndoStack::DepthRaise::~DepthRaise()
{
    --m_depth;
}

UndoStack::UndoStack(QObject* parent)
    : OperationStack(parent)
{
    connect(&m_stack, &QUndoStack::canRedoChanged, this, &UndoStack::canRedoChanged);
    connect(&m_stack, &QUndoStack::canUndoChanged, this, &UndoStack::canUndoChanged);
    connect(&m_stack, &QUndoStack::cleanChanged, this, &UndoStack::cleanChanged);
    connect(&m_stack, &QUndoStack::indexChanged, this, &UndoStack::indexChanged);
    connect(&m_stack, &QUndoStack::redoTextChanged, this, &UndoStack::redoTextChanged);
    connect(&m_stack, &QUndoStack::undoTextChanged, this, &UndoStack::undoTextChanged);
}

UndoStack::~UndoStack()
{
    // The commands go before the rest of the object, while the signals of
    // the stack can still be delivered.
    m_stack.disconnect(this);
    m_stack.clear();
}

bool UndoStack::canUndo() const
{
    return m_active && m_stack.canUndo();
}

bool UndoStack::canRedo() const
{
    return m_active && m_stack.canRedo();
}

void UndoStack::baseRedo()
{
    if (!m_active)
        return;
    const DepthRaise raise(m_redoDepth);
    m_stack.redo();
}

void UndoStack::baseUndo()
{
    if (!m_active)
        return;
    const DepthRaise raise(m_undoDepth);
    m_stack.undo();
}

void UndoStack::redo()
{
    DeferredStep::make(this);
    baseRedo();
}

void UndoStack::undo()
{
    DeferredStep::make(this);
    baseUndo();
}

QString UndoStack::undoText() const
{
    return m_stack.canUndo() ? m_stack.undoText() : QString();
}

QString UndoStack::redoText() const
{
    return m_stack.canRedo() ? m_stack.redoText() : QString();
}

void UndoStack::push(QUndoCommand* command)
{
    std::unique_ptr<QUndoCommand> owned(command);
    if (!owned || !m_active)
        return;
    DeferredStep::make(this);
    if (!m_recording) {
        owned->redo();
        return;
    }
    // QUndoStack applies a command before it keeps it: a command whose
    // application throws is not kept and goes with the exception.
    m_stack.push(owned.get());
    owned.release();
    if (m_macroDepth > 0)
        m_macroReceivedCommand = true;
    emit changed();
}

void UndoStack::clear()
{
    DeferredStep::make(this);
    m_stack.clear();
    // QUndoStack drops its open macros with the commands.
    m_openMacros.clear();
    m_macroDepth = 0;
    m_macroReceivedCommand = false;
}

void UndoStack::beginMacro(const QString& text)
{
    if (!m_active)
        return;
    DeferredStep::make(this);
    if (!m_recording) {
        ++m_unrecordedMacroDepth;
        return;
    }
    if (m_macroDepth == 0)
        m_macroReceivedCommand = false;
    m_stack.beginMacro(text);
    // QUndoStack appends the new macro to the commands, or nested to the
    // children of the macro it is in.
    QUndoCommand* opened = nullptr;
    if (m_openMacros.empty()) {
        opened = command(m_stack.count() - 1);
    } else if (const QUndoCommand* outer = m_openMacros.back(); outer->childCount() > 0) {
        opened = const_cast<QUndoCommand*>(outer->child(outer->childCount() - 1));
    }
    m_openMacros.push_back(opened);
    ++m_macroDepth;
}

void UndoStack::endMacro()
{
    if (!m_active)
        return;
    if (m_unrecordedMacroDepth > 0) {
        --m_unrecordedMacroDepth;
        return;
    }
    if (m_macroDepth < 1) {
        qCWarning(lcModel, "UndoStack::endMacro() called without prior beginMacro()");
        return;
    }
    m_stack.endMacro();
    if (!m_openMacros.empty())
        m_openMacros.pop_back();
    --m_macroDepth;
    if (m_macroDepth != 0)
        return;
    // Nested macros that received nothing count as nothing, so the outermost
    // one is judged by the commands pushed into any of them.
    const QUndoCommand* closed = m_stack.command(m_stack.index() - 1);
    if (!m_macroReceivedCommand && closed && closed->id() < 0)
        undo();
}

bool UndoStack::isComposingStep() const
{
    return isActive() && m_recording && m_macroDepth > 0;
}

QUndoCommand* UndoStack::composedStep() const
{
    if (!isComposingStep() || m_openMacros.empty())
        return nullptr;
    return m_openMacros.back();
}

void UndoStack::appendedToStep()
{
    m_macroReceivedCommand = true;
    emit changed();
}

int UndoStack::count() const
{
    return m_stack.count();
}

int UndoStack::index() const
{
    return m_stack.index();
}

const QUndoCommand* UndoStack::command(int index) const
{
    // Whoever reads a command reads the step held back with it.
    if (!DeferredStep::readingAsItStands())
        DeferredStep::make(const_cast<UndoStack*>(this));
    return m_stack.command(index);
}

QUndoCommand* UndoStack::command(int index)
{
    if (!DeferredStep::readingAsItStands())
        DeferredStep::make(this);
    return const_cast<QUndoCommand*>(m_stack.command(index));
}

bool UndoStack::isActive() const
{
    return m_active;
}

void UndoStack::setActive(bool active)
{
    if (!active)
        DeferredStep::make(this);
    m_active = active;
    m_stack.setActive(active);
}

bool UndoStack::isRecording() const
{
    return m_recording;
}

void UndoStack::setRecording(bool recording)
{
    if (!recording)
        DeferredStep::make(this);
    m_recording = recording;
}

UndoStack::RecordingPause::RecordingPause(UndoStack* stack)
    : m_stack(stack)
    , m_wasRecording(stack && stack->isRecording())
{
    if (m_stack)
        m_stack->setRecording(false);
}

UndoStack::RecordingPause::~RecordingPause()
{
    if (m_stack)
        m_stack->setRecording(m_wasRecording);
}

} // namespace Orbel::OpMan
