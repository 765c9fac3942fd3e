// How a document reaches a window: the window registry's part of the
// document manager. windows/ cannot call this library, so the registry is
// asked here, when it exists, at the moment it is needed.
#include "app/base/container.h"
#include "app/base/manager.h"
#include "app/docview/activedocwidgetprovider.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QFileInfo>
#include <QWidget>

namespace Orbel::DocMan {

namespace {

// The help manager's slot in a window's container.

DocWindowMan::DocWindowManagerSingleton* windowRegistry()
{
    return DocWindowMan::DocWindowManagerSingleton::hasInstance() ? DocWindowMan::DocWindowManagerSingleton::Instance()
                                                                  : nullptr;
}

OrbelBase::Container* containerOf(QWidget* window)
{
    auto* docWindow = qobject_cast<DocWindowMan::DocWindow*>(window);
    return docWindow ? docWindow->container() : nullptr;
}

} // namespace

QWidget* DocumentManagerSingleton::showInNewWindow(std::unique_ptr<Document::DocumentObj> doc, const QString& title,
                                                   const QRect& geometry, bool maximised)
{
    auto* windows = windowRegistry();
    if (!doc || !windows)
        return nullptr;
    DocWindowMan::DocWindow* window = windows->createWindow(doc.get(), title, geometry, maximised);
    if (!window)
        return nullptr; // the document goes with doc
    // The window's document container holds the document from here on.
    (void)doc.release();
    window->show();
    // Brought forward for its document: the views take it up (a new map
    // starts brainstorming with its first title editor open).
    window->notifyWindowShown();
    return window;
}

QWidget* DocumentManagerSingleton::firstMainWindow() const
{
    auto* windows = windowRegistry();
    return windows ? windows->firstMainWindow() : nullptr;
}

int DocumentManagerSingleton::windowCount() const
{
    auto* windows = windowRegistry();
    return windows ? windows->windowCount() : 0;
}

bool DocumentManagerSingleton::hasWindowForFile(const QString& fileName) const
{
    // Two missing files have equal (empty) canonical paths: a name that names
    // no file is never taken for an open untitled document.
    auto* windows = windowRegistry();
    return windows && !QFileInfo(fileName).canonicalFilePath().isEmpty() && windows->hasWindowForFile(fileName);
}

void DocumentManagerSingleton::raiseWindowsForFile(const QString& fileName)
{
    if (auto* windows = windowRegistry())
        windows->raiseWindowsForFile(fileName);
}

void DocumentManagerSingleton::showDocumentWindows(const QString& fileName)
{
    if (auto* windows = windowRegistry())
        windows->showDocument(fileName);
}

QRect DocumentManagerSingleton::windowGeometryFor(QWidget* window) const
{
    if (!window)
        return {};
    if (window->isVisible())
        return window->geometry();
    if (OrbelBase::Container* container = containerOf(window)) {
        QWidget* companion = container->homePageWindow();
        if (companion && companion->isVisible())
            return companion->geometry();
    }
    return {};
}

void DocumentManagerSingleton::closeWindowIfEmpty(QWidget* window)
{
    auto* docWindow = qobject_cast<DocWindowMan::DocWindow*>(window);
    if (docWindow && givesWayToOpenedFile(docWindow->doc()))
        docWindow->close();
}

bool DocumentManagerSingleton::givesWayToOpenedFile(const DocLib::Doc* doc)
{
    if (!doc)
        return false;
    return doc->ideaCount() == 0 || (doc->fileName().isEmpty() && !doc->isDirty());
}

HelpMan::HelpManager* DocumentManagerSingleton::helpManager() const
{
    OrbelBase::Container* container = containerOf(firstMainWindow());
    return container ? container->helpManager() : nullptr;
}

bool DocumentManagerSingleton::showHomePageWindow()
{
    OrbelBase::Container* container = containerOf(firstMainWindow());
    QWidget* homePage = container ? container->homePageWindow() : nullptr;
    if (!homePage)
        return false;
    homePage->show();
    homePage->raise();
    return true;
}

QWidget* DocumentManagerSingleton::activeDocWidget() const
{
    if (m_activeDocWidgetProvider)
        return m_activeDocWidgetProvider->activeDocWidget();
    auto* windows = windowRegistry();
    return windows ? windows->activeDocWidget() : nullptr;
}

} // namespace Orbel::DocMan
