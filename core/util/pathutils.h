#pragma once

#include <QString>
#include <QStringList>

// Stateless helpers that build, take apart and test file-system paths. None
// of them throws; tests answer false for an empty path.
namespace Orbel::Util {

// Macros in configured folder settings ("%APPNAME%", "%USERDOCUMENTS%", ...)
// replaced by their values; other words between "%" signs stay.
QString expandPathMacros(const QString& text);

// Characters that file systems forbid replaced by tokens such as "_SL_".
QString escapeFileNameCharacters(const QString& text);
// A printable-ASCII file name made from a title.
QString safeFileName(const QString& text, bool spacesToUnderscores);
// safeFileName with every "." replaced too, for a name the caller adds a suffix to.
QString safeFileBaseName(const QString& text, bool spacesToUnderscores);
// ":" to "-", punctuation and white space trimmed from both ends.
QString fileNameFromTitle(const QString& title);
// A readable title made from a file's base name.
QString titleFromFileName(const QString& baseName, bool keepDigitsAndSpaces);

// The text after the last "/" (empty when the path ends with one).
QString lastPathComponent(const QString& path);
// The path without its last component, its trailing separator kept.
QString folderOfPath(const QString& path);
// The text after the last "." of the whole text; empty when none or last.
QString fileSuffix(const QString& text);
// The text before its last "."; the whole text when there is none.
QString removeFileSuffix(const QString& text);
// The folder's sub-folder for a language ("de_CH", else "de"), with a
// trailing separator; the folder unchanged when there is none.
QString localisedSubFolder(const QString& folder, const QString& languageCode);

bool fileExists(const QString& path);
bool isReadableFile(const QString& path);
bool folderExists(const QString& path);
bool isReadableFolder(const QString& path);
bool isWritableFolder(const QString& path);
// An existing, readable folder without visible entries.
bool isEmptyFolder(const QString& path);
// Equal canonical paths; two paths that both do not exist count as the same.
bool isSameFile(const QString& pathA, const QString& pathB);
// True when path is folder or lies inside it, comparing canonical paths
// (links resolved); both must exist.
bool isPathUnderFolder(const QString& path, const QString& folder);
// True when isPathUnderFolder holds for one of the folders.
bool isPathInFolders(const QString& path, const QStringList& folders);
bool isNetworkPath(const QString& path);
// True when the desktop would run the file rather than show it: a program,
// a script or a launcher entry. Judged by the file's type (name and content),
// not by its execute bit, which some disks set on every file. A name that no
// file can have (one holding U+0000) counts as a program.
bool runsAsProgram(const QString& path);
// The file begins with the signature of the legacy office compound document.
bool isCompoundDocumentFile(const QString& path);

// True when the folder exists or was made together with its missing parents.
bool ensureFolderExists(const QString& path);
// Linux has no hidden attribute: a file is hidden by a leading dot in its
// name, which these must not change (callers keep using the path they gave).
// Both leave the file as it is.
void hideFile(const QString& path);
void unhideFile(const QString& path);

} // namespace Orbel::Util
