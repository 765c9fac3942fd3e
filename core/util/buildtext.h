// Texts that describe this build of the program: its build number and the
// platform it was made for.
#pragma once

#include <QString>

class QDate;

namespace Orbel::Util {

// "Build %1" with the days from 1 January 2002 to the day this program was
// built; shown in the about box.
QString buildText();

// "Build %1" with the days from 1 January 2002 to the given date; an invalid
// date gives "Build 0".
QString buildText(const QDate& buildDate);

// "linux": goes into help and update addresses.
QString platformKey();

// "Linux": shown as the operating system in the update information.
QString operatingSystemName();

} // namespace Orbel::Util
