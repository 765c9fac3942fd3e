#pragma once

namespace Orbel::Document {

// Registers the text operations of ideas (type ids 241 to 243) with the
// operation registry.
void registerTextNodeOperations();

} // namespace Orbel::Document
