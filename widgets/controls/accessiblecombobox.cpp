/*
 * Answers accessibility queries for a ComboBox by reading the live widget on each call. The target
 * is held by a QPointer, so it turns null when the widget dies while this interface may still be
 * asked; the methods that need the widget test it and fall back to an empty or default answer. The
 * inner combo and the caption are not exposed as children but folded into this one element,
 * through text() and rect().
 */
#include "widgets/controls/accessiblecombobox.h"

#include "widgets/controls/combobox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QRect>

namespace Orbel::OrbelWidgets {

namespace {

QRect globalRect(const QWidget* widget)
{
    // Screen coordinates let the rectangles of different widgets be united in rect().
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

AccessibleComboBox::AccessibleComboBox(ComboBox* target)
    : QAccessibleWidget(target, QAccessible::Grouping, QString())
    , m_target(target)
{
}

AccessibleComboBox::~AccessibleComboBox() = default;

bool AccessibleComboBox::isValid() const
{
    return !m_target.isNull();
}

QObject* AccessibleComboBox::object() const
{
    return m_target;
}

QWindow* AccessibleComboBox::window() const
{
    return m_target ? QAccessibleWidget::window() : nullptr;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> AccessibleComboBox::relations(QAccessible::Relation) const
{
    return {};
}

QAccessibleInterface* AccessibleComboBox::focusChild() const
{
    // The test is whether the target's window is the active one, not which widget has the keyboard
    // focus. The cast is needed because a const method has to return a non-const interface.
    if (m_target && m_target->window() == QApplication::activeWindow())
        return const_cast<AccessibleComboBox*>(this);
    return nullptr;
}

QAccessibleInterface* AccessibleComboBox::childAt(int, int) const
{
    return nullptr;
}

QAccessibleInterface* AccessibleComboBox::parent() const
{
    return m_target ? QAccessibleWidget::parent() : nullptr;
}

QAccessibleInterface* AccessibleComboBox::child(int) const
{
    return nullptr;
}

int AccessibleComboBox::childCount() const
{
    return 0;
}

int AccessibleComboBox::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QString AccessibleComboBox::text(QAccessible::Text kind) const
{
    const QComboBox* inner = m_target ? m_target->comboBox() : nullptr;
    if (!inner)
        return {};
    // Kinds other than Name all yield the description.
    return kind == QAccessible::Name ? inner->accessibleName() : inner->accessibleDescription();
}

void AccessibleComboBox::setText(QAccessible::Text, const QString&)
{
}

QRect AccessibleComboBox::rect() const
{
    if (!m_target || !m_target->label() || !m_target->comboBox())
        return {};
    // The union spans both: a 32x32 combo at (100, 50) and a 32x14 caption at (100, 84) give 32x48
    // at (100, 50).
    return globalRect(m_target->label()) | globalRect(m_target->comboBox());
}

QAccessible::Role AccessibleComboBox::role() const
{
    return QAccessible::ComboBox;
}

QAccessible::State AccessibleComboBox::state() const
{
    return m_target ? QAccessibleWidget::state() : QAccessible::State();
}

QColor AccessibleComboBox::foregroundColor() const
{
    return m_target ? m_target->palette().color(QPalette::WindowText) : QColor(Qt::black);
}

QColor AccessibleComboBox::backgroundColor() const
{
    return m_target ? m_target->palette().color(QPalette::Window) : QColor(Qt::white);
}

void* AccessibleComboBox::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

} // namespace Orbel::OrbelWidgets
