// The application styles the user can choose: the platform's widget styles
// and the program's own style sheets.
#pragma once

#include <QString>
#include <QStringList>

namespace Orbel::OrbelUtil {

// The platform's style names, then "Kids", "CalmBlue" and "PinkSky".
QStringList availableStyles();

// Clears the application style sheet, then: "CalmBlue" and "PinkSky" set
// their style sheets over the current widget style; any other name becomes
// the widget style when the platform knows it (an unknown name keeps the
// current style).
void applyStyle(const QString& name);

} // namespace Orbel::OrbelUtil
