#pragma once

#include "app/base/manager.h"
#include "model/document/docguard.h"

#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QMenu;

namespace Orbel::OrbelUtil {
class OperationStack;
}

namespace Orbel::UIUtil {
class PieMenu;
}

namespace Orbel::OpMan {

class UndoView;

// The Undo and Redo actions of one window.
struct OperationManagerUIWidgets
{
    QPointer<QAction> undoAction;
    QPointer<QAction> redoAction;
};

// The undo and redo manager of a document window (slot 4). It follows the
// focused undo view and the stack that view edits, undoes and redoes on it
// with the stack marked busy, and keeps the actions' states and texts in
// step with the stack. While another manager holds the document, both
// actions are off.
class OperationManager : public OrbelBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT
    Q_MOC_INCLUDE("app/opman/undoview.h")

public:
    static constexpr int managerId = 4;
    static constexpr int undoFeature = 99;

    explicit OperationManager(OrbelBase::Container* container);
    ~OperationManager() override;

    // Pass 0 with a window: the two actions, registered in group "opman".
    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    // Follows the document manager's lock notices.
    void start() override;
    void attachWindow(QObject* window) override;
    void setMainWindow(QObject* window) override;
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;
    void onViewChanged(QObject* view) override;
    void onViewRemoved(QObject* view) override;

    // Nothing when the flag is set, without a view or without actions.
    virtual void addUndoRedoToPieMenu(UndoView* view, UIUtil::PieMenu* menu, bool flag);
    virtual void addUndoRedoToMenu(UndoView* view, QMenu* menu, bool flag);

    void setCurrentView(QObject* object);
    void setCurrentStack(QObject* object);
    OrbelUtil::OperationStack* currentStack() const;
    UndoView* currentUndoView() const;
    QObject* currentUndoViewObject() const { return m_currentView.data(); }
    void detachStack();
    void releaseView(QObject* object);

    QAction* undoAction() const;
    QAction* redoAction() const;

signals:
    void operationDone();

public slots:
    void handleOperationStackReplaced();
    void onDocLocked(int registryIndex, const QString& key);
    void onDocUnlocked(int registryIndex, const QString& key);
    void handleUndoStackChanged();
    // An exception from the stack reaches the caller after the busy flag is
    // cleared and the buttons are updated.
    void undo();
    void redo();
    void updateButtonsOnce(Orbel::OpMan::UndoView* view, Orbel::OpMan::OperationManagerUIWidgets* widgets);
    void onObjectFocusActivated(QObject* view) override;
    void onObjectFocusDeactivated(QObject* view) override;

private:
    void run(bool undoing);

    QPointer<QObject> m_currentView;
    QPointer<OrbelUtil::OperationStack> m_currentStack;
    QString m_undoWhatsThis;
    QString m_undoToolTip;
    QString m_redoWhatsThis;
    QString m_redoToolTip;
    std::unique_ptr<OperationManagerUIWidgets> m_widgets;
};

} // namespace Orbel::OpMan
