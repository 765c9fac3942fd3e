#include "widgets/windows/statusbarwithgroupedwidgets.h"

#include <QApplication>
#include <QHBoxLayout>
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
    updateStyleSheets();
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

void StatusBarWithGroupedWidgets::updateStyleSheets()
{
    const QString color = defaultWindowColorName();
    setStyleSheet(QStringLiteral("QStatusBar { background: %1; }").arg(color));
    setToolButtonSheets(this, QStringLiteral("QToolButton { background: %1;}").arg(color));
}

} // namespace Orbel::UIUtil
