#include "format/docimporter.h"

namespace Orbel::Persistence {

DocImporter::DocImporter() = default;

DocImporter::~DocImporter() = default;

} // namespace Orbel::Persistence
