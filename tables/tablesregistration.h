#pragma once

namespace Orbel::TableLib {

// Makes table ideas hold live tables: registers the table factory of the
// document model, and the table editor's settings with the application
// environment (before it is made). Called once at start-up (and by tests that need real
// tables).
void registerTablesLibrary();

} // namespace Orbel::TableLib
