#pragma once

namespace Orbel::Document {

// Registers the operations of drawable nodes (type ids 65 to 85) with the
// operation registry.
void registerDrawableNodeOperations();

} // namespace Orbel::Document
