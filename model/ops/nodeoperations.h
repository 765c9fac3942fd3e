#pragma once

namespace Orbel::Document {

// Registers the operations every node supports (type ids 0 to 10) with the
// operation registry.
void registerNodeOperations();

} // namespace Orbel::Document
