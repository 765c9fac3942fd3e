#include "program/registerlibraries.h"

namespace Orbel::OrbelApp {

void registerLibraries()
{
    // No library above the application frame registers anything yet: the
    // settings modules and manager creators join here as their libraries
    // are written.
}

} // namespace Orbel::OrbelApp
