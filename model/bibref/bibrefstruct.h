#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class QDate;
class QDomElement;
class QUrl;
class QXmlStreamWriter;

namespace Orbel::BibRefLib {

// One bibliographic reference: a reference type and typed field values by
// field id. A plain value: copies share the field map until one of them
// writes, and a default record holds no map at all.
class BibRefStruct
{
public:
    BibRefStruct();
    BibRefStruct(const BibRefStruct& other);
    BibRefStruct& operator=(const BibRefStruct& other);
    virtual ~BibRefStruct();

    int refType() const { return m_refType; }
    // Fields stay, whether the new type lists them or not.
    void setRefType(int type);

    // True when the record has no field map or an empty one.
    bool isEmpty() const;
    // A field is set when the map holds it, whatever the value.
    bool hasField(int field) const;
    // Invalid when the field is not set.
    QVariant fieldValue(int field) const;
    // Ascending.
    QList<int> fieldIds() const;
    // The value shown for the field, by the field's value type.
    QString fieldText(int field) const;

    // Without overwrite a set field keeps its value; an equal value changes
    // nothing (a shared map stays shared).
    void setFieldValue(int field, const QVariant& value, bool overwrite);
    // The text converted to the field's value type.
    void setFieldFromString(int field, const QString& text, bool overwrite);
    void setFieldDate(int field, const QDate& date, bool overwrite);
    void setFieldUrl(int field, const QUrl& url, bool overwrite);

    bool operator==(const BibRefStruct& other) const;
    bool operator!=(const BibRefStruct& other) const { return !(*this == other); }

    // -1, 0 or 1 by the field's value type: numbers numerically, dates by
    // day (invalid first), other values by their text, case-sensitively.
    int compareField(const BibRefStruct& other, int field) const;
    // Whether the other record names the same work: same type, and each
    // field the other sets agrees (names by sameAuthors, empty texts skipped).
    bool matches(const BibRefStruct& other) const;

    // A short tag such as "Lind98": the tag field, or a stem from author,
    // title or (web pages) address with two year digits; "unknown" else.
    QString tag() const;
    // The title, or authors and year; "ref" when that is empty.
    QString shortDescription() const;
    // One row per set field the type lists, values HTML-escaped.
    QString toHtmlTable(bool wholePage) const;

    // Makes the record a web-page reference for the address: title, address,
    // access date and year, then authors, note, publisher and month from the
    // page's meta tags where not set. Only the start of a huge page is read.
    void setFromWebPage(const QUrl& url, const QString& html);

    // The "BibRef" element with one "RefField" per field that holds a value.
    void writeXml(QXmlStreamWriter* writer) const;
    // Reads a "BibRef" element as writeXml writes it, adding its fields;
    // fields with unknown names or refused values are dropped.
    void readXml(const QDomElement& element);
    // One "RefField" element into the record; false when it was dropped.
    bool readRefField(const QDomElement& element);

private:
    int m_refType = 0;
    QMap<int, QVariant> m_fields;
};

// One "RefField" element: the field's key, then the value's type name and
// text, or "ComplexVariant" and the value's stream bytes as content when
// the value has no text (or one XML cannot carry). Nothing for a null value.
void writeRefField(QXmlStreamWriter* writer, int field, const QVariant& value);

// The value types a reference field may hold when read from a file: text,
// address, date, date and time, uuid, whole and real numbers, flags.
bool isRefFieldValueType(int metaTypeId);
// The value of a field stored as the text of a named type ("String", "Url",
// "Date" ...). A type outside the list above keeps the text as it is.
QVariant refFieldValueFromText(const QString& typeName, const QString& text);
// The value of a field stored as a "ComplexVariant" byte list; invalid when
// the text is too long, does not decode or decodes to a refused type.
QVariant refFieldValueFromComplexText(const QString& text);

// Cut off once each, in order: "van der ", "van den ", "van ", "von ", "de ".
QString stripNameParticles(const QString& surname);
// Cut off once each, in order and in any letter case: "the ", "a ", "an ".
QString stripLeadingArticle(const QString& title);
// The letters and digits of the text, in order.
QString lettersAndDigits(const QString& text);

} // namespace Orbel::BibRefLib
