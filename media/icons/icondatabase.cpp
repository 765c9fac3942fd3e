#include "media/icons/icondatabase.h"

#include "media/icons/svgicondatabase.h"

namespace Orbel::IconDB {

namespace {

Orbel::Util::SingletonInstance<IconDatabase> instance("IconDatabase");

// The size that an unknown icon size code gives.
constexpr int defaultIconSizeCode = -1;

} // namespace

IconDatabase::IconDatabase()
    : Singleton(instance)
{
}

IconDatabase::~IconDatabase() = default;

IconDatabase* IconDatabase::Instance()
{
    return instance.get([] { return SVGIconDatabase::create(defaultIconSizeCode); });
}

bool IconDatabase::hasInstance()
{
    return instance.exists();
}

} // namespace Orbel::IconDB
