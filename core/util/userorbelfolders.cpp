/*
 * Works out where the user's own copies of program content live and, when asked, makes and fills
 * them. The folders under the user program folder get their path from userFolder(), and those with
 * installed content go through copiedUserFolder(), which makes, fills or updates them. The icons
 * folder is found through the pictures folder instead. Nothing is remembered between calls, so
 * they can come in any order.
 */
#include "core/util/userorbelfolders.h"

#include "core/util/fileoperations.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/programfolders.h"
#include "core/util/versionid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Orbel::OrbelUtil {

namespace {

// Empty when the system names no place for the user program folder: a
// relative name must never land in the root or the working folder.
QString userFolder(const QString& name, bool create)
{
    const QString base = Orbel::Util::userProgramFolder(create, Orbel::Util::VersionId());
    if (base.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(base) + QLatin1Char('/') + name));
}

// The installed folder is asked for only when something is to be copied.
template <typename InstalledFolder>
QString copiedUserFolder(const QString& name, bool create, bool refresh, InstalledFolder installedFolder)
{
    const QString path = userFolder(name, create);
    if (!create || path.isEmpty())
        return path;
    if (!QFileInfo(path).isDir()) {
        // A folder that cannot be made is left unfilled, but its path is still returned, so an
        // answer that is not empty does not prove that the folder exists.
        if (QDir().mkpath(path))
            Orbel::Util::copyFolder(installedFolder(), path);
    } else if (refresh) {
        Orbel::Util::updateFolderCopy(installedFolder(), path);
    }
    return path;
}

} // namespace

QString UserOrbelFolders::templatesFolder(bool create, bool refresh)
{
    return copiedUserFolder(QStringLiteral("Templates"), create, refresh, &OrbelInstallationInfo::templatesFolder);
}

QString UserOrbelFolders::stylesFolder(bool create, bool refresh)
{
    return copiedUserFolder(QStringLiteral("Styles"), create, refresh, &OrbelInstallationInfo::stylesFolder);
}

QString UserOrbelFolders::phrasebanksFolder(bool create, bool refresh)
{
    return copiedUserFolder(QStringLiteral("Phrasebanks"), create, refresh,
                            &OrbelInstallationInfo::phrasebanksFolder);
}

QString UserOrbelFolders::clipartFolder(bool create, bool refresh)
{
    return copiedUserFolder(QStringLiteral("Clipart"), create, refresh, &OrbelInstallationInfo::clipartFolder);
}

// Refresh is fixed to false, so an existing folder is left as it is; the installed dictionaries
// are copied only when the folder is missing.
QString UserOrbelFolders::dictionariesFolder(bool create)
{
    return copiedUserFolder(QStringLiteral("Dictionaries"), create, false,
                            &OrbelInstallationInfo::dictionariesFolder);
}

QString UserOrbelFolders::subjectDictionariesFolder(bool create)
{
    return copiedUserFolder(QStringLiteral("SubjectDictionaries"), create, false,
                            &OrbelInstallationInfo::subjectDictionariesFolder);
}

QString UserOrbelFolders::profilesFolder(bool create)
{
    // mkpath() also succeeds on a folder that exists, so no test is needed before it.
    const QString path = userFolder(QStringLiteral("Profiles"), create);
    if (create && !path.isEmpty())
        QDir().mkpath(path);
    return path;
}

QString UserOrbelFolders::iconsFolder(bool create)
{
    const QDir pictures(QDir::fromNativeSeparators(Orbel::Util::userPicturesFolder()));
    if (!pictures.exists())
        return QDir::toNativeSeparators(pictures.absolutePath());
    // The name is translated, so another program language can lead to another folder.
    const QString name =
        QCoreApplication::translate("OrbelUtil::UserOrbelFolders", "My Icons", "Name of icons folder");
    const QString path = pictures.absoluteFilePath(name);
    if (!create || QFileInfo(path).isDir())
        return QDir::toNativeSeparators(path);
    if (pictures.mkdir(name))
        return QDir::toNativeSeparators(path);
    return QDir::toNativeSeparators(pictures.absolutePath());
}

// The returned paths are dropped, so a folder that could not be made is not reported, and the next
// ones are still tried.
void UserOrbelFolders::ensureUserFolders(bool templates, bool profiles, bool icons, bool dictionaries,
                                         bool subjectDictionaries, bool styles, bool phrasebanks, bool clipart)
{
    if (templates)
        templatesFolder(true, true);
    if (profiles)
        profilesFolder(true);
    if (icons)
        iconsFolder(true);
    if (dictionaries)
        dictionariesFolder(true);
    if (subjectDictionaries)
        subjectDictionariesFolder(true);
    if (styles)
        stylesFolder(true, true);
    if (phrasebanks)
        phrasebanksFolder(true, true);
    if (clipart)
        clipartFolder(true, true);
}

} // namespace Orbel::OrbelUtil
