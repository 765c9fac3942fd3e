#pragma once

#include <QPointer>

class QMenu;
class QObject;
class QWidget;

namespace Orbel::OrbelUtil {
class OperationStack;
}

namespace Orbel::UIUtil {
class PieMenu;
}

namespace Orbel::OpMan {

// The part of a view that takes part in undo and redo: it names the
// operation stack the view edits. The window's operation manager follows
// the focused undo view and undoes on its stack.
class UndoView
{
public:
    // container: the window's container; kept guarded.
    explicit UndoView(QObject* container);
    virtual ~UndoView();

    UndoView(const UndoView&) = delete;
    UndoView& operator=(const UndoView&) = delete;

    // The undo stack of the document the view shows; none without one.
    virtual OrbelUtil::OperationStack* operationStack() const = 0;
    virtual void undoViewHook() = 0;
    virtual void repairDocument(bool force) = 0;
    virtual void clearUndoHistory() = 0;
    // True while the view handles undo on its own (an open in-place editor).
    virtual bool undoesItself() const = 0;
    virtual void undoInView() = 0;

    // Both forward to the container's operation manager with this view;
    // nothing once the container is gone.
    void fillPieMenu(UIUtil::PieMenu* menu, bool flag);
    void fillContextMenu(QMenu* menu, bool flag);
    // Focusing the widget makes the view the operation manager's current
    // view. The order is (view, widget, with children) as everywhere.
    void registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren);

    QObject* owner() const { return m_container.data(); }

private:
    QPointer<QObject> m_container;
};

} // namespace Orbel::OpMan
