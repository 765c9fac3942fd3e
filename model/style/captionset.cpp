/*
 * Holds a caption set's name, description, number style and six words, and moves them to and from
 * the attributes of one XML element. Both constructors leave six entries in the word list, and
 * string and setString check their index against it. readDom and writeXml walk the same attribute
 * table, so they agree on the names.
 */
#include "model/style/imageset.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

namespace {

// The position is the StringIndex value: entry 5, "inlist", belongs to InList. Reordering would
// swap words in saved files.
constexpr const char* stringAttributes[CaptionSet::StringCount] = {
    "intitle", "intextbeginsingular", "intextbeginplural", "intextsingular", "intextplural", "inlist",
};

} // namespace

CaptionSet::CaptionSet()
    : m_strings(StringCount)
{
}

CaptionSet::CaptionSet(const QString& name, const QString& description, const QStringList& strings,
                   Util::NumberStyle numberStyle)
    : m_name(name)
    , m_description(description)
    , m_strings(strings)
    , m_numberStyle(numberStyle)
{
    // Pads a short list with empty strings and cuts a long one; two words given become six
    // entries, four of them empty.
    m_strings.resize(StringCount);
}

CaptionSet::~CaptionSet() = default;

QString CaptionSet::string(int index) const
{
    return index >= 0 && index < m_strings.size() ? m_strings.at(index) : QString();
}

void CaptionSet::setString(int index, const QString& text)
{
    if (index >= 0 && index < m_strings.size())
        m_strings[index] = text;
}

void CaptionSet::readDom(const QDomElement& element)
{
    m_name = element.attribute(QStringLiteral("name"));
    m_description = element.attribute(QStringLiteral("description"));
    m_numberStyle = Util::stringToNumberStyle(element.attribute(QStringLiteral("numberstyle")));
    for (int i = 0; i < StringCount; ++i) {
        // A missing attribute also reads as an empty string, so the word already held stays.
        const QString text = element.attribute(QLatin1String(stringAttributes[i]));
        if (!text.isEmpty())
            setString(i, text);
    }
}

void CaptionSet::writeXml(QXmlStreamWriter* writer) const
{
    writer->writeStartElement(elementName());
    writer->writeAttribute(QStringLiteral("name"), m_name);
    writer->writeAttribute(QStringLiteral("description"), m_description);
    writer->writeAttribute(QStringLiteral("numberstyle"), Util::numberStyleToString(m_numberStyle));
    for (int i = 0; i < StringCount; ++i)
        writer->writeAttribute(QLatin1String(stringAttributes[i]), string(i));
    writer->writeEndElement();
}

} // namespace Orbel::Document
