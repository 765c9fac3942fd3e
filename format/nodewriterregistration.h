#pragma once

namespace Orbel::Persistence {

// Registers the native node tree writer as the model's node writer (the hook
// the node clipboard writes through). The application calls it at start-up;
// calling it again changes nothing.
void registerNodeWriter();

} // namespace Orbel::Persistence
