/*
 * Carries out the File commands of one document window. Most slots take the same path: find the
 * window, its document and the application-wide singleton, give up quietly when one is missing,
 * and let the singleton do the writing. Focus changes and the window's documentDirty signal both
 * lead to updateButtons. Closing a changed window takes two steps: queryClose refuses and puts a
 * question whose buttons carry the window's id, and the answer arrives later in doSaveFileAndClose
 * or dontSaveFileAndClose, which look the window up again and force it closed.
 */
#include "docmanager/documentmanager.h"

#include "app/appenv.h"
#include "app/base/container.h"
#include "app/containerimpl.h"
#include "app/docview/docview.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/enums.h"
#include "core/util/exception.h"
#include "docmanager/cloudsavehook.h"
#include "docmanager/documentcachesingleton.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/doc.h"
#include "model/document/documentobj.h"
#include "widgets/controls/piemenu.h"
#include "widgets/dialogs/messagebox.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMetaMethod>
#include <QUuid>

namespace Orbel::DocMan {

using Document::DocumentObj;
using DocWindowMan::DocWindow;

namespace {

// A document view's signals that change what the File commands allow.
constexpr const char* viewSignals[] = { "selectionChanged()", "stateChanged()" };

// Turns the id carried by a prompt's button back into a window. An id is used instead of a pointer
// because the window may be gone by the time the user answers; callers must expect null. A variant
// that holds no id converts to a null QUuid and ends here too.
DocWindow* liveWindow(const QVariant& windowId)
{
    const QUuid id = windowId.toUuid();
    if (id.isNull() || !DocWindowMan::DocWindowManagerSingleton::hasInstance())
        return nullptr;
    return DocWindowMan::DocWindowManagerSingleton::Instance()->findWindowById(id);
}

DocumentObj* documentOf(DocWindow* window)
{
    return window ? qobject_cast<DocumentObj*>(window->doc()) : nullptr;
}

bool featureEnabled(int feature)
{
    return FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(feature);
}

} // namespace

DocumentManager::DocumentManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
    , m_actions(std::make_unique<DocumentManagerActions>())
{
    setObjectName(QStringLiteral("DocumentManager"));
}

DocumentManager::~DocumentManager()
{
    destroyActions();
}

void DocumentManager::afterDestroyActions() {}

void DocumentManager::start() {}

void DocumentManager::attachWindow(QObject*) {}

void DocumentManager::setMainWindow(QObject* window)
{
    if (auto* docWindow = qobject_cast<DocWindow*>(window))
        newDocWindowToRegisterWith(docWindow);
}

void DocumentManager::logStarting() {}

QString DocumentManager::name() const
{
    return tr("DocumentManager");
}

DocumentManagerSingleton* DocumentManager::singleton() const
{
    return DocumentManagerSingleton::hasInstance() ? DocumentManagerSingleton::Instance() : nullptr;
}

DocWindow* DocumentManager::window() const
{
    return container() ? qobject_cast<DocWindow*>(container()->currentMainWindow()) : nullptr;
}

QWidget* DocumentManager::mainWidget() const
{
    return container() ? container()->mainWindow() : nullptr;
}

// --- Focus tracking ---

DocView* DocumentManager::currentDocView() const
{
    // The view is held as a QObject so that QPointer can clear itself when the view is destroyed;
    // the cast of null then gives null.
    return dynamic_cast<DocView*>(m_currentDocView.data());
}

void DocumentManager::onObjectFocusActivated(QObject* view)
{
    OrbelBase::Manager::onObjectFocusActivated(view);
    connectDocView(view);
}

void DocumentManager::onObjectFocusDeactivated(QObject* view)
{
    OrbelBase::Manager::onObjectFocusDeactivated(view);
    disconnectDocView(view);
}

void DocumentManager::connectDocView(QObject* object)
{
    if (!object || object == m_currentDocView.data())
        return;
    // Focus on something that is no document view refreshes the commands but keeps the tracked
    // view and its connections, so the commands still have a document view to refer to.
    if (!dynamic_cast<DocView*>(object)) {
        updateButtons();
        return;
    }
    // The former view must be let go first, or its signals would go on calling updateButtons after
    // the focus has moved.
    if (m_currentDocView)
        disconnectDocView(m_currentDocView.data());

    // The signals are looked up by name because the view is known here just as a QObject. A view
    // with stateChanged() but no selectionChanged() gets index -1 for the latter and one
    // connection in all. The slot is found by its text as well, so renaming updateButtons without
    // changing the string breaks this at run time, not at compile time.
    const QMetaMethod update = metaObject()->method(metaObject()->indexOfSlot("updateButtons()"));
    for (const char* signature : viewSignals) {
        const int index = object->metaObject()->indexOfSignal(signature);
        if (index >= 0)
            connect(object, object->metaObject()->method(index), this, update, Qt::UniqueConnection);
    }
    // The same connection is made when the window registers; UniqueConnection keeps a second one
    // from being added, so a change does not update the buttons twice.
    if (DocWindow* docWindow = window())
        connect(docWindow, &DocWindow::documentDirty, this, &DocumentManager::updateButtons, Qt::UniqueConnection);
    m_currentDocView = object;
    updateButtons();
}

void DocumentManager::disconnectDocView(QObject* object)
{
    if (object && dynamic_cast<DocView*>(object)) {
        // Cuts all connections from the view to this manager, whatever the signal. The window's
        // documentDirty connection has another sender and stays. The pointer is cleared before the
        // update, so that the commands are judged without the view.
        disconnect(object, nullptr, this, nullptr);
        m_currentDocView = nullptr;
    }
    updateButtons();
}

// --- Document callbacks ---

bool DocumentManager::autoSave(DocLib::Doc* doc)
{
    if (!doc)
        return false;
    // Nothing unsaved, nothing to keep: a document read and left alone has
    // never been autosaved, yet its file already holds all of it.
    if (!doc->isDirty())
        return false;
    // The two gates that depend on the moment, a running undo and an open modal window, leave a
    // warning in the log. The others refuse silently. False means that no autosave was made.
    if (!doc->isUndoIdle()) {
        emitLogMessage(DocumentManagerSingleton::LogWarning, tr("Autosave: Cannot autosave now"));
        return false;
    }
    if (!featureEnabled(FeatureMan::Features::SaveFile))
        return false;
    if (QApplication::activeModalWidget()) {
        emitLogMessage(DocumentManagerSingleton::LogWarning,
                       tr("Autosave: Cannot autosave while there is a settings or options window open"));
        return false;
    }
    DocumentManagerSingleton* manager = singleton();
    return manager && manager->autoSave(doc);
}

// --- Windows ---

void DocumentManager::newDocWindowToRegisterWith(DocWindow* window)
{
    if (!window)
        return;
    attach(window);
    // Save follows the document's unsaved changes also while no document
    // view has the focus, so that it always agrees with the title's " *".
    connect(window, &DocWindow::documentDirty, this, &DocumentManager::updateButtons, Qt::UniqueConnection);
}

void DocumentManager::windowClosed(DocWindow* window)
{
    detach(window);
}

// True lets the window close now, false keeps it open. An unchanged document with one use closes
// without a question; a changed one with one use brings up the prompt and returns false, unless it
// is marked not to be saved on closing. An exception also ends in false, so an error while the
// document is being judged does not close the window.
bool DocumentManager::queryClose(DocWindow* window)
{
    if (!window)
        return true;
    DocumentObj* doc = documentOf(window);
    if (!doc)
        return true;
    try {
        // The views' pending edits belong to the document before it is judged.
        doc->setSafe();
        // Taken before the clean-up, which is an undoable step of its own
        // and would make an unchanged document look changed.
        const bool dirty = doc->isDirty();
        doc->cleanUp();

        DocumentManagerSingleton* manager = singleton();
        if (manager && manager->cloudSaveHook() && manager->cloudSaveHook()->isCloudFile(doc)) {
            if (dirty)
                autoSave(doc);
            return true;
        }
        // A changed document is asked about also when it holds no ideas: the
        // title calls it changed, and its file may still hold what the user
        // removed.
        if (doc->useCount(0) > 1 || !dirty || doc->dontSaveOnClosed())
            return true;

        const QString fileName = doc->fileName();
        const QString text = fileName.isEmpty()
            ? tr("The document has changed.")
            : tr("The document \"%1\" has changed.").arg(fileName.toHtmlEscaped());
        const QVariant id = QVariant::fromValue(window->id());
        // The slots are given as text, so their names and the QVariant parameter must match the
        // declarations exactly; a mismatch shows up at run time. Cancel has no slot: the window
        // has already been kept open, and nothing more is needed.
        const QList<UIUtil::ButtonAction> buttons {
            { QMessageBox::Save, {}, this, SLOT(doSaveFileAndClose(QVariant)), id },
            { QMessageBox::Discard, {}, this, SLOT(dontSaveFileAndClose(QVariant)), id },
            { QMessageBox::Cancel },
        };
        UIUtil::MessageBox::question(mainWidget() ? mainWidget() : window, tr("Save Document?"), text, buttons,
                                     QMessageBox::Save);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(window, e);
    }
    return false;
}

void DocumentManager::doSaveFileAndClose(const QVariant& windowId)
{
    try {
        DocWindow* target = liveWindow(windowId);
        DocumentObj* doc = documentOf(target);
        if (!doc)
            return;
        doc->setSafe();
        doc->cleanUp();
        DocumentManagerSingleton* manager = singleton();
        // The window closes only after a save that reports success. After a failed save it stays
        // open with its changes.
        if (manager && manager->saveWindowDocument(target))
            target->forceClose();
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(mainWidget(), e);
    }
}

void DocumentManager::doSaveFileAndClose()
{
    if (DocWindow* own = window())
        doSaveFileAndClose(QVariant::fromValue(own->id()));
}

void DocumentManager::dontSaveFileAndClose(const QVariant& windowId)
{
    DocWindow* target = liveWindow(windowId);
    if (!target)
        return;
    // The changes are thrown away: an autosave tick while the window closes
    // would write them to the copy the next start offers back. A document
    // without a window container never autosaves.
    if (DocumentObj* doc = documentOf(target))
        doc->setWindowContainer(nullptr);
    target->forceClose();
}

void DocumentManager::doFileRename(DocWindow*) {}

void DocumentManager::publish() {}

// --- New and save ---

void DocumentManager::fileNewBlankDoc()
{
    // Exceptions are caught inside the slot because Qt does not support throwing one through a
    // signal-slot call; the user gets a message box instead.
    try {
        if (DocumentManagerSingleton* manager = singleton())
            manager->newBlankDocument();
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(mainWidget(), e);
    }
}

void DocumentManager::save()
{
    try {
        DocumentManagerSingleton* manager = singleton();
        if (DocWindow* own = window(); own && manager)
            manager->saveWindowDocument(own);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(mainWidget(), e);
    }
}

void DocumentManager::saveAs(int saveAsType, int exporterType)
{
    try {
        DocumentManagerSingleton* manager = singleton();
        DocWindow* own = window();
        DocumentObj* doc = documentOf(own);
        if (!manager || !doc)
            return;
        // Brings forward the window or the view that the save is about before the request is
        // built. An unknown type returns here, so no request is made for it.
        switch (saveAsType) {
        case Global::Enums::SaveAsDocument:
            own->activateWindow();
            own->raise();
            break;
        case Global::Enums::SaveAsMap:
            own->activateMindmapView();
            own->maximiseMindmapView();
            break;
        case Global::Enums::SaveAsText:
            own->activateTextView();
            own->maximiseTextView();
            break;
        default:
            return;
        }
        DocumentManagerSingleton::SaveRequest request;
        // A document with a file proposes that file's name unchanged; an untitled one gets a name
        // made from its central idea. The second name is made from the caption in both cases.
        request.name = doc->fileName().isEmpty()
            ? DocumentManagerSingleton::proposedFileName(doc->captionFromCentralIdea())
            : doc->fileName();
        request.secondName = DocumentManagerSingleton::proposedFileName(doc->caption());
        request.saveAsType = saveAsType;
        request.exporterType = exporterType;
        manager->saveAsWithRequest(own, request);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(mainWidget(), e);
    }
}

void DocumentManager::saveAs(int saveAsType)
{
    saveAs(saveAsType, 0);
}

void DocumentManager::saveAs()
{
    saveAs(Global::Enums::SaveAsDocument, 0);
}

void DocumentManager::saveAsMap()
{
    saveAs(Global::Enums::SaveAsMap, 0);
}

void DocumentManager::saveAsText()
{
    saveAs(Global::Enums::SaveAsText, 0);
}

void DocumentManager::saveAsTemplate()
{
    DocumentManagerSingleton* manager = singleton();
    if (DocWindow* own = window(); own && manager)
        manager->saveAsTemplate(own);
}

void DocumentManager::saveSettings()
{
    DocumentManagerSingleton* manager = singleton();
    if (DocWindow* own = window(); own && manager)
        manager->saveSettingsAsBlankTemplate(own);
}

void DocumentManager::showAutoSaveInfo()
{
    DocumentObj* doc = documentOf(window());
    if (!doc)
        return;
    // An untitled document goes by the caption its window's title shows.
    const QString name = doc->fileName().isEmpty() ? doc->caption() : doc->fileName();
    QString message;
    // The checks run from the document outwards: its own autosave property, then the program's
    // option, then whether something waits to be written. The first that fails decides the
    // message. Without an AppEnv the option counts as off.
    if (!doc->autoSaveEnabled()) {
        message = tr("Autosave is disabled for \"%1\".").arg(name) + tr(" Enable autosave by uploading the file.");
    } else if (OrbelBase::AppEnv::hasInstance() && OrbelBase::AppEnv::Instance()->autoSaveFiles()) {
        // Without unsaved changes nothing is written (autoSave), so nothing
        // waits for the timer either.
        if (doc->isDirty() && doc->needsAutoSave()) {
            const QDateTime next = doc->nextAutoSaveTime();
            // A missing time or one already past shows as 0 instead of a negative number: 30
            // seconds ahead gives 30, while 5 seconds ago gives -5 and is raised to 0.
            const qint64 seconds = next.isNull() ? 0 : qMax<qint64>(0, QDateTime::currentDateTime().secsTo(next));
            message = tr("Autosave is enabled for \"%1\", next autosave in %2 seconds.").arg(name).arg(seconds);
        } else {
            message = tr("Autosave is enabled for \"%1\", but file has not changed since last autosave.").arg(name);
        }
    } else {
        message = tr("Autosave property is enabled for \"%1\", but disabled in options (check "
                     "Tools->Options->General->AutoSave).")
                      .arg(name);
    }
    emitLogMessage(DocumentManagerSingleton::LogStatus, message);
}

// --- Getting started ---

void DocumentManager::toggleLoadGettingStartedDocument()
{
    if (!OrbelBase::AppEnv::hasInstance())
        return;
    OrbelBase::AppEnv* env = OrbelBase::AppEnv::Instance();
    // The old value decides both steps: the setting becomes its opposite, and the document is
    // offered just when the setting has been switched on.
    const bool wasOn = env->loadStartupFile();
    env->setLoadStartupFile(!wasOn);
    if (m_actions->loadGettingStarted)
        m_actions->loadGettingStarted->setChecked(!wasOn);
    DocumentManagerSingleton* manager = singleton();
    if (wasOn || !manager)
        return;
    // Nothing to offer without the document.
    const QString path = manager->gettingStartedDocumentPath();
    if (path.isEmpty())
        return;
    // baseName stops at the first dot, and the separators become spaces:
    // "Getting_Started-Guide.v2.txt" is shown as "Getting Started Guide".
    QString name = QFileInfo(path).baseName();
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    name.replace(QLatin1Char('-'), QLatin1Char(' '));
    const QList<UIUtil::ButtonAction> buttons {
        { QMessageBox::Yes, {}, this, SLOT(doOpenStartupFile(QVariant)), path },
        { QMessageBox::No },
    };
    // The name is escaped in the text, which a message box may treat as rich text, but not in the
    // title, which is shown as plain text.
    UIUtil::MessageBox::question(mainWidget(), tr("Load \"%1\" Document Now?").arg(name),
                                 tr("Would you like to open the \"%1\" document now? ").arg(name.toHtmlEscaped()),
                                 buttons, QMessageBox::Yes);
}

// --- Menus ---

void DocumentManager::addToPieMenu(bool add, UIUtil::PieMenu* menu)
{
    if (add && menu && m_actions->save)
        menu->insertAction(m_actions->save.data(), QIcon(), QString(), -1);
}

void DocumentManager::addToContextMenu(bool add, QMenu* menu)
{
    if (add && menu && m_actions->save) {
        // The separator is added together with the action, so a menu without Save gets no stray
        // line.
        menu->addSeparator();
        menu->addAction(m_actions->save.data());
    }
}

// --- Registration ---

void registerDocManagerLibrary()
{
    // The home page's lists ask it from their first paint.
    DocumentCacheSingleton::create();
    OrbelApp::ContainerImpl::registerManagerCreator(DocumentManager::managerId,
                                                    [](OrbelApp::ContainerImpl* container) {
                                                        auto* manager = new DocumentManager(container);
                                                        // The container receives the same object in two
                                                        // roles: as its document manager and as the
                                                        // interface through which a document reaches its
                                                        // manager, for example to ask for an autosave.
                                                        container->setDocumentManager(manager, manager);
                                                        container->setDocumentManagerDocIF(manager, manager);
                                                        // The class has several bases, so the cast names the
                                                        // one the container is to get and fixes the lambda's
                                                        // return type.
                                                        return static_cast<OrbelBase::Manager*>(manager);
                                                    });
}

} // namespace Orbel::DocMan
