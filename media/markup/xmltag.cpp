/*
 * Turns the text of one tag into a name, an attribute map and a plain inner text, and writes these
 * back as a tag. parse() fills the fields, accessors work on the attribute map, and composeTag()
 * builds the text from what the fields hold at that moment. Markup inside the element and the
 * order of its attributes are not kept.
 */
#include "media/markup/xmltag.h"

#include "core/uiutil/xmlescape.h"
#include "core/util/htmltext.h"

namespace Orbel::UIUtil {

XMLTag::XMLTag() = default;

XMLTag::XMLTag(const QString& tagText)
{
    parse(tagText);
}

XMLTag::XMLTag(const XMLTag& other) = default;

XMLTag& XMLTag::operator=(const XMLTag& other) = default;

XMLTag::~XMLTag() = default;

QString XMLTag::toString() const
{
    return composeTag(attributes);
}

bool XMLTag::parse(const QString& tagText)
{
    attributes.clear();

    const QChar* characters = tagText.constData();
    const int length = int(tagText.size());
    int end = 0;
    bool emptyTag = false;
    name = Util::readHtmlTag(characters, length, end, attributes, emptyTag);

    // Starts one character before the reader's end position, so a ">" just before it is still
    // found. qMax() is needed because a negative start would count from the text's end. On failure
    // the name and attributes already read stay set.
    const qsizetype close = tagText.indexOf(QLatin1Char('>'), qMax(0, end - 1));
    if (close < 0)
        return false;

    // A prefix search, as the end tag of a longer name that starts alike
    // also ends this one.
    const qsizetype endTag = tagText.indexOf(QLatin1String("</") + name, close);
    if (endTag < 0) {
        unclosed = true;
        return true;
    }
    // In "<a>Hi</a>" close is 2 and endTag is 5, so two characters from index 3 are taken: "Hi".
    text = Util::htmlToPlainText(tagText.mid(close + 1, endTag - close - 1));
    return true;
}

bool XMLTag::hasNoAttributes() const
{
    return attributes.isEmpty();
}

QString XMLTag::composeTag(const QMap<QString, QString>& tagAttributes) const
{
    QString result = QLatin1Char('<') + name + QLatin1Char(' ');
    for (auto it = tagAttributes.cbegin(); it != tagAttributes.cend(); ++it) {
        // Escaped, so that a value holding a quote cannot end the value
        // early and add attributes of its own when the tag is read again.
        result += it.key() + QLatin1String("=\"") + escapeXmlEntities(it.value())
                  + QLatin1String("\" ");
    }
    // An inner text decides first: with one, the end tag is written even when unclosed is set.
    if (!text.isEmpty())
        result += QLatin1Char('>') + text.toHtmlEscaped() + QLatin1String("</") + name
                  + QLatin1Char('>');
    else
        result += unclosed ? QLatin1String(">") : QLatin1String("/>");
    return result;
}

bool XMLTag::isEqual(const XMLTag& other) const
{
    return text == other.text && name == other.name && attributes == other.attributes;
}

void XMLTag::setText(const QString& newText)
{
    text = newText;
}

int XMLTag::intAttribute(const QString& key) const
{
    bool ok = false;
    // toInt() reads the whole string or fails, so "120" gives 120 but "120px" and "50%" give 0.
    const int value = attributes.value(key).toInt(&ok, 10);
    return ok ? value : 0;
}

int XMLTag::width() const
{
    return intAttribute(QStringLiteral("width"));
}

int XMLTag::height() const
{
    return intAttribute(QStringLiteral("height"));
}

int XMLTag::border() const
{
    return intAttribute(QStringLiteral("border"));
}

void XMLTag::setWidth(int value)
{
    attributes.insert(QStringLiteral("width"), QString::number(value, 10));
}

void XMLTag::setHeight(int value)
{
    attributes.insert(QStringLiteral("height"), QString::number(value, 10));
}

void XMLTag::setBorder(int value)
{
    attributes.insert(QStringLiteral("border"), QString::number(value, 10));
}

} // namespace Orbel::UIUtil
