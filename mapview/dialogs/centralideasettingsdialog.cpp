/*
 * Builds a one-checkbox tool window and passes its toggles to a receiver. The static open creates
 * the dialog, whose constructor builds the form, then hands the box to showCheckBox, which fills,
 * connects and shows it. Toggles travel from the box to the dialog's own signal and from there to
 * the receiver's slot.
 */
#include "mapview/dialogs/centralideasettingsdialog.h"

#include "mapview/dialogs/settingsdialogopening.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace Ui {

void CentralIdeaSettingsDialogBase::setupUi(QDialog* dialog)
{
    // A name given before setup is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("CentralIdeaSettingsDialogBase"));
    dialog->resize(203, 38);
    // Constructed on the dialog, the layout becomes its top-level layout, so the dialog owns it.
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    highlightCentralIdea = new QCheckBox(dialog);
    highlightCentralIdea->setObjectName(QStringLiteral("highlightCentralIdea"));
    verticalLayout->addWidget(highlightCentralIdea);
    retranslateUi(dialog);
}

void CentralIdeaSettingsDialogBase::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(
        QCoreApplication::translate("CentralIdeaSettingsDialogBase", "Advanced Central Idea Settings"));
    // The ampersand makes Alt+U toggle the box.
    highlightCentralIdea->setText(
        QCoreApplication::translate("CentralIdeaSettingsDialogBase", "S&urround central idea with line"));
}

} // namespace Ui

namespace Orbel::MMView {

CentralIdeaSettingsDialog::CentralIdeaSettingsDialog(QWidget* parent)
    : QDialog(parent, SettingsDialogOpening::toolWindowFlags)
{
    setupUi(this);
    // Closing deletes the dialog, so the pointer open returns must not be used after that; a
    // QPointer notices it.
    setAttribute(Qt::WA_DeleteOnClose);
}

CentralIdeaSettingsDialog* CentralIdeaSettingsDialog::open(QWidget* parent, QObject* receiver, bool value,
                                                           const char* slot)
{
    if (!parent || !receiver)
        return nullptr;
    auto* dialog = new CentralIdeaSettingsDialog(parent);
    // SIGNAL turns the signature into a string matched at run time, so renaming the signal means
    // changing it here too.
    SettingsDialogOpening::showCheckBox(
        dialog, dialog->highlightCentralIdea, value,
        tr("<html><body><p><b>Highlight Central Idea</b></p><p>If checked all central ideas are "
           "highlighted.</p></body></html> "),
        SIGNAL(highlightCentralIdeaChanged(bool)), receiver, slot);
    return dialog;
}

} // namespace Orbel::MMView
