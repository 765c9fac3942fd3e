/*
 * Works out where the installed content lies, once, in the constructor. Each path goes through
 * configuredPath, which prefers a stored setting to a default built from InstallationInfo's
 * install folder. The members hold cleaned paths with forward slashes, and the static getters
 * convert to native separators on the way out. Both settings stores must therefore be available
 * before the first call that makes the object; afterwards the getters no longer read them.
 */
#include "core/util/orbelinstallationinfo.h"

#include "core/util/exception.h"
#include "core/util/installationinfo.h"
#include "core/util/settings.h"

#include <QDir>
#include <QSettings>

namespace Orbel::OrbelUtil {

namespace {

Orbel::Util::SingletonInstance<OrbelInstallationInfo> orbelInstallationInfoInstance("OrbelInstallationInfo");

QString configuredPath(QSettings* store, const char* key, const QString& defaultPath)
{
    const QString name = QString::fromLatin1(key);
    // The presence of the key decides, not its content, so a key stored with an empty text still
    // wins over the default. Cleaning both branches gives one form: a stored "/data/fonts/"
    // becomes "/data/fonts".
    if (store->contains(name))
        return QDir::cleanPath(store->value(name).toString());
    return QDir::cleanPath(defaultPath);
}

} // namespace

OrbelInstallationInfo::OrbelInstallationInfo()
    : Singleton(orbelInstallationInfoInstance)
{
    QSettings* store = Orbel::Util::Settings::userSettings();
    // Only the user store is read below, but the main store is required too, because
    // InstallationInfo quietly keeps its built-in defaults when that store is missing and the
    // paths here would then be built on them.
    if (!store || !Orbel::Util::Settings::systemSettings())
        throw Orbel::Util::Exception("failed to access settings");

    const QString install = Orbel::Util::InstallationInfo::installFolder() + QLatin1Char('/');
    const QString resourcesDefault = install + QStringLiteral("Resources");
    m_resourcesFolder = configuredPath(store, "ResourcesFolder", resourcesDefault);
    // The content folders hang on the default resources folder, not on the configured one. With
    // the program in "/opt/app" and ResourcesFolder set to "/data/res", the fonts default stays
    // "/opt/app/Resources/Fonts"; moving the fonts takes their own key.
    const QString res = resourcesDefault + QLatin1Char('/');
    // The help viewer and the documentation lie directly in the installation folder, beside the
    // resources and not inside them.
    m_helpViewerProgram = configuredPath(store, "HelpViewerProgram", install + QStringLiteral("HelpViewer"));
    m_documentationFolder = configuredPath(store, "DocumentationFolder", install + QStringLiteral("Documentation"));
    m_examplesFolder = configuredPath(store, "ExamplesFolder", res + QStringLiteral("Examples"));
    m_templatesFolder = configuredPath(store, "TemplatesFolder", res + QStringLiteral("Templates"));
    m_subjectDictionariesFolder =
        configuredPath(store, "SubjectDictionariesFolder", res + QStringLiteral("SubjectDictionaries"));
    m_shapesFolder = configuredPath(store, "ShapesFolder", res + QStringLiteral("Shapes"));
    m_fontsFolder = configuredPath(store, "FontsFolder", res + QStringLiteral("Fonts"));
    m_dictionariesFolder = configuredPath(store, "DictionariesFolder", res + QStringLiteral("Dictionaries"));
    m_startupFolder = configuredPath(store, "StartupFolder", res + QStringLiteral("Startup"));
    m_stylesFolder = configuredPath(store, "StylesFolder", res + QStringLiteral("Styles"));
    // This key is not spelled like its folder or its getter; a settings file has to use exactly
    // this name.
    m_phrasebanksFolder = configuredPath(store, "PhraseBankFilesFolder", res + QStringLiteral("Phrasebanks"));
    m_clipartFolder = configuredPath(store, "ClipartFolder", res + QStringLiteral("Clipart"));
}

OrbelInstallationInfo::~OrbelInstallationInfo() = default;

OrbelInstallationInfo* OrbelInstallationInfo::create()
{
    // Construction may throw, in which case the caller gets the exception and no object.
    return hasInstance() ? Instance() : new OrbelInstallationInfo();
}

OrbelInstallationInfo* OrbelInstallationInfo::Instance()
{
    return orbelInstallationInfoInstance.get(&create);
}

bool OrbelInstallationInfo::hasInstance()
{
    return orbelInstallationInfoInstance.exists();
}

QString OrbelInstallationInfo::resourcesFolder()
{
    // The conversion is made per call and leaves the stored path unchanged, so further path work
    // on the result has to expect backslashes on Windows.
    return QDir::toNativeSeparators(Instance()->m_resourcesFolder);
}

QString OrbelInstallationInfo::helpViewerProgram()
{
    return QDir::toNativeSeparators(Instance()->m_helpViewerProgram);
}

QString OrbelInstallationInfo::documentationFolder()
{
    return QDir::toNativeSeparators(Instance()->m_documentationFolder);
}

QString OrbelInstallationInfo::examplesFolder()
{
    return QDir::toNativeSeparators(Instance()->m_examplesFolder);
}

QString OrbelInstallationInfo::templatesFolder()
{
    return QDir::toNativeSeparators(Instance()->m_templatesFolder);
}

QString OrbelInstallationInfo::subjectDictionariesFolder()
{
    return QDir::toNativeSeparators(Instance()->m_subjectDictionariesFolder);
}

QString OrbelInstallationInfo::shapesFolder()
{
    return QDir::toNativeSeparators(Instance()->m_shapesFolder);
}

QString OrbelInstallationInfo::fontsFolder()
{
    return QDir::toNativeSeparators(Instance()->m_fontsFolder);
}

QString OrbelInstallationInfo::dictionariesFolder()
{
    return QDir::toNativeSeparators(Instance()->m_dictionariesFolder);
}

QString OrbelInstallationInfo::startupFolder()
{
    return QDir::toNativeSeparators(Instance()->m_startupFolder);
}

QString OrbelInstallationInfo::stylesFolder()
{
    return QDir::toNativeSeparators(Instance()->m_stylesFolder);
}

QString OrbelInstallationInfo::phrasebanksFolder()
{
    return QDir::toNativeSeparators(Instance()->m_phrasebanksFolder);
}

QString OrbelInstallationInfo::clipartFolder()
{
    return QDir::toNativeSeparators(Instance()->m_clipartFolder);
}

} // namespace Orbel::OrbelUtil
