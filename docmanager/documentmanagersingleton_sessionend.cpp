// The end of a session that asks nobody (the desktop's SIGTERM at log-out or
// shutdown, a service manager stopping the program): unsaved work goes
// into the autosave copies, which the next start offers back.
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QDir>
#include <QList>

namespace Orbel::DocMan {

using Document::DocumentObj;

bool DocumentManagerSingleton::keepUnsavedChangesForNextStart()
{
    if (!DocWindowMan::DocWindowManagerSingleton::hasInstance())
        return true;
    bool allKept = true;
    // The user's documents are those in windows (a document read for a
    // preview is not); one in two windows is kept once.
    QList<DocumentObj*> seen;
    for (DocWindowMan::DocWindow* window : DocWindowMan::DocWindowManagerSingleton::Instance()->windows()) {
        auto* doc = qobject_cast<DocumentObj*>(window ? window->doc() : nullptr);
        if (!doc || seen.contains(doc))
            continue;
        seen.append(doc);
        // What the views still hold in their editors belongs to it.
        doc->setSafe();
        // The documents a close would have asked about: an example and an
        // empty document are let go without a question.
        if (!doc->isDirty() || doc->isEmpty() || doc->dontSaveOnClosed())
            continue;
        if (!autoSave(doc)) {
            allKept = false;
            const QString name = doc->fileName().isEmpty() ? doc->caption() : doc->fileName();
            emitLogMessage(LogError, tr("The changes to %1 could not be kept.").arg(QDir::toNativeSeparators(name)));
            continue;
        }
        // The copy outlives the document: closing it would delete its file.
        doc->setAutoSaveFileName(QString());
    }
    return allKept;
}

} // namespace Orbel::DocMan
