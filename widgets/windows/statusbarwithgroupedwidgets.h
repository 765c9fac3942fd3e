#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStatusBar>
#include <QString>

namespace Orbel::UIUtil {

// The status bar of every main window: besides the message area it holds
// groups of small widgets packed side by side at its right end. The bar and
// every tool button in it take the window colour, so the buttons look flat;
// the main window refreshes them when its palette changes.
class StatusBarWithGroupedWidgets : public QStatusBar
{
public:
    // Makes group 0, the only group.
    explicit StatusBarWithGroupedWidgets(QWidget* parent);
    ~StatusBarWithGroupedWidgets() override;

    // Adds the widget to the group's layout; an index that names no group
    // adds nothing.
    void addWidgetToGroup(QWidget* widget, int group);
    int groupCount() const { return int(m_groups.size()); }
    QWidget* group(int index) const;

    void updateStyleSheets();

    // The window colour without a style sheet: the palette roles and the
    // fill a rule "background: colour" gives the widget, the same pixels.
    // A widget below a style sheet pays for the sheet's rules in every
    // polish and size query; a new bar and its action buttons have nothing
    // else in their sheets. Palette changes still bring the sheets.
    static void giveWindowColor(QWidget* widget, const QColor& color);
    // The grouped bar the widget sits in, or null.
    static StatusBarWithGroupedWidgets* enclosing(QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPointer<QWidget>> m_groups;
    QColor m_background;
};

// The window colour a new top-level widget gets, as "#rrggbb": the colour the
// status bar and its buttons paint themselves with.
QString defaultWindowColorName();

} // namespace Orbel::UIUtil
