#pragma once

#include <QString>

namespace Orbel::RibbonLib {

// A command's text as the ribbon shows it in titles, tabs and menus: the
// mnemonic markers taken out.
inline QString withoutAmpersands(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace Orbel::RibbonLib
