#pragma once

#include "core/util/singleton.h"

#include <QString>

namespace Orbel::OrbelUtil {

// The folders of the installed program content. Each is the user setting of
// its key when present (the machine-wide one otherwise), else its place
// under the installation folder; none ends in a separator. Computed once, when
// the start-up makes it, and fixed for the run.
class OrbelInstallationInfo : public Orbel::Util::Singleton
{
public:
    ~OrbelInstallationInfo() override;

    // Throws "failed to access settings" when a settings store is missing.
    static OrbelInstallationInfo* create();
    static OrbelInstallationInfo* Instance();
    static bool hasInstance();

    // Native separators.
    static QString resourcesFolder();
    static QString helpViewerProgram();
    static QString documentationFolder();
    static QString examplesFolder();
    static QString templatesFolder();
    static QString subjectDictionariesFolder();
    static QString shapesFolder();
    static QString fontsFolder();
    static QString dictionariesFolder();
    static QString startupFolder();
    static QString stylesFolder();
    static QString phrasebanksFolder();
    static QString clipartFolder();

private:
    OrbelInstallationInfo();

    QString m_resourcesFolder;
    QString m_helpViewerProgram;
    QString m_documentationFolder;
    QString m_examplesFolder;
    QString m_templatesFolder;
    QString m_subjectDictionariesFolder;
    QString m_shapesFolder;
    QString m_fontsFolder;
    QString m_dictionariesFolder;
    QString m_startupFolder;
    QString m_stylesFolder;
    QString m_phrasebanksFolder;
    QString m_clipartFolder;
};

} // namespace Orbel::OrbelUtil
