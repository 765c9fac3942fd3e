#pragma once

#include "core/util/numberstyle.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

class QDomElement;
class QXmlStreamWriter;

namespace Orbel::Document {

// A named set in which image ideas are numbered and captioned (Figure,
// Diagram, Photo ...), with the words used for it in captions, in-text
// references and the list of images.
class ImageSet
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

    ImageSet();
    ImageSet(const QString& name, const QString& description, const QStringList& strings,
             Util::NumberStyle numberStyle = Util::NumberStyleArabic);
    ImageSet(const ImageSet& other) = default;
    ImageSet& operator=(const ImageSet& other) = default;
    virtual ~ImageSet();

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

    // Reads an "ImageSet" element into this set: missing names read empty,
    // a missing number style as none, and only non-empty words replace.
    void readDom(const QDomElement& element);
    void writeXml(QXmlStreamWriter* writer) const;

    friend bool operator==(const ImageSet& a, const ImageSet& b)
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

Q_DECLARE_METATYPE(Orbel::Document::ImageSet)
