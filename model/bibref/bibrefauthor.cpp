/*
 * Turns name-list text into author records, derives initials, and compares two such texts.
 * sameAuthors parses both sides with parseAuthors and deriveInitials off, so that made-up initials
 * cannot cause a match.
 */
#include "model/bibref/bibrefauthor.h"

#include <QStringList>

namespace Orbel::BibRefLib {

QList<BibRefAuthor> parseAuthors(const QString& text, bool deriveInitials)
{
    QList<BibRefAuthor> authors;
    // Only zero-length pieces are skipped here. A piece of spaces, as in "Lind; ;Berg", still
    // gives an author whose parts are all empty.
    const QStringList names = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        const QStringList parts = name.split(QLatin1Char(','));
        if (parts.size() > 3)
            continue;
        BibRefAuthor author;
        author.lastName = parts.at(0).simplified();
        if (parts.size() > 1)
            author.firstName = parts.at(1).simplified();
        if (parts.size() > 2)
            author.initials = parts.at(2).simplified();
        if (deriveInitials && author.initials.isEmpty())
            author.initials = initialsFromFirstNames(author.firstName);
        authors.append(author);
    }
    return authors;
}

QString initialsFromFirstNames(const QString& firstNames)
{
    QString initials;
    const QStringList words = firstNames.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words)
        initials += word.at(0).toUpper() + QStringLiteral(". ");
    // Drops the space left after the last full stop. The words are split at spaces alone, so
    // "ann-marie" gives one initial, "A.".
    return initials.simplified();
}

bool sameAuthors(const QString& text, const QString& otherText)
{
    // Identical texts count as the same without parsing, two empty ones included.
    if (text == otherText)
        return true;
    const auto normalised = [](const QString& names) {
        QList<BibRefAuthor> authors = parseAuthors(names, false);
        for (BibRefAuthor& author : authors) {
            author.lastName = author.lastName.toLower().simplified();
            author.firstName = author.firstName.toLower().simplified();
            author.initials = author.initials.toLower().simplified();
        }
        return authors;
    };
    const QList<BibRefAuthor> first = normalised(text);
    const QList<BibRefAuthor> second = normalised(otherText);
    if (first.size() != second.size())
        return false;
    // Parts agree when equal and not empty: two names that lack first names
    // or initials are not the same person for that alone.
    const auto agreeIn = [](const QString& part, const QString& other) {
        return !part.isEmpty() && part == other;
    };
    const auto isBlank = [](const BibRefAuthor& author) {
        return author.lastName.isEmpty() && author.firstName.isEmpty() && author.initials.isEmpty();
    };
    // Order does not matter, so "Lind;Berg" agrees with "Berg;Lind". An entry of the second list
    // is not used up by a match and may serve several names of the first.
    for (const BibRefAuthor& author : first) {
        bool agrees = false;
        for (const BibRefAuthor& other : second) {
            // One shared part is enough: "Lind,Anna" and "Lind,Karl" agree by last name. Blank
            // entries need their own test, since agreeIn refuses empty parts.
            if (agreeIn(author.lastName, other.lastName) || agreeIn(author.firstName, other.firstName)
                || agreeIn(author.initials, other.initials) || (isBlank(author) && isBlank(other))) {
                agrees = true;
                break;
            }
        }
        if (!agrees)
            return false;
    }
    return true;
}

} // namespace Orbel::BibRefLib
