#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QMainWindow;
class QWidget;

namespace Orbel::OrbelBase {

class Container;

// The base of every command manager of a document window. A manager never
// owns a view: it acts on the view that last had the keyboard focus (its
// current view), which it learns through focus widgets registered with it.
// The container drives the life cycle: start, setMainWindow, attachWindow,
// createActions in passes 0 to 3, destroyActions, afterDestroyActions.
//
// Derived managers override these names with `override`, so that a renamed
// pass fails to compile instead of never running.
class Manager : public QObject
{
    Q_OBJECT

public:
    // Without a Qt parent; the container adopts and owns the manager. Sends
    // its log lines to the application log window when one exists now.
    Manager(int id, Container* container);
    ~Manager() override;

    virtual void createActions(int pass, QMainWindow* window) = 0;
    virtual void afterDestroyActions() = 0;
    virtual void start() = 0;
    virtual void attachWindow(QObject* window) = 0;
    virtual void setMainWindow(QObject* window) = 0;
    virtual void destroyActions() = 0;
    virtual void logStarting() = 0;
    // Translated; also the object name and the document-guard key.
    virtual QString name() const = 0;
    virtual void doUpdateButtons() = 0;
    virtual void onViewChanged(QObject* view);
    virtual void onViewRemoved(QObject* view);

    // Focusing the widget (with children: any descendant) makes the view
    // this manager's current view; leaving it empties the current view.
    // Nothing for a null view or widget.
    void registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren);

    Container* container() const { return m_container; }
    int id() const { return m_id; }
    // None when no view is current or it is gone.
    QObject* currentView() const { return m_currentView.data(); }
    int updateDepth() const { return m_updateDepth; }

signals:
    void logMessage(int flags, const QString& text);

public slots:
    // Runs doUpdateButtons unless an update is already running; a nested
    // request is dropped, not queued.
    virtual void updateButtons();
    virtual void tick();
    virtual void onObjectFocusActivated(QObject* view);
    // Empties the current view, whatever object is passed.
    virtual void onObjectFocusDeactivated(QObject* view);
    void emitLogMessage(int flags, const QString& text);

private:
    QPointer<QObject> m_currentView;
    int m_id;
    Container* m_container;
    int m_updateDepth = 0;
};

} // namespace Orbel::OrbelBase
