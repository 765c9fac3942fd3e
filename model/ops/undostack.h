#pragma once

#include "core/ops/operationstack.h"

#include <QUndoStack>

#include <vector>

namespace Orbel::OpMan {

// The program's undo stack: a QUndoStack behind the OperationStack
// interface. While inactive it neither applies nor keeps what is pushed,
// and undo, redo and macros do nothing.
class UndoStack : public OrbelUtil::OperationStack
{
    Q_OBJECT

public:
    explicit UndoStack(QObject* parent = nullptr);
    ~UndoStack() override;

    // False while inactive.
    bool canUndo() const override;
    bool canRedo() const override;
    // A Util::Exception from a command passes through with the depth
    // counters lowered again.
    void redo() override;
    void undo() override;
    // Empty when there is nothing to undo or redo, active or not.
    QString undoText() const override;
    QString redoText() const override;
    // Takes ownership: the command is applied and kept, or, while the stack
    // is inactive, deleted unapplied.
    void push(QUndoCommand* command) override;
    void clear() override;
    void beginMacro(const QString& text) override;
    // A macro that received no command (nested macros included) is stepped
    // back over at once, so it never becomes an undo step; the next push
    // discards it.
    void endMacro() override;
    int count() const override;
    int index() const override;
    const QUndoCommand* command(int index) const override;
    QUndoCommand* command(int index) override;

    virtual bool isActive() const;
    virtual void setActive(bool active);

    // While recording is off, what is pushed is applied and dropped and
    // macros open nothing: reading a document into memory is no step the
    // user undoes. Macros opened before keep closing as usual.
    bool isRecording() const;
    void setRecording(bool recording);

    // Whether a recorded step is being composed: the stack is active and
    // recording, and a macro is open, so what is pushed now joins that step.
    bool isComposingStep() const;
    // How many recorded macros are open.
    int macroDepth() const { return m_macroDepth; }

    // The innermost open macro of the step being composed, none when no step
    // is. A caller that applies many changes itself may make their commands
    // as its children (QUndoCommand's parent constructor) instead of pushing
    // each, announcing every one with appendedToStep(): it is kept as push
    // keeps a command after applying it. Such commands never merge, as push
    // would offer them to the command before.
    QUndoCommand* composedStep() const;
    void appendedToStep();

    // Turns recording off for its lifetime and restores it after.
    class RecordingPause
    {
    public:
        explicit RecordingPause(UndoStack* stack);
        ~RecordingPause();
        RecordingPause(const RecordingPause&) = delete;
        RecordingPause& operator=(const RecordingPause&) = delete;

    private:
        UndoStack* m_stack;
        bool m_wasRecording;
    };

protected:
    // Raises a depth counter for one step and lowers it however the step
    // ends.
    class DepthRaise
    {
    public:
        explicit DepthRaise(int& depth);
        ~DepthRaise();
        DepthRaise(const DepthRaise&) = delete;
        DepthRaise& operator=(const DepthRaise&) = delete;

    private:
        int& m_depth;
    };

    // The plain one-step undo and redo, counting the depths.
    void baseRedo();
    void baseUndo();

private:
    QUndoStack m_stack;
    // The recorded macros that are open, innermost last.
    std::vector<QUndoCommand*> m_openMacros;
    int m_macroDepth = 0;
    // Whether a command was pushed since the outermost macro opened.
    bool m_macroReceivedCommand = false;
    bool m_active = true;
    bool m_recording = true;
    // Macros begun while recording was off, still to be ended.
    int m_unrecordedMacroDepth = 0;
};

} // namespace Orbel::OpMan
