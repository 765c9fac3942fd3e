// Whether the machine is connected to a network at all (not whether any
// particular server can be reached).
#pragma once

#include <QNetworkInterface>

namespace Orbel::Util {

// True when at least one interface is up, is not a loopback interface and has
// an address entry.
bool isNetworkAvailable();

// The test applied to each interface.
bool isUsableNetworkInterface(QNetworkInterface::InterfaceFlags flags, qsizetype addressEntryCount);

} // namespace Orbel::Util
