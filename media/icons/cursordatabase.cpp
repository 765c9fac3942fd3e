#include "media/icons/cursordatabase.h"

#include "media/icons/cursordatabaseimpl.h"

namespace Orbel::IconDB {

namespace {

Orbel::Util::SingletonInstance<CursorDatabase> instance("CursorDatabase");

} // namespace

CursorDatabase::CursorDatabase()
    : Singleton(instance)
{
}

CursorDatabase::~CursorDatabase() = default;

CursorDatabase* CursorDatabase::Instance()
{
    return instance.get(&CursorDatabaseImpl::create);
}

bool CursorDatabase::hasInstance()
{
    return instance.exists();
}

} // namespace Orbel::IconDB
