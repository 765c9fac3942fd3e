#pragma once

// The services a document manager benchmark or fuzz target runs on:
// settings, features, installation folders, shapes, icons, the window
// registry and the container factory, started in the program's order and
// let go at the end.
#include "app/appenv.h"
#include "app/appregistration.h"
#include "app/base/container.h"
#include "app/containerimpl.h"
#include "app/logwindowsingleton.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/uiutil/sizehelpers.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QString>

namespace Orbel::Bench {

inline OrbelApp::ContainerFactoryImpl& benchContainerFactory()
{
    static OrbelApp::ContainerFactoryImpl factory;
    return factory;
}

// The document manager with native documents (".vlod"), in windows.
inline DocMan::DocumentManagerSingleton* startDocumentServices()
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
    OrbelBase::AppEnv::create();
    IconDB::SVGIconDatabase::create(UIUtil::IconSizeEnum::Tiny);
    IconDB::PixmapDatabaseImpl::create();
    UIUtil::WidgetActivationSwitcherQueue::create();
    // Where the managers' messages go, as in the program.
    UIUtil::LogWindowSingleton::create();
    DocWindowMan::DocWindowManagerSingleton::create();
    OrbelApp::registerAppLibrary();
    DocWindowMan::registerWindowsLibrary();
    DocMan::registerDocManagerLibrary();
    OrbelBase::setContainerFactory(&benchContainerFactory());
    auto* manager = DocMan::DocumentManagerSingleton::create();
    manager->setDocumentExtension(QStringLiteral("vlod"));
    manager->setTemplateExtension(QStringLiteral("vlot"));
    return manager;
}

inline void stopDocumentServices()
{
    flushDeferredDeletes();
    for (int slot = 0; slot < OrbelApp::ContainerImpl::slotCount; ++slot)
        OrbelApp::ContainerImpl::registerManagerCreator(slot, nullptr);
    OrbelBase::setContainerFactory(nullptr);
    Util::Singleton::destroyAll();
    flushDeferredDeletes();
}

} // namespace Orbel::Bench
