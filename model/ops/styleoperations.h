#pragma once

namespace Orbel::Document {

// Registers the style and print-settings operations (type ids 529 and 530)
// with the operation registry.
void registerStyleOperations();

} // namespace Orbel::Document
