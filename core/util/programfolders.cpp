/*
 * Works out where the user's files live from the desktop's standard locations, with a machine-wide
 * setting able to override the program folder. Folders are made only when the caller passes
 * create. A failed creation is not reported: the path comes back either way, so callers must test
 * the folder themselves.
 */
#include "core/util/programfolders.h"

#include "core/util/pathutils.h"
#include "core/util/settings.h"
#include "core/util/versionid.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Orbel::Util {

QString userProgramFolder(bool create, const VersionId& version)
{
    VersionId wanted = version;
    if (wanted.major() == 0 && wanted.minor() == 0 && wanted.patch() == 0)
        wanted = VersionId(QCoreApplication::applicationVersion());

    // The pointer is null when the machine holds no settings for this version, and the documents
    // folder is used then. A configured value without "%" is ignored in the same way.
    if (const std::unique_ptr<QSettings> machine = settingsForVersion(wanted, true)) {
        const QString configured = machine->value(QStringLiteral("UserApplicationDataFolderName")).toString();
        if (configured.contains(QLatin1Char('%')))
            return expandPathMacros(configured);
    }

    const QString documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
    QString path;
    if (!documents.isEmpty()) {
        // The patch number is left out, so 3.2.1 and 3.2.7 share the folder ending in "/3.2".
        path = documents + QLatin1Char('/') + QCoreApplication::applicationName() + QLatin1Char('/')
            + QString::number(wanted.major()) + QLatin1Char('.') + QString::number(wanted.minor());
    }
    // With no documents folder known, path is still empty here; nothing is made and the caller
    // gets an empty text.
    if (create && !path.isEmpty() && !folderExists(path))
        ensureFolderExists(path);
    return QDir::toNativeSeparators(path);
}

bool userProgramFolderExists(const VersionId& version)
{
    return folderExists(userProgramFolder(false, version));
}

void createUserFolders()
{
    userProgramFolder(true, VersionId());
    tempFolder(true);
}

QString tempFolder(bool create)
{
    QString path = QDir::tempPath();
    if (path.isEmpty())
        path = userDocumentsFolder() + QStringLiteral("/Temp");
    if (create)
        ensureFolderExists(path);
    return QDir::toNativeSeparators(path);
}

QString userDocumentsFolder()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString userPicturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir::toNativeSeparators(pictures.isEmpty() ? QDir::homePath() : pictures);
}

} // namespace Orbel::Util
