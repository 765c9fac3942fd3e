// One person of a name-list field (authors, editors, ...), and the text form
// of such fields: names separated by ";", each "last name, first names,
// initials" with the later parts optional.
#pragma once

#include <QList>
#include <QString>

namespace Orbel::BibRefLib {

class BibRefAuthor
{
public:
    QString lastName;
    QString firstName;
    QString initials;
};

// The names in text order. Empty names are skipped, as is a name of more
// than three parts; each part is simplified. With deriveInitials, empty
// initials are made from the first names.
QList<BibRefAuthor> parseAuthors(const QString& text, bool deriveInitials);

// "mary ann" gives "M. A.".
QString initialsFromFirstNames(const QString& firstNames);

// Whether both lists name the same people: as many names, and each name of
// the first agrees with one of the other in its last name, first names or
// initials (a part that is empty in both does not count), letter case and
// spacing aside.
bool sameAuthors(const QString& text, const QString& otherText);

} // namespace Orbel::BibRefLib
