/*
 * Finds the folder that holds content in the user's language. The public functions for resources,
 * tips, demos and the like each pass an installed base folder, and some a translated sub-folder
 * name, to localizedFolder, which tries the languages in order and falls back to the base.
 */
#include "core/uiutil/localizedfolders.h"

#include "core/uiutil/guiappenv.h"
#include "core/util/orbelinstallationinfo.h"

#include <QCoreApplication>
#include <QDir>

using Orbel::OrbelUtil::OrbelInstallationInfo;

namespace Orbel::UIUtil {

namespace {

// The folder names are translated where the application environment asks
// for them.
QString translatedFolderName(const char* name, const char* disambiguation)
{
    // Without a translation Qt returns the given name, so the English folder name is tried.
    return QCoreApplication::translate("Orbel::OrbelBase::AppEnv", name, disambiguation);
}

// A language code from the settings names one folder, never a way out of it.
bool isFolderName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

} // namespace

QString localizedFolder(const QString& base, const QString& subfolder, bool* found)
{
    if (found)
        *found = false;
    // QDir takes an empty path as the working directory, so an empty base is ruled out first.
    if (!base.isEmpty() && QDir(base).exists()) {
        const QStringList languages = GUIAppEnv::Instance()->languageList();
        for (const QString& language : languages) {
            if (!isFolderName(language))
                continue;
            // Each language starts from a new QDir because a successful cd moves it. If "de_AT"
            // exists but lacks the sub-folder, the search for "de" must begin at base again.
            QDir dir(base);
            if (!dir.cd(language))
                continue;
            if (!subfolder.isEmpty() && !dir.cd(subfolder))
                continue;
            if (found)
                *found = true;
            return QDir::toNativeSeparators(dir.absolutePath() + QLatin1Char('/'));
        }
    }
    // The fallback is not made absolute and gets no trailing separator.
    return QDir::toNativeSeparators(base);
}

QString localizedResourcesFolder(bool* found)
{
    return localizedFolder(OrbelInstallationInfo::resourcesFolder(), QString(), found);
}

QString localizedTipsFolder(bool* found)
{
    return localizedFolder(OrbelInstallationInfo::resourcesFolder(),
                           translatedFolderName("Tips", "tips folder name localized"), found);
}

QString localizedDemosFolder(bool* found)
{
    return localizedFolder(OrbelInstallationInfo::resourcesFolder(),
                           translatedFolderName("Demos", "demos folder name localized"), found);
}

QString localizedGettingStartedFolder(bool* found)
{
    return localizedFolder(OrbelInstallationInfo::examplesFolder(),
                           translatedFolderName("Getting Started", "getting started folder name localized"),
                           found);
}

QString localizedSubjectDictionariesFolder(bool* found)
{
    return localizedFolder(OrbelInstallationInfo::subjectDictionariesFolder(), QString(), found);
}

} // namespace Orbel::UIUtil
