/*
 * Builds a window's managers from creators registered per slot, then relays window events to the
 * ones still alive. The creator table is shared by all containers, so a creator has to be
 * registered before createContainer() runs setupManagers() and then startManagers(). Two orders
 * are at work: managers are made in the order of the setup table, but later calls walk m_managers
 * by slot number. The slots are guarded pointers, so a manager deleted elsewhere turns null and is
 * skipped.
 */
#include "app/containerimpl.h"

#include "app/applog.h"
#include "app/base/manager.h"
#include "app/splashscreen.h"

#include <QCoreApplication>
#include <QWidget>

namespace Orbel::OrbelApp {

namespace {

std::array<ContainerImpl::ManagerCreator, ContainerImpl::slotCount>& creators()
{
    // Built on first use, so a creator registered from another file's static initializer still
    // finds a constructed table.
    static std::array<ContainerImpl::ManagerCreator, ContainerImpl::slotCount> table;
    return table;
}

// The order is not the slot order: slot 26 is made second, before slot 1, and slot 3 comes late.
// Slot 19 has no row, so a creator registered for it would never be called. The texts are only
// marked here; setupManagers() translates them and must use the same context string.
constexpr std::array<ContainerImpl::SetupEntry, 26> setupEntries{{
    {0, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up DockWidget Manager...")},
    {26, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Ribbon Manager...")},
    {1, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Document Manager...")},
    {4, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Operation Manager...")},
    {8, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Edit Manager...")},
    {9, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Find Manager...")},
    {10, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Idea Status Manager...")},
    {7, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Camera Manager...")},
    {5, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Print Manager...")},
    {6, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Animation Manager...")},
    {11, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Reference Manager...")},
    {12, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Spell Manager...")},
    {13, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Help Manager...")},
    {14, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Speech Manager...")},
    {15, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Ideamap View Manager...")},
    {16, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Text View Manager...")},
    {20, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Presentation Manager...")},
    {24, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Settings Manager...")},
    {18, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Clipart View Manager...")},
    {21, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Phrase Bank Manager...")},
    {3, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up DocWindow Manager...")},
    {17, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Layer Manager...")},
    {23, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Table Manager...")},
    {22, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Zotero Manager...")},
    {2, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up Cloud Manager...")},
    {25, QT_TRANSLATE_NOOP("Orbel::OrbelApp::ContainerImpl", "Setting up View Manager...")},
}};

bool validSlot(int slot)
{
    return slot >= 0 && slot < ContainerImpl::slotCount;
}

} // namespace

ContainerImpl::ContainerImpl(QObject* logWindow)
    : m_logWindow(logWindow)
{
    setObjectName(QStringLiteral("Container"));
}

ContainerImpl::~ContainerImpl()
{
    // Left to QObject, the children would be deleted only after m_managers is gone. The
    // ContainerSDIImpl part has already been destroyed at this point, so a manager that asks for
    // mainWindow() from its destructor gets null.
    for (QPointer<OrbelBase::Manager>& manager : m_managers)
        delete manager.data();
}

void ContainerImpl::registerManagerCreator(int slot, ManagerCreator creator)
{
    if (!validSlot(slot)) {
        qCWarning(lcApp) << "No manager slot" << slot;
        return;
    }
    // Takes effect at the next setupManagers(); managers already made stay as they are.
    creators()[static_cast<size_t>(slot)] = std::move(creator);
}

bool ContainerImpl::hasManagerCreator(int slot)
{
    return validSlot(slot) && bool(creators()[static_cast<size_t>(slot)]);
}

const std::array<ContainerImpl::SetupEntry, 26>& ContainerImpl::setupTable()
{
    return setupEntries;
}

QWidget* ContainerImpl::mainWindow() const
{
    return nullptr;
}

QWidget* ContainerImpl::currentMainWindow() const
{
    return mainWindow();
}

QObject* ContainerImpl::logWindow() const
{
    return m_logWindow.data();
}

QList<OrbelBase::Manager*> ContainerImpl::liveManagers() const
{
    QList<OrbelBase::Manager*> live;
    for (const QPointer<OrbelBase::Manager>& manager : m_managers)
        if (manager)
            live.append(manager.data());
    return live;
}

OrbelBase::Manager* ContainerImpl::manager(int slot) const
{
    return validSlot(slot) ? m_managers[static_cast<size_t>(slot)].data() : nullptr;
}

void ContainerImpl::setManager(int slot, OrbelBase::Manager* manager)
{
    if (!validSlot(slot))
        return;
    QPointer<OrbelBase::Manager>& entry = m_managers[static_cast<size_t>(slot)];
    // Warns even when the same manager is stored again, so a creator should return its manager and
    // leave the storing to setupManagers(). A replaced manager gets no more events from here, but
    // stays a child of the container.
    if (entry)
        qWarning("ContainerImpl::setManager() manager %d is not null", slot);
    entry = manager;
    // The model finds the document manager's part among the container's
    // direct children.
    if (manager && manager->parent() != this)
        manager->setParent(this);
}

void ContainerImpl::setupManagers()
{
    // The log window is known only as a QObject, so its slot is looked up by name at run time. The
    // unique connection keeps lines from doubling when setup runs again.
    if (m_logWindow)
        connect(this, SIGNAL(logMessage(int, QString)), m_logWindow.data(), SLOT(logMessage(int, QString)),
                Qt::UniqueConnection);
    // Guarded because the splash screen may be destroyed while the creators run; the disconnect at
    // the end must not use a dangling pointer.
    QPointer<UIUtil::SplashScreen> splash = UIUtil::splashScreen();
    if (splash)
        connect(this, &ContainerImpl::logMessage, splash.data(),
                qOverload<int, const QString&>(&UIUtil::SplashScreen::showLogMessage), Qt::UniqueConnection);

    for (const SetupEntry& entry : setupEntries) {
        // A filled slot is kept, so a repeated call makes only the managers that are absent.
        if (manager(entry.slot))
            continue;
        const ManagerCreator& creator = creators()[static_cast<size_t>(entry.slot)];
        if (!creator)
            continue;
        // Sent before the creator runs, so the line names the manager being made while the work is
        // going on.
        emitLogMessage(logFlags, QCoreApplication::translate("Orbel::OrbelApp::ContainerImpl", entry.logLine));
        OrbelBase::Manager* made = creator(this);
        if (made)
            setManager(entry.slot, made);
        else
            qCWarning(lcApp) << "The creator of manager slot" << entry.slot << "made nothing";
    }

    // The log window stays connected, so messages sent after setup still reach it but no longer
    // the splash screen.
    if (splash)
        disconnect(this, &ContainerImpl::logMessage, splash.data(),
                   qOverload<int, const QString&>(&UIUtil::SplashScreen::showLogMessage));
}

void ContainerImpl::createManagerUI(QMainWindow* window)
{
    if (!window)
        return;
    // Every live manager finishes a pass before the next one begins: with slots 0 and 3 filled,
    // the calls run 0, 3 for pass 0, then 0, 3 for pass 1. A manager can therefore build in a
    // later pass on what others made in an earlier one.
    for (int pass = 0; pass < 4; ++pass) {
        for (const QPointer<OrbelBase::Manager>& manager : m_managers) {
            if (!manager)
                continue;
            manager->setObjectName(manager->name());
            manager->createActions(pass, window);
        }
    }
    // Waits until all four passes are over, so a button's state can depend on another manager's
    // actions.
    for (const QPointer<OrbelBase::Manager>& manager : m_managers)
        if (manager)
            manager->updateButtons();
}

void ContainerImpl::afterDestroyManagerUI()
{
    for (const QPointer<OrbelBase::Manager>& manager : m_managers)
        if (manager)
            manager->afterDestroyActions();
}

void ContainerImpl::startManagers()
{
    for (const QPointer<OrbelBase::Manager>& manager : m_managers) {
        if (!manager)
            continue;
        manager->logStarting();
        // Event handlers that run here meet managers in later slots that are made but not yet
        // started.
        QCoreApplication::processEvents();
        // Repainting may have run anything; the manager may be gone.
        if (manager)
            manager->start();
    }
}

void ContainerImpl::destroyManagerUI()
{
    for (const QPointer<OrbelBase::Manager>& manager : m_managers)
        if (manager)
            manager->destroyActions();
    // Comes after the managers' destroyActions(), so the log window is still there for them. A log
    // object that is null or not a widget is left alone.
    if (auto* widget = qobject_cast<QWidget*>(m_logWindow.data()))
        widget->close();
}

void ContainerImpl::viewChanged(QObject* view)
{
    for (const QPointer<OrbelBase::Manager>& manager : m_managers)
        if (manager)
            manager->onViewChanged(view);
}

void ContainerImpl::viewRemoved(QObject* view)
{
    for (const QPointer<OrbelBase::Manager>& manager : m_managers)
        if (manager)
            manager->onViewRemoved(view);
}

void ContainerImpl::attachWindow(QObject* window)
{
    for (const QPointer<OrbelBase::Manager>& manager : m_managers)
        if (manager)
            manager->attachWindow(window);
}

void ContainerImpl::mainWindowChanged(QObject* window)
{
    for (const QPointer<OrbelBase::Manager>& manager : m_managers)
        if (manager)
            manager->setMainWindow(window);
}

void ContainerImpl::setLogWindow(QObject* window)
{
    m_logWindow = window;
}

void ContainerImpl::connectUpdateButtons(QObject* sender)
{
    if (!sender)
        return;
    // Reaches only the managers alive now; one made later needs another call, which the unique
    // connection keeps from doubling the existing links.
    for (const QPointer<OrbelBase::Manager>& manager : m_managers)
        if (manager)
            connect(sender, SIGNAL(updateButtons()), manager.data(), SLOT(updateButtons()), Qt::UniqueConnection);
}

// This class keeps no main window, so the call is ignored and the managers are not told.
void ContainerImpl::setMainWindow(QWidget*) {}

QWidget* ContainerImpl::homePageWindow() const
{
    return m_homePageWindow.data();
}

void ContainerImpl::setHomePageWindow(QWidget* window)
{
    m_homePageWindow = window;
}

void ContainerImpl::emitLogMessage(int flags, const QString& text)
{
    emit logMessage(flags, text);
}

ContainerSDIImpl::ContainerSDIImpl(QObject* logWindow)
    : ContainerImpl(logWindow)
{
    setObjectName(QStringLiteral("ContainerSDI"));
}

ContainerSDIImpl::~ContainerSDIImpl() = default;

QWidget* ContainerSDIImpl::mainWindow() const
{
    return m_mainWindow.data();
}

QWidget* ContainerSDIImpl::currentMainWindow() const
{
    return m_mainWindow.data();
}

void ContainerSDIImpl::setMainWindow(QWidget* window)
{
    // Stored first, so a manager that asks the container for mainWindow() while it is being told
    // already gets the new window.
    m_mainWindow = window;
    mainWindowChanged(window);
}

ContainerFactoryImpl::~ContainerFactoryImpl() = default;

OrbelBase::Container* ContainerFactoryImpl::createContainer(QObject* logWindow)
{
    auto* container = new ContainerSDIImpl(logWindow);
    // All managers are made before the first one starts, so start() can look up others by slot. No
    // window is set here and createManagerUI() is left to the caller.
    container->setupManagers();
    container->startManagers();
    return container;
}

} // namespace Orbel::OrbelApp
