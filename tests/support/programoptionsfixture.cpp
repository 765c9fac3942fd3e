/*
 * Builds an options container over the test's variable store, points its user folders into a fresh
 * temporary directory and registers it with the document model. The constructor makes the services
 * first, then the store, then the container on top of it. Folder creation and stored paths use the
 * same path methods, which all start from root().
 */
#include "tests/support/programoptionsfixture.h"

#include "core/features/featuremanager.h"
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/variabledefcatalogue.h"
#include "model/programoptions.h"

#include <QDir>
#include <QTemporaryDir>

namespace Orbel::Test {

ProgramOptionsFixture::ProgramOptionsFixture()
    : m_root(std::make_unique<QTemporaryDir>())
{
    Util::Settings::create();
    Util::InstallationInfo::create();
    OrbelUtil::OrbelInstallationInfo::create();
    UIUtil::GUIAppEnv::create();
    FeatureMan::FeatureManager::create();
    Util::VariableDefCatalogue::create();
    auto* store = UIUtil::SettingsVariableContainerSingleton::create();
    store->setAutoSync(false);
    m_options = std::make_unique<OptionsUI::OptionsSettingsContainer>(store, store->declarationTable());

    QDir().mkpath(documentsFolder());
    QDir().mkpath(templatesFolder());
    QDir().mkpath(temporaryFilesFolder());
    m_options->setUseDefaultUserFolders(false);
    m_options->setUserDocumentsFolder(documentsFolder());
    m_options->setUserTemplatesFolder(templatesFolder());
    m_options->setTemporaryFilesFolder(temporaryFilesFolder());
    Document::setProgramOptions(m_options.get());
}

ProgramOptionsFixture::~ProgramOptionsFixture()
{
    // Another container may have been registered since, and that one must stay. The pointer is
    // cleared here because m_options is freed right after this body.
    if (Document::programOptions() == m_options.get())
        Document::setProgramOptions(nullptr);
}

QString ProgramOptionsFixture::root() const
{
    // canonicalPath() resolves symbolic links, and gives an empty string if the directory does not
    // exist.
    return QDir(m_root->path()).canonicalPath();
}

QString ProgramOptionsFixture::documentsFolder() const
{
    return root() + QStringLiteral("/Documents");
}

QString ProgramOptionsFixture::templatesFolder() const
{
    return root() + QStringLiteral("/Templates");
}

QString ProgramOptionsFixture::temporaryFilesFolder() const
{
    return root() + QStringLiteral("/Temp");
}

} // namespace Orbel::Test
