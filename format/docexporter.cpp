#include "format/docexporter.h"

namespace Orbel::Persistence {

DocExporter::DocExporter(const QString& directory)
    : directory(directory)
{
}

DocExporter::~DocExporter() = default;

bool DocExporter::needsMapImage() const
{
    return false;
}

bool DocExporter::needsMapPicture() const
{
    return false;
}

bool DocExporter::needsExportMapPicture() const
{
    return false;
}

bool DocExporter::needsImageMap() const
{
    return false;
}

} // namespace Orbel::Persistence
