// Guessing the numbering style of written heading numbers (1., 1.a), II.3 ...),
// level by level, by a majority vote over a column of them.
#pragma once

#include <QStringList>

namespace Orbel::Util {

class HeadingIdStyle;

HeadingIdStyle detectHeadingIdStyle(const QStringList& texts);

} // namespace Orbel::Util
