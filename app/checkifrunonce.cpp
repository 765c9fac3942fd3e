/*
 * Compares the version recorded in the user settings with the running one; the record is read only
 * in the constructor, so writing the new version in shutdown() leaves this run's answers
 * unchanged.
 */
#include "app/checkifrunonce.h"

#include "core/util/settings.h"

#include <QCoreApplication>
#include <QSettings>

namespace Orbel::UIUtil {

namespace {

Orbel::Util::SingletonInstance<CheckIfRunOnce> checkIfRunOnceInstance("CheckIfRunOnce");

const QString versionKey = QStringLiteral("SubVersionRun");

QSettings* userStore()
{
    return Orbel::Util::Settings::hasInstance() ? Orbel::Util::Settings::userSettings() : nullptr;
}

} // namespace

CheckIfRunOnce::CheckIfRunOnce()
    : Singleton(checkIfRunOnceInstance)
{
    // Without a settings store or a stored value, m_version keeps its default, so the run counts
    // as a first one.
    if (QSettings* store = userStore(); store && store->contains(versionKey))
        m_version = Orbel::Util::VersionId(store->value(versionKey).toString());
}

CheckIfRunOnce::~CheckIfRunOnce() = default;

CheckIfRunOnce* CheckIfRunOnce::create()
{
    return hasInstance() ? Instance() : new CheckIfRunOnce();
}

CheckIfRunOnce* CheckIfRunOnce::Instance()
{
    return checkIfRunOnceInstance.get(&create);
}

bool CheckIfRunOnce::hasInstance()
{
    return checkIfRunOnceInstance.exists();
}

bool CheckIfRunOnce::isFirstRunOfMajorVersion() const
{
    // With 3.0.0 recorded and 3.1.0 running, 3 < 3 is false here, while isFirstRunOfThisVersion()
    // answers true.
    return m_version.major() < Orbel::Util::VersionId(QCoreApplication::applicationVersion()).major();
}

bool CheckIfRunOnce::isFirstRunOfThisVersion() const
{
    return m_version < Orbel::Util::VersionId(QCoreApplication::applicationVersion());
}

void CheckIfRunOnce::shutdown()
{
    if (QSettings* store = userStore())
        store->setValue(versionKey, QCoreApplication::applicationVersion());
}

} // namespace Orbel::UIUtil
