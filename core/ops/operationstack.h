#pragma once

#include "core/ops/operationhandle.h"

#include <QObject>
#include <QString>

class QDomElement;
class QUndoCommand;

namespace Orbel::OrbelUtil {

// The interface of the program's undo stacks. Commands open a named
// OperationHandle on it before they change a document; every command pushed
// while the handle lives joins one undo step named after the handle.
//
// Each of the six specific change signals is followed by changed(), so a
// listener that only refreshes its buttons connects to changed() alone.
class OperationStack : public QObject
{
    Q_OBJECT

public:
    explicit OperationStack(QObject* parent = nullptr);
    ~OperationStack() override;

    // A handle on this stack; it opens an undo step unless the stack is busy.
    virtual OperationHandle createOperationHandle(const QString& text, bool waitCursor);

    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void redo() = 0;
    virtual void undo() = 0;
    virtual QString undoText() const = 0;
    virtual QString redoText() const = 0;
    // The stack takes ownership of the command.
    virtual void push(QUndoCommand* command) = 0;
    virtual void clear() = 0;
    virtual void beginMacro(const QString& text) = 0;
    // Must tolerate a call without a matching beginMacro(): a handle opened
    // while the stack was busy still closes after it stopped being busy.
    virtual void endMacro() = 0;
    virtual int count() const = 0;
    virtual int index() const = 0;
    // The command at the index, or none.
    virtual const QUndoCommand* command(int index) const = 0;
    virtual QUndoCommand* command(int index) = 0;
    // Called by the operation manager after every undo and redo it runs.
    virtual void afterUndoRedo() = 0;
    // Restores a stored undo history.
    virtual bool readHistory(const QDomElement& history) = 0;

    // Set by the operation manager for the duration of each undo and redo.
    void setBusy(bool busy);
    // While busy, handles open and close no undo step and nodes apply new
    // operations directly instead of recording them.
    bool isBusy() const;
    bool isRedoing() const;
    bool isUndoing() const;

signals:
    void canRedoChanged(bool canRedo);
    void canUndoChanged(bool canUndo);
    void cleanChanged(bool clean);
    void indexChanged(int index);
    void redoTextChanged(const QString& text);
    void undoTextChanged(const QString& text);
    void changed();

protected slots:
    void onXXXChanged(bool);
    void onXXXChanged(int);
    void onXXXChanged(const QString&);
    void onXXXChanged();

protected:
    // Derived stacks raise a depth before they redo or undo and lower it after.
    int m_redoDepth = 0;
    int m_undoDepth = 0;

private:
    bool m_busy = false;
};

} // namespace Orbel::OrbelUtil
