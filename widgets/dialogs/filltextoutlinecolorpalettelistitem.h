#pragma once

#include <QColor>
#include <QString>
#include <QTreeWidgetItem>

class QTreeWidget;

namespace Orbel::UIUtil {

// One entry of the idea colour palettes: its index (from 1) and its fill,
// text and outline colours, with a sample of the text on the fill.
class FillTextOutlineColorPaletteListItem : public QTreeWidgetItem
{
public:
    FillTextOutlineColorPaletteListItem(QTreeWidget* view, int index, const QColor& fill, const QColor& text,
                                        const QColor& outline);
    ~FillTextOutlineColorPaletteListItem() override;

    void setFillColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setOutlineColor(const QColor& color);

    int index() const { return m_index; }
    QColor fillColor() const { return m_fillColor; }
    QColor textColor() const { return m_textColor; }
    QColor outlineColor() const { return m_outlineColor; }

private:
    int m_index;
    QString m_fillText;
    QColor m_fillColor;
    QString m_textText;
    QColor m_textColor;
    QString m_outlineText;
    QColor m_outlineColor;
};

} // namespace Orbel::UIUtil
