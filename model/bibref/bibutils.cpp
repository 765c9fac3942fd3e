/*
 * Holds the fixed vocabulary of the bibliography as constant tables: sort orders, citation styles,
 * name algorithms, fields and reference types. The public functions pick a table and hand it to
 * shared row lookups, which go from number to key or display text and from key back to number.
 * Keys are never translated; labels and longer texts are stored as source text and translated at
 * each call. Nothing changes at run time, so calls may come in any order. Row order does matter:
 * it is the order of the returned lists, and the first row wins when an id occurs twice.
 */
#include "model/bibref/bibutils.h"

#include <QCoreApplication>
#include <QMetaType>

#include <span>

namespace Orbel::BibRefLib {

namespace {

// Must stay equal to the context written in each QT_TRANSLATE_NOOP below. That macro only marks
// the text for extraction and leaves the bare source string in the table, so translated() has to
// supply the context again; if the two differ, no translation is found and the source text is
// shown.
constexpr char context[] = "Orbel::BibRefLib::BibUtils";

// A row for the small tables whose entries have just a name and some explanation. Like the other
// row types it is a plain aggregate of numbers and literal pointers, which lets the tables be
// constexpr and need no set-up at program start.
struct KeyRow
{
    // Filled from the BibUtils enumerators, so it follows them if their values change.
    int id;
    // The plain ASCII spelling that the name functions return and the from-name functions read
    // back. Changing one means that texts holding the old spelling are no longer recognised.
    const char* key;
    // Untranslated source text; it must pass through translated() before it is shown.
    const char* label;
    const char* description;
};

// Describes one field of a record: how it is spelled, how its value is typed and how it is
// explained to the user.
struct FieldRow
{
    // Written as a bare number in the table, so it has to agree with the BibUtils field constants
    // that callers pass in.
    int id;
    // Also the placeholder name in a style's macros: expandMacro looks for this key and puts the
    // field's value there, so renaming a key stops existing macros from being filled.
    const char* key;
    const char* label;
    // A QMetaType number. expandMacro uses it to tell date fields, which it prints in the style's
    // date format, from the rest, which it prints as field text.
    int valueType;
    // Set for fields that hold names, including those of bodies such as a publisher or
    // distributor, not just authors.
    bool nameList;
    const char* help;
};

// One field offered by a reference type. The position of a slot in its row is the position of the
// field in the result of refTypeFields.
struct FieldSlot
{
    // An id from fieldRows; 0 marks an unused slot, which works because no field has the id 0.
    int field;
    bool required;
};

// Describes one reference type together with the fields that belong to it.
struct TypeRow
{
    // A bare number that has to agree with BibUtils::RefType. It need not be unique: two rows may
    // share an id so that two keys read as the same type.
    int id;
    const char* key;
    const char* label;
    const char* description;
    // False for a key that only reads as another row's id.
    bool listed;
    // Slots left out of a row are filled with zeros and skipped by refTypeFields. The booksection
    // row uses all 16, so one more field there needs a larger array; the compiler rejects a row
    // with too many slots.
    FieldSlot fieldSlots[16];
};

// The sort orders that keySortsAfter knows how to compare. A row added here can be named and
// listed at once, but it leaves a reference list in its given order until that comparison handles
// it.
constexpr KeyRow sortOrderRows[] = {
    { BibUtils::SortByIndex, "index", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "By Index"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Ordered by appearance in the text.") },
    { BibUtils::SortByAuthorYear, "authoryear", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "By Author & Year"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Ordered by author name and year.") },
};

// The Harvard row is the one that citationText, prepareReferenceList and
// collectAmbiguousAuthorNames test for; the other style goes through the in-text macro and gets
// neither letters nor ambiguity sets.
constexpr KeyRow refStyleRows[] = {
    { BibUtils::RefStyleIndexed, "indexed", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Indexed"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "e.g. \"[1]\", \"[2]\" etc.") },
    { BibUtils::RefStyleHarvard, "harvard", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Harvard"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "e.g. \"Bloggs, Joe (2000)\"") },
};

// The first three rows write each name in one fixed form. The last three depend on the other
// records: formatAuthorName picks their longer form when collectAmbiguousAuthorNames has flagged
// the surname, or for the last row the surname with its initials.
constexpr KeyRow authorNameAlgorithmRows[] = {
    { BibUtils::LastName, "lastname", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Last Name"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "\"Last Name\" only.") },
    { BibUtils::LastNameInitials, "lastnameinitials",
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Last Name, Initials"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "\"Last Name, Initials\" only.") },
    { BibUtils::LastNameFirstName, "lastnamefirstname",
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Last Name, First Name"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "\"Last Name, First Name\" only.") },
    { BibUtils::LastNameIfNotUniqueInitials, "lastnameifnotuniqueinitials",
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Last Name (or \"Last Name, Initials\" if not unique)"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils",
                        "\"Last Name\" or if the same last name appears with different initials: \"Last Name, Initials\".") },
    { BibUtils::LastNameIfNotUniqueFirstName, "lastnameifnotuniquefirstname",
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Last Name (or \"Last Name, First Name\" if not unique)"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils",
                        "\"Last Name\" or if the same last name appears with different first names: \"Last Name, First Name\".") },
    { BibUtils::LastNameInitialsIfNotUniqueFirstName, "lastnameinitialsifnotuniquefirstname",
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils",
                        "Last Name, Initials (or \"Last Name, First Name\" if not unique)"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils",
                        "\"Last Name, Initials\" or if the same last name and initials appear with different first names: \"Last Name, First Name\".") },
};

// Rows stand in the order in which fieldTypes returns them, not by id: month (15) comes before day
// (14), and chapter (31) follows pages (20). A row must therefore be found by its id and never by
// its position. The ids run from 1 to 49 without a gap or a repeat. Apart from id, url and
// accessdate the values are strings, year, month and day included, which is why a year can be any
// text.
constexpr FieldRow fieldRows[] = {
    { 1, "id", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Id"), QMetaType::QUuid, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Uuid, a permanent identifier.") },
    { 2, "tag", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Tag"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Short title used to identify the reference in the document.") },
    { 3, "address", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Address"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Publisher's address (usually just the city, but can be the full address for lesser-known publishers).") },
    { 4, "country", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Country"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Country (of the publisher).") },
    { 5, "author", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Author"), QMetaType::QString, true,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The name(s) of the author(s). Separate several names by a semicolon, for example \"Okafor, A.; Lindqvist, Maren\".") },
    { 6, "translator", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Translator"), QMetaType::QString, true,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The name(s) of the translator(s). Separate several names by a semicolon, for example \"Okafor, A.; Lindqvist, Maren\".") },
    { 7, "booktitle", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Book Title"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The title of the book, if only part of it is being cited.") },
    { 8, "edition", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Edition"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The edition of a book, long form (such as \"first\" or \"second\").") },
    { 9, "editor", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Editor"), QMetaType::QString, true,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The name(s) of the editor(s).") },
    { 10, "eprint", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "EPrint"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The identifier of an electronic publication, often a preprint or a technical report.") },
    { 11, "howpublished", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Publishing Method"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "How it was published, if the publishing method is nonstandard.") },
    { 12, "institution", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Institution"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The institution that was involved in the publishing, but not necessarily the publisher.") },
    { 13, "journal", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Journal"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The journal or magazine the work was published in.") },
    { 15, "month", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Month"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The month of publication (or, if unpublished, the month of creation).") },
    { 14, "day", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Day"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The day of publication (or, if unpublished, the day of creation).") },
    { 16, "note", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Note"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Miscellaneous extra information.") },
    { 17, "number", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Number"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The \"(issue) number\" of a journal, magazine, or tech-report, if applicable. (Most publications have a \"volume\", but no \"number\" field.).") },
    { 18, "standardnumber", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Standard Number"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The standard number, usually ISBN.") },
    { 19, "organization", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Organisation"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The conference sponsor.") },
    { 20, "pages", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Pages"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Page number(s) or page range, separated either by commas or dash to express range.") },
    { 31, "chapter", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Chapter"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Chapter number(s) or chapter range, separated either by commas or dash to express range.") },
    { 21, "publisher", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Publisher"), QMetaType::QString, true,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The publisher's name.") },
    { 22, "school", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "School"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The school where the thesis was written.") },
    { 23, "series", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Book Series"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The series of books the book was published in (e.g. \"The Lantern Street Mysteries\" or \"Notes in Applied Weaving\").") },
    { 24, "title", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Title"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The title of the work.") },
    { 25, "shorttitle", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Short Title"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The short title of the work.") },
    { 26, "type", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Type"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The type of report, for example, \"Research Note\".") },
    { 28, "url", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "URL"), QMetaType::QUrl, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The Uniform Resource Locator address (usually \"http://servername/link\").") },
    { 29, "doi", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "DOI"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The Digital Object Identifier (DOI number).") },
    { 30, "volume", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Volume"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The volume of a journal or multi-volume book") },
    { 27, "year", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Year"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The year of publication (or, if unpublished, the year of creation)") },
    { 32, "accessdate", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Access Date"), QMetaType::QDate, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The date this reference was accessed.") },
    { 33, "quote", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Quote"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The actual text quoted.") },
    { 34, "artist", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Artist"), QMetaType::QString, true,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The artist name (for works of art).") },
    { 35, "medium", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Medium"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The medium of the original work of art.") },
    { 36, "repository", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Repository"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The repository (museum, gallery) which houses the original work of art.") },
    { 37, "dimension", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Dimension"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The dimension of the original work of art.") },
    { 38, "figureno", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Figure No."), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The figure number referenced to.") },
    { 39, "plateno", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Plate No."), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The plate number referenced to.") },
    { 40, "campaigntitle", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Campaign Title"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The title of the advertising campaign.") },
    { 41, "photographer", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Photographer"), QMetaType::QString, true,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The name of the photographer.") },
    { 42, "filmtitle", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Film title"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The name of the film.") },
    { 43, "director", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Director"), QMetaType::QString, true,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The name of the (film) director.") },
    { 47, "distributor", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Distributor"), QMetaType::QString, true,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The name of the (film) distributor.") },
    { 48, "performer", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Performer"), QMetaType::QString, true,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The name of the (film) performer(s).") },
    { 49, "writer", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Writer"), QMetaType::QString, true,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The name of the (film) writer(s).") },
    { 44, "owner", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Owner"), QMetaType::QString, true,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The owner of the referenced item.") },
    { 46, "placeofproduction", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Place of production"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The place (country, studio) where the film was produced.") },
    { 45, "studio", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Studio or production company"), QMetaType::QString, false,
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The studio or production company that produced the film.") },
};

// Row order is the order of refTypes, with electronicarticle (13) next to article (1). The id 19
// occurs twice, and filmstill must stay ahead of film: lookups by id stop at the first row, so 19
// gives the name, label and fields of filmstill, while the key film is still found by its spelling
// and reads as 19. There is no row for id 23, so it is treated like any unknown type.
constexpr TypeRow typeRows[] = {
    { 1, "article", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Article"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "An article from a journal or magazine."), true,
      { { 5, true }, { 24, true }, { 13, true }, { 27, true }, { 30, false }, { 17, false }, { 20, false }, { 15, false }, { 29, false }, { 33, false }, { 16, false } } },
    { 13, "electronicarticle", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Electronic Journal Article"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "An article from an online journal."), true,
      { { 5, true }, { 24, true }, { 13, true }, { 27, true }, { 28, false }, { 30, false }, { 17, false }, { 20, false }, { 15, false }, { 29, false }, { 16, false }, { 32, false }, { 33, false } } },
    { 2, "book", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Book"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "A book with an explicit publisher."), true,
      { { 5, true }, { 9, true }, { 24, true }, { 21, true }, { 27, true }, { 30, false }, { 23, false }, { 29, false }, { 3, false }, { 4, false }, { 8, false }, { 15, false }, { 16, false }, { 33, false } } },
    { 3, "booklet", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Booklet"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "A work that is printed and bound, but without a named publisher or sponsoring institution."), true,
      { { 24, true }, { 5, false }, { 11, false }, { 3, false }, { 4, false }, { 15, false }, { 27, false }, { 29, false }, { 16, false }, { 33, false } } },
    { 4, "booksection", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Book Section"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "A part of a book, usually untitled. May be a chapter (or section or whatever) and/or a range of pages."), true,
      { { 5, true }, { 9, true }, { 24, true }, { 31, true }, { 20, true }, { 21, true }, { 27, true }, { 30, false }, { 23, false }, { 29, false }, { 3, false }, { 4, false }, { 8, false }, { 15, false }, { 16, false }, { 33, false } } },
    { 5, "bookpart", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Book Part"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "A part of a book having its own title."), true,
      { { 5, true }, { 24, true }, { 31, true }, { 20, true }, { 21, true }, { 27, true }, { 30, false }, { 23, false }, { 29, false }, { 3, false }, { 4, false }, { 8, false }, { 15, false }, { 16, false }, { 33, false } } },
    { 6, "manual", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Manual"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Technical documentation."), true,
      { { 24, true }, { 5, false }, { 19, false }, { 3, false }, { 8, false }, { 15, false }, { 27, false }, { 20, false }, { 29, false }, { 16, false }, { 33, false } } },
    { 7, "mastersthesis", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Master's Thesis"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "A Master's thesis."), true,
      { { 5, true }, { 24, true }, { 22, true }, { 27, true }, { 3, false }, { 4, false }, { 15, false }, { 20, false }, { 29, false }, { 16, false }, { 33, false } } },
    { 8, "misc", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Miscellaneous Publication"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Miscellaneous Publication, use when nothing else fits."), true,
      { { 5, false }, { 24, false }, { 11, false }, { 15, true }, { 27, false }, { 20, false }, { 29, false }, { 16, false }, { 33, false } } },
    { 9, "phdthesis", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "PhD Thesis"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "A PhD thesis."), true,
      { { 5, true }, { 24, true }, { 22, true }, { 27, true }, { 3, false }, { 4, false }, { 15, false }, { 20, false }, { 29, false }, { 16, false }, { 33, false } } },
    { 10, "proceedings", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Proceedings"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "The proceedings of a conference."), true,
      { { 5, true }, { 24, true }, { 7, true }, { 27, true }, { 9, false }, { 20, false }, { 19, false }, { 21, false }, { 3, false }, { 4, false }, { 15, false }, { 29, false }, { 16, false }, { 33, false } } },
    { 11, "proceedingsarticle", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Proceedings Article"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "An article in a conference proceedings."), true,
      { { 5, true }, { 24, true }, { 7, true }, { 27, true }, { 9, false }, { 23, false }, { 20, false }, { 19, false }, { 21, false }, { 3, false }, { 4, false }, { 15, false }, { 29, false }, { 16, false }, { 33, false } } },
    { 12, "techreport", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Report"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "A report published by a school or other institution, usually numbered within a series."), true,
      { { 5, true }, { 24, true }, { 12, true }, { 27, true }, { 26, false }, { 17, false }, { 3, false }, { 4, false }, { 15, false }, { 16, false }, { 20, false }, { 33, false } } },
    { 14, "webpage", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Web Page"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "A web page."), true,
      { { 5, true }, { 24, true }, { 19, true }, { 27, true }, { 28, false }, { 32, false }, { 16, false }, { 33, false } } },
    { 24, "unpublished", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Unpublished"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "A document having an author and title, but not formally published."), true,
      { { 5, true }, { 24, true }, { 16, true }, { 15, false }, { 27, false }, { 20, false }, { 33, false } } },
    { 15, "artwork", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Work of Art"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Work of visual art such as painting, sculpture or installation."), true,
      { { 34, true }, { 24, true }, { 27, true }, { 15, false }, { 35, false }, { 37, false }, { 36, false }, { 16, false } } },
    { 16, "advertisement", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Advertisement (visual)"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Advertising image (in a news publication, online, etc)."), true,
      { { 24, true }, { 27, true }, { 15, false }, { 35, true }, { 40, true }, { 28, false }, { 32, false }, { 16, false } } },
    { 17, "photographonline", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Photograph (published)"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Photograph published online"), true,
      { { 41, true }, { 24, true }, { 27, true }, { 15, false }, { 35, false }, { 28, false }, { 32, false }, { 16, false } } },
    { 18, "unpublishedphotograph", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Photograph (unpublished)"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Photograph unpublished"), true,
      { { 41, true }, { 24, true }, { 27, true }, { 15, false }, { 35, false }, { 44, false }, { 16, false } } },
    { 19, "filmstill", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Film still photograph"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Film still photograph"), true,
      { { 24, true }, { 42, true }, { 27, true }, { 43, false }, { 45, false }, { 46, false }, { 35, false }, { 28, false }, { 32, false }, { 16, false } } },
    // Read as a film still; not offered in the lists.
    { 19, "film", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Film"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Film"), false,
      { { 24, true }, { 42, true }, { 27, true }, { 43, false }, { 45, false }, { 46, false }, { 35, false }, { 28, false }, { 47, false }, { 48, false }, { 49, false }, { 32, false }, { 16, false } } },
    { 20, "onlineimage", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Online Image"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Image obtained online"), true,
      { { 34, true }, { 24, true }, { 27, true }, { 35, false }, { 28, false }, { 32, false }, { 16, false } } },
    { 21, "bookimage", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Book Image"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Image scanned from a book"), true,
      { { 34, true }, { 24, true }, { 27, true }, { 35, false }, { 5, false }, { 7, false }, { 39, false }, { 3, false }, { 4, false }, { 21, false }, { 16, false } } },
    { 22, "magazineimage", QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Magazine Image"),
      QT_TRANSLATE_NOOP("Orbel::BibRefLib::BibUtils", "Image scanned from a magazine or journal"), true,
      { { 34, true }, { 24, true }, { 27, false }, { 35, false }, { 5, false }, { 13, false }, { 30, false }, { 20, false }, { 16, false } } },
};

// Looks the text up at the time of the call, so a language installed later takes effect without
// touching the tables. A null pointer gives an empty string, and a text without a translation
// comes back as its source text.
QString translated(const char* text)
{
    return text ? QCoreApplication::translate(context, text) : QString();
}

// Walks the rows from the front and returns the first with this id, or null for none; the callers
// turn null into an empty or zero result. The pointer leads into a constant table and stays valid
// for the whole run.
template<typename Row>
const Row* rowOf(std::span<const Row> rows, int id)
{
    for (const Row& row : rows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// The comparison is exact and case-sensitive: "article" finds a row of the type table, "Article"
// does not. An empty key finds nothing, since every row has a key.
template<typename Row>
const Row* rowOf(std::span<const Row> rows, const QString& key)
{
    for (const Row& row : rows) {
        if (key == QLatin1String(row.key))
            return &row;
    }
    return nullptr;
}

// An unknown id gives an empty string rather than an error, and callers use that as the sign of a
// missing row. The keys are ASCII, so reading them as Latin-1 loses nothing.
template<typename Row>
QString keyOf(std::span<const Row> rows, int id)
{
    const Row* row = rowOf(rows, id);
    return row ? QString::fromLatin1(row->key) : QString();
}

// The reverse of keyOf, with one exception: where two rows share an id, both keys lead to it, but
// keyOf leads back only to the first.
template<typename Row>
int idOf(std::span<const Row> rows, const QString& key)
{
    const Row* row = rowOf(rows, key);
    // An unknown key gives 0. No field or type has that id, so there 0 clearly means not found; in
    // a table that does have a row with id 0, the two cases look the same to the caller.
    return row ? row->id : 0;
}

// Works for every row type, since each has a label member; the result depends on the current
// language and is meant for display, not for storing or comparing.
template<typename Row>
QString labelOf(std::span<const Row> rows, int id)
{
    const Row* row = rowOf(rows, id);
    return row ? translated(row->label) : QString();
}

// Takes KeyRow tables only, so callers can pass the array without naming a row type. Type rows
// have a description as well, but refTypeDescription reads it itself.
QString descriptionOf(std::span<const KeyRow> rows, int id)
{
    const KeyRow* row = rowOf(rows, id);
    return row ? translated(row->description) : QString();
}

// Returns the ids in table order. With skipZero a row whose id is 0 is left out, for callers that
// do not want to offer that value; the other rows are not affected.
QList<int> idsOf(std::span<const KeyRow> rows, bool skipZero)
{
    QList<int> ids;
    for (const KeyRow& row : rows) {
        if (!skipZero || row.id != 0)
            ids.append(row.id);
    }
    return ids;
}

} // namespace

QString sortOrderName(int id)
{
    // The row type has to be named here and in the similar calls below: an array converts to a
    // span, but the compiler does not deduce Row through that conversion.
    return keyOf<KeyRow>(sortOrderRows, id);
}

// Expects the key, such as "authoryear", and not the translated label. A misspelled key gives 0
// without any warning, so a caller that must notice it has to check the text itself.
int sortOrderFromName(const QString& key)
{
    return idOf<KeyRow>(sortOrderRows, key);
}

QString sortOrderLabel(int id)
{
    return labelOf<KeyRow>(sortOrderRows, id);
}

// The longer sentence that explains the order; empty for an id without a row, like the label.
QString sortOrderDescription(int id)
{
    return descriptionOf(sortOrderRows, id);
}

// Gives the index order first and the author-year order second, unless skipZero drops one of them.
QList<int> sortOrders(bool skipZero)
{
    return idsOf(sortOrderRows, skipZero);
}

// Gives "harvard" for RefStyleHarvard. This is the form to write out, since refStyleFromName reads
// it back whatever the user's language.
QString refStyleName(int id)
{
    return keyOf<KeyRow>(refStyleRows, id);
}

// The key "harvard" gives the value that switches citations to author and year; other spellings,
// such as "Harvard", are not recognised.
int refStyleFromName(const QString& key)
{
    return idOf<KeyRow>(refStyleRows, key);
}

QString refStyleLabel(int id)
{
    return labelOf<KeyRow>(refStyleRows, id);
}

// The texts are short samples of how a citation looks rather than full explanations.
QString refStyleDescription(int id)
{
    return descriptionOf(refStyleRows, id);
}

QList<int> refStyles(bool skipZero)
{
    return idsOf(refStyleRows, skipZero);
}

// Each key is the enumerator's name in lower case, for example lastnameinitials for
// LastNameInitials.
QString authorNameAlgorithmName(int id)
{
    return keyOf<KeyRow>(authorNameAlgorithmRows, id);
}

// Keys are matched as a whole: "lastname" does not match the longer keys that begin with it.
int authorNameAlgorithmFromName(const QString& key)
{
    return idOf<KeyRow>(authorNameAlgorithmRows, key);
}

QString authorNameAlgorithmLabel(int id)
{
    return labelOf<KeyRow>(authorNameAlgorithmRows, id);
}

// The fixed forms come before those that depend on ambiguity, so a list built from this runs from
// the simplest rule to the most involved.
QList<int> authorNameAlgorithms(bool skipZero)
{
    return idsOf(authorNameAlgorithmRows, skipZero);
}

// For 19 this gives "filmstill" and never "film", because the lookup stops at the first row with
// the id.
QString refTypeName(int id)
{
    return keyOf<TypeRow>(typeRows, id);
}

// Both "filmstill" and "film" give 19. A type read as "film" and then written with refTypeName
// therefore comes out as "filmstill".
int refTypeFromName(const QString& key)
{
    return idOf<TypeRow>(typeRows, key);
}

QString refTypeLabel(int id)
{
    return labelOf<TypeRow>(typeRows, id);
}

// Reads the row directly because descriptionOf accepts only KeyRow tables; an unknown type gives
// an empty string.
QString refTypeDescription(int id)
{
    const TypeRow* row = rowOf<TypeRow>(typeRows, id);
    return row ? translated(row->description) : QString();
}

// Returns 23 types. Leaving out the unlisted row keeps 19 from appearing twice, which would show
// the same type two times in a choice built from this list.
QList<int> refTypes()
{
    QList<int> ids;
    for (const TypeRow& row : typeRows) {
        if (row.listed)
            ids.append(row.id);
    }
    return ids;
}

// The fields come in slot order, which is not id order. For type 8 (misc) requiredOnly leaves just
// 15, the month; for type 14 (webpage) it leaves 5, 24, 19 and 27. An unknown type gives an empty
// list, so a caller cannot tell it from a type without matching fields.
QList<int> refTypeFields(int type, bool requiredOnly)
{
    QList<int> fields;
    const TypeRow* row = rowOf<TypeRow>(typeRows, type);
    if (!row)
        return fields;
    for (const FieldSlot& slot : row->fieldSlots) {
        // Skips the zero slots that pad short rows, the optional fields when only required ones
        // are wanted, and a field already taken. A repeated field thus keeps the place of its
        // first slot that passes the filter.
        if (slot.field == 0 || (requiredOnly && !slot.required) || fields.contains(slot.field))
            continue;
        fields.append(slot.field);
    }
    return fields;
}

// The empty result for an unknown id is what lets expandMacro count through a range of ids and
// pass over those without a row.
QString fieldName(int id)
{
    return keyOf<FieldRow>(fieldRows, id);
}

// For example "doi" gives 29. A result of 0 means that the key names no field.
int fieldFromName(const QString& key)
{
    return idOf<FieldRow>(fieldRows, key);
}

// Labels can differ from keys in more than case: field 19 has the key "organization" and the label
// "Organisation". Use fieldName, not this, for matching.
QString fieldLabel(int id)
{
    return labelOf<FieldRow>(fieldRows, id);
}

// The hint for whoever fills in the field; for author and translator it also explains that several
// names are separated by semicolons.
QString fieldHelp(int id)
{
    const FieldRow* row = rowOf<FieldRow>(fieldRows, id);
    return row ? translated(row->help) : QString();
}

// All 49 field ids in table order, whatever the reference type; refTypeFields narrows them down to
// one type.
QList<int> fieldTypes()
{
    QList<int> ids;
    for (const FieldRow& row : fieldRows)
        ids.append(row.id);
    return ids;
}

// Gives QMetaType::QDate for accessdate (32), the only date field, so that is the one expandMacro
// formats as a date. An unknown id gives 0, which is QMetaType::UnknownType.
int fieldValueType(int id)
{
    const FieldRow* row = rowOf<FieldRow>(fieldRows, id);
    return row ? row->valueType : 0;
}

// The null test comes first, so an unknown id gives false and the row is not read.
bool fieldIsNameList(int id)
{
    const FieldRow* row = rowOf<FieldRow>(fieldRows, id);
    return row && row->nameList;
}

} // namespace Orbel::BibRefLib
