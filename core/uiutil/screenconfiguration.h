#pragma once

class QRect;
class QString;

namespace Orbel::UIUtil {

// Names the current set of screens and their geometry, e.g.
// "sc=1,{i=0,tl={0,0},br={1919,1079}}": the key under which window layouts
// are saved. Corners are device-independent pixels, the bottom-right one
// inclusive.
QString screenConfigurationKey();

// Whether one screen holds the whole rectangle.
bool isRectOnAnyScreen(const QRect& rect);

} // namespace Orbel::UIUtil
