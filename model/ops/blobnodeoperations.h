#pragma once

namespace Orbel::Document {

// Registers the operation of blob nodes (type id 161) with the operation
// registry.
void registerBlobNodeOperations();

} // namespace Orbel::Document
