#include "media/icons/cursordatabase.h"

#include "media/icons/cursordatabaseimpl.h"

namespace Orbel::IconDB {

CursorDatabase::~CursorDatabase() = default;

CursorDatabase*& CursorDatabase::instancePointer()
{
    static CursorDatabase* instance = nullptr;
    return instance;
}

CursorDatabase* CursorDatabase::Instance()
{
    if (!instancePointer())
        instancePointer() = new CursorDatabaseImpl;
    return instancePointer();
}

void CursorDatabase::deleteInstance()
{
    delete instancePointer();
    instancePointer() = nullptr;
}

} // namespace Orbel::IconDB
