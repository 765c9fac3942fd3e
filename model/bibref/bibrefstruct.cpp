/*
 * Keeps a reference as a type and a map of field values, and turns it into XML, HTML, a tag, a
 * description or a comparison result. How a value is shown, compared or converted from text
 * follows fieldValueType of the field, not the type of the stored variant. Changes to the map go
 * through setFieldValue, which applies the overwrite rule. readXml and readRefField take in what
 * writeXml and writeRefField put out, so both sides must agree on element names, attributes and
 * type names. tag builds on the text helpers at the end.
 */
#include "model/bibref/bibrefstruct.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/xmlescape.h"
#include "media/markup/htmltagfinders.h"
#include "media/markup/xmltag.h"
#include "model/bibref/bibrefauthor.h"
#include "model/bibref/bibutils.h"
#include "model/modellog.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDomElement>
#include <QLocale>
#include <QMetaType>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamWriter>

namespace Orbel::BibRefLib {

namespace {

using namespace BibUtils;

// A field value is a short text; a longer stored byte list is not decoded.
constexpr qsizetype maxComplexVariantText = 1 << 20;
// Title and meta tags sit at the start of a page; a huge page is not searched
// to its end.
constexpr qsizetype maxWebPageText = 4 << 20;

// Brings the result of QString::compare, which may be any positive or negative number, down to -1,
// 0 or 1.
int sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Needs only operator< of the type, which lets it serve numbers, dates and the validity flags of
// dates alike.
template<typename T>
int compareValues(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

BibRefStruct::BibRefStruct() = default;
BibRefStruct::BibRefStruct(const BibRefStruct& other) = default;
BibRefStruct& BibRefStruct::operator=(const BibRefStruct& other) = default;
BibRefStruct::~BibRefStruct() = default;

void BibRefStruct::setRefType(int type)
{
    m_refType = type;
}

bool BibRefStruct::isEmpty() const
{
    return m_fields.isEmpty();
}

bool BibRefStruct::hasField(int field) const
{
    return m_fields.contains(field);
}

QVariant BibRefStruct::fieldValue(int field) const
{
    return m_fields.value(field);
}

QList<int> BibRefStruct::fieldIds() const
{
    return m_fields.keys();
}

// An unset number field gives "0" and not an empty text, because an invalid variant converts to 0.
// Callers that must tell the two apart ask hasField first, as tag does for the year.
QString BibRefStruct::fieldText(int field) const
{
    const QVariant value = fieldValue(field);
    switch (fieldValueType(field)) {
    case QMetaType::Int:
        return QString::number(value.toInt());
    case QMetaType::Double:
        // The shortest form that reads back as the same number, so 0.1 is shown as "0.1" without
        // trailing digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::TextDate);
    case QMetaType::QUrl:
        return value.toUrl().toString();
    default:
        return value.toString();
    }
}

// The other setters and readRefField end here. The value is stored with the type it comes in;
// converting it to the field's type is up to the caller, as setFieldFromString does.
void BibRefStruct::setFieldValue(int field, const QVariant& value, bool overwrite)
{
    // Looked up through the const map, so that an unchanged value does not
    // detach a shared one.
    const QMap<int, QVariant>& fields = m_fields;
    const auto found = fields.constFind(field);
    if (found != fields.constEnd() && (!overwrite || *found == value))
        return;
    m_fields.insert(field, value);
}

// A text that does not convert is still stored, as the type's fallback value: "abc" in a
// whole-number field becomes 0, and an unreadable date becomes an invalid one. The field counts as
// set afterwards.
void BibRefStruct::setFieldFromString(int field, const QString& text, bool overwrite)
{
    QVariant value;
    switch (fieldValueType(field)) {
    case QMetaType::Int:
        value = text.toInt();
        break;
    case QMetaType::Double:
        value = text.toDouble();
        break;
    case QMetaType::QDate:
        // The same format in which fieldText writes dates, so a shown date can be read back.
        value = QDate::fromString(text, Qt::TextDate);
        break;
    case QMetaType::QUrl:
        value = QUrl(text, QUrl::TolerantMode);
        break;
    case QMetaType::QUuid:
        value = QUuid::fromString(text);
        break;
    default:
        value = text;
        break;
    }
    setFieldValue(field, value, overwrite);
}

void BibRefStruct::setFieldDate(int field, const QDate& date, bool overwrite)
{
    setFieldValue(field, QVariant(date), overwrite);
}

void BibRefStruct::setFieldUrl(int field, const QUrl& url, bool overwrite)
{
    setFieldValue(field, QVariant(url), overwrite);
}

bool BibRefStruct::operator==(const BibRefStruct& other) const
{
    return m_refType == other.m_refType && m_fields == other.m_fields;
}

// An unset field takes part with its type's default, so a missing number compares equal to 0 and a
// missing text equal to an empty one.
int BibRefStruct::compareField(const BibRefStruct& other, int field) const
{
    const QVariant mine = fieldValue(field);
    const QVariant theirs = other.fieldValue(field);
    switch (fieldValueType(field)) {
    case QMetaType::Int:
        return compareValues(mine.toInt(), theirs.toInt());
    case QMetaType::Double:
        return compareValues(mine.toDouble(), theirs.toDouble());
    case QMetaType::QDate: {
        const QDate a = mine.toDate();
        const QDate b = theirs.toDate();
        // Compares the validity flags, and false sorts before true: an invalid date against a
        // valid one gives -1, two invalid ones give 0.
        if (!a.isValid() || !b.isValid())
            return compareValues(a.isValid(), b.isValid());
        return compareValues(a, b);
    }
    default:
        return sign(QString::compare(mine.toString(), theirs.toString(), Qt::CaseSensitive));
    }
}

// Works in one direction: the other record sets the conditions, and fields that only this record
// has are ignored. Swapping the two can therefore change the answer.
bool BibRefStruct::matches(const BibRefStruct& other) const
{
    if (m_refType != other.m_refType)
        return false;
    for (const int field : other.fieldIds()) {
        // Id and tag are left out, so that two records for one work match although they carry
        // different ones.
        if (field == FieldId || field == FieldTag)
            continue;
        if (fieldIsNameList(field)) {
            // A name list missing here reads as an empty text, which has no names and so fails
            // against a list that has some.
            if (!sameAuthors(fieldValue(field).toString(), other.fieldValue(field).toString()))
                return false;
            continue;
        }
        // Must come before the hasField test, since a field the other record holds with an empty
        // text asks for nothing and may be missing here.
        if (fieldValueType(field) == QMetaType::QString && other.fieldText(field).isEmpty())
            continue;
        if (!hasField(field) || fieldValue(field) != other.fieldValue(field))
            return false;
    }
    return true;
}

// Tries the sources in turn and moves on when one yields no stem. The author "van der Berg" with
// the year 1998 gives "Berg98".
QString BibRefStruct::tag() const
{
    if (hasField(FieldTag) && !fieldText(FieldTag).isEmpty())
        return fieldText(FieldTag);
    // The last two characters of the year, "98" for 1998, or "00" when the year is not set.
    const QString year = hasField(FieldYear) ? fieldText(FieldYear).right(2) : QStringLiteral("00");
    const auto setText = [this](int field) { return hasField(field) ? fieldText(field) : QString(); };

    const QString authors = setText(FieldAuthor);
    if (!authors.isEmpty()) {
        const QList<BibRefAuthor> names = parseAuthors(authors, false);
        if (!names.isEmpty()) {
            // Only the first author counts. The stem is cut to four characters before punctuation
            // is dropped, so it can end up shorter: "O'Brien" gives "O'Br" and then "OBr98".
            const QString stem = stripNameParticles(names.first().lastName).left(4);
            if (!stem.isEmpty())
                return lettersAndDigits(stem + year);
        }
    }
    const QString title = setText(FieldTitle);
    if (!title.isEmpty()) {
        // "The Art of War" loses its article, is cut to "Art " and gives "Art98" for 1998, as the
        // space is dropped at the end.
        const QString stem = stripLeadingArticle(title).left(4);
        if (!stem.isEmpty())
            return lettersAndDigits(stem + year);
    }
    if (m_refType == RefWebPage) {
        const QString address = setText(FieldUrl);
        if (!address.isEmpty()) {
            // The address stem is neither shortened nor passed through lettersAndDigits, so its
            // dots and the spaces put in for slashes stay in the tag.
            QString stem = QUrl(address, QUrl::TolerantMode).toString();
            stem.remove(QLatin1String("http://"));
            stem.remove(QLatin1String("https://"));
            stem.replace(QLatin1Char('/'), QLatin1Char(' '));
            if (!stem.isEmpty())
                return stem + year;
        }
    }
    return QStringLiteral("unknown");
}

QString BibRefStruct::shortDescription() const
{
    // A title that is set but empty gives "ref" at once; authors and year are used only when there
    // is no title field. Then "Lind" and 1998 give "Lind 1998".
    if (hasField(FieldTitle)) {
        const QString title = fieldText(FieldTitle);
        return title.isEmpty() ? QStringLiteral("ref") : title;
    }
    QString description = hasField(FieldAuthor)
                              ? fieldText(FieldAuthor)
                              : QCoreApplication::translate("Orbel::BibRefLib::BibUtils", "unknown author");
    if (hasField(FieldYear)) {
        if (!description.isEmpty())
            description += QLatin1Char(' ');
        description += QString::number(fieldValue(FieldYear).toInt());
    }
    return description.isEmpty() ? QStringLiteral("ref") : description;
}

QString BibRefStruct::toHtmlTable(bool wholePage) const
{
    QString html;
    if (wholePage)
        html += QLatin1String("<html><body>\n");
    html += QLatin1String("<table>\n");
    // Rows follow the order of refTypeFields for the type, not the ascending ids of the map. Set
    // fields that the type does not list are left out.
    for (const int field : refTypeFields(m_refType, false)) {
        if (!hasField(field))
            continue;
        html += QLatin1String("<tr><td>") + fieldLabel(field) + QLatin1String("</td><td>&nbsp;</td><td>")
                + fieldText(field).toHtmlEscaped() + QLatin1String("</td></tr>\n");
    }
    html += QLatin1String("</table>\n");
    if (wholePage)
        html += QLatin1String("</body></html>\n");
    return html;
}

// Title, address, access date and year replace what the record held. The meta tags then fill gaps
// without overwriting, so an existing value wins over the page, and the earlier of two tags for
// the same field wins over the later.
void BibRefStruct::setFromWebPage(const QUrl& url, const QString& html)
{
    const QString page = html.left(maxWebPageText);
    setRefType(RefWebPage);
    const QString title = UIUtil::htmlTitle(page);
    if (!title.isEmpty()) {
        setFieldValue(FieldTitle, title, true);
    } else {
        QString address = url.toString();
        // Up to 20 characters the address is used whole. A longer one loses its scheme first, so
        // that the 20 characters kept are spent on the host and path.
        if (address.size() > 20) {
            address.remove(QLatin1String("http://"));
            address.remove(QLatin1String("https://"));
            address = address.left(20) + QLatin1String("...");
        }
        setFieldValue(FieldTitle, QStringLiteral("Reference to %1").arg(address), true);
    }
    setFieldUrl(FieldUrl, url, true);
    const QDate today = QDate::currentDate();
    setFieldDate(FieldAccessDate, today, true);
    setFieldValue(FieldYear, QString::number(today.year()), true);

    const QString andWord = QCoreApplication::translate("QObject", " and ");
    const QList<UIUtil::XMLTag> metaTags = UIUtil::htmlMetaTags(page);
    for (const UIUtil::XMLTag& meta : metaTags) {
        const QString name = meta.attributes.value(QStringLiteral("name"));
        const QString content = meta.attributes.value(QStringLiteral("content"));
        if (name == QLatin1String("author") || name == QLatin1String("og:author")) {
            QString authors = content;
            // In a name list a comma separates the parts of one name, so the commas between people
            // must become semicolons. With " and " as the joining word, "Anna Lind, Karl Berg and
            // Eva Holm" becomes "Anna Lind; Karl Berg;Eva Holm", three names.
            authors.replace(QLatin1Char(','), QLatin1Char(';'));
            authors.replace(andWord, QStringLiteral(";"), Qt::CaseInsensitive);
            setFieldValue(FieldAuthor, authors, false);
        } else if (name == QLatin1String("description") || name == QLatin1String("og:description")) {
            setFieldValue(FieldNote, content, false);
        } else if (name == QLatin1String("publisher") || name == QLatin1String("article:publisher")) {
            setFieldValue(FieldPublisher, content, false);
        } else if (name == QLatin1String("date")) {
            const QDateTime dateTime = UIUtil::dateTimeFromString(content);
            // Content that does not read as a date with time is tried as a plain date. Only the
            // month is taken from it; the year stays the one set above.
            const QDate date = dateTime.isValid() ? dateTime.date() : UIUtil::dateFromString(content);
            if (date.isValid())
                setFieldValue(FieldMonth, QString::number(date.month()), false);
        }
    }
}

void BibRefStruct::writeXml(QXmlStreamWriter* writer) const
{
    if (!writer)
        return;
    writer->writeStartElement(QStringLiteral("BibRef"));
    writer->writeAttribute(QStringLiteral("reftype"), refTypeName(m_refType));
    // The map is walked in ascending field id, so the order in which fields were set does not
    // affect the file.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        writeRefField(writer, it.key(), it.value());
    writer->writeEndElement();
}

// Fields already in the record stay unless the element names them too. When a field occurs twice
// in the element, the later readable value wins.
void BibRefStruct::readXml(const QDomElement& element)
{
    setRefType(refTypeFromName(element.attribute(QStringLiteral("reftype"))));
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName().compare(QLatin1String("RefField"), Qt::CaseInsensitive) == 0)
            readRefField(child);
    }
}

bool BibRefStruct::readRefField(const QDomElement& element)
{
    const QString name = element.attribute(QStringLiteral("name"));
    const int field = fieldFromName(name);
    if (field == 0) {
        qCWarning(lcModel) << "Reference field" << name << "is unknown; dropped.";
        return false;
    }
    const QString type = element.attribute(QStringLiteral("type"));
    // The type tells where the value sits: a complex one is the element's content, others are in
    // the "value" attribute, as writeRefField places them.
    const QVariant value = type.toLower() == QLatin1String("complexvariant")
                               ? refFieldValueFromComplexText(element.text())
                               : refFieldValueFromText(type, element.attribute(QStringLiteral("value")));
    // Only the complex form can be invalid here, as refFieldValueFromText falls back to the text
    // itself.
    if (!value.isValid()) {
        qCWarning(lcModel) << "Reference field" << name << "holds no readable value; dropped.";
        return false;
    }
    setFieldValue(field, value, true);
    return true;
}

void writeRefField(QXmlStreamWriter* writer, int field, const QVariant& value)
{
    if (!writer || value.isNull())
        return;
    writer->writeStartElement(QStringLiteral("RefField"));
    writer->writeAttribute(QStringLiteral("name"), fieldName(field));
    QString text;
    if (value.canConvert<QString>())
        text = value.toString();
    // A text holding a character XML cannot carry goes as its bytes, which
    // keep it whole, rather than as a file that no longer opens.
    if (value.canConvert<QString>() && UIUtil::isXmlText(text)) {
        writer->writeAttribute(QStringLiteral("type"), UIUtil::variantTypeName(value));
        writer->writeAttribute(QStringLiteral("value"), text);
    } else {
        // This type name is what readRefField looks for, in any letter case, before it decodes the
        // content.
        writer->writeAttribute(QStringLiteral("type"), QStringLiteral("ComplexVariant"));
        writer->writeCDATA(UIUtil::variantToString(value));
    }
    writer->writeEndElement();
}

// Both readers of stored values ask this, but writeRefField does not. A new value type must be
// added here too, or its complex form is dropped on reading and its text form comes back as plain
// text.
bool isRefFieldValueType(int metaTypeId)
{
    switch (metaTypeId) {
    case QMetaType::QString:
    case QMetaType::QUrl:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QUuid:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QVariant refFieldValueFromText(const QString& typeName, const QString& text)
{
    const int type = UIUtil::metaTypeIdFromName(typeName);
    if (type == QMetaType::QString || !isRefFieldValueType(type))
        return QVariant(text);
    // For a whole-number type "12" becomes the number 12, while "12a" fails. A failed convert does
    // not keep the content, so the fallback is built from the text again.
    QVariant value(text);
    // A text that does not convert is kept rather than lost.
    if (!value.convert(QMetaType(type)))
        return QVariant(text);
    return value;
}

QVariant refFieldValueFromComplexText(const QString& text)
{
    // Checked before decoding, so that an oversized text costs no work.
    if (text.size() > maxComplexVariantText)
        return QVariant();
    const QVariant value = UIUtil::stringToVariant(text);
    // The type is known only after decoding, so the check against the accepted types comes here.
    if (!value.isValid() || !isRefFieldValueType(value.metaType().id()))
        return QVariant();
    return value;
}

QString stripNameParticles(const QString& surname)
{
    QString result = surname;
    // The longer particles must come before "van ", or "van der Berg" would be cut to "der Berg".
    // The match is case-sensitive, so "Van Dyke" stays whole.
    for (const char* particle : { "van der ", "van den ", "van ", "von ", "de " }) {
        if (result.startsWith(QLatin1String(particle)))
            result.remove(0, qsizetype(qstrlen(particle)));
    }
    return result;
}

QString stripLeadingArticle(const QString& title)
{
    QString result = title;
    // Each article is tried on what the previous one left, so "The A Team" becomes "Team".
    for (const char* article : { "the ", "a ", "an " }) {
        if (result.startsWith(QLatin1String(article), Qt::CaseInsensitive))
            result.remove(0, qsizetype(qstrlen(article)));
    }
    return result;
}

QString lettersAndDigits(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        // Goes by Unicode category, so accented letters stay. Characters stored as surrogate pairs
        // are dropped, because neither half counts as a letter.
        if (c.isLetterOrNumber())
            result += c;
    }
    return result;
}

} // namespace Orbel::BibRefLib
