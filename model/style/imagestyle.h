#pragma once

#include "model/style/imageset.h"
#include "model/style/stylebase.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Orbel::Document {

// The sets in which a document's image ideas are numbered and captioned,
// the number style of their counters and the macros from which captions,
// list entries and in-text references are built. Image ideas refer to a set
// by its index in the list, so the order is part of the document.
class ImageStyle : public StyleBase
{
    Q_OBJECT

public:
    enum ImageStyleStringId : int {
        InTextDirectMacro = 0,
        InTextIndirectMacro = 1,
        InCaptionMacro = 2,
        InCaptionEmptyMacro = 3,
        InListMacro = 4,
        InTextConcat = 5,
        InTextLastConcat = 6,
    };
    Q_ENUM(ImageStyleStringId)
    static constexpr int StringCount = 7;

    explicit ImageStyle(QObject* parent = nullptr);
    ~ImageStyle() override;

    void writeXmlAttributes(QXmlStreamWriter* writer) const override;
    void writeXmlChildren(QXmlStreamWriter* writer) const override;
    bool readDom(const QDomNode& node) override;
    QString elementName() const override;
    Util::VersionId styleVersion() const override;

    bool sameNumberStyles() const { return m_sameNumberStyles; }
    // The effective number style: the stored one while one style holds for
    // all sets, else none (each set then numbers in its own style).
    Util::NumberStyle numberStyle() const;
    QList<ImageSet> imageSets() const { return m_imageSets; }
    // A default set outside the list.
    ImageSet imageSet(int index) const;
    QStringList styleSetNames() const;
    // Empty outside the set list or 0 to 5.
    QString styleSetString(int set, int index) const;
    QStringList strings() const { return m_strings; }
    // Empty outside 0 to 6.
    QString styleString(int id) const;
    QString defaultImageSetName() const { return m_defaultImageSetName; }

    // Ignored outside the list; emits only when the set differs.
    void setImageSet(int index, const ImageSet& set);
    void addImageSet(const ImageSet& set);
    bool hasImageSet(const QString& name) const;
    // The index must be valid; emits nothing.
    void removeImageSet(int index);

    void copyFrom(const ImageStyle* other);

signals:
    void sameNumberStylesChanged(bool on);
    void numberStyleChanged(int style);
    void imageSetChanged(int index);
    void stringChanged(int id, const QString& text);
    void defaultImageSetNameChanged(const QString& name);

public slots:
    void setSameNumberStyles(bool on);
    // While one style holds for all sets, every set takes it as well.
    void setNumberStyle(Util::NumberStyle style);
    void setImageSets(const QList<ImageSet>& sets);
    void setString(ImageStyleStringId id, const QString& text);
    void setStrings(const QStringList& strings);
    void setDefaultImageSetName(const QString& name);

private:
    bool readElement(const QDomNode& node);
    // A read style element names a set it holds, or the first.
    void keepDefaultSetNameValid();

    bool m_sameNumberStyles = true;
    Util::NumberStyle m_numberStyle = Util::NumberStyleArabic;
    QList<ImageSet> m_imageSets;
    QStringList m_strings;
    QString m_defaultImageSetName;
};

} // namespace Orbel::Document
