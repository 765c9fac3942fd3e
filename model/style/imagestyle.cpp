/*
 * Keeps the numbering, the caption and reference texts and the list of image sets of a document's
 * images, and moves them to and from XML. The constructor fills in translated built-in texts and
 * sets, which reading a saved style then replaces. Style strings are found by id: the default
 * texts and the attribute names are parallel arrays in id order. Setters compare before they
 * store, so signals mark real changes, and copying and reading go through most of them. The
 * same-style flag has to be set before the number style, because setNumberStyle looks at the flag
 * to decide whether to restyle the sets.
 */
#include "model/style/imagestyle.h"

#include "core/uiutil/valuetext.h"
#include "model/modellog.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

namespace Orbel::Document {

using namespace Orbel::UIUtil;

namespace {

// Has to equal the context given in the table's QT_TRANSLATE_NOOP entries, though the class itself
// lives in Orbel::Document. With another context the lookup finds nothing and translate returns
// the English source text.
constexpr char setContext[] = "Orbel::Util::ImageSet";

// Name, description and the six words of each built-in set.
constexpr const char* defaultSets[][8] = {
    { QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "figure"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "general purpose figure"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Figure"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Fig."),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Figs."), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "fig."),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "figs."), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Figure") },
    { QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "diagram"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "general purpose diagram"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Diagram"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Diagram"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Diagrams"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "diagram"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "diagrams"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Diagram") },
    { QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "image"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "general purpose image"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Image"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Image"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Images"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "image"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "images"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Image") },
    { QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "photo"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "general purpose photo"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Photo"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Photo"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Photos"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "photo"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "photos"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Photo") },
    { QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "plate"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "general purpose plate"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Plate"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Plate"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Plates"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "plate"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "plates"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Plate") },
    { QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "map"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "general purpose map"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Map"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Map"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Maps"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "map"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "maps"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Map") },
    { QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "chart"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "general purpose chart"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Chart"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Chart"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Charts"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "chart"),
      QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "charts"), QT_TRANSLATE_NOOP("Orbel::Util::ImageSet", "Chart") },
};

// The position is the string id. The words between percent signs are placeholders that are stored
// as plain text; nothing in this code fills them in.
constexpr const char* defaultStrings[ImageStyle::StringCount] = {
    QT_TRANSLATE_NOOP("Orbel::Document::ImageStyle", "%imageset% %index%"),
    QT_TRANSLATE_NOOP("Orbel::Document::ImageStyle", "<i>%imageset% %index%</i>"),
    QT_TRANSLATE_NOOP("Orbel::Document::ImageStyle", "%imageset% %index%: %caption%"),
    QT_TRANSLATE_NOOP("Orbel::Document::ImageStyle", "%imageset% %index%"),
    QT_TRANSLATE_NOOP("Orbel::Document::ImageStyle", "%imageset% %index%: <i>%caption%</i> (%ref%)"),
    QT_TRANSLATE_NOOP("Orbel::Document::ImageStyle", " , "),
    QT_TRANSLATE_NOOP("Orbel::Document::ImageStyle", " and "),
};

// Parallel to defaultStrings: id 4, for example, is the attribute inlistmacro with the default
// text that ends in (%ref%). These names are part of the saved format, so after a rename the texts
// in existing documents would no longer be found.
constexpr const char* stringAttributes[ImageStyle::StringCount] = {
    "intextdirectmacro", "intextindirectmacro", "incaptionmacro", "incaptionemptymacro",
    "inlistmacro",       "intextconcat",        "intextlastconcat",
};

// The attribute order of the style strings.
constexpr int stringWriteOrder[ImageStyle::StringCount] = { 0, 1, 4, 2, 3, 5, 6 };

} // namespace

ImageStyle::ImageStyle(QObject* parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_strings(StringCount)
{
    // The list already has StringCount empty entries from the initializer. Without them setString
    // would reject every id, since it replaces entries and never appends.
    for (int id = 0; id < StringCount; ++id)
        setString(ImageStyleStringId(id), tr(defaultStrings[id]));
    // Columns 0 and 1 are name and description, columns 2 to 7 the words. The translation is fixed
    // at this point: a later change of language does not alter a style that exists.
    for (const auto& row : defaultSets) {
        QStringList words;
        for (int i = 2; i < 8; ++i)
            words << QCoreApplication::translate(setContext, row[i]);
        m_imageSets.append(ImageSet(QCoreApplication::translate(setContext, row[0]),
                                    QCoreApplication::translate(setContext, row[1]), words));
    }
    // The table has rows, so first() is valid here; with an empty table it would not be.
    if (m_defaultImageSetName.isEmpty())
        m_defaultImageSetName = m_imageSets.first().name();
}

ImageStyle::~ImageStyle() = default;

// readElement and readDom compare tags with this name, so changing it would leave the style's
// element in saved documents unrecognised.
QString ImageStyle::elementName() const
{
    return QStringLiteral("ImageStyle");
}

Util::VersionId ImageStyle::styleVersion() const
{
    return Util::VersionId("1.0");
}

// While the sets number on their own this reports NumberStyleNone, yet m_numberStyle keeps its
// value. Code that must preserve that value reads the member instead.
Util::NumberStyle ImageStyle::numberStyle() const
{
    return m_sameNumberStyles ? m_numberStyle : Util::NumberStyleNone;
}

// Returns a copy, and a default-built set for an index out of range. Changes to the copy reach the
// style only through setImageSet.
ImageSet ImageStyle::imageSet(int index) const
{
    return index >= 0 && index < m_imageSets.size() ? m_imageSets.at(index) : ImageSet();
}

QStringList ImageStyle::styleSetNames() const
{
    QStringList names;
    for (const ImageSet& set : m_imageSets)
        names << set.name();
    return names;
}

QString ImageStyle::styleSetString(int set, int index) const
{
    return imageSet(set).string(index);
}

// The list size is checked as well as StringCount because setStrings can install a list of another
// length.
QString ImageStyle::styleString(int id) const
{
    return id >= 0 && id < StringCount && id < m_strings.size() ? m_strings.at(id) : QString();
}

void ImageStyle::setSameNumberStyles(bool on)
{
    if (assignIfChanged(m_sameNumberStyles, on))
        emit sameNumberStylesChanged(on);
}

// An unchanged style ends the call at once. Otherwise the value is stored and signalled even when
// the sets number on their own; only with one style for all is it pushed into each set, with one
// signal per set.
void ImageStyle::setNumberStyle(Util::NumberStyle style)
{
    if (!assignIfChanged(m_numberStyle, style))
        return;
    emit numberStyleChanged(style);
    if (!m_sameNumberStyles)
        return;
    for (int i = 0; i < m_imageSets.size(); ++i) {
        m_imageSets[i].setNumberStyle(style);
        emit imageSetChanged(i);
    }
}

// Lists of equal length are compared set by set, so only the sets that differ are signalled. With
// another length the indexes no longer match up, so the whole list is replaced and each new index
// signalled: going from seven sets to five emits 0 to 4.
void ImageStyle::setImageSets(const QList<ImageSet>& sets)
{
    if (sets.size() != m_imageSets.size()) {
        m_imageSets = sets;
        for (int i = 0; i < m_imageSets.size(); ++i)
            emit imageSetChanged(i);
        return;
    }
    for (int i = 0; i < sets.size(); ++i)
        setImageSet(i, sets.at(i));
}

void ImageStyle::setImageSet(int index, const ImageSet& set)
{
    if (index < 0 || index >= m_imageSets.size() || m_imageSets.at(index) == set)
        return;
    m_imageSets[index] = set;
    emit imageSetChanged(index);
}

// Appends without looking for duplicates. With seven sets the new one gets index 7, and that is
// the index signalled.
void ImageStyle::addImageSet(const ImageSet& set)
{
    m_imageSets.append(set);
    emit imageSetChanged(int(m_imageSets.size()) - 1);
}

bool ImageStyle::hasImageSet(const QString& name) const
{
    return styleSetNames().contains(name);
}

// Later sets move down by one: after removing index 2, the former set 3 is found at 2, so indexes
// held elsewhere have to be renewed.
void ImageStyle::removeImageSet(int index)
{
    if (index < 0 || index >= m_imageSets.size()) {
        qCWarning(lcModel, "ImageStyle::removeImageSet: no set at index %d", index);
        return;
    }
    m_imageSets.removeAt(index);
}

// The id is checked below zero too, because callers cast plain integers to the enum.
void ImageStyle::setString(ImageStyleStringId id, const QString& text)
{
    if (id < 0 || id >= StringCount || id >= m_strings.size() || m_strings.at(id) == text)
        return;
    m_strings[id] = text;
    emit stringChanged(id, text);
}

// Works like setImageSets: entry by entry for the same length, as a whole with a signal for each
// entry otherwise.
void ImageStyle::setStrings(const QStringList& strings)
{
    if (strings.size() != m_strings.size()) {
        m_strings = strings;
        for (int i = 0; i < m_strings.size(); ++i)
            emit stringChanged(i, m_strings.at(i));
        return;
    }
    for (int i = 0; i < strings.size(); ++i)
        setString(ImageStyleStringId(i), strings.at(i));
}

void ImageStyle::setDefaultImageSetName(const QString& name)
{
    if (assignIfChanged(m_defaultImageSetName, name))
        emit defaultImageSetNameChanged(name);
}

// The stored number style travels even while each set numbers in its own
// style, so switching back to one style for all restores it.
void ImageStyle::copyFrom(const ImageStyle* other)
{
    if (!other)
        return;
    StyleBase::copyFrom(other);
    setSameNumberStyles(other->m_sameNumberStyles);
    // Comes before the sets, since it may restyle those present; the sets copied next then keep
    // the number styles they have in the source.
    setNumberStyle(other->m_numberStyle);
    setImageSets(other->m_imageSets);
    setStrings(other->m_strings);
    setDefaultImageSetName(other->m_defaultImageSetName);
}

void ImageStyle::writeXmlAttributes(QXmlStreamWriter* writer) const
{
    StyleBase::writeXmlAttributes(writer);
    writer->writeAttribute(QStringLiteral("samenumberstyle"), boolToString(m_sameNumberStyles));
    // Writes the member, not numberStyle(), which would give NumberStyleNone while the sets number
    // on their own and so lose the stored style.
    writer->writeAttribute(QStringLiteral("numberstyle"), Util::numberStyleToString(m_numberStyle));
    writer->writeAttribute(QStringLiteral("defaultimageset"), m_defaultImageSetName);
    // The third attribute written, for example, is id 4, inlistmacro. styleString yields an empty
    // text for an id the list does not reach.
    for (int id : stringWriteOrder)
        writer->writeAttribute(QLatin1String(stringAttributes[id]), styleString(id));
}

void ImageStyle::writeXmlChildren(QXmlStreamWriter* writer) const
{
    for (const ImageSet& set : m_imageSets)
        set.writeXml(writer);
}

bool ImageStyle::readDom(const QDomNode& node)
{
    // The first callback takes in each node, the second acts only for the style's own element. The
    // default name can be checked only when the sets are in the list, because its attribute is
    // read before them.
    return readSubtree(
        node, [this](const QDomNode& current) { return readElement(current); },
        [this](const QDomNode& current) {
            if (!elementNamed(current, elementName()).isNull())
                keepDefaultSetNameValid();
        });
}

// Nodes that are not elements, such as text, and elements with other tags are passed over; the
// result is true in every case.
bool ImageStyle::readElement(const QDomNode& node)
{
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (element.tagName() == elementName()) {
        StyleBase::readDom(element);
        setSameNumberStyles(stringToBool(element.attribute(QStringLiteral("samenumberstyle"))));
        setNumberStyle(Util::stringToNumberStyle(element.attribute(QStringLiteral("numberstyle"))));
        // A missing or empty attribute keeps the present text, which in a new style is the
        // built-in default.
        for (int id : stringWriteOrder) {
            const QString text = element.attribute(QLatin1String(stringAttributes[id]));
            if (!text.isEmpty())
                setString(ImageStyleStringId(id), text);
        }
        if (element.hasAttribute(QStringLiteral("defaultimageset")))
            setDefaultImageSetName(element.attribute(QStringLiteral("defaultimageset")));
        // Drops the built-in sets so that only those of the document remain. This has to happen at
        // the parent element, before its ImageSet children are appended.
        m_imageSets.clear();
    } else if (element.tagName() == QLatin1String("ImageSet")) {
        // A set equal to one already read is left out, so repeated elements do not double the
        // list.
        ImageSet set;
        set.readDom(element);
        if (!m_imageSets.contains(set))
            m_imageSets.append(set);
    }
    return true;
}

// If the default is photo but only figure and map were read, figure becomes the default. With no
// sets at all the name becomes empty.
void ImageStyle::keepDefaultSetNameValid()
{
    if (hasImageSet(m_defaultImageSetName))
        return;
    setDefaultImageSetName(m_imageSets.isEmpty() ? QString() : m_imageSets.first().name());
}

} // namespace Orbel::Document
