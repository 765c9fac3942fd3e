#pragma once

namespace Orbel::OrbelApp {

// Registers what the application frame itself contributes to every
// container: the creator of the operation manager (slot 4).
void registerAppLibrary();

} // namespace Orbel::OrbelApp
