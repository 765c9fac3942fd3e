// The bibliography's enumerations and the persistent keys of their values.
// Keys are what documents and bibliography styles store; lookups compare
// exactly, letter case included.
#pragma once

#include <QString>

namespace Orbel::BibRefLib {

namespace BibUtils {

// Order of the reference list.
enum SortOrder : int {
    SortByIndex = 1, // "index": order of first citation
    SortByAuthorYear = 2, // "authoryear"
};

// How citations are written.
enum RefStyle : int {
    RefStyleIndexed = 1, // "indexed": [1], [2]
    RefStyleHarvard = 2, // "harvard": author and year
};

// How an author's name is written in citations and list entries.
enum AuthorNameAlgorithm : int {
    LastName = 1,
    LastNameInitials = 2,
    LastNameFirstName = 3,
    LastNameIfNotUniqueInitials = 4,
    LastNameIfNotUniqueFirstName = 5,
    LastNameInitialsIfNotUniqueFirstName = 6,
};

// The kind of a bibliographic reference and the fields of its record; ideas
// announce changes of both in their signals.
enum RefType : int {
};

enum FieldType : int {
};

} // namespace BibUtils

// Id to key: the empty text for an id without a row. Key to id: 0 for a
// text that is no key.
QString sortOrderName(int id);
int sortOrderFromName(const QString& key);
QString refStyleName(int id);
int refStyleFromName(const QString& key);
QString authorNameAlgorithmName(int id);
int authorNameAlgorithmFromName(const QString& key);

} // namespace Orbel::BibRefLib
