// Where the program is installed and to whom, as the installer recorded it in
// the main settings store. Read once, when the start-up makes it.
#pragma once

#include "core/util/singleton.h"

#include <QString>

namespace Orbel::Util {

class InstallationInfo : public Singleton
{
public:
    ~InstallationInfo() override;

    static InstallationInfo* create();
    static InstallationInfo* Instance();
    static bool hasInstance();

    // "ProgramInstallFolder", cleaned (forward slashes, no trailing
    // separator); the program file's folder when absent.
    static QString installFolder();
    // The folder of the running program file.
    static QString applicationFolder();
    // "InstallUserName", else "unknown user".
    static QString installUserName();
    // "InstallCompanyName", else "unknown company".
    static QString installCompanyName();

private:
    InstallationInfo();

    QString m_installFolder;
    QString m_applicationFolder;
    QString m_installUserName;
    QString m_installCompanyName;
};

} // namespace Orbel::Util
