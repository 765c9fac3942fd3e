/*
 * Holds the process-wide instance behind the SVGDatabase interface and names
 * SVGDatabaseImpl::create as its maker, so users of Instance() need only the interface.
 */
#include "media/icons/svgdatabase.h"

#include "media/icons/svgdatabaseimpl.h"

namespace Orbel::IconDB {

namespace {

Orbel::Util::SingletonInstance<SVGDatabase> svgDatabaseInstance("SVGDatabase");

} // namespace

SVGDatabase::SVGDatabase()
    : Singleton(svgDatabaseInstance)
{
}

SVGDatabase::~SVGDatabase() = default;

SVGDatabase* SVGDatabase::Instance()
{
    return svgDatabaseInstance.get(&SVGDatabaseImpl::create);
}

bool SVGDatabase::hasInstance()
{
    return svgDatabaseInstance.exists();
}

} // namespace Orbel::IconDB
