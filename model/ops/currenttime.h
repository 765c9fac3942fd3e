#pragma once

#include <QDateTime>

namespace Orbel::Document {

// QDateTime::currentDateTime(), converted to local time at most once per
// millisecond. Reading a large document makes thousands of nodes and
// operations a second, each stamped with the time; every conversion to
// local time re-checks the time zone files.
QDateTime currentLocalDateTime();

} // namespace Orbel::Document
