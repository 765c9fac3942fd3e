#pragma once

#include "app/base/container.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace Orbel::OrbelApp {

// The working container: it makes the managers of a window in a fixed
// order, keeps them in their slots (0 to 26; 19 stays empty) and passes the
// window-wide events to every live one in slot order.
//
// Manager classes live in libraries above this one, so each library
// registers one creator per slot it builds (registerManagerCreator); the
// creator makes the manager with the container, sets the container's typed
// pointer and returns it. A slot without a creator stays empty.
class ContainerImpl : public OrbelBase::Container
{
    Q_OBJECT

public:
    static constexpr int slotCount = 27;
    static constexpr int logFlags = 6148;

    using ManagerCreator = std::function<OrbelBase::Manager*(ContainerImpl* container)>;

    explicit ContainerImpl(QObject* logWindow);
    // Deletes the live managers in slot order before anything else goes.
    ~ContainerImpl() override;

    // Replaces the creator of a slot; an empty creator clears it.
    static void registerManagerCreator(int slot, ManagerCreator creator);
    static bool hasManagerCreator(int slot);
    // The slots in the order the container makes their managers, and the
    // log line (untranslated) written before each.
    struct SetupEntry
    {
        int slot;
        const char* logLine;
    };
    static const std::array<SetupEntry, 26>& setupTable();

    QWidget* mainWindow() const override;
    QWidget* currentMainWindow() const override;
    QObject* logWindow() const override;
    void setupManagers() override;
    void createManagerUI(QMainWindow* window) override;
    void afterDestroyManagerUI() override;
    void startManagers() override;
    void destroyManagerUI() override;
    void viewChanged(QObject* view) override;
    void viewRemoved(QObject* view) override;
    void attachWindow(QObject* window) override;
    void mainWindowChanged(QObject* window) override;
    void setLogWindow(QObject* window) override;
    void connectUpdateButtons(QObject* sender) override;
    void setMainWindow(QWidget* window) override;
    QWidget* homePageWindow() const override;
    void setHomePageWindow(QWidget* window) override;
    OrbelBase::Manager* manager(int slot) const override;

    // Stores the manager in its slot and makes it a child of the container.
    // A slot that holds a live manager is overwritten with a warning; the
    // old manager is not deleted.
    void setManager(int slot, OrbelBase::Manager* manager);

signals:
    void logMessage(int flags, const QString& text);

public slots:
    void emitLogMessage(int flags, const QString& text);

private:
    // The live managers in slot order.
    QList<OrbelBase::Manager*> liveManagers() const;

    std::array<QPointer<OrbelBase::Manager>, slotCount> m_managers;
    QPointer<QObject> m_logWindow;
    QPointer<QWidget> m_homePageWindow;
};

// The container of every document window: it also knows the window.
class ContainerSDIImpl : public ContainerImpl
{
    Q_OBJECT

public:
    explicit ContainerSDIImpl(QObject* logWindow);
    ~ContainerSDIImpl() override;

    QWidget* mainWindow() const override;
    QWidget* currentMainWindow() const override;
    // Stores the window, then every manager hears setMainWindow.
    void setMainWindow(QWidget* window) override;

private:
    QPointer<QWidget> m_mainWindow;
};

class ContainerFactoryImpl : public OrbelBase::ContainerFactory
{
public:
    ~ContainerFactoryImpl() override;
    // A ContainerSDIImpl with its managers made and started.
    OrbelBase::Container* createContainer(QObject* logWindow) override;
};

} // namespace Orbel::OrbelApp
