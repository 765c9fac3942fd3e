// DocMetaData's exchange forms: the JSON description and the quick read of
// a native file's root element.
#include "model/document/docmetadata.h"

#include "core/uiutil/valuetext.h"

#include <QBuffer>
#include <QJsonObject>
#include <QJsonValue>
#include <QXmlStreamReader>

namespace Orbel::DocLib {

namespace {

// Only this many start elements are looked at for the root: the quick read
// must stay quick on large files and on files that are not ours.
constexpr int QuickReadStartElements = 4;

QJsonArray toJsonArray(const QStringList& list)
{
    QJsonArray array;
    for (const QString& text : list)
        array.append(text);
    return array;
}

} // namespace

DocMetaData::DocMetaData(const QJsonDocument& json)
    : m_version(QStringLiteral("0.0.0"))
{
    // Virtual calls made in a constructor do not reach the overrides of a derived class, so this
    // first fill uses the record's own setters and announces nothing.
    fromJson(json);
}

QJsonDocument DocMetaData::toJson() const
{
    QJsonObject object;
    // The id, caption, encoding and both date-times are not written, so a round trip through
    // fromJson() does not bring them back.
    object.insert(QStringLiteral("version"), m_version.toString());
    object.insert(QStringLiteral("name"), m_fileName);
    object.insert(QStringLiteral("notes"), m_notes);
    object.insert(QStringLiteral("title"), m_title);
    object.insert(QStringLiteral("tags"), toJsonArray(m_tags));
    object.insert(QStringLiteral("categories"), toJsonArray(m_categories));
    object.insert(QStringLiteral("accessible"), m_accessible);
    // Written as text because fromJson() takes the priority only from a string.
    object.insert(QStringLiteral("priority"), QString::number(m_priority));
    object.insert(QStringLiteral("author"), m_author);
    object.insert(QStringLiteral("language"), m_language);
    return QJsonDocument(object);
}

void DocMetaData::fromJson(const QJsonDocument& json)
{
    // A JSON document without an object at its top gives an empty object here. Missing keys then
    // reset their values to the defaults below instead of leaving the old ones.
    const QJsonObject object = json.object();
    const QString versionText = object.value(QStringLiteral("version")).toString();
    // The version is set first, so listeners to the later setters already see the new one. A
    // missing or non-string version becomes 0.0.0.
    setVersion(Util::VersionId(versionText.isEmpty() ? QStringLiteral("0.0.0") : versionText));
    setFileName(object.value(QStringLiteral("name")).toString());
    setNotes(object.value(QStringLiteral("notes")).toString());
    setTags(stringListFromJsonArray(object.value(QStringLiteral("tags")).toArray()));
    setIsAccessible(object.value(QStringLiteral("accessible")).toBool(false));
    setCategories(stringListFromJsonArray(object.value(QStringLiteral("categories")).toArray()));
    // Only the string form counts: a JSON number reads as 0.
    const QJsonValue priority = object.value(QStringLiteral("priority"));
    setPriority(priority.isString() ? UIUtil::stringToInt(priority.toString()) : 0);
    setAuthor(object.value(QStringLiteral("author")).toString());
    setLanguage(object.value(QStringLiteral("language")).toString());
    setTitle(object.value(QStringLiteral("title")).toString());
}

QStringList DocMetaData::stringListFromJsonArray(const QJsonArray& array)
{
    QStringList list;
    list.reserve(array.size());
    // An element that is not a string becomes an empty text and is not skipped, so the list keeps
    // the array's length: ["a", 5] gives "a" and "".
    for (const QJsonValue& value : array)
        list.append(value.toString());
    return list;
}

DocMetaData DocMetaData::fromXmlDevice(QIODevice* device)
{
    // The default constructor makes a random id and nothing below reads one from the file, so two
    // reads of the same file give records with different ids.
    DocMetaData record;
    if (!device)
        return record;
    // A device that is already open is read from its current position; one opened here stays open
    // when the method returns.
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly))
        return record;

    QXmlStreamReader reader(device);
    int startElements = 0;
    // Start elements are counted, not tokens, so a declaration, comments or blank text before the
    // root use up none of the four. Malformed input ends the loop through hasError().
    while (!reader.atEnd() && !reader.hasError() && startElements < QuickReadStartElements) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        ++startElements;
        // Case is ignored, but a namespace prefix is part of the qualified name, so "x:Orbel" does
        // not match.
        if (reader.qualifiedName().toString().toLower() != QLatin1String("orbel"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const auto text = [&attributes](const char* name) {
            return attributes.value(QLatin1String(name)).toString();
        };
        record.m_fileName = text("name");
        record.m_author = text("author");
        record.m_title = text("title");
        // Empty parts are kept here; the full reader drops them.
        record.m_tags = text("tags").split(QLatin1Char(';'));
        record.m_accessible = UIUtil::stringToBool(text("accessible"));
        record.m_notes = text("notes");
        const Util::VersionId version(text("contentver"));
        if (version != Util::VersionId(QStringLiteral("0.0.0")))
            record.m_version = version;
        // As with the tags, a missing attribute gives a list with one empty text, not an empty
        // list.
        record.m_categories = text("categories").split(QLatin1Char(';'));
        record.m_priority = UIUtil::stringToInt(text("priority"));
        record.m_language = text("language");
        // Parsing stops at the root, so damage further down the file does not affect the record.
        break;
    }
    return record;
}

DocMetaData DocMetaData::fromFileData(const QByteArray& data)
{
    // QBuffer needs a pointer to a non-const array. The copy is declared before the buffer so that
    // it outlives it.
    QByteArray copy(data);
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return DocMetaData();
    return fromXmlDevice(&buffer);
}

} // namespace Orbel::DocLib
