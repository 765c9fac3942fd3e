#pragma once

#include <QString>

// Where the program keeps the user's files. Every path comes back with
// native separators.
namespace Orbel::Util {

class VersionId;

// The documents folder, then "<application>/<major>.<minor>" of the given
// version (the running one for 0.0.0). A machine-wide value
// "UserApplicationDataFolderName" holding a "%" replaces it, macros expanded,
// and is then never made. With create, the folder is made with its parents.
QString userProgramFolder(bool create, const VersionId& version);
bool userProgramFolderExists(const VersionId& version);
// Makes the running version's user program folder and the temporary folder.
void createUserFolders();
QString tempFolder(bool create);
// Empty when the system cannot tell.
QString userDocumentsFolder();
// The home folder when the system cannot tell.
QString userPicturesFolder();

} // namespace Orbel::Util
