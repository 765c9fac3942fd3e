#include "media/icons/icondatabase.h"

#include "media/icons/svgicondatabase.h"

namespace Orbel::IconDB {

namespace {

Orbel::Util::SingletonInstance<IconDatabase> iconDatabaseInstance("IconDatabase");

// The size that an unknown icon size code gives.
constexpr int defaultIconSizeCode = -1;

} // namespace

IconDatabase::IconDatabase()
    : Singleton(iconDatabaseInstance)
{
}

IconDatabase::~IconDatabase() = default;

IconDatabase* IconDatabase::Instance()
{
    return iconDatabaseInstance.get([] { return SVGIconDatabase::create(defaultIconSizeCode); });
}

bool IconDatabase::hasInstance()
{
    return iconDatabaseInstance.exists();
}

} // namespace Orbel::IconDB
