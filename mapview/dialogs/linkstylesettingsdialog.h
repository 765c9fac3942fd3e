// Whether reference links are drawn dotted: a map-wide setting of the link style.
#pragma once

#include <QDialog>

class QCheckBox;
class QVBoxLayout;

namespace Ui {

// The dialog's form, in the shape the form compiler gives.
class LinkStyleSettingsDialogBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QCheckBox* drawReferenceLinksAsDottedLineCB = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui

namespace Orbel::MMView {

class LinkStyleSettingsDialog : public QDialog, public Ui::LinkStyleSettingsDialogBase
{
    Q_OBJECT

public:
    // Shows the value and sends each change of it to the receiver's slot
    // (as SLOT writes it), window-modal, without waiting; the dialog
    // deletes itself when closed. None without a parent or a receiver.
    static LinkStyleSettingsDialog* open(QWidget* parent, QObject* receiver, bool value, const char* slot);

signals:
    void dottedReferenceLinkChanged(bool on);

private:
    explicit LinkStyleSettingsDialog(QWidget* parent);
};

} // namespace Orbel::MMView
