/*
 * Creates the document windows and keeps the shared list of them, m_windows, which the lookups,
 * counts and bring-to-front calls walk. createWindow gets a container, builds a DocWindow on it
 * and then chooses its place: the caller's geometry, the stored one for a sole window, or that of
 * another window. The entries are guarded pointers, so a walk has to skip null ones.
 * onDocWindowClosing writes the geometry that restoreStoredGeometry later reads for a sole window.
 * registerWindowsLibrary stands apart from the class: it gives the container layer its manager
 * creators and DocGuard its document resolver.
 */
#include "windows/docwindowmanagersingleton.h"

#include "app/base/container.h"
#include "app/containerimpl.h"
#include "app/logwindowsingleton.h"
#include "core/features/featuremanager.h"
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/screenconfiguration.h"
#include "core/util/pathutils.h"
#include "model/document/doc.h"
#include "model/document/docguard.h"
#include "model/programoptions.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/docviewframe.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanager.h"
#include "windows/ribbon/ribbonmanager.h"
#include "windows/viewmanager.h"
#include "windows/windowslog.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QScreen>
#include <QStatusBar>

namespace Orbel::DocWindowMan {

namespace {

Util::SingletonInstance<DocWindowManagerSingleton> instance("DocWindowManagerSingleton");

// Counts as off while there is no feature manager; createWindow then shows the status bar whatever
// the option says.
bool featureEnabled(int id)
{
    return FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(id);
}

// Installed as DocGuard's resolver by registerWindowsLibrary. Yields null when the object is no
// container, or when its main window is absent or no DocWindow.
DocLib::Doc* documentOfContainer(QObject* object)
{
    auto* container = qobject_cast<OrbelBase::Container*>(object);
    auto* window = container ? qobject_cast<DocWindow*>(container->mainWindow()) : nullptr;
    return window ? window->doc() : nullptr;
}

} // namespace

DocWindowManagerSingleton::DocWindowManagerSingleton()
    : Singleton(instance)
{
    setObjectName(QStringLiteral("DocWindowManagerSingleton"));
}

DocWindowManagerSingleton::~DocWindowManagerSingleton() = default;

// Drops the list entries only: guarded pointers own no window, and no count signal goes out.
void DocWindowManagerSingleton::shutdown()
{
    m_windows.clear();
}

// Instance() hands this function to the holder as its maker, and this one turns to Instance() only
// when an object exists, so the two do not call each other without end.
DocWindowManagerSingleton* DocWindowManagerSingleton::create()
{
    return hasInstance() ? Instance() : new DocWindowManagerSingleton();
}

DocWindowManagerSingleton* DocWindowManagerSingleton::Instance()
{
    return instance.get(&create);
}

bool DocWindowManagerSingleton::hasInstance()
{
    return instance.exists();
}

// Takes the first free entry before growing the list, so the positions of live windows do not
// shift: with A, free, C the new window gets index 1 and the count goes from 2 to 3. An object
// that is no DocWindow gets -1 and no signal. There is no check for a window already listed, so
// register each one once.
int DocWindowManagerSingleton::registerWindow(QObject* object)
{
    auto* window = qobject_cast<DocWindow*>(object);
    if (!window)
        return -1;
    int index = -1;
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        if (!m_windows[i]) {
            m_windows[i] = window;
            index = int(i);
            break;
        }
    }
    if (index < 0) {
        m_windows.append(window);
        index = int(m_windows.size() - 1);
    }
    emit docWindowCountChanged(windowCount());
    return index;
}

// Frees the entry in place instead of removing it, which keeps the other windows' indexes. A
// window that is not in the list causes no signal.
void DocWindowManagerSingleton::unregisterWindow(DocWindow* window)
{
    if (!window)
        return;
    for (QPointer<DocWindow>& entry : m_windows) {
        if (entry.data() == window) {
            entry = nullptr;
            emit docWindowCountChanged(windowCount());
            return;
        }
    }
}

// The container has to exist before the window, since both the document and the DocWindow
// constructor receive it. Without a factory, or when the factory makes no container, the result is
// null and the document is left untouched.
DocWindow* DocWindowManagerSingleton::createWindow(DocLib::Doc* document, const QString& title,
                                                   const QRect& geometry, bool maximised)
{
    emitLogMessage(logFlags, tr("Creating new window for %1").arg(title));
    OrbelBase::ContainerFactory* factory = OrbelBase::containerFactory();
    if (!factory)
        return nullptr;
    QObject* logWindow = UIUtil::LogWindowSingleton::hasInstance() ? UIUtil::LogWindowSingleton::logWindow()
                                                                    : nullptr;
    OrbelBase::Container* container = factory->createContainer(logWindow);
    if (!container)
        return nullptr;
    if (document)
        document->setWindowContainer(container);

    const bool statusBarFollowsOption = featureEnabled(showHideStatusBarFeature);
    auto* window = new DocWindow(nullptr, Qt::Window, container, document, statusBarFollowsOption);
    window->handleFileNameChanged(QString());

    // isNull means that width and height are both 0, as in a default QRect; a rectangle at 0,0
    // that has a size counts as a given geometry.
    if (!geometry.isNull()) {
        window->setGeometry(geometry);
        if (maximised)
            window->showMaximized();
    }
    container->setHomePageWindow(nullptr);
    // An accepted close deletes the window, so whoever keeps the returned pointer should guard it,
    // as m_windows does.
    window->setAttribute(Qt::WA_DeleteOnClose);
    container->connectUpdateButtons(window);
    container->attachWindow(window);

    window->setupWindow();
    window->initConnections();

    OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    // createWindow does not call registerWindow itself; this test relies on the new window being
    // in the list by now, so that 1 means it stands alone.
    if (geometry.isNull() && windowCount() == 1) {
        const QByteArray stored = options ? options->mainWindowGeometry() : QByteArray();
        if (stored.isEmpty())
            window->resizeTo1024x768();
        else
            restoreStoredGeometry(window, stored);
        // Maximising comes after the geometry, so that leaving the maximised state returns to the
        // size set above.
        if (options && options->startMaximised())
            window->showMaximized();
        // The option counts only with the feature on; with the feature off, or without options,
        // the bar is shown.
        if (QStatusBar* bar = window->statusBar())
            bar->setVisible(statusBarFollowsOption ? (options ? options->showStatusBar() : true) : true);
    } else if (geometry.isNull()) {
        // Walks back from the entry before the last: with A, B and the new window at index 2 it
        // starts at 1 and takes B's geometry. The break stands outside the null check, so a live B
        // without a geometry ends the search too and the window stays where it is.
        for (qsizetype i = m_windows.size() - 2; i >= 0; --i) {
            DocWindow* other = m_windows[i].data();
            if (!other || other == window)
                continue;
            if (!other->geometry().isNull())
                window->setGeometry(other->geometry());
            break;
        }
    } else {
        window->setGeometry(geometry);
        if (maximised)
            window->showMaximized();
    }

    // The map commands follow the focused map view: without the focus they
    // would stay closed until the user clicks the map.
    window->activateMindmapView();
    window->activateWindow();
    window->notifyWindowCreated();
    return window;
}

namespace {

// The frame a stored geometry puts the window at, read from the stored
// bytes themselves: restoring moves a frame that lies off every screen
// onto one, which would hide that the stored place is gone. Null when the
// bytes are no stored geometry.
QRect storedFrame(const QByteArray& bytes)
{
    // Reads the start of what QWidget::saveGeometry writes, hence the fixed stream version and the
    // magic check. The header takes 4 + 2 + 2 bytes and the rectangle 16, so input shorter than 24
    // bytes fails the status check.
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    stream >> magic >> major >> minor >> frame;
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB)
        return QRect();
    return frame;
}

bool onSomeScreen(const QRect& frame)
{
    // The null rectangle from storedFrame ends here. Otherwise the smallest overlap with a
    // screen's available area is enough: on a single screen 1920 wide starting at 0, a frame of
    // fitting height passes at x 1900 and fails at x 2000.
    if (!frame.isValid())
        return false;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(frame))
            return true;
    return false;
}

} // namespace

bool DocWindowManagerSingleton::restoreStoredGeometry(QWidget* window, const QByteArray& base64)
{
    if (!window)
        return false;
    const QByteArray bytes = QByteArray::fromBase64(base64);
    const QRect before = window->geometry();
    // The order of the && terms keeps restoreGeometry from touching the window until the stored
    // frame has passed the screen check.
    bool usable = !bytes.isEmpty() && onSomeScreen(storedFrame(bytes)) && window->restoreGeometry(bytes);
    // Restoring can give a frame other than the stored one, so the result is checked again and
    // undone when it lies off every screen.
    if (usable && !onSomeScreen(window->frameGeometry())) {
        window->setGeometry(before);
        usable = false;
    }
    if (usable)
        return true;
    qCDebug(lcWindows) << "Stored window geometry not usable; using the default size";
    emitLogMessage(2, tr("The stored window geometry is not usable; the window opens at its default size."));
    // restoreGeometry can have left the window maximised or full screen; the default size is meant
    // for the normal state, so that has to come first.
    if (window->isMaximized() || window->isFullScreen())
        window->showNormal();
    window->resize(defaultWidth, defaultHeight);
    // move() places the frame and not the client area, so the centring works on frameGeometry. For
    // an undecorated 1022 x 736 window and an available area of 1920 x 1040 at 0,0 the corner
    // lands at 449,152. Without a primary screen the position stays.
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(primary->availableGeometry().center());
        window->move(frame.topLeft());
    }
    return false;
}

// Counts live entries; the size of m_windows would include the freed ones.
int DocWindowManagerSingleton::windowCount() const
{
    int count = 0;
    for (const QPointer<DocWindow>& entry : m_windows)
        if (entry)
            ++count;
    return count;
}

// Follows the order of the entries, which is not the order of creation once a freed entry has been
// reused.
QList<DocWindow*> DocWindowManagerSingleton::windows() const
{
    QList<DocWindow*> list;
    for (const QPointer<DocWindow>& entry : m_windows)
        if (entry)
            list.append(entry.data());
    return list;
}

QWidget* DocWindowManagerSingleton::firstMainWindow() const
{
    for (const QPointer<DocWindow>& entry : m_windows)
        if (entry && entry->isContainerMainWindow())
            return entry.data();
    return nullptr;
}

QWidget* DocWindowManagerSingleton::activeDocWidget() const
{
    return firstMainWindow();
}

DocWindow* DocWindowManagerSingleton::findWindowByDocument(DocLib::Doc* document) const
{
    // Without this check a null document would match the first window that has none.
    if (!document)
        return nullptr;
    for (const QPointer<DocWindow>& entry : m_windows)
        if (entry && entry->doc() == document)
            return entry.data();
    return nullptr;
}

DocWindow* DocWindowManagerSingleton::findWindowByDocumentId(const QUuid& id) const
{
    for (const QPointer<DocWindow>& entry : m_windows)
        if (entry && entry->doc() && entry->doc()->uuid() == id)
            return entry.data();
    return nullptr;
}

DocWindow* DocWindowManagerSingleton::findWindowById(const QUuid& id) const
{
    for (const QPointer<DocWindow>& entry : m_windows)
        if (entry && entry->id() == id)
            return entry.data();
    return nullptr;
}

bool DocWindowManagerSingleton::hasWindowForDocument(const QUuid& id) const
{
    return findWindowByDocumentId(id) != nullptr;
}

bool DocWindowManagerSingleton::hasWindowForFile(const QString& path) const
{
    for (const QPointer<DocWindow>& entry : m_windows)
        if (entry && entry->doc() && Util::isSameFile(entry->doc()->fileName(), path))
            return true;
    return false;
}

void DocWindowManagerSingleton::raiseWindowsForFile(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    const QString plain = QDir::fromNativeSeparators(path);
    for (const QPointer<DocWindow>& entry : m_windows) {
        if (!entry || !entry->doc())
            continue;
        const QString fileName = entry->doc()->fileName();
        if (fileName == path || fileName == native || fileName == plain)
            entry->raise();
    }
}

void DocWindowManagerSingleton::showWindowForDocument(const QUuid& id)
{
    DocWindow* window = findWindowByDocumentId(id);
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
    window->notifyWindowShown();
}

void DocWindowManagerSingleton::setActiveWindow(QObject* window)
{
    // A null object, or one that is no widget, clears the pointer.
    m_activeWindow = qobject_cast<QWidget*>(window);
}

void DocWindowManagerSingleton::onWindowActivated(QWidget* widget)
{
    auto* window = qobject_cast<DocWindow*>(widget);
    if (!window)
        return;
    QWidget* first = firstMainWindow();
    if (window == first)
        return;
    // Sent before m_activeWindow changes, so a directly connected slot still reads the earlier
    // value from activeWindow().
    if (auto* firstWindow = qobject_cast<DocWindow*>(first))
        emit docWindowGoesOutOfFocus(firstWindow);
    m_activeWindow = window;
    emit newDocWindowInFocus();
}

void DocWindowManagerSingleton::onDocWindowClosing(DocWindow* window)
{
    // The count is 0 only once the closing window's entry has been freed, so unregistering has to
    // come first for this signal to go out.
    if (windowCount() == 0)
        emit noOpenDocWindows();
    if (window && window == firstMainWindow())
        m_activeWindow = nullptr;
    OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    if (!window || !options)
        return;
    // Full screen is not stored: the next first window opens in the normal
    // geometry and the state from before full screen.
    const bool maximised = window->wasMaximised();
    if (options->startMaximised() != maximised)
        options->setStartMaximised(maximised);
    // The Base64 form pairs with fromBase64 in restoreStoredGeometry; change both together. As
    // with the maximised flag, the setter is called only for a changed value.
    const QByteArray geometry = window->normalGeometry().toBase64();
    if (options->mainWindowGeometry() != geometry)
        options->setMainWindowGeometry(geometry);
    options->setDesktopGeometry(UIUtil::screenConfigurationKey());
}

void DocWindowManagerSingleton::showDocument(const QString& fileName)
{
    if (auto* first = qobject_cast<DocWindow*>(firstMainWindow()))
        first->lowerFloatingWindows();
    // Both names are compared with native separators, so the slash style does not matter, while
    // letter case and relative paths do. The loop does not stop at a match: every window on the
    // file comes forward, and the last one in the list is activated last.
    const QString wanted = QDir::toNativeSeparators(fileName);
    for (const QPointer<DocWindow>& entry : m_windows) {
        DocWindow* window = entry.data();
        if (!window || !window->doc())
            continue;
        if (QDir::toNativeSeparators(window->doc()->fileName()) != wanted)
            continue;
        // show() alone would leave a minimised window minimised.
        if (window->isMinimized())
            window->showNormal();
        window->show();
        window->raise();
        window->activateWindow();
        window->raiseFloatingWindows();
        window->setFocus(Qt::OtherFocusReason);
    }
}

void DocWindowManagerSingleton::emitLogMessage(int flags, const QString& text)
{
    emit logMessage(flags, text);
}

void DocWindowManagerSingleton::handleQuit()
{
    // QApplication::closeAllWindows stops at the first window that refuses;
    // every other window is still asked here, and a refusing one stays.
    QList<QPointer<QWidget>> windows;
    // The candidates are collected first, in guarded pointers, because closing one window can
    // delete or hide others; the second loop therefore checks both again. Popups are left out.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isWindow() && widget->windowType() != Qt::Popup)
            windows.append(widget);
    for (const QPointer<QWidget>& window : windows)
        if (window && window->isVisible())
            window->close();
}

// Builds no manager itself. Each lambda makes one for the container it is given, hands it to that
// container's matching setter and returns it as the common Manager base. The ids are the keys, so
// each has to differ from the others.
void registerWindowsLibrary()
{
    using OrbelApp::ContainerImpl;
    ContainerImpl::registerManagerCreator(DockWidgetMan::DockWidgetManager::managerId, [](ContainerImpl* container) {
        auto* manager = new DockWidgetMan::DockWidgetManager(container);
        container->setDockWidgetManager(manager, manager);
        return static_cast<OrbelBase::Manager*>(manager);
    });
    ContainerImpl::registerManagerCreator(RibbonMan::RibbonManager::managerId, [](ContainerImpl* container) {
        auto* manager = new RibbonMan::RibbonManager(container);
        container->setRibbonManager(manager, manager);
        return static_cast<OrbelBase::Manager*>(manager);
    });
    ContainerImpl::registerManagerCreator(DocWindowManager::managerId, [](ContainerImpl* container) {
        auto* manager = new DocWindowManager(container);
        container->setDocWindowManager(manager, manager);
        return static_cast<OrbelBase::Manager*>(manager);
    });
    ContainerImpl::registerManagerCreator(ViewMan::ViewManager::slot, [](ContainerImpl* container) {
        auto* manager = new ViewMan::ViewManager(container);
        container->setViewManager(manager, manager);
        return static_cast<OrbelBase::Manager*>(manager);
    });
    DocLib::DocGuard::setCurrentDocResolver(&documentOfContainer);
}

} // namespace Orbel::DocWindowMan
