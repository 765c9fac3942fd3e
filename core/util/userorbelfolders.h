#pragma once

#include <QString>

namespace Orbel::OrbelUtil {

// The user's own copies of the editable program content: fixed sub-folders
// of the running version's user program folder. Without create nothing on
// disk is touched. With create a missing folder is made and filled from the
// installed one; with refresh as well, an existing folder gets the installed
// files it lacks or holds in an older state. Native separators.
class UserOrbelFolders
{
public:
    static QString templatesFolder(bool create, bool refresh);
    static QString stylesFolder(bool create, bool refresh);
    static QString phrasebanksFolder(bool create, bool refresh);
    static QString clipartFolder(bool create, bool refresh);
    static QString dictionariesFolder(bool create);
    static QString subjectDictionariesFolder(bool create);
    // Made empty with create.
    static QString profilesFolder(bool create);
    // The translated "My Icons" in the user's pictures folder: with create
    // made when missing (the pictures folder itself when it cannot be);
    // the pictures folder when that does not exist.
    static QString iconsFolder(bool create);

    // Makes each folder whose flag is set, filled from the installation (the
    // four that can be refreshed are brought up to date), in this order.
    static void ensureUserFolders(bool templates, bool profiles, bool icons, bool dictionaries,
                                  bool subjectDictionaries, bool styles, bool phrasebanks, bool clipart);
};

} // namespace Orbel::OrbelUtil
