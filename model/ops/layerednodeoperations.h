#pragma once

namespace Orbel::Document {

// Registers the operations of layered nodes (type ids 51 to 54) with the
// operation registry.
void registerLayeredNodeOperations();

} // namespace Orbel::Document
