// Start-up data prepared before any window exists: the file types of the
// program's own documents and templates, and the theme colours.
#pragma once

#include <QStringList>

namespace Orbel::OrbelApp {

// Extension (without dot), ProgID and MIME type, built anew on each call.
QStringList documentFileTypeDescriptor();
QStringList templateFileTypeDescriptor();

// Sets the start-up theme colours (slots 0 to 17 and 24; 18 to 23 stay
// unset). Called once by main, before the application object exists.
void applyApplicationDefaults();

} // namespace Orbel::OrbelApp
