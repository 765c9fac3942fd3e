/*
 * Holds the look that a table gives its cells and borders, and moves it to and from XML
 * attributes. Reading goes through the virtual setters, so a derived class can react to each
 * value, while writing takes the members directly. The names used for writing must stay among
 * those that reading knows.
 */
#include "tables/model/tableproperties.h"

#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"

#include <QDomElement>
#include <QDomNode>
#include <QGuiApplication>
#include <QXmlStreamWriter>

namespace Orbel::TableLib {

using namespace UIUtil::AlignmentEnum;

// The application font is copied at this moment; a later change of it does not reach an existing
// object.
TableProperties::TableProperties()
    : m_defaultFont(QGuiApplication::font())
    , m_defaultColor(Qt::black)
    , m_defaultBackgroundColor(Qt::white)
    , m_defaultAlignment(AlignLeft | AlignVCenter)
    , m_borderColor(Qt::lightGray)
{
}

TableProperties::~TableProperties() = default;

void TableProperties::setDefaultFont(const QFont& font)
{
    m_defaultFont = font;
}

void TableProperties::setDefaultColor(const QColor& color)
{
    m_defaultColor = color;
}

void TableProperties::setDefaultBackgroundColor(const QColor& color)
{
    m_defaultBackgroundColor = color;
}

void TableProperties::setDefaultAlignment(Alignment alignment)
{
    m_defaultAlignment = alignment;
}

// No range check is made here or for the padding: a negative number is stored as given.
void TableProperties::setBorderLineWidth(int width)
{
    m_borderLineWidth = width;
}

void TableProperties::setCellPadding(int padding)
{
    m_cellPadding = padding;
}

void TableProperties::setBorderColor(const QColor& color)
{
    m_borderColor = color;
}

void TableProperties::readProperties(const QDomNode& node)
{
    // A node that is not an element converts to a null element, and all values stay as they are.
    const QDomElement element = node.toElement();
    if (element.isNull())
        return;
    // Tests for presence, not for content, so an attribute that is there but empty still reaches
    // its setter.
    const auto has = [&element](const char* name) { return element.hasAttribute(QLatin1String(name)); };
    const auto text = [&element](const char* name) { return element.attribute(QLatin1String(name)); };
    // The font text is written HTML-escaped inside the attribute.
    if (has("defaultfont"))
        setDefaultFont(UIUtil::stringToFont(UIUtil::unescapeXmlEntities(text("defaultfont"))));
    if (has("defaultcolor"))
        setDefaultColor(UIUtil::stringToColor(text("defaultcolor")));
    if (has("defaultbackgroundcolor"))
        setDefaultBackgroundColor(UIUtil::stringToColor(text("defaultbackgroundcolor")));
    if (has("defaultalignment"))
        setDefaultAlignment(UIUtil::stringToAlignment(text("defaultalignment")));
    // Every stored table names the width "borderwidth"; "borderlinewidth"
    // is read too, the written name winning when both are there.
    if (has("borderwidth"))
        setBorderLineWidth(text("borderwidth").toInt());
    else if (has("borderlinewidth"))
        setBorderLineWidth(text("borderlinewidth").toInt());
    // toInt gives 0 for text that is not a whole number, so "4px" sets the padding to 0 and does
    // not keep the old value.
    if (has("cellpadding"))
        setCellPadding(text("cellpadding").toInt());
    if (has("bordercolor"))
        setBorderColor(UIUtil::stringToColor(text("bordercolor")));
}

void TableProperties::writeProperties(QXmlStreamWriter* writer) const
{
    // Attributes must be written after the start of the element and before its content. The font
    // text is escaped twice, once here and once by the stream writer: a quote becomes &quot; and
    // then &amp;quot; in the file. The XML parser undoes one layer and readProperties the other.
    writer->writeAttribute(QStringLiteral("defaultfont"), UIUtil::fontToString(m_defaultFont).toHtmlEscaped());
    writer->writeAttribute(QStringLiteral("defaultcolor"), UIUtil::colorToString(m_defaultColor));
    writer->writeAttribute(QStringLiteral("defaultbackgroundcolor"), UIUtil::colorToString(m_defaultBackgroundColor));
    writer->writeAttribute(QStringLiteral("defaultalignment"), UIUtil::alignmentToString(m_defaultAlignment));
    writer->writeAttribute(QStringLiteral("borderwidth"), QString::number(m_borderLineWidth));
    writer->writeAttribute(QStringLiteral("cellpadding"), QString::number(m_cellPadding));
    writer->writeAttribute(QStringLiteral("bordercolor"), UIUtil::colorToString(m_borderColor));
}

} // namespace Orbel::TableLib
