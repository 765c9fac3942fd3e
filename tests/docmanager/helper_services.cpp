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
#include "docmanager/documentmanagersingleton.h"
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
OrbelApp::ContainerFactoryImpl containerFactory;
}

DocManagerServices::DocManagerServices(bool withWindows)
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
        OrbelBase::setContainerFactory(&containerFactory);
    }

    for (const QString& folder : { documentsFolder(), userTemplatesFolder(), programTemplatesFolder() })
        QDir().mkpath(folder);
    env->setUseDefaultUserFolders(false);
    env->setUserDocumentsFolder(documentsFolder());
    env->setUserTemplatesFolder(userTemplatesFolder());
    env->setUseDefaultProgramFolders(false);
    env->setProgramTemplatesFolder(programTemplatesFolder());
    env->setProgramExamplesFolder(m_root.filePath(QStringLiteral("examples")));

    m_manager = DocMan::DocumentManagerSingleton::create();
    QObject::connect(m_manager, &DocMan::DocumentManagerSingleton::logMessage, m_manager,
                     [this](int level, const QString& text) { m_log.append(QStringLiteral("%1 %2").arg(level).arg(text)); });
    m_patternsAtCreation = { m_manager->documentFilePattern(), m_manager->templateFilePattern(),
                             m_manager->unnamedAutoSavePattern() };
    m_manager->setDocumentExtension(QStringLiteral("vlod"));
    m_manager->setTemplateExtension(QStringLiteral("vlot"));
}

DocManagerServices::~DocManagerServices()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(widget))
            delete widget;
    }
    if (DocWindowMan::DocWindowManagerSingleton::hasInstance()) {
        for (DocWindowMan::DocWindow* window : DocWindowMan::DocWindowManagerSingleton::Instance()->windows())
            delete window;
        flushDeferredDeletes();
        OrbelBase::setContainerFactory(nullptr);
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
    return m_log.contains(QStringLiteral("%1 %2").arg(level).arg(text));
}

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

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray nativeBytes(int ideaCount)
{
    return Bench::generatedFile(ideaCount);
}

QMessageBox* shownMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

namespace {
QString answeredText;
}

QString lastAnsweredMessageBoxText()
{
    return answeredText;
}

void answerNextMessageBox(QMessageBox::StandardButton button)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button] {
        QMessageBox* box = shownMessageBox();
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        answeredText = box->text();
        if (QAbstractButton* clicked = box->button(button))
            clicked->click();
    });
    timer->start();
}

void flushDeferredDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace Orbel::Test
