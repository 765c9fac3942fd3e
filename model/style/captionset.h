#pragma once

#include "core/util/numberstyle.h"

#include <QList>
#include <QString>
#include <QStringList>

class QDomElement;
class QXmlStreamWriter;

namespace Orbel::Document {

// A named set in which ideas of one kind are numbered and captioned, with the
// words used for it in captions, in-text references and its generated list.
// The image and table sets differ only in their element name.
class CaptionSet
{
public:
    // The words of the set, by index; also their attribute order.
    enum StringIndex : int {
        InTitle = 0,
        InTextBeginSingular = 1,
        InTextBeginPlural = 2,
        InTextSingular = 3,
        InTextPlural = 4,
        InList = 5,
    };
    static constexpr int StringCount = 6;

    CaptionSet();
    CaptionSet(const QString& name, const QString& description, const QStringList& strings,
             Util::NumberStyle numberStyle = Util::NumberStyleArabic);
    CaptionSet(const CaptionSet& other) = default;
    CaptionSet& operator=(const CaptionSet& other) = default;
    virtual ~CaptionSet();

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    QStringList strings() const { return m_strings; }
    // Empty outside 0 to 5.
    QString string(int index) const;
    // Ignored outside 0 to 5.
    void setString(int index, const QString& text);
    Util::NumberStyle numberStyle() const { return m_numberStyle; }
    void setNumberStyle(Util::NumberStyle style) { m_numberStyle = style; }

    // Reads the set's element into this set: missing names read empty,
    // a missing number style as none, and only non-empty words replace.
    void readDom(const QDomElement& element);
    void writeXml(QXmlStreamWriter* writer) const;
    virtual QString elementName() const = 0;

    friend bool operator==(const CaptionSet& a, const CaptionSet& b)
    {
        return a.m_name == b.m_name && a.m_description == b.m_description && a.m_strings == b.m_strings
            && a.m_numberStyle == b.m_numberStyle;
    }

private:
    QString m_name;
    QString m_description;
    QStringList m_strings;
    Util::NumberStyle m_numberStyle = Util::NumberStyleArabic;
};

} // namespace Orbel::Document
