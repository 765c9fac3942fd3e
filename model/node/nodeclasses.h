#pragma once

namespace Orbel::Document {

// Registers every node class of the model with Node's creation and deletion
// tables. Node calls it once, on first use of the tables; each node class is
// added here when it is written.
void registerNodeClasses();

} // namespace Orbel::Document
