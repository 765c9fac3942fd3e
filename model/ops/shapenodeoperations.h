#pragma once

namespace Orbel::Document {

// Registers the operations of shape nodes (type ids 305 and 306) with the
// operation registry.
void registerShapeNodeOperations();

} // namespace Orbel::Document
