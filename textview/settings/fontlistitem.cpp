/*
 * Holds the font and colour of one text element of the text view style as a row in a tree.
 * loadFrom() copies the pair out of a style and storeTo() writes it back, both choosing the
 * accessors by the element number. Edits in between change only the row, so a style sees them when
 * storeTo() is called.
 */
#include "textview/settings/fontlistitem.h"

#include "core/uiutil/colorhelpers.h"
#include "model/style/textviewstyle.h"
#include "widgets/fit/fonttexts.h"

namespace Orbel::TViewSettingsUI {

FontListItem::FontListItem(QTreeWidget* tree, const QString& name, const Orbel::Document::TextViewStyle* style,
                           int element)
    : QTreeWidgetItem(tree)
    , m_element(element)
    , m_color(Qt::black)
    , m_name(name)
{
    // Without a style, the row keeps this default font and black.
    setFont(QFont());
    if (style)
        loadFrom(*style);
    setText(0, m_name);
    // Stands until the next font change writes the style words.
    setText(3, QStringLiteral("AaBbYyZz"));
}

FontListItem::~FontListItem() = default;

void FontListItem::loadFrom(const Orbel::Document::TextViewStyle& style)
{
    switch (m_element) {
    case NormalText:
        setFont(style.textViewTextFont());
        m_color = style.textViewTextColor();
        break;
    case PastedText:
        setFont(style.textViewPastedTextFont());
        m_color = style.textViewPastedTextColor();
        break;
    case HeaderText:
        setFont(style.headerFont());
        m_color = style.headerColor();
        break;
    case FooterText:
        setFont(style.footerFont());
        m_color = style.footerColor();
        break;
    default:
        // Elements other than the four named ones are headings, numbered one above the style's
        // index: a heading element of 3 reads index 2.
        setFont(style.textViewHeadingFont(m_element - 1));
        m_color = style.textViewHeadingColor(m_element - 1);
        break;
    }
}

void FontListItem::storeTo(Orbel::Document::TextViewStyle& style) const
{
    switch (m_element) {
    case NormalText:
        style.setTextViewTextFont(m_font);
        style.setTextViewTextColor(m_color);
        break;
    case PastedText:
        style.setTextViewPastedTextFont(m_font);
        style.setTextViewPastedTextColor(m_color);
        break;
    case HeaderText:
        style.setHeaderFont(m_font);
        style.setHeaderColor(m_color);
        break;
    case FooterText:
        style.setFooterFont(m_font);
        style.setFooterColor(m_color);
        break;
    default:
        // Uses the same shift as loadFrom(), so a heading is written back to the index it came
        // from.
        style.setTextViewHeadingFont(m_element - 1, m_font);
        style.setTextViewHeadingColor(m_element - 1, m_color);
        break;
    }
}

void FontListItem::setFont(const QFont& font)
{
    // The font and its three columns change together; setting m_font alone would leave the row
    // showing the old font.
    m_font = font;
    setText(1, Orbel::UIUtil::primaryFontFamily(font));
    setText(2, QStringLiteral("  %1").arg(font.pointSize()));
    setText(3, Orbel::UIUtil::fontStyleToPrettyString(font));
}

void FontListItem::setColor(const QColor& color)
{
    // No column shows the colour, so no text needs updating.
    m_color = color;
}

QString FontListItem::fontDescription() const
{
    return Orbel::UIUtil::fontToPrettyString(m_font);
}

} // namespace Orbel::TViewSettingsUI
