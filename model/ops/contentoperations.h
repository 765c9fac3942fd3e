#pragma once

namespace Orbel::Document {

// Registers the content operations of ideas (hyperlink 177 to 180,
// reference 337 and 338, image 369 to 374, table 401 to 403) with the
// operation registry.
void registerContentOperations();

} // namespace Orbel::Document
