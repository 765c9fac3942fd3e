#pragma once

namespace Orbel::Document {

// Registers the thirteen value operations of links (type ids 273 to 285)
// with the operation registry.
void registerLinkNodeOperations();

} // namespace Orbel::Document
