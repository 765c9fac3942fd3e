/*
 * Shows one palette entry as a tree row: the index in column 0, the three colours as text in
 * columns 1 to 3 and a sample in column 4. Each setter stores its colour together with the text
 * made from it and then refreshes its own cells. The constructor goes through the same setters, so
 * a new row and a recoloured one are filled by the same steps.
 */
#include "widgets/dialogs/filltextoutlinecolorpalettelistitem.h"

#include "core/uiutil/colornames.h"

#include <QBrush>
#include <QCoreApplication>

namespace Orbel::UIUtil {

FillTextOutlineColorPaletteListItem::FillTextOutlineColorPaletteListItem(QTreeWidget* view, int index,
                                                                         const QColor& fill, const QColor& text,
                                                                         const QColor& outline)
    : QTreeWidgetItem(view, 0)
    , m_index(index)
{
    // One blank before a single digit, so that sorting by text orders the
    // indexes 1 to 99 by number.
    QString indexText = QString::number(index);
    if (indexText.size() < 2)
        indexText.prepend(QLatin1Char(' '));
    setText(0, indexText);
    setText(4, QCoreApplication::translate("Orbel::UIUtil::FillTextOutlineColorPaletteDialogImpl", "ABCDEFG...012345"));
    setFillColor(fill);
    setTextColor(text);
    setOutlineColor(outline);
}

FillTextOutlineColorPaletteListItem::~FillTextOutlineColorPaletteListItem() = default;

void FillTextOutlineColorPaletteListItem::setFillColor(const QColor& color)
{
    m_fillColor = color;
    m_fillText = colorToText(color);
    setBackground(4, QBrush(color, Qt::SolidPattern));
    setText(1, m_fillText);
}

void FillTextOutlineColorPaletteListItem::setTextColor(const QColor& color)
{
    m_textColor = color;
    m_textText = colorToText(color);
    setForeground(4, QBrush(color, Qt::SolidPattern));
    setText(2, m_textText);
}

void FillTextOutlineColorPaletteListItem::setOutlineColor(const QColor& color)
{
    m_outlineColor = color;
    m_outlineText = colorToText(color);
    // Unlike the other two setters this one leaves column 4 alone: the sample shows the text and
    // fill colours only.
    setText(3, m_outlineText);
}

} // namespace Orbel::UIUtil
