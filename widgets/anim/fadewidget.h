// Fades a widget in or out through its opacity.
#pragma once

class QWidget;

namespace Orbel::UIUtil {

// Fading in shows the widget at once and lets it become opaque; fading out
// lets it become transparent and then hides it. Either way the widget has no
// graphics effect left at the end. Nothing happens for a null widget or when
// its visibility already is the target. A widget destroyed during the fade
// ends the fade quietly.
void fadeWidget(QWidget* widget, bool fadeIn, int duration);

} // namespace Orbel::UIUtil
