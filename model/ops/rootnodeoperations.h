#pragma once

namespace Orbel::Document {

// Registers the three variable operations of root nodes (type ids 33 to 35)
// with the operation registry.
void registerRootNodeOperations();

} // namespace Orbel::Document
