// Whether locked ideas show a lock symbol.
#pragma once

#include <QDialog>

class QCheckBox;
class QVBoxLayout;

namespace Ui {

// The dialog's form, in the shape the form compiler gives.
class LockedItemsSettingsDialogBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QCheckBox* showLockedItemsCB = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui

namespace Orbel::MMView {

class LockedItemsSettingsDialog : public QDialog, public Ui::LockedItemsSettingsDialogBase
{
    Q_OBJECT

public:
    // Shows the value and sends each change of it to the receiver's slot
    // (as SLOT writes it), window-modal, without waiting; the dialog
    // deletes itself when closed. None without a parent or a receiver.
    static LockedItemsSettingsDialog* open(QWidget* parent, QObject* receiver, bool value, const char* slot);

signals:
    void showLockedItemsChanged(bool on);

private:
    explicit LockedItemsSettingsDialog(QWidget* parent);
};

} // namespace Orbel::MMView
