// One HTML tag cut out of a text, parsed into a value and written back.
#pragma once

#include <QMap>
#include <QString>

namespace Orbel::UIUtil {

class XMLTag
{
public:
    XMLTag();
    // Parses the text (see parse); whether parsing succeeded is not kept.
    explicit XMLTag(const QString& text);
    XMLTag(const XMLTag& other);
    XMLTag& operator=(const XMLTag& other);
    virtual ~XMLTag();

    // The text form with the tag's own attributes.
    virtual QString toString() const;
    // Reads the tag whose "<" is at index 0 of the text, and its inner text
    // when an end tag for the name follows. The attributes are replaced; the
    // inner text and the unclosed flag are only ever set. False when the head
    // has no ">".
    virtual bool parse(const QString& text);
    virtual bool hasNoAttributes() const;

    // "<name key="value" ... " then "/>", ">" when unclosed, or ">text</name>"
    // when there is an inner text. Values and text are HTML-escaped, so that
    // the written tag reads back to the same values.
    QString composeTag(const QMap<QString, QString>& tagAttributes) const;
    // Name, inner text and attributes; the unclosed flag does not count.
    bool isEqual(const XMLTag& other) const;

    void setText(const QString& newText);

    // The attribute in base 10; 0 when missing or not a whole number.
    int width() const;
    int height() const;
    int border() const;
    void setWidth(int value);
    void setHeight(int value);
    void setBorder(int value);

    // Lower case; empty for a comment or a declaration.
    QString name;
    // The inner text as plain text.
    QString text;
    // Lower-case key to value, entities decoded.
    QMap<QString, QString> attributes;
    // No end tag followed the head: the text form then ends with ">".
    bool unclosed = false;

private:
    int intAttribute(const QString& key) const;
};

} // namespace Orbel::UIUtil
