#pragma once

#include <QAccessibleWidget>
#include <QPointer>

namespace Orbel::OrbelWidgets {

class ComboBox;

// What assistive technology sees of a ComboBox: one combo box without
// children whose texts are those of the inner combo and whose rectangle
// covers the combo and its caption.
class AccessibleComboBox : public QAccessibleWidget
{
public:
    explicit AccessibleComboBox(ComboBox* target);
    ~AccessibleComboBox() override;

    // While the combo box exists.
    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

private:
    QPointer<ComboBox> m_target;
};

} // namespace Orbel::OrbelWidgets
