#pragma once

namespace Orbel::OrbelApp {

// Calls each library's registration function (its settings module, its
// manager creators) before the start-up runs. The one place that knows
// every library.
void registerLibraries();

} // namespace Orbel::OrbelApp
