#pragma once

namespace Orbel::Document {

// Registers the nine value operations of canvas nodes (type ids 145 to 153)
// with the operation registry.
void registerCanvasNodeOperations();

} // namespace Orbel::Document
