/*
 * Helpers for paths and file names, in two groups. The text functions expand macros, turn titles
 * into file names and back, and split paths without touching the disk. The others ask the file
 * system through Qt, and ensureFolderExists also changes it; their answers hold only for the
 * moment of the call. Every yes-or-no function here answers false for an empty path.
 * safeFileBaseName builds on safeFileName, which builds on escapeFileNameCharacters, and
 * isPathInFolders repeats isPathUnderFolder for each folder.
 */
#include "core/util/pathutils.h"

#include "core/util/versionid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>
#include <utility>

namespace Orbel::Util {

namespace {

QString writableLocation(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

// Canonical form used by the containment tests: links resolved, no trailing
// separator except for the root itself.
QString canonicalPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    // Qt returns an empty text for a path that does not exist, so missing and empty paths look
    // alike to the callers.
    return QFileInfo(path).canonicalFilePath();
}

bool isPunctOrSpace(QChar c)
{
    return c.isPunct() || c.isSpace();
}

} // namespace

QString expandPathMacros(const QString& text)
{
    // Every macro contains a percent sign, so a text without one is spared the lookups of folders
    // and version.
    if (!text.contains(QLatin1Char('%')))
        return text;
    const QString appName = QCoreApplication::applicationName();
    // Qt can tell the program's folder only once the application object exists; before that the
    // macro expands to nothing.
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const QString versionText = QCoreApplication::applicationVersion();
    const VersionId version(versionText);

    // Order matters only in that every row is applied once, in turn; no
    // macro name matches inside another because each ends with "%".
    const std::pair<QLatin1String, QString> macros[] = {
        { QLatin1String("%APPNAME%"), appName },
        { QLatin1String("%APPDIRPATH%"), appDir },
        { QLatin1String("%APPVERSION%"), versionText },
        { QLatin1String("%APPVERSIONMAJOR%"), QString::number(version.major()) },
        { QLatin1String("%APPVERSIONMINOR%"), QString::number(version.minor()) },
        { QLatin1String("%APPVERSIONPACHLEVEL%"), QString::number(version.patch()) },
        { QLatin1String("%USERNAME%"), qEnvironmentVariable("USER") },
        { QLatin1String("%USERDESKTOP%"), writableLocation(QStandardPaths::DesktopLocation) },
        { QLatin1String("%USERDOCUMENTS%"), writableLocation(QStandardPaths::DocumentsLocation) },
        { QLatin1String("%USERHOME%"), writableLocation(QStandardPaths::HomeLocation) },
        { QLatin1String("%USERAPPDATA%"), writableLocation(QStandardPaths::AppDataLocation) },
        { QLatin1String("%USERLOCALAPPDATA%"), writableLocation(QStandardPaths::AppLocalDataLocation) },
    };
    QString result = text;
    // Names must match in upper case, and an unknown one stays in the text as written. A value put
    // in by one row is still searched by the rows after it. When the USER variable is unset, its
    // macro simply disappears.
    for (const auto& [macro, value] : macros)
        result.replace(macro, value, Qt::CaseSensitive);
    return result;
}

QString escapeFileNameCharacters(const QString& text)
{
    // The tokens consist of letters and underscores only, so no row can alter what an earlier row
    // put in, and the row order is free. "a/b:c" becomes "a_SL_b_CO_c".
    static const std::pair<QChar, QLatin1String> escapes[] = {
        { QLatin1Char('\''), QLatin1String("_SQ_") },
        { QLatin1Char('`'), QLatin1String("_QU_") },
        { QLatin1Char('\\'), QLatin1String("_BS_") },
        { QLatin1Char('/'), QLatin1String("_SL_") },
        { QLatin1Char(':'), QLatin1String("_CO_") },
        { QLatin1Char('*'), QLatin1String("_AS_") },
        { QLatin1Char('?'), QLatin1String("_QM_") },
        { QLatin1Char('<'), QLatin1String("_LT_") },
        { QLatin1Char('>'), QLatin1String("_GT_") },
        { QLatin1Char('"'), QLatin1String("_DQ_") },
        { QLatin1Char('|'), QLatin1String("_BA_") },
    };
    QString result = text;
    for (const auto& [character, token] : escapes)
        result.replace(character, token);
    return result;
}

QString safeFileName(const QString& text, bool spacesToUnderscores)
{
    QString source = text;
    if (spacesToUnderscores)
        source.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Escaping comes before the character loop; its tokens are plain ASCII and pass through that
    // loop unchanged.
    source = escapeFileNameCharacters(source);

    QString result;
    result.reserve(source.size());
    for (const QChar c : std::as_const(source)) {
        // Anything above U+00FF is mapped to 0 and so falls into the control character branch
        // below, which writes an underscore. A character outside the basic plane is two UTF-16
        // units and gives two underscores.
        const ushort latin1 = c.unicode() <= 0xff ? c.unicode() : 0;
        if (latin1 < 0x20) {
            result += QLatin1Char('_');
        } else if (latin1 <= 0x7f) {
            result += c;
        } else {
            // For U+0080 to U+00FF the first character of the decomposition is used when it is
            // printable ASCII. An e with an acute accent splits into "e" and the accent and gives
            // "e"; the German sharp s has no decomposition and gives "x".
            const QString decomposition = c.decomposition();
            if (!decomposition.isEmpty() && decomposition.at(0).unicode() >= 0x20
                && decomposition.at(0).unicode() <= 0x7f)
                result += decomposition.at(0);
            else
                result += QLatin1Char('x');
        }
    }
    return result;
}

QString safeFileBaseName(const QString& text, bool spacesToUnderscores)
{
    // Dots go last, over the finished name, so that no part of it can be taken for a suffix:
    // "v1.2" becomes "v1_2".
    return safeFileName(text, spacesToUnderscores).replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString fileNameFromTitle(const QString& title)
{
    QString result = title;
    // Colons are replaced before the trimming, and since a hyphen is punctuation, one left at
    // either end is trimmed too: "Notes:" gives "Notes", while "Part 1: Intro?" gives "Part 1-
    // Intro".
    result.replace(QLatin1Char(':'), QLatin1Char('-'));
    qsizetype end = result.size();
    while (end > 0 && isPunctOrSpace(result.at(end - 1)))
        --end;
    qsizetype begin = 0;
    // The bound is the already trimmed end, so a title made only of punctuation stops at once and
    // gives the empty text.
    while (begin < end && isPunctOrSpace(result.at(begin)))
        ++begin;
    return result.mid(begin, end - begin);
}

QString titleFromFileName(const QString& baseName, bool keepDigitsAndSpaces)
{
    QString title = baseName.simplified();
    if (!keepDigitsAndSpaces) {
        // Trailing digits are treated as a counter and dropped, unless at most one character would
        // be left: "A2024" shrinks to "A" and is therefore restored, and so is "2024".
        while (!title.isEmpty() && title.back().isDigit())
            title.chop(1);
        if (title.size() <= 1)
            title = baseName;
    }
    title.replace(QLatin1Char('_'), QLatin1Char(' '));
    title.replace(QLatin1Char('-'), QLatin1Char(' '));
    // Separators at the ends have just become spaces, so a second clean-up is needed.
    // "my_report-2024" ends as "my report 2024" when digits and spaces are kept, and as "myreport"
    // otherwise.
    title = title.simplified();
    if (!keepDigitsAndSpaces)
        title.remove(QLatin1Char(' '));
    if (title.endsWith(QLatin1Char('.')))
        title.chop(1);
    return title;
}

QString lastPathComponent(const QString& path)
{
    const QString normal = QDir::fromNativeSeparators(path);
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is the
    // answer. A path ending in a slash gives the empty text.
    return normal.mid(normal.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderOfPath(const QString& path)
{
    // The slash is kept, so a file name can be appended directly: "a/b.txt" gives "a/". A path
    // without a slash gives the empty text.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString fileSuffix(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    // A dot at the very end has no suffix after it. A leading dot does count: ".profile" has the
    // suffix "profile".
    if (dot < 0 || dot == text.size() - 1)
        return QString();
    return text.mid(dot + 1);
}

QString removeFileSuffix(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

QString localisedSubFolder(const QString& folder, const QString& languageCode)
{
    if (folder.isEmpty())
        return QString();
    const QDir dir(folder);
    if (!dir.exists())
        return folder;
    auto subFolder = [&dir](const QString& name) -> QString {
        // A language code names a sub-folder, never a path elsewhere.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
            || name == QLatin1String(".."))
            return QString();
        // Only an existing folder counts; a file that happens to bear the language's name is
        // passed over.
        const QFileInfo info(dir.filePath(name));
        if (!info.isDir())
            return QString();
        return QDir::toNativeSeparators(info.absoluteFilePath() + QLatin1Char('/'));
    };
    // The full code is tried first, then its first two letters: "de_AT" looks for "de_AT" and then
    // "de". A folder found this way comes back absolute, with native separators and one at its
    // end, while the fallback is the folder exactly as it was passed in.
    QString found = subFolder(languageCode);
    if (found.isEmpty() && languageCode.size() > 2)
        found = subFolder(languageCode.left(2));
    return found.isEmpty() ? folder : found;
}

bool fileExists(const QString& path)
{
    // An existing folder satisfies this test too.
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool isReadableFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isReadable();
}

bool folderExists(const QString& path)
{
    // QDir takes an empty path for the current folder, so without the first test an empty path
    // would count as existing.
    return !path.isEmpty() && QDir(path).exists();
}

bool isReadableFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isDir() && info.isReadable();
}

bool isWritableFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

bool isEmptyFolder(const QString& path)
{
    // QDir reports a folder it cannot list as empty, so missing and unreadable folders have to be
    // turned away first.
    if (!isReadableFolder(path))
        return false;
    // Hidden entries (leading dot) are left out, as in a default listing.
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
}

bool isSameFile(const QString& pathA, const QString& pathB)
{
    if (pathA.isEmpty() || pathB.isEmpty())
        return false;
    return QFileInfo(pathA).canonicalFilePath() == QFileInfo(pathB).canonicalFilePath();
}

bool isPathUnderFolder(const QString& path, const QString& folder)
{
    // Links and ".." are resolved on both sides before the texts are compared, so a link inside
    // the folder that points elsewhere counts as elsewhere. Both paths must exist for a positive
    // answer.
    const QString canonicalFolder = canonicalPath(folder);
    const QString canonicalTarget = canonicalPath(path);
    if (canonicalFolder.isEmpty() || canonicalTarget.isEmpty())
        return false;
    if (canonicalTarget == canonicalFolder)
        return true;
    // A boundary at a separator: "ab" does not contain "abc".
    const QString prefix = canonicalFolder.endsWith(QLatin1Char('/')) ? canonicalFolder
                                                                     : canonicalFolder + QLatin1Char('/');
    // For the root the prefix stays "/"; with a second slash added it would match no canonical
    // path.
    return canonicalTarget.startsWith(prefix);
}

bool isPathInFolders(const QString& path, const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (isPathUnderFolder(path, folder))
            return true;
    }
    return false;
}

bool runsAsProgram(const QString& path)
{
    if (path.isEmpty())
        return false;
    // No file has a name with U+0000 in it, so nobody can say what it would
    // run as; and Qt's type cache reads past its end for such a name.
    if (path.contains(QChar(u'\0')))
        return true;
    // Subtypes count too: most script types derive from
    // application/x-executable.
    static const QStringList programTypes{
        QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/vnd.microsoft.portable-executable"),
        QStringLiteral("application/x-msi"),
        QStringLiteral("application/x-ms-shortcut"),
        QStringLiteral("application/x-bat"),
        QStringLiteral("application/x-csh"),
        QStringLiteral("application/x-perl"),
        QStringLiteral("application/x-ruby"),
        QStringLiteral("application/x-php"),
        QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"),
        QStringLiteral("text/x-tcl"),
        QStringLiteral("application/javascript"),
        QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/x-java-jnlp-file"),
        QStringLiteral("application/vnd.appimage"),
        QStringLiteral("application/x-iso9660-appimage"),
    };
    // Qt's default matching can look at the content as well as the name, so a script without a
    // suffix can still be recognised. For a file that does not exist, only the name is left to go
    // by.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    for (const QString& name : programTypes) {
        // The test is true for the listed type itself and for types derived from it.
        if (type.inherits(name))
            return true;
    }
    return false;
}

bool isNetworkPath(const QString& path)
{
    // Judged from the first two characters alone, without any network access: "//host/share"
    // qualifies, "/home" does not.
    return path.size() >= 2
        && (path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\")));
}

bool isCompoundDocumentFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const char signature[] = { '\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1' };
    // The array has no terminating zero, so its size is exactly the eight bytes to read. A shorter
    // file yields fewer bytes and fails the size test before the comparison.
    const QByteArray head = file.read(sizeof(signature));
    return head.size() == qsizetype(sizeof(signature))
        && std::equal(head.cbegin(), head.cend(), std::begin(signature));
}

bool ensureFolderExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Missing parent folders are made as well, and a folder that already exists counts as success.
    return QDir().mkpath(path);
}

void hideFile(const QString& path)
{
    Q_UNUSED(path);
}

void unhideFile(const QString& path)
{
    Q_UNUSED(path);
}

} // namespace Orbel::Util
