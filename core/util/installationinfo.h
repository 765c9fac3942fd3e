// Where the program is installed and to whom, as the installer recorded it in
// the main settings store. Read once, on first use.
#pragma once

#include "core/util/singleton.h"

#include <QString>

namespace Orbel::Util {

class InstallationInfo : public Singleton
{
public:
    ~InstallationInfo() override;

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
    static const InstallationInfo& instance();

    QString m_installFolder;
    QString m_applicationFolder;
    QString m_installUserName;
    QString m_installCompanyName;
};

} // namespace Orbel::Util
