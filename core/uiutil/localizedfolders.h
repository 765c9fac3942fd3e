#pragma once

#include <QString>

// The language-specific folders of the installed content, looked up in the
// order of GUIAppEnv::languageList(). The application environment answers
// its folder questions with these.
namespace Orbel::UIUtil {

// The first language folder under base (then its sub-folder, when one is
// named) that exists, as an absolute path with a trailing separator; base
// unchanged when base is missing or no language has one. found tells which.
// Native separators.
QString localizedFolder(const QString& base, const QString& subfolder, bool* found);

// The installed Resources folder's language folder.
QString localizedResourcesFolder(bool* found);
// The translated "Tips" folder in the Resources folder's language folder.
QString localizedTipsFolder(bool* found);
// The translated "Demos" folder in the Resources folder's language folder.
QString localizedDemosFolder(bool* found);
// The translated "Getting Started" folder in the Examples folder's language
// folder.
QString localizedGettingStartedFolder(bool* found);
// The installed SubjectDictionaries folder's language folder.
QString localizedSubjectDictionariesFolder(bool* found);

} // namespace Orbel::UIUtil
