#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTreeWidgetItem>

namespace Orbel::Document {
class TextViewStyle;
}

namespace Orbel::TViewSettingsUI {

// One row of the text view settings page's font list: a text element of the
// text view or its printout with the font and colour chosen for it so far.
// The row carries them between the page's load and store.
class FontListItem : public QTreeWidgetItem
{
public:
    // Which style entries a row edits: 1 to 9 are the heading levels.
    enum Element
    {
        FooterText = -3,
        HeaderText = -2,
        PastedText = -1,
        NormalText = 0,
    };

    // Appends the row to the tree and loads it from the style (none leaves
    // the default font in black).
    FontListItem(QTreeWidget* tree, const QString& name, const Orbel::Document::TextViewStyle* style, int element);
    ~FontListItem() override;

    int element() const { return m_element; }
    QString name() const { return m_name; }
    QFont font() const { return m_font; }
    QColor color() const { return m_color; }

    void loadFrom(const Orbel::Document::TextViewStyle& style);
    // Font first, then colour.
    void storeTo(Orbel::Document::TextViewStyle& style) const;
    // Also fills the font, size and style columns.
    void setFont(const QFont& font);
    void setColor(const QColor& color);
    // Family, point size and style words.
    QString fontDescription() const;

private:
    int m_element;
    QFont m_font;
    QColor m_color;
    QString m_name;
};

} // namespace Orbel::TViewSettingsUI
