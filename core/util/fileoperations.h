#pragma once

#include <QString>
#include <QStringList>

// Copying, listing and removing files and folder trees. None of them throws;
// failed copies are logged as warnings and reported by the result. Folder
// walks skip hidden entries and never follow a symbolic link into a folder,
// and no folder is walked twice in one call.
namespace Orbel::Util {

// Overwrites an existing destination; the old destination stays whole when
// the copy fails. Copying a file onto itself answers true and does nothing.
bool copyFile(const QString& source, const QString& destination);
// Copies the tree into an existing destination folder, never overwriting a
// file. When filters (regular expressions, letter case ignored) are given, a
// file is copied only when one of them matches somewhere in its name; every
// sub-folder is made either way. False after the first failed file copy.
bool copyFolder(const QString& source, const QString& destination,
                const QStringList& filters = QStringList());
// Like copyFolder without filters, but a destination file older than its
// source is replaced.
bool updateFolderCopy(const QString& source, const QString& destination);
// Files under an absolute folder whose lower-case suffix is one of suffixes
// (lower case, no dot; all files when empty), as absolute paths or relative
// to the folder.
QStringList findFilesBySuffix(const QString& folder, const QStringList& suffixes, bool recursive,
                              bool absolutePaths);
// Removes the folder and everything visible in it; hidden entries stay, and so
// does their folder. A symbolic link is removed as a link; what it points to
// is never touched.
void removeFolder(const QString& path);
void removeFile(const QString& path);
// A new "{uuid}" name that no file or folder in the folder has; empty when the
// folder does not exist. Nothing is created.
QString uniqueFileName(const QString& folder);
// Creates the folder when missing, then a new "{uuid}" name that no folder in
// it has. Nothing is created for the name.
QString uniqueFolderName(const QString& folder);

} // namespace Orbel::Util
