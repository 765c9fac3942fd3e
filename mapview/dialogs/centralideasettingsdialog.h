// Whether central ideas are surrounded by a line: a program setting of the map view.
#pragma once

#include <QDialog>

class QCheckBox;
class QVBoxLayout;

namespace Ui {

// The dialog's form, in the shape the form compiler gives.
class CentralIdeaSettingsDialogBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QCheckBox* highlightCentralIdea = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui

namespace Orbel::MMView {

class CentralIdeaSettingsDialog : public QDialog, public Ui::CentralIdeaSettingsDialogBase
{
    Q_OBJECT

public:
    // Shows the value and sends each change of it to the receiver's slot
    // (as SLOT writes it), window-modal, without waiting; the dialog
    // deletes itself when closed. None without a parent or a receiver.
    static CentralIdeaSettingsDialog* open(QWidget* parent, QObject* receiver, bool value, const char* slot);

signals:
    void highlightCentralIdeaChanged(bool on);

private:
    explicit CentralIdeaSettingsDialog(QWidget* parent);
};

} // namespace Orbel::MMView
