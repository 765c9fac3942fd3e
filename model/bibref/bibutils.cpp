#include "model/bibref/bibutils.h"

#include <span>

namespace Orbel::BibRefLib {

namespace {

struct KeyRow
{
    int id;
    const char* key;
};

constexpr KeyRow sortOrders[] = {
    { BibUtils::SortByIndex, "index" },
    { BibUtils::SortByAuthorYear, "authoryear" },
};

constexpr KeyRow refStyles[] = {
    { BibUtils::RefStyleIndexed, "indexed" },
    { BibUtils::RefStyleHarvard, "harvard" },
};

constexpr KeyRow authorNameAlgorithms[] = {
    { BibUtils::LastName, "lastname" },
    { BibUtils::LastNameInitials, "lastnameinitials" },
    { BibUtils::LastNameFirstName, "lastnamefirstname" },
    { BibUtils::LastNameIfNotUniqueInitials, "lastnameifnotuniqueinitials" },
    { BibUtils::LastNameIfNotUniqueFirstName, "lastnameifnotuniquefirstname" },
    { BibUtils::LastNameInitialsIfNotUniqueFirstName, "lastnameinitialsifnotuniquefirstname" },
};

QString keyOf(std::span<const KeyRow> rows, int id)
{
    for (const KeyRow& row : rows) {
        if (row.id == id)
            return QString::fromLatin1(row.key);
    }
    return QString();
}

int idOf(std::span<const KeyRow> rows, const QString& key)
{
    for (const KeyRow& row : rows) {
        if (key == QLatin1String(row.key))
            return row.id;
    }
    return 0;
}

} // namespace

QString sortOrderName(int id)
{
    return keyOf(sortOrders, id);
}

int sortOrderFromName(const QString& key)
{
    return idOf(sortOrders, key);
}

QString refStyleName(int id)
{
    return keyOf(refStyles, id);
}

int refStyleFromName(const QString& key)
{
    return idOf(refStyles, key);
}

QString authorNameAlgorithmName(int id)
{
    return keyOf(authorNameAlgorithms, id);
}

int authorNameAlgorithmFromName(const QString& key)
{
    return idOf(authorNameAlgorithms, key);
}

} // namespace Orbel::BibRefLib
