// What the application environment takes from outside: a settings download
// (Base64 of a settings text) and the recent files and favourite clipart
// folders of a user-profile file. The bytes go in both as they are and, so
// that the settings text itself is reached, Base64-encoded.
#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/variabledefcatalogue.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/docregistrysingleton.h"

#include <QDomDocument>
#include <QSet>
#include <QStringList>

#include <cstdlib>

using Orbel::OrbelBase::AppEnv;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orbel::Fuzz::startGuiApplication();
    // In the program's start-up order.
    Orbel::Util::Settings::create();
    Orbel::UIUtil::SettingsVariableContainerSingleton::create();
    Orbel::Util::VariableDefCatalogue::create();
    Orbel::FeatureMan::FeatureManager::create();
    Orbel::Util::InstallationInfo::create();
    Orbel::OrbelUtil::OrbelInstallationInfo::create();
    Orbel::UIUtil::GUIAppEnv::create();
    Orbel::DocLib::DocRegistrySingleton::create();
    AppEnv::create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Orbel::Fuzz::bytesOf(data, size);
    AppEnv* environment = AppEnv::Instance();

    const QVariant temporaryFolder = environment->variable(QStringLiteral("tempfilesfolder"));
    environment->handleSettingsFileDownloaded(bytes);
    environment->handleSettingsFileDownloaded(bytes.toBase64());
    check(environment->variable(QStringLiteral("tempfilesfolder")) == temporaryFolder);

    QDomDocument profile;
    if (profile.setContent(bytes)) {
        check(environment->readRecentFilesXml(&profile));
        const QStringList recent = environment->recentFiles();
        check(recent.size() <= AppEnv::MaxRecentFiles);
        check(recent.size() == QSet<QString>(recent.begin(), recent.end()).size());
        check(environment->readFavouriteClipartFoldersXml(&profile));
        const QStringList folders = environment->favouriteClipartFolders();
        const QStringList titles = environment->favouriteClipartTitles();
        check(folders.size() == titles.size());
        for (int i = 0; i < folders.size(); ++i)
            check(!folders.at(i).isEmpty() && !titles.at(i).isEmpty());
        // What is read is what the profile writes back.
        const QDomDocument again = [&] {
            QDomDocument document;
            document.setContent(QStringLiteral("<Profile>") + environment->recentFilesXml().join(QString())
                                + QStringLiteral("</Profile>"));
            return document;
        }();
        check(environment->readRecentFilesXml(&again));
        check(environment->recentFiles() == recent);
    }
    return 0;
}
