#pragma once

namespace Orbel::EditMan {

// Registers the creators of the Edit, find, idea status and table managers
// for their container slots and the side panels' search bar, and makes the
// shared list of recent search texts. Called once at start-up (and by tests
// that need the managers).
void registerEditingLibrary();

} // namespace Orbel::EditMan
