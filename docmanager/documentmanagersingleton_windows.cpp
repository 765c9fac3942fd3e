// How a document reaches a window: the window registry's part of the
// document manager. The registry of document windows is not in the program
// yet; until it is, no document reaches a window, so every document that
// would be shown is deleted here and callers take the "no window" road.
#include "docmanager/documentmanagersingleton.h"
#include "docmanager/docmanagerlog.h"
#include "model/document/documentobj.h"

#include <QWidget>

namespace Orbel::DocMan {

QWidget* DocumentManagerSingleton::showInNewWindow(std::unique_ptr<Document::DocumentObj> doc, const QString& title,
                                                   const QRect&, bool)
{
    if (doc)
        qCWarning(lcDocManager) << "no document window for" << title;
    return nullptr;
}

QWidget* DocumentManagerSingleton::firstMainWindow() const
{
    return nullptr;
}

int DocumentManagerSingleton::windowCount() const
{
    return 0;
}

bool DocumentManagerSingleton::hasWindowForFile(const QString&) const
{
    return false;
}

void DocumentManagerSingleton::raiseWindowsForFile(const QString&)
{
}

void DocumentManagerSingleton::showDocumentWindows(const QString&)
{
}

QRect DocumentManagerSingleton::windowGeometryFor(QWidget*) const
{
    return {};
}

void DocumentManagerSingleton::closeWindowIfEmpty(QWidget*)
{
}

QObject* DocumentManagerSingleton::helpManager() const
{
    return nullptr;
}

bool DocumentManagerSingleton::showHomePageWindow()
{
    return false;
}

QWidget* DocumentManagerSingleton::activeDocWidget() const
{
    return nullptr;
}

} // namespace Orbel::DocMan
