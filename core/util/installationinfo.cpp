#include "core/util/installationinfo.h"

#include "core/util/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace Orbel::Util {

namespace {

InstallationInfo* info = nullptr;

} // namespace

InstallationInfo::InstallationInfo()
    : m_applicationFolder(QCoreApplication::applicationDirPath())
    , m_installUserName(QStringLiteral("unknown user"))
    , m_installCompanyName(QStringLiteral("unknown company"))
{
    m_installFolder = m_applicationFolder;
    // Without a main store (released at shutdown) the defaults stay.
    if (QSettings* store = Settings::systemSettings()) {
        m_installFolder =
            QDir::cleanPath(store->value(QStringLiteral("ProgramInstallFolder"), m_installFolder).toString());
        m_installUserName = store->value(QStringLiteral("InstallUserName"), m_installUserName).toString();
        m_installCompanyName = store->value(QStringLiteral("InstallCompanyName"), m_installCompanyName).toString();
    }
    info = this;
}

InstallationInfo::~InstallationInfo()
{
    if (info == this)
        info = nullptr;
}

const InstallationInfo& InstallationInfo::instance()
{
    if (!info)
        new InstallationInfo();
    return *info;
}

QString InstallationInfo::installFolder()
{
    return instance().m_installFolder;
}

QString InstallationInfo::applicationFolder()
{
    return instance().m_applicationFolder;
}

QString InstallationInfo::installUserName()
{
    return instance().m_installUserName;
}

QString InstallationInfo::installCompanyName()
{
    return instance().m_installCompanyName;
}

} // namespace Orbel::Util
