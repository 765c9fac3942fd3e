/*
 * Opens INI stores positioned in a version's group and keeps two of them in one registered
 * singleton. The constructor settles the main store's scope once, and the static accessors then
 * lend out pointers that the singleton still owns, so they are good only until shutdown or
 * destruction. The free functions serve other versions and test for existence before they open a
 * store.
 */
#include "core/util/settings.h"

#include "core/util/versionid.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Orbel::Util {

namespace {

SingletonInstance<Settings> settingsInstance("Settings");

QString versionGroup(const VersionId& version)
{
    return QStringLiteral("%1.%2").arg(version.major()).arg(version.minor());
}

std::unique_ptr<QSettings> openStore(QSettings::Scope scope, const VersionId& version)
{
    auto store = std::make_unique<QSettings>(QSettings::IniFormat, scope, QCoreApplication::organizationName(),
                                             QCoreApplication::applicationName());
    // The group stays open for the store's whole life, so callers use relative keys: for version
    // 3.2.1, "size" is kept as "3.2/size".
    store->beginGroup(versionGroup(version));
    return store;
}

} // namespace

Settings::Settings()
    : Singleton(settingsInstance)
{
    const VersionId running(QCoreApplication::applicationVersion());
    m_mainStore = openStore(QSettings::SystemScope, running);
    // Machine-wide only where an installation wrote settings for this very
    // version; sub-groups alone do not count.
    if (m_mainStore->childKeys().isEmpty())
        m_mainStore = openStore(QSettings::UserScope, running);
    // This can be the same file as the main store. QSettings objects on one file in one process
    // see each other's changes at once.
    m_userStore = openStore(QSettings::UserScope, running);
}

Settings::~Settings()
{
    // Both pointers are tested because destroyAll() calls shutdown first, which may have released
    // the stores.
    if (m_userStore)
        m_userStore->sync();
    if (m_mainStore && m_mainStore->isWritable())
        m_mainStore->sync();
}

Settings* Settings::create()
{
    // Testing first keeps Instance() from finding an empty slot, which would log and call back
    // here. The new object needs no storing, since its Singleton base fills the slot.
    return hasInstance() ? Instance() : new Settings();
}

Settings* Settings::Instance()
{
    return settingsInstance.get(&create);
}

bool Settings::hasInstance()
{
    return settingsInstance.exists();
}

QSettings* Settings::systemSettings()
{
    return Instance()->m_mainStore.get();
}

QSettings* Settings::userSettings()
{
    return Instance()->m_userStore.get();
}

bool Settings::sync()
{
    bool result = true;
    if (m_userStore) {
        if (m_userStore->isWritable())
            m_userStore->sync();
        else
            result = false;
    }
    if (m_mainStore && m_mainStore->isWritable())
        m_mainStore->sync();
    return result;
}

void Settings::shutdown()
{
    if (m_userStore) {
        m_userStore->sync();
        m_userStore.reset();
    }
    if (m_mainStore && m_mainStore->isWritable()) {
        m_mainStore->sync();
        m_mainStore.reset();
    }
}

std::unique_ptr<QSettings> settingsForVersion(const VersionId& version, bool machineScope)
{
    if (version.major() == 0 && version.minor() == 0 && version.patch() == 0)
        return nullptr;
    // Must name the same file and group that openStore uses, or the test below would look in the
    // wrong place.
    const QString keyPath = QCoreApplication::organizationName() + QLatin1Char('/')
        + QCoreApplication::applicationName() + QLatin1Char('/') + versionGroup(version);
    const QSettings::Scope scope = machineScope ? QSettings::SystemScope : QSettings::UserScope;
    if (!registryKeyExists(scope, keyPath))
        return nullptr;
    return openStore(scope, version);
}

bool registryKeyExists(QSettings::Scope scope, const QString& keyPath)
{
    const QStringList parts = keyPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return false;
    QSettings store(QSettings::IniFormat, scope, parts.at(0), parts.at(1));
    // With fallbacks on, a user-scope lookup would also list machine-wide keys, and a group
    // missing from this file would seem to exist.
    store.setFallbacksEnabled(false);
    // QSettings can be constructed without a file on disk, so the file itself is tested.
    if (!QFileInfo(store.fileName()).isFile())
        return false;
    if (parts.size() == 2)
        return true;
    // For "org/app/3.2/view" the first two parts pick the file and "3.2/view" is the group. It
    // counts as present only if it holds a key, nested ones included.
    store.beginGroup(parts.mid(2).join(QLatin1Char('/')));
    return !store.allKeys().isEmpty();
}

} // namespace Orbel::Util
