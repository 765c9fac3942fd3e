#pragma once

namespace Orbel::Document {

// Registers the operations of ideas (type ids 209 to 232) with the
// operation registry.
void registerIdeaNodeOperations();

} // namespace Orbel::Document
