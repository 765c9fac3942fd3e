#include "media/icons/icondatabase.h"

#include <QtDebug>

namespace Orbel::IconDB {

IconDatabase::~IconDatabase() = default;

IconDatabase*& IconDatabase::instancePointer()
{
    static IconDatabase* instance = nullptr;
    return instance;
}

IconDatabase* IconDatabase::Instance()
{
    IconDatabase* instance = instancePointer();
    if (!instance) {
        Q_ASSERT_X(false, "IconDatabase::Instance()",
                   "no icon database: SVGIconDatabase::createInstance() runs at start-up before any icon is "
                   "asked for; code that may run earlier must test IconDatabase::hasInstance()");
        qWarning("IconDatabase::Instance(): no icon database yet");
    }
    return instance;
}

bool IconDatabase::hasInstance()
{
    return instancePointer() != nullptr;
}

void IconDatabase::deleteInstance()
{
    IconDatabase*& instance = instancePointer();
    delete instance;
    instance = nullptr;
}

} // namespace Orbel::IconDB
