// The bibliography's enumerations and the persistent keys of their values.
// Keys are what documents and bibliography styles store; lookups compare
// exactly, letter case included.
#pragma once

#include <QList>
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
    RefArticle = 1,
    RefBook = 2,
    RefBooklet = 3,
    RefBookSection = 4,
    RefBookPart = 5,
    RefManual = 6,
    RefMastersThesis = 7,
    RefMisc = 8,
    RefPhdThesis = 9,
    RefProceedings = 10,
    RefProceedingsArticle = 11,
    RefTechReport = 12,
    RefElectronicArticle = 13,
    RefWebPage = 14,
    RefArtwork = 15,
    RefAdvertisement = 16,
    RefPhotographOnline = 17,
    RefUnpublishedPhotograph = 18,
    RefFilmStill = 19, // also what the key "film" reads as
    RefOnlineImage = 20,
    RefBookImage = 21,
    RefMagazineImage = 22,
    RefUnpublished = 24,
};

enum FieldType : int {
    FieldId = 1,
    FieldTag = 2,
    FieldAddress = 3,
    FieldCountry = 4,
    FieldAuthor = 5,
    FieldTranslator = 6,
    FieldBookTitle = 7,
    FieldEdition = 8,
    FieldEditor = 9,
    FieldEPrint = 10,
    FieldHowPublished = 11,
    FieldInstitution = 12,
    FieldJournal = 13,
    FieldDay = 14,
    FieldMonth = 15,
    FieldNote = 16,
    FieldNumber = 17,
    FieldStandardNumber = 18,
    FieldOrganization = 19,
    FieldPages = 20,
    FieldPublisher = 21,
    FieldSchool = 22,
    FieldSeries = 23,
    FieldTitle = 24,
    FieldShortTitle = 25,
    FieldReportType = 26, // key "type"
    FieldYear = 27,
    FieldUrl = 28,
    FieldDoi = 29,
    FieldVolume = 30,
    FieldChapter = 31,
    FieldAccessDate = 32,
    FieldQuote = 33,
    FieldArtist = 34,
    FieldMedium = 35,
    FieldRepository = 36,
    FieldDimension = 37,
    FieldFigureNo = 38,
    FieldPlateNo = 39,
    FieldCampaignTitle = 40,
    FieldPhotographer = 41,
    FieldFilmTitle = 42,
    FieldDirector = 43,
    FieldOwner = 44,
    FieldStudio = 45,
    FieldPlaceOfProduction = 46,
    FieldDistributor = 47,
    FieldPerformer = 48,
    FieldWriter = 49,
};

} // namespace BibUtils

// Id to key: the empty text for an id without a row. Key to id: 0 for a
// text that is no key. Labels and descriptions are translated in the
// context "Orbel::BibRefLib::BibUtils", empty for an id without a row. The
// id lists follow table order, the order of every selection list.
QString sortOrderName(int id);
int sortOrderFromName(const QString& key);
QString sortOrderLabel(int id);
QString sortOrderDescription(int id);
QList<int> sortOrders(bool skipZero = false);
QString refStyleName(int id);
int refStyleFromName(const QString& key);
QString refStyleLabel(int id);
QString refStyleDescription(int id);
QList<int> refStyles(bool skipZero = false);
QString authorNameAlgorithmName(int id);
int authorNameAlgorithmFromName(const QString& key);
QString authorNameAlgorithmLabel(int id);
QList<int> authorNameAlgorithms(bool skipZero = false);

QString refTypeName(int id);
// "film" reads as 19 (film still), the type stored files and imports use.
int refTypeFromName(const QString& key);
QString refTypeLabel(int id);
QString refTypeDescription(int id);
QList<int> refTypes();
// The fields a type offers, in the order they are shown; a field named twice
// is listed at its first place.
QList<int> refTypeFields(int type, bool requiredOnly);

QString fieldName(int id);
int fieldFromName(const QString& key);
QString fieldLabel(int id);
QString fieldHelp(int id);
QList<int> fieldTypes();
// The QMetaType id of the field's values, 0 for an id without a row.
int fieldValueType(int id);
// Whether the field holds a ";"-separated list of person names.
bool fieldIsNameList(int id);

} // namespace Orbel::BibRefLib
