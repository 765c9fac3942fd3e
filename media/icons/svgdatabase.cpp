#include "media/icons/svgdatabase.h"

#include "media/icons/svgdatabaseimpl.h"

namespace Orbel::IconDB {

namespace {

Orbel::Util::SingletonInstance<SVGDatabase> instance("SVGDatabase");

} // namespace

SVGDatabase::SVGDatabase()
    : Singleton(instance)
{
}

SVGDatabase::~SVGDatabase() = default;

SVGDatabase* SVGDatabase::Instance()
{
    return instance.get(&SVGDatabaseImpl::create);
}

bool SVGDatabase::hasInstance()
{
    return instance.exists();
}

} // namespace Orbel::IconDB
