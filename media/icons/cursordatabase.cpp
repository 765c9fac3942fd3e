/*
 * Keeps the one slot for the cursor database: Instance() gives it CursorDatabaseImpl::create as
 * the maker, while hasInstance() asks after the database without passing a maker.
 */
#include "media/icons/cursordatabase.h"

#include "media/icons/cursordatabaseimpl.h"

namespace Orbel::IconDB {

namespace {

Orbel::Util::SingletonInstance<CursorDatabase> cursorDatabaseInstance("CursorDatabase");

} // namespace

CursorDatabase::CursorDatabase()
    : Singleton(cursorDatabaseInstance)
{
}

CursorDatabase::~CursorDatabase() = default;

CursorDatabase* CursorDatabase::Instance()
{
    return cursorDatabaseInstance.get(&CursorDatabaseImpl::create);
}

bool CursorDatabase::hasInstance()
{
    return cursorDatabaseInstance.exists();
}

} // namespace Orbel::IconDB
