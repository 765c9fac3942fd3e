#include "media/icons/svgdatabase.h"

#include "media/icons/svgdatabaseimpl.h"

namespace Orbel::IconDB {

SVGDatabase::~SVGDatabase() = default;

SVGDatabase* SVGDatabase::Instance()
{
    // Never deleted: callers may hold pictures until the process ends.
    static SVGDatabase* instance = new SVGDatabaseImpl;
    return instance;
}

} // namespace Orbel::IconDB
