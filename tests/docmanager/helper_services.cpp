/*
 * Sets up and takes down the singletons that document manager tests need, and offers helpers for
 * files, message boxes, windows and ideas. The constructor creates the services, points the
 * application's folders below m_root and records the manager's log; the destructor removes the
 * windows first and the singletons after them. Helpers that work with windows need services
 * created with withWindows.
 */
#include "tests/docmanager/helper_services.h"

#include "app/appenv.h"
#include "app/appregistration.h"
#include "app/base/container.h"
#include "app/containerimpl.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "core/uiutil/sizehelpers.h"
#include "model/document/docguard.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "widgets/dialogs/filedialog.h"
#include "model/document/docregistrysingleton.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatednativefile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace Orbel::Test {

namespace {
// It lives as long as the program because the application is handed its address, not a copy. The
// destructor of DocManagerServices takes that address back.
OrbelApp::ContainerFactoryImpl containerFactory;
}

// withDocumentManager has an effect only together with withWindows, since the registration is
// inside that branch. The DocumentManagerSingleton itself is created either way.
DocManagerServices::DocManagerServices(bool withWindows, bool withDocumentManager)
{
    Util::Settings::create();
    UIUtil::SettingsVariableContainerSingleton::create();
    Util::VariableDefCatalogue::create();
    FeatureMan::FeatureManager::create();
    Util::InstallationInfo::create();
    OrbelUtil::OrbelInstallationInfo::create();
    UIUtil::GUIAppEnv::create();
    DocLib::DocRegistrySingleton::create();
    ShapeLib::ShapesFactory::create();
    OrbelBase::AppEnv* env = OrbelBase::AppEnv::create();
    if (withWindows) {
        IconDB::SVGIconDatabase::create(UIUtil::IconSizeEnum::Tiny);
        IconDB::PixmapDatabaseImpl::create();
        UIUtil::WidgetActivationSwitcherQueue::create();
        DocWindowMan::DocWindowManagerSingleton::create();
        OrbelApp::registerAppLibrary();
        DocWindowMan::registerWindowsLibrary();
        if (withDocumentManager)
            DocMan::registerDocManagerLibrary();
        OrbelBase::setContainerFactory(&containerFactory);
    }

    // mkpath also makes missing parents, here "program" above "program/templates". The examples
    // folder set below is named but not created.
    for (const QString& folder : { documentsFolder(), userTemplatesFolder(), programTemplatesFolder() })
        QDir().mkpath(folder);
    // The defaults are switched off and the folders set before the document manager is created, so
    // it finds the test's folders from the start.
    env->setUseDefaultUserFolders(false);
    env->setUserDocumentsFolder(documentsFolder());
    env->setUserTemplatesFolder(userTemplatesFolder());
    env->setUseDefaultProgramFolders(false);
    env->setProgramTemplatesFolder(programTemplatesFolder());
    env->setProgramExamplesFolder(m_root.filePath(QStringLiteral("examples")));

    m_manager = DocMan::DocumentManagerSingleton::create();
    // The manager is also the context object, so the connection ends with it. Entries are stored
    // as level, space, text, the form logHas() rebuilds; messages sent while create() was running
    // came too early to be recorded.
    QObject::connect(m_manager, &DocMan::DocumentManagerSingleton::logMessage, m_manager,
                     [this](int level, const QString& text) { m_log.append(QStringLiteral("%1 %2").arg(level).arg(text)); });
    // The patterns are read before the two extensions are set. Moved below those calls, this would
    // no longer record what the manager starts with.
    m_patternsAtCreation = { m_manager->documentFilePattern(), m_manager->templateFilePattern(),
                             m_manager->unnamedAutoSavePattern() };
    m_manager->setDocumentExtension(QStringLiteral("vlod"));
    m_manager->setTemplateExtension(QStringLiteral("vlot"));
}

// Takes things down from the outside in: message boxes, windows, registrations, then the
// singletons. Windows may still use the services while they are being destroyed, so they go first.
DocManagerServices::~DocManagerServices()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(widget))
            delete widget;
    }
    if (DocWindowMan::DocWindowManagerSingleton::hasInstance()) {
        for (DocWindowMan::DocWindow* window : DocWindowMan::DocWindowManagerSingleton::Instance()->windows())
            delete window;
        // Objects given to deleteLater() by the windows are destroyed now, while the singletons
        // still exist. The second flush below handles what the singletons leave behind.
        flushDeferredDeletes();
        OrbelBase::setContainerFactory(nullptr);
        // The registrations are static and would outlast this object, so each slot is emptied and
        // the next test begins without creators from this one.
        for (int slot = 0; slot < OrbelApp::ContainerImpl::slotCount; ++slot)
            OrbelApp::ContainerImpl::registerManagerCreator(slot, nullptr);
        DocLib::DocGuard::setCurrentDocResolver(nullptr);
    }
    Util::Singleton::destroyAll();
    flushDeferredDeletes();
}

QString DocManagerServices::documentsFolder() const
{
    return m_root.filePath(QStringLiteral("documents"));
}

QString DocManagerServices::userTemplatesFolder() const
{
    return m_root.filePath(QStringLiteral("templates"));
}

QString DocManagerServices::programTemplatesFolder() const
{
    return m_root.filePath(QStringLiteral("program/templates"));
}

bool DocManagerServices::logHas(int level, const QString& text) const
{
    // Matches a whole entry, not a part of one: level 2 and "x" look for exactly "2 x".
    return m_log.contains(QStringLiteral("%1 %2").arg(level).arg(text));
}

// A place in the manager's list can be null, so this can be less than documentCount(): a document,
// a null and a document count as 2.
int liveDocumentCount()
{
    auto* manager = DocMan::DocumentManagerSingleton::Instance();
    int live = 0;
    for (int i = 0; i < manager->documentCount(); ++i) {
        if (manager->documentAt(i))
            ++live;
    }
    return live;
}

// Creates the folder if needed and replaces an existing file. It gives false when the file cannot
// be opened or fewer bytes are taken than were given.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray nativeBytes(int ideaCount)
{
    return Bench::generatedFile(ideaCount);
}

namespace {
// Holds the text of the last box answered and keeps it until another is answered, so it can still
// be that of an earlier test.
QString answeredText;
}

QString lastAnsweredMessageBoxText()
{
    return answeredText;
}

// Call this before the code that shows the box. A modal box blocks its caller but runs an event
// loop, in which the timer looks for the box every 5 milliseconds until one is shown.
void answerNextMessageBox(QMessageBox::StandardButton button)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button] {
        QMessageBox* box = shownMessageBox();
        if (!box)
            return;
        // The timer stops before the click so that it cannot fire again while the click is
        // handled. It is inside its own signal here, so it is deleted later rather than at once.
        timer->stop();
        timer->deleteLater();
        // The text is taken before the click, which may close the box. If the box has no such
        // button nothing is clicked and it stays open, so ask for a button it offers.
        answeredText = box->text();
        if (QAbstractButton* clicked = box->button(button))
            clicked->click();
    });
    timer->start();
}

void turnFeatureOff(int feature)
{
    // The list is built from what is enabled now, so features turned off by an earlier call are
    // left out again.
    QList<int> enabled;
    for (int id = 0; id < FeatureMan::Features::BitCount; ++id) {
        if (id != feature && FeatureMan::FeatureManager::isEnabled(id))
            enabled.append(id);
    }
    FeatureMan::FeatureManager::readjust(enabled, {});
}

DocWindowMan::DocWindow* blankWindow(DocMan::DocumentManagerSingleton* manager)
{
    const QUuid id = manager->newBlankDocument();
    if (id.isNull())
        return nullptr;
    return DocWindowMan::DocWindowManagerSingleton::Instance()->findWindowByDocumentId(id);
}

DocWindowMan::DocWindow* fileWindow(DocMan::DocumentManagerSingleton* manager, const QString& path)
{
    // The document belongs to the local pointer until a window has been made for it. If
    // createWindow fails, the pointer deletes it; release() comes only after that check, so that
    // it is not deleted under the window.
    auto doc = manager->readNativeDocumentThrow(path, path, false, false, false, false);
    if (!doc)
        return nullptr;
    DocWindowMan::DocWindow* window =
        DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(doc.get(), path, QRect(), false);
    if (!window)
        return nullptr;
    (void)doc.release();
    window->show();
    return window;
}

Document::DocumentObj* documentOf(DocWindowMan::DocWindow* window)
{
    return window ? qobject_cast<Document::DocumentObj*>(window->doc()) : nullptr;
}

DocMan::DocumentManager* documentManagerOf(DocWindowMan::DocWindow* window)
{
    if (!window || !window->container())
        return nullptr;
    // The result is null without a window or container, and also when the container's manager is
    // missing or of another type, since qobject_cast passes null through.
    return qobject_cast<DocMan::DocumentManager*>(window->container()->manager(DocMan::DocumentManager::managerId));
}

// Ideas are placed along a diagonal, the third at (200, 100). If one cannot be created, those made
// so far are returned, so compare the size of the list with that of titles.
QList<Document::IdeaNode*> addIdeas(Document::DocumentObj* doc, const QStringList& titles)
{
    QList<Document::IdeaNode*> made;
    Document::LayeredNode* parent = doc ? doc->documentNode() : nullptr;
    if (!parent)
        return made;
    int i = 0;
    for (const QString& title : titles) {
        // The handle lives for one pass of the loop, so each idea, together with its title, is in
        // an operation of its own.
        const OrbelUtil::OperationHandle operation = parent->startOperation(QStringLiteral("Add Idea"));
        Document::IdeaNode* idea = Document::createTextIdeaAt(parent, 0, UIUtil::Vec2D(100.0 * i, 50.0 * i));
        if (!idea)
            return made;
        idea->setTitle(title);
        made.append(idea);
        ++i;
    }
    return made;
}

// The chooser keeps a pointer to this object and writes each request into it, so the object has to
// stay in place until its destructor removes the chooser. There is one chooser at a time: a second
// object replaces the first one's, and the end of either removes whichever is set.
SaveDialogAnswer::SaveDialogAnswer(const QString& name, const QString& filter)
{
    UIUtil::FileDialog::setChooser(
        [this, name, filter](const UIUtil::FileDialog::ChooserRequest& request, QString* selectedFilter) {
            ++m_asked;
            m_caption = request.caption;
            m_directory = request.directory;
            m_filters = request.filters;
            *selectedFilter = filter;
            return name;
        });
}

SaveDialogAnswer::~SaveDialogAnswer()
{
    UIUtil::FileDialog::setChooser(nullptr);
}

} // namespace Orbel::Test
