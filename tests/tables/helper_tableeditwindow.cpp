/*
 * Adds to the table document services the singletons a table editor needs, created in a fixed
 * order. Stopping passes straight to stopTableDocumentServices(), whose last step destroys the
 * singletons.
 */
#include "tests/tables/helper_tableeditwindow.h"

#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/guiappenv.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "media/icons/svgicondatabase.h"
#include "tables/settings/tableeditsettingscontainer.h"
#include "tests/tables/helper_tabledocument.h"

#include <QtGlobal>

namespace Orbel::Test {

void startTableEditServices()
{
    // The table library registers its settings before the environment is
    // made, as the program does.
    startTableDocumentServices();
    FeatureMan::FeatureManager::create();
    Util::InstallationInfo::create();
    OrbelUtil::OrbelInstallationInfo::create();
    UIUtil::GUIAppEnv::create();
    OrbelBase::AppEnv::create();
    IconDB::SVGIconDatabase::create(2);
}

void stopTableEditServices()
{
    stopTableDocumentServices();
}

TableEditOptionsUI::TableEditSettingsContainer& tableEditSettings()
{
    // Found by its type in the application environment, so startTableEditServices() must have run.
    // The caller gets the live container: a change made through it stays for later tests.
    auto* container = OrbelBase::AppEnv::Instance()->settingsContainer<TableEditOptionsUI::TableEditSettingsContainer>();
    Q_ASSERT(container);
    return *container;
}

} // namespace Orbel::Test
