/*
 * Asks Qt for the machine's network interfaces and stops at the first usable one. With only a
 * loopback interface, or with none at all, the answer is false.
 */
#include "core/util/networkavailability.h"

#include <algorithm>

namespace Orbel::Util {

bool isUsableNetworkInterface(QNetworkInterface::InterfaceFlags flags, qsizetype addressEntryCount)
{
    // An interface can be up and still have no address, so the entry count is tested as well.
    return flags.testFlag(QNetworkInterface::IsUp) && !flags.testFlag(QNetworkInterface::IsLoopBack)
        && addressEntryCount > 0;
}

bool isNetworkAvailable()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    return std::any_of(interfaces.cbegin(), interfaces.cend(), [](const QNetworkInterface& iface) {
        return isUsableNetworkInterface(iface.flags(), iface.addressEntries().size());
    });
}

} // namespace Orbel::Util
