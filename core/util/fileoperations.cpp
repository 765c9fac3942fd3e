/*
 * Copies, updates, lists and deletes files and folder trees, and makes up unused names. The tree
 * walks share one folder listing and keep a set of canonical folder paths per call, so a tree that
 * leads back into itself is not walked forever. A folder copy goes depth first and hands each file
 * to copyFile, which writes it through copyContent and logs a failure; the first failed file ends
 * the whole walk. Links to folders met during a walk are not followed.
 */
#include "core/util/fileoperations.h"

#include "core/util/pathutils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QUuid>

#include <cerrno>

namespace Orbel::Util {

namespace {

// The default listing of a folder: visible files and folders by name,
// letter case ignored.
QFileInfoList listing(const QString& folder)
{
    QDir dir(folder);
    dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryInfoList();
}

QString itemPath(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

bool wasVisited(const QSet<QString>& visited, const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return !canonical.isEmpty() && visited.contains(canonical);
}

// Records a folder as walked; false when it was walked before in this call
// (a folder reached twice through a mount or a copy into itself).
bool enterFolder(QSet<QString>& visited, const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A folder that does not exist has no canonical path; it is let through unrecorded.
    if (canonical.isEmpty())
        return true;
    if (visited.contains(canonical))
        return false;
    visited.insert(canonical);
    return true;
}

bool existsOrIsLink(const QFileInfo& info)
{
    // exists() follows a link and is false when the target is gone, so the link test is needed to
    // see that a dangling link occupies the name.
    return info.exists() || info.isSymLink();
}

void reportCopyFailure(const QString& source, const QString& destination, int code)
{
    if (code == ENOSPC) {
        qWarning("%s", qPrintable(QStringLiteral("Failed to copy %1 to %2 because the destination disk is full.")
                                      .arg(source, destination)));
    } else {
        qWarning("%s", qPrintable(QStringLiteral("Failed to copy %1 to %2, unknown reason code %3.")
                                      .arg(source, destination)
                                      .arg(code)));
    }
}

// Copies through a file beside the destination that replaces it only when
// complete; keeps the source's permissions and modification time, as a
// system copy does. Answers 0 or the system error code.
int copyContent(const QString& source, const QString& destination)
{
    QFile in(source);
    // Cleared before each checked step so that a code found after a failure belongs to that step.
    // EIO stands in when none was set, because 0 would read as success.
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return errno ? errno : EIO;
    // An early return below leaves this file uncommitted, so its destructor discards the partial
    // data and the old destination stays.
    QSaveFile out(destination);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly))
        return errno ? errno : EIO;

    char buffer[64 * 1024];
    for (;;) {
        errno = 0;
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            return errno ? errno : EIO;
        if (got == 0)
            break;
        errno = 0;
        if (out.write(buffer, got) != got)
            return errno ? errno : EIO;
    }
    errno = 0;
    // Buffered bytes must go out before the time is set, as a later write would change it again.
    if (!out.flush())
        return errno ? errno : (out.error() == QFileDevice::ResourceError ? ENOSPC : EIO);
    // Set on the finished data, so that the rename carries them over.
    out.setFileTime(in.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime);
    out.setPermissions(in.permissions());
    errno = 0;
    if (!out.commit())
        return errno ? errno : (out.error() == QFileDevice::ResourceError ? ENOSPC : EIO);
    return 0;
}

// The state of one copy run; the recursion works on the same object, so all levels share the
// visited set.
struct FolderCopy
{
    QList<QRegularExpression> filters;
    bool update = false;
    QSet<QString> visited;

    bool taken(const QString& name) const
    {
        if (filters.isEmpty())
            return true;
        for (const QRegularExpression& filter : filters) {
            // The match may lie anywhere in the name: the pattern "txt" also takes "txtfile.doc"
            // unless it is anchored.
            if (filter.match(name).hasMatch())
                return true;
        }
        return false;
    }

    // Answers false only when a file copy fails, and that stops the outer levels too. A folder
    // that cannot be made is passed over.
    bool copy(const QString& source, const QString& destination)
    {
        if (!enterFolder(visited, source))
            return true;
        // The destination is never walked as a source: copying a folder
        // into one of its own sub-folders must end.
        enterFolder(visited, destination);

        for (const QFileInfo& entry : listing(source)) {
            const QString name = entry.fileName();
            const QString from = itemPath(source, name);
            const QString to = itemPath(destination, name);
            const QFileInfo target(to);
            // The filters apply to files alone, so sub-folders appear in the destination even when
            // nothing in them matches. mkdir makes a single level, so the destination itself has
            // to exist already.
            if (entry.isDir()) {
                if (entry.isSymLink() || wasVisited(visited, from))
                    continue;
                if (!existsOrIsLink(target)) {
                    if (!QDir(destination).mkdir(name))
                        continue;
                } else if (!target.isDir() || target.isSymLink()) {
                    continue;
                }
                if (!copy(from, to))
                    return false;
            } else {
                if (!update && !taken(name))
                    continue;
                // A plain copy leaves an existing target as it is; an update replaces it only when
                // the source is newer. Equal times count as up to date, and copyContent carries
                // the time over, so a repeated update can skip what it copied before.
                if (existsOrIsLink(target)) {
                    // A dangling link is left alone: writing would create its target.
                    if (!update || !target.exists() || target.lastModified() >= entry.lastModified())
                        continue;
                }
                if (!copyFile(from, to))
                    return false;
            }
        }
        return true;
    }
};

void removeTree(const QString& path, QSet<QString>& visited)
{
    const QFileInfo info(path);
    // Tested before isDir, which follows links and would lead into the folder behind one.
    if (info.isSymLink()) {
        QFile::remove(path); // the link, not what it points to
        return;
    }
    if (!info.isDir() || !enterFolder(visited, path))
        return;
    for (const QFileInfo& entry : listing(path)) {
        const QString item = itemPath(path, entry.fileName());
        if (entry.isDir() && !entry.isSymLink()) {
            removeTree(item, visited);
            // Anything left in the sub-folder stops this level and its parents in turn, so one
            // item that cannot be deleted ends the removal.
            if (QFileInfo::exists(item))
                return;
        } else if (!QFile::remove(item)) {
            return;
        }
    }
    QDir().rmdir(path); // fails when hidden entries are left in it
}

void findFiles(const QString& folder, const QStringList& suffixes, bool recursive,
               QSet<QString>& visited, QStringList& result)
{
    if (!enterFolder(visited, folder))
        return;
    for (const QFileInfo& entry : listing(folder)) {
        const QString path = itemPath(folder, entry.fileName());
        const QFileInfo item(path);
        if (item.isHidden() || item.isRelative() || item.baseName().isEmpty())
            continue;
        if (item.isFile()) {
            // Only the part after the last dot counts, in lower case, so "A.TAR.GZ" matches "gz";
            // the caller's list has to be in lower case.
            if (suffixes.isEmpty() || suffixes.contains(item.suffix().toLower()))
                result << QDir::cleanPath(item.absoluteFilePath());
        } else if (recursive && item.isDir() && !item.isSymLink()) {
            findFiles(path, suffixes, recursive, visited, result);
        }
    }
}

QString newUuidName()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toLower();
}

} // namespace

bool copyFile(const QString& source, const QString& destination)
{
    // Cleaned absolute paths make "/a/./b" and "/a/b" equal, so copying a file onto itself
    // succeeds with no work done. Links are not resolved for this test.
    const QString from = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    const QString to = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    if (from == to)
        return true;
    const int code = copyContent(from, to);
    if (code == 0)
        return true;
    reportCopyFailure(source, destination, code);
    return false;
}

bool copyFolder(const QString& source, const QString& destination, const QStringList& filters)
{
    FolderCopy walk;
    // Filters are regular expressions, not wildcards, and ignore letter case; an empty list takes
    // every listed file.
    for (const QString& pattern : filters)
        walk.filters << QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
    return walk.copy(source, destination);
}

bool updateFolderCopy(const QString& source, const QString& destination)
{
    FolderCopy walk;
    walk.update = true;
    return walk.copy(source, destination);
}

QStringList findFilesBySuffix(const QString& folder, const QStringList& suffixes, bool recursive,
                              bool absolutePaths)
{
    QStringList result;
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return result;
    QSet<QString> visited;
    findFiles(folder, suffixes, recursive, visited, result);
    if (!absolutePaths) {
        // Relative to the folder, whether or not it was given with a
        // trailing separator.
        const QDir base(folder);
        for (QString& path : result)
            path = base.relativeFilePath(path);
    }
    return result;
}

void removeFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    QSet<QString> visited;
    removeTree(path, visited);
}

void removeFile(const QString& path)
{
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}

QString uniqueFileName(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    const QDir dir(folder);
    QString name;
    // Only the bare name comes back and nothing is created; that is left to the caller.
    do {
        name = newUuidName();
    } while (existsOrIsLink(QFileInfo(dir.filePath(name))));
    return name;
}

QString uniqueFolderName(const QString& folder)
{
    ensureFolderExists(folder);
    const QDir dir(folder);
    QString name;
    // Only folders count as taken here, unlike in uniqueFileName, where files and dangling links
    // do too.
    do {
        name = newUuidName();
    } while (QFileInfo(dir.filePath(name)).isDir());
    return name;
}

} // namespace Orbel::Util
