#include "widgets/windows/statusbarwithgroupedwidgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPalette>
#include <QToolButton>

namespace Orbel::UIUtil {

namespace {

void setToolButtonSheets(QObject* parent, const QString& sheet)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (auto* button = qobject_cast<QToolButton*>(widget))
            button->setStyleSheet(sheet);
        else
            setToolButtonSheets(widget, sheet);
    }
}

} // namespace

QString defaultWindowColorName()
{
    return QApplication::palette("QWidget").color(QPalette::Window).name(QColor::HexRgb);
}

StatusBarWithGroupedWidgets::StatusBarWithGroupedWidgets(QWidget* parent)
    : QStatusBar(parent)
{
    auto* group = new QWidget(this);
    group->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QHBoxLayout(group);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_groups.append(group);
    addPermanentWidget(group, 0);
    // The bar itself only paints the colour: a sheet's palette reaches no
    // child (they take the application's), and nothing else of the bar
    // reads it.
    m_background = QColor(defaultWindowColorName());
}

StatusBarWithGroupedWidgets::~StatusBarWithGroupedWidgets() = default;

QWidget* StatusBarWithGroupedWidgets::group(int index) const
{
    return index >= 0 && index < m_groups.size() ? m_groups.at(index).data() : nullptr;
}

void StatusBarWithGroupedWidgets::addWidgetToGroup(QWidget* widget, int group)
{
    QWidget* target = this->group(group);
    if (!widget || !target || !target->layout())
        return;
    target->layout()->addWidget(widget);
}

void StatusBarWithGroupedWidgets::giveWindowColor(QWidget* widget, const QColor& color)
{
    // As a style sheet's background rule sets the palette when it polishes
    // the widget: these four roles in each of the three colour groups.
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        for (const QPalette::ColorRole role :
             { QPalette::Base, QPalette::Button, widget->backgroundRole(), QPalette::Window })
            palette.setColor(group, role, color);
    }
    widget->setPalette(palette);
}

StatusBarWithGroupedWidgets* StatusBarWithGroupedWidgets::enclosing(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* bar = dynamic_cast<StatusBarWithGroupedWidgets*>(widget))
            return bar;
    }
    return nullptr;
}

void StatusBarWithGroupedWidgets::paintEvent(QPaintEvent* event)
{
    // The fill of the sheet's background rule (under a sheet the bar's
    // panel is drawn with the same colour over it).
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
    }
    QStatusBar::paintEvent(event);
}

void StatusBarWithGroupedWidgets::updateStyleSheets()
{
    const QString color = defaultWindowColorName();
    m_background = QColor(color);
    setStyleSheet(QStringLiteral("QStatusBar { background: %1; }").arg(color));
    setToolButtonSheets(this, QStringLiteral("QToolButton { background: %1;}").arg(color));
}

} // namespace Orbel::UIUtil
