/*
 * Turns bibliographic records and a style into the HTML text of citations and reference lists.
 * prepareReferenceList comes first: it copies the records, gives each the style, sorts them,
 * letters works that share author and year, and numbers the positions. citationText and the list
 * entry methods then print from those letters and positions. collectAmbiguousAuthorNames scans the
 * records for names that the surname alone cannot tell apart, and its two sets travel through
 * citationText and authorsText down to formatAuthorName. The style is held by plain pointer and is
 * not owned.
 */
#include "model/bibref/bibrefstructtemp.h"

#include "model/bibref/bibutils.h"
#include "model/bibref/citationtext.h"
#include "model/style/bibstyle.h"

#include <QDate>
#include <QHash>
#include <QStringList>

namespace Orbel::Document {

namespace {

using BibRefLib::BibRefAuthor;
namespace BibUtils = BibRefLib::BibUtils;

// What the author-year order compares, worked out once per record so that
// sorting a long list does not parse the same author field again and again.
struct OrderKey
{
    QString authors;
    QString year;
    int index = 0;
    // The letter held when the key was made; letters given later in prepareReferenceList do not
    // reach it.
    int letter = -1;
};

// The author text is written only for the order that compares it.
OrderKey orderKeyOf(const BibRefStructTemp& record, int sortOrder)
{
    // The ambiguity sets are left empty, so the if-not-unique algorithms write their shorter form:
    // order and letters compare that form, not the longer one a citation may print.
    return OrderKey{ sortOrder == BibUtils::SortByAuthorYear
                         ? record.authorsText(CitationMode::Indirect, {}, {})
                         : QString(),
                     record.yearText(), record.index(), record.letter() };
}

// True only when self must stand after other, so equal records give false both ways and are not
// exchanged. A sort order not handled here makes all records equal, which keeps the list as given.
bool keySortsAfter(const OrderKey& self, const OrderKey& other, int sortOrder)
{
    if (sortOrder == BibUtils::SortByIndex)
        return self.index > other.index;
    if (sortOrder != BibUtils::SortByAuthorYear)
        return false;
    const QString& a = self.authors;
    const QString& b = other.authors;
    // Only the shared length is compared first: "Smith" against "Smithson" looks at five
    // characters and finds them equal. An empty text shares nothing and so counts as equal to
    // every other.
    const qsizetype m = qMin(a.size(), b.size());
    if (m == 0)
        return false;
    // The operands stand the other way round, so a negative result means other comes earlier and
    // self belongs after it.
    const int prefixOrder = QStringView(b).left(m).compare(QStringView(a).left(m), Qt::CaseSensitive);
    if (prefixOrder != 0)
        return prefixOrder < 0;
    // One is a prefix of the other: they count as equal, and their years
    // are not looked at.
    if (a != b)
        return false;
    const int yearOrder = other.year.compare(self.year, Qt::CaseSensitive);
    if (yearOrder != 0)
        return yearOrder < 0;
    // A record without a letter holds -1 and so comes before the one lettered a.
    return self.letter > other.letter;
}

// These are the algorithms for which formatAuthorName looks into the ambiguity sets. One added
// there must be added here too, or the sets stay empty for it.
bool isAmbiguityAlgorithm(int algorithm)
{
    return algorithm == BibUtils::LastNameIfNotUniqueInitials
        || algorithm == BibUtils::LastNameIfNotUniqueFirstName
        || algorithm == BibUtils::LastNameInitialsIfNotUniqueFirstName;
}

} // namespace

BibRefStructTemp::BibRefStructTemp() = default;

// The index stays 0 and the letter -1 until prepareReferenceList sets them. The style must outlive
// the record and its copies, or be replaced through setStyle first.
BibRefStructTemp::BibRefStructTemp(const QUuid& ideaId, const BibRefLib::BibRefStruct& record,
                                   const BibStyle* style)
    : BibRefLib::BibRefStruct(record)
    , m_style(style)
    , m_ideaId(ideaId)
{
}

BibRefStructTemp::BibRefStructTemp(const BibRefStructTemp& other) = default;
BibRefStructTemp& BibRefStructTemp::operator=(const BibRefStructTemp& other) = default;
BibRefStructTemp::~BibRefStructTemp() = default;

void BibRefStructTemp::setStyle(const BibStyle* style)
{
    m_style = style;
}

void BibRefStructTemp::setIndex(int index)
{
    m_index = index;
}

void BibRefStructTemp::setLetter(int letter)
{
    m_letter = letter;
}

QString BibRefStructTemp::letterText() const
{
    return letterSuffix(m_letter);
}

// The unknown-author string stands in only for a blank field; a field that has text but parses to
// no names gives an empty string. The mode chooses the name algorithm, the limit on names and the
// last joiner.
QString BibRefStructTemp::authorsText(int mode, const QSet<QString>& ambiguousSurnames,
                                      const QSet<QString>& ambiguousKeys) const
{
    if (!m_style)
        return {};
    const QString field = fieldText(BibUtils::FieldAuthor);
    // Author fields come from imports and shared documents: every piece of
    // them is escaped on its way into the HTML.
    if (field.trimmed().isEmpty())
        return m_style->unknownAuthorString().toHtmlEscaped();
    QList<BibRefAuthor> names = BibRefLib::parseAuthors(field, true);
    if (names.isEmpty())
        return {};
    const bool inList = mode == CitationMode::List;
    const int algorithm = inList ? m_style->authorNameInListAlgorithm() : m_style->authorNameAlgorithm();
    const auto write = [&](const BibRefAuthor& name) {
        return formatAuthorName(name, algorithm, ambiguousSurnames, ambiguousKeys);
    };
    if (names.size() == 1)
        return write(names.first());
    // Sorting comes before the limit, so the one name kept in front of the et-al string is the
    // first in sorted order, not the first in the field.
    if (m_style->sortAuthorsInRef())
        sortAuthorNames(names);
    // A limit of 0 means no limit. With a limit of 3, three names are written out and four become
    // the first name plus the et-al string.
    const int limit = inList ? m_style->maxNoAuthorsInList() : m_style->maxNoAuthorsInText();
    if (limit != 0 && names.size() > limit)
        return write(names.first()) + QLatin1Char(' ') + m_style->etalAuthorString().toHtmlEscaped();

    // The style's joiners go in without added spaces, so any spacing has to come with them. List
    // entries use a comma before the last name as well.
    const QString lastJoin = inList ? QStringLiteral(", ")
        : mode == CitationMode::Indirect ? m_style->andAuthorIndirectString().toHtmlEscaped()
                                         : m_style->andAuthorDirectString().toHtmlEscaped();
    QString text = write(names.first());
    for (qsizetype i = 1; i < names.size(); ++i) {
        text += i == names.size() - 1 ? lastJoin : QStringLiteral(", ");
        text += write(names.at(i));
    }
    return text;
}

bool BibRefStructTemp::hasAuthor() const
{
    return !fieldText(BibUtils::FieldAuthor).trimmed().isEmpty();
}

// Spaces are ignored only for the test: " 0 " counts as missing, while "2001 " is returned as
// stored. Without a style the year itself still comes back, escaped.
QString BibRefStructTemp::yearText() const
{
    const QString year = fieldText(BibUtils::FieldYear);
    if (m_style) {
        const QString simplified = year.simplified();
        if (simplified.isEmpty() || simplified == QLatin1String("0"))
            return m_style->unknownYearString().toHtmlEscaped();
    }
    return year.toHtmlEscaped();
}

QString BibRefStructTemp::expandMacro(const QString& macro, int mode) const
{
    if (!m_style)
        return {};
    using BibRefLib::replacePlaceholder;
    // Author and year are filled first because both are also field keys: the loop below would
    // otherwise put the raw field values in their place.
    QString text = replacePlaceholder(macro, QStringLiteral("author"), authorsText(mode, {}, {}));

    const QString year = yearText();
    // The letter follows the year directly: 2001 with letter 1 gives 2001b.
    text = replacePlaceholder(text, QStringLiteral("year"),
                              year == QLatin1String("0") ? m_style->unknownYearString().toHtmlEscaped()
                                                         : year + letterText());

    // The loop counts through the numeric ids, so a field numbered above FieldWriter would not be
    // filled.
    for (int field = BibUtils::FieldId; field <= BibUtils::FieldWriter; ++field) {
        const QString key = BibRefLib::fieldName(field);
        if (key.isEmpty())
            continue;
        const QString value = BibRefLib::fieldValueType(field) == QMetaType::QDate
            ? fieldValue(field).toDate().toString(m_style->dateFormat())
            : fieldText(field);
        text = replacePlaceholder(text, key, value.toHtmlEscaped());
    }
    return replacePlaceholder(text, QStringLiteral("index"), QString::number(m_index));
}

QString BibRefStructTemp::listEntryId() const
{
    if (!m_style)
        return {};
    return expandMacro(m_style->inListIdStyleString(), CitationMode::List);
}

QString BibRefStructTemp::listEntryText() const
{
    if (!m_style)
        return {};
    const auto type = static_cast<BibUtils::RefType>(refType());
    return expandMacro(m_style->listTextMacroForType(type).macro, CitationMode::List);
}

bool BibRefStructTemp::sortsAfter(const BibRefStructTemp& other, int sortOrder) const
{
    return keySortsAfter(orderKeyOf(*this, sortOrder), orderKeyOf(other, sortOrder), sortOrder);
}

QString formatAuthorName(const BibRefAuthor& name, int algorithm, const QSet<QString>& ambiguousSurnames,
                         const QSet<QString>& ambiguousKeys)
{
    const QString& surname = name.lastName;
    const QString withInitials
        = name.initials.isEmpty() ? surname : surname + QStringLiteral(", ") + name.initials;
    // Falls back step by step: without first names the initials are used, and without those the
    // bare surname, so no comma is left hanging.
    const QString withFirstNames
        = name.firstName.isEmpty() ? withInitials : surname + QStringLiteral(", ") + name.firstName;
    QString text;
    switch (algorithm) {
    case BibUtils::LastNameInitials:
        text = withInitials;
        break;
    case BibUtils::LastNameFirstName:
        text = withFirstNames;
        break;
    case BibUtils::LastNameIfNotUniqueInitials:
        text = ambiguousSurnames.contains(surname) ? withInitials : surname;
        break;
    case BibUtils::LastNameIfNotUniqueFirstName:
        text = ambiguousSurnames.contains(surname) ? withFirstNames : surname;
        break;
    case BibUtils::LastNameInitialsIfNotUniqueFirstName:
        // The key joins surname and initials with nothing between them, just as
        // collectAmbiguousAuthorNames builds it; the two must change together. The sets hold raw
        // text, which is why escaping waits until the end.
        text = ambiguousKeys.contains(surname + name.initials) ? withFirstNames : withInitials;
        break;
    default:
        text = surname;
        break;
    }
    return text.toHtmlEscaped();
}

void sortAuthorNames(QList<BibRefAuthor>& names)
{
    const auto after = [](const BibRefAuthor& a, const BibRefAuthor& b) {
        if (const int order = a.lastName.compare(b.lastName, Qt::CaseSensitive))
            return order > 0;
        if (const int order = a.firstName.compare(b.firstName, Qt::CaseSensitive))
            return order > 0;
        return a.initials.compare(b.initials, Qt::CaseSensitive) > 0;
    };
    // Passes repeat until one changes nothing. Only a strictly greater name moves, so equal names
    // cannot swap for ever.
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (qsizetype i = 1; i < names.size(); ++i) {
            if (after(names.at(i - 1), names.at(i))) {
                names.swapItemsAt(i - 1, i);
                exchanged = true;
            }
        }
    }
}

// Counts in base 26 with a as zero; the recursive call writes the leading letters. For 676, 676 /
// 26 is 26, which gives ba, and 676 % 26 is 0, which adds a: baa.
QString letterSuffix(int n)
{
    if (n < 0)
        return {};
    const QChar letter(u'a' + n % 26);
    return n < 26 ? QString(letter) : letterSuffix(n / 26) + letter;
}

// Styles other than Harvard expand the in-text macro for each reference. Harvard citations are
// grouped by author and then by year: spacing aside, two lettered works of 2001 and one of 2003
// give Bloggs (2001a; b), (2003) in direct mode and Bloggs, 2001a; b, 2003 in indirect mode.
QString citationText(const BibStyle* style, const QList<BibRefStructTemp>& references, int mode,
                     const QSet<QString>& ambiguousSurnames, const QSet<QString>& ambiguousKeys)
{
    if (!style)
        return {};
    const bool indirect = mode == CitationMode::Indirect;
    QString text;
    if (style->refStyle() != BibUtils::RefStyleHarvard) {
        const qsizetype n = references.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0)
                text += i < n - 1 ? style->inTextIdConcatString() : style->inTextIdLastConcatString();
            text += references.at(i).expandMacro(style->inTextIdStyleString(), mode);
        }
        return BibRefLib::cleanCitationText(text);
    }

    QStringList authors;
    for (const BibRefStructTemp& reference : references)
        authors << reference.authorsText(mode, ambiguousSurnames, ambiguousKeys);

    // Groups of references by the same author, as [first, end) ranges.
    QList<QPair<qsizetype, qsizetype>> groups;
    // Only neighbours are joined, so another author between two works splits them into separate
    // groups. A reference without an author starts a group of its own.
    for (qsizetype first = 0; first < references.size();) {
        qsizetype end = first + 1;
        if (references.at(first).hasAuthor()) {
            while (end < references.size() && authors.at(end) == authors.at(first))
                ++end;
        }
        groups.append({ first, end });
        first = end;
    }

    const qsizetype groupCount = groups.size();
    for (qsizetype g = 0; g < groupCount; ++g) {
        const auto [first, end] = groups.at(g);
        text += authors.at(first);
        if (indirect)
            text += QLatin1Char(',');
        for (qsizetype runStart = first; runStart < end;) {
            const QString year = references.at(runStart).yearText();
            qsizetype runEnd = runStart + 1;
            while (runEnd < end && references.at(runEnd).yearText() == year)
                ++runEnd;
            QStringList letters;
            for (qsizetype i = runStart; i < runEnd; ++i) {
                // Unlettered works of one year leave no empty "; " behind.
                const QString letter = references.at(i).letterText();
                if (!letter.isEmpty())
                    letters << letter;
            }
            text += (indirect ? QStringLiteral(" ") : QStringLiteral(" (")) + year
                + letters.join(QStringLiteral("; "));
            if (runEnd < end)
                text += indirect ? QStringLiteral(", ") : QStringLiteral("), ");
            else
                text += indirect ? QStringLiteral(" ") : QStringLiteral(") ");
            runStart = runEnd;
        }
        // With three groups the first gap gets the ordinary joiner and the second the last one.
        // The count is signed, so a single group compares 0 with -1 and 0 and gets neither.
        if (g < groupCount - 2)
            text += style->inTextIdConcatString();
        else if (g < groupCount - 1)
            text += style->inTextIdLastConcatString();
    }
    return BibRefLib::cleanCitationText(text);
}

QList<BibRefStructTemp> prepareReferenceList(const QList<BibRefStructTemp>& references, const BibStyle* style)
{
    QList<BibRefStructTemp> list = references;
    // The style goes on first: the order and the letters are worked out
    // from texts written in it.
    for (BibRefStructTemp& record : list)
        record.setStyle(style);

    // Without a style, or with SortByIndex, the given order stays, no letters are set, and only
    // the positions below are numbered.
    if (style && style->sortOrder() != BibUtils::SortByIndex) {
        // The letters compare author texts whatever the order.
        QList<OrderKey> keys;
        keys.reserve(list.size());
        for (const BibRefStructTemp& record : std::as_const(list))
            keys.append(orderKeyOf(record, BibUtils::SortByAuthorYear));
        const int sortOrder = style->sortOrder();
        // Passes of neighbour exchanges on purpose: records whose author
        // texts are prefixes of each other compare as equal, so another
        // sort could order a list differently.
        for (bool exchanged = true; exchanged;) {
            exchanged = false;
            for (qsizetype i = 1; i < list.size(); ++i) {
                if (keySortsAfter(keys.at(i - 1), keys.at(i), sortOrder)) {
                    list.swapItemsAt(i - 1, i);
                    // The keys move with their records, since the next comparison and the
                    // lettering below read both lists at the same position.
                    keys.swapItemsAt(i - 1, i);
                    exchanged = true;
                }
            }
        }

        if (style->refStyle() == BibUtils::RefStyleHarvard) {
            int next = 0;
            bool inRun = false;
            // Only neighbours are compared, so this must follow the sort. For matching works at 4,
            // 5 and 6, the step at 5 gives a to 4 and b to 5, and the step at 6 gives c.
            for (qsizetype i = 1; i < list.size(); ++i) {
                const bool matches = list.at(i - 1).hasAuthor() && list.at(i).hasAuthor()
                    && keys.at(i - 1).authors == keys.at(i).authors && keys.at(i - 1).year == keys.at(i).year;
                if (!matches) {
                    inRun = false;
                    continue;
                }
                if (!inRun) {
                    next = 0;
                    list[i - 1].setLetter(next++);
                    inRun = true;
                }
                list[i].setLetter(next++);
            }
        }
    }

    // Positions are numbered last, because the sort moves whole records, index included.
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i].setIndex(int(i) + 1);
    return list;
}

// The result counts from 0, while index() counts from 1 in a prepared list.
int indexOfIdea(const QList<BibRefStructTemp>& references, const QUuid& ideaId)
{
    for (qsizetype i = 0; i < references.size(); ++i) {
        if (references.at(i).ideaId() == ideaId)
            return int(i);
    }
    return -1;
}

// Follows the in-text algorithm, not the one for list entries.
AmbiguousAuthorNames collectAmbiguousAuthorNames(const QList<BibRefStructTemp>& references,
                                                 const BibStyle* style)
{
    AmbiguousAuthorNames ambiguous;
    if (!style || style->refStyle() != BibUtils::RefStyleHarvard)
        return ambiguous;
    const int algorithm = style->authorNameAlgorithm();
    if (!isAmbiguityAlgorithm(algorithm))
        return ambiguous;

    // What the first occurrence of a surname (or key) came with.
    QHash<QString, QString> surnameSeen;
    QHash<QString, QString> keySeen;
    for (const BibRefStructTemp& record : references) {
        const QList<BibRefAuthor> names
            = BibRefLib::parseAuthors(record.fieldText(BibUtils::FieldAuthor), true);
        for (const BibRefAuthor& name : names) {
            if (algorithm != BibUtils::LastNameInitialsIfNotUniqueFirstName) {
                const QString& telling
                    = algorithm == BibUtils::LastNameIfNotUniqueInitials ? name.initials : name.firstName;
                // Comparing with the first value is enough: if no later one differs from it, all
                // are equal. Okafor with A. and later B. is flagged, and so is Okafor with A. and
                // later no initials.
                const auto seen = surnameSeen.constFind(name.lastName);
                if (seen == surnameSeen.constEnd())
                    surnameSeen.insert(name.lastName, telling);
                else if (*seen != telling)
                    ambiguous.surnames.insert(name.lastName);
            }
            // Okafor, A. met first as Amara and then as Adaeze puts OkaforA. into the keys.
            const QString key = name.lastName + name.initials;
            const auto seen = keySeen.constFind(key);
            if (seen == keySeen.constEnd())
                keySeen.insert(key, name.firstName);
            else if (*seen != name.firstName)
                ambiguous.keys.insert(key);
        }
    }
    return ambiguous;
}

} // namespace Orbel::Document
