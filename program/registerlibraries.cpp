#include "program/registerlibraries.h"

#include "app/appregistration.h"
#include "windows/docwindowmanagersingleton.h"

namespace Orbel::OrbelApp {

void registerLibraries()
{
    // The settings modules and manager creators of the libraries join here
    // as their libraries are written.
    registerAppLibrary();
    Orbel::DocWindowMan::registerWindowsLibrary();
}

} // namespace Orbel::OrbelApp
