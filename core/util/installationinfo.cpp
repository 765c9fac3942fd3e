/*
 * Copies the installation's folder, user name and company name out of the main settings store in
 * the constructor and serves them from memory afterwards. The static getters go through Instance,
 * which passes create to the singleton holder, so a later change in the store is not seen by them.
 */
#include "core/util/installationinfo.h"

#include "core/util/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace Orbel::Util {

namespace {

SingletonInstance<InstallationInfo> installationInfoInstance("InstallationInfo");

} // namespace

InstallationInfo::InstallationInfo()
    : Singleton(installationInfoInstance)
    , m_applicationFolder(QCoreApplication::applicationDirPath())
    , m_installUserName(QStringLiteral("unknown user"))
    , m_installCompanyName(QStringLiteral("unknown company"))
{
    // Set first because it is also the default for the lookup below: an absent key leaves the
    // program file's folder in place.
    m_installFolder = m_applicationFolder;
    // Without a main store (released at shutdown) the defaults stay.
    if (QSettings* store = Settings::systemSettings()) {
        m_installFolder =
            QDir::cleanPath(store->value(QStringLiteral("ProgramInstallFolder"), m_installFolder).toString());
        m_installUserName = store->value(QStringLiteral("InstallUserName"), m_installUserName).toString();
        m_installCompanyName = store->value(QStringLiteral("InstallCompanyName"), m_installCompanyName).toString();
    }
}

InstallationInfo::~InstallationInfo() = default;

InstallationInfo* InstallationInfo::create()
{
    // An existing object is handed back, so calling this directly a second time does not construct
    // another one.
    return hasInstance() ? Instance() : new InstallationInfo();
}

InstallationInfo* InstallationInfo::Instance()
{
    return installationInfoInstance.get(&create);
}

bool InstallationInfo::hasInstance()
{
    return installationInfoInstance.exists();
}

QString InstallationInfo::installFolder()
{
    return Instance()->m_installFolder;
}

QString InstallationInfo::applicationFolder()
{
    return Instance()->m_applicationFolder;
}

QString InstallationInfo::installUserName()
{
    return Instance()->m_installUserName;
}

QString InstallationInfo::installCompanyName()
{
    return Instance()->m_installCompanyName;
}

} // namespace Orbel::Util
