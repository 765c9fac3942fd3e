#pragma once

#include <QString>

namespace Orbel::UIUtil {

// The frame-style flags of a table cell as the text of its "framestyle"
// attribute: the names of the set flags in table order (none 1, left 2,
// right 8, top 32, bottom 128, leftbold 4, rightbold 16, topbold 64,
// bottombold 256), joined by ";".
QString frameStyleToString(int flags);
// Starts from none (1) and adds the flag of every ";"-separated part that
// is a name exactly; other parts are ignored.
int frameStyleFromString(const QString& text);

} // namespace Orbel::UIUtil
