/*
 * Builds a one-checkbox tool window for the lock symbol and passes its toggles to a receiver. The
 * static open creates the dialog, the constructor builds the form, and showCheckBox sets the
 * value, makes the connections and shows the window. The dialog itself stores no setting; the
 * receiver learns of changes through the signal.
 */
#include "mapview/dialogs/lockeditemssettingsdialog.h"

#include "mapview/dialogs/settingsdialogopening.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace Ui {

void LockedItemsSettingsDialogBase::setupUi(QDialog* dialog)
{
    // Keeps a name that was set before.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("LockedItemsSettingsDialogBase"));
    dialog->resize(203, 38);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    showLockedItemsCB = new QCheckBox(dialog);
    showLockedItemsCB->setObjectName(QStringLiteral("showLockedItemsCB"));
    verticalLayout->addWidget(showLockedItemsCB);
    // Needs the check box created above, since it sets its text.
    retranslateUi(dialog);
}

void LockedItemsSettingsDialogBase::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(
        QCoreApplication::translate("LockedItemsSettingsDialogBase", "View Locked Items Settings"));
    showLockedItemsCB->setText(
        QCoreApplication::translate("LockedItemsSettingsDialogBase", "Show lock symbol for locked items"));
}

} // namespace Ui

namespace Orbel::MMView {

// Passes Qt::Tool alone rather than the shared toolWindowFlags, which leaves the title bar hints
// to Qt's defaults.
LockedItemsSettingsDialog::LockedItemsSettingsDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setupUi(this);
    // After closing, the pointer returned by open is dangling.
    setAttribute(Qt::WA_DeleteOnClose);
}

LockedItemsSettingsDialog* LockedItemsSettingsDialog::open(QWidget* parent, QObject* receiver, bool value,
                                                           const char* slot)
{
    if (!parent || !receiver)
        return nullptr;
    auto* dialog = new LockedItemsSettingsDialog(parent);
    // The signal named here serves twice: toggled is forwarded to it, and it is connected on to
    // the slot.
    SettingsDialogOpening::showCheckBox(
        dialog, dialog->showLockedItemsCB, value,
        tr("<html><body><p><b>Show Locked Items</b></p><p>If checked all locked ideas will show a "
           "lock symbol. To show locked links, use Select All Locked Links.</p></body></html> "),
        SIGNAL(showLockedItemsChanged(bool)), receiver, slot);
    return dialog;
}

} // namespace Orbel::MMView
