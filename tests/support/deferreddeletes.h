#pragma once

namespace Orbel::Test {

// Runs the deletions that deleteLater() posted. Deleting a node defers the
// deletion of its children, so it repeats.
void flushDeferredDeletes();

} // namespace Orbel::Test
