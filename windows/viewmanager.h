#pragma once

#include "app/base/manager.h"

#include <QPointer>

namespace Orbel::ViewMan {

// The part of an editing view that takes part in focus management: while
// its focus widget has the focus, every manager of the window hears
// onViewChanged with the view, and onViewRemoved when it leaves.
class ManagedFocusView
{
public:
    explicit ManagedFocusView(QObject* container);
    virtual ~ManagedFocusView();

    ManagedFocusView(const ManagedFocusView&) = delete;
    ManagedFocusView& operator=(const ManagedFocusView&) = delete;

    // Registers with the container's view manager; nothing once the
    // container is gone. Order: (view, widget, with children).
    void registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren);

private:
    QPointer<QObject> m_container;
};

// Turns focus moves between managed views into the container's viewRemoved
// (old view) and viewChanged (new view) broadcasts. Slot 25.
class ViewManager : public OrbelBase::Manager
{
    Q_OBJECT

public:
    static constexpr int managerId = 8;
    static constexpr int slot = 25;

    explicit ViewManager(OrbelBase::Container* container);
    ~ViewManager() override;

    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    void start() override;
    void attachWindow(QObject* window) override;
    void setMainWindow(QObject* window) override;
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;

public slots:
    void onObjectFocusActivated(QObject* object) override;
    void onObjectFocusDeactivated(QObject* object) override;
};

} // namespace Orbel::ViewMan
