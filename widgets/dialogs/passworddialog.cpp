/*
 * Asks for the options password until it matches, the user gives up or the attempts run out. The
 * result is true only for a match or when no password is set; the options container does the
 * comparing.
 */
#include "widgets/dialogs/passworddialog.h"

#include "core/options/optionssettingscontainer.h"
#include "widgets/dialogs/msgbox.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QString>

namespace Orbel::UIUtil {

bool PasswordDialog::checkPassword(const OptionsUI::OptionsSettingsContainer& options, int attempts,
                                   QWidget* parent)
{
    if (!options.hasPassword())
        return true;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        bool ok = false;
        const QString entry = QInputDialog::getText(parent, tr("Enter Password"), tr("Password:"),
                                                    QLineEdit::Password, QString(), &ok);
        // Cancelling also gives an empty string, so only ok tells it from an empty entry, which is
        // still checked.
        if (!ok)
            return false;
        if (options.checkPassword(entry))
            return true;
        const QString title = tr("Incorrect Password");
        const QString text = tr("Incorrect password entered, please enter the correct password");
        // With three attempts, the first two failures offer Retry and Abort, the third just Ok.
        if (attempt == attempts) {
            MsgBox::warning(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
            return false;
        }
        const QMessageBox::StandardButton answer = MsgBox::warning(
            parent, title, text, QMessageBox::Retry | QMessageBox::Abort, QMessageBox::NoButton);
        // Closing the box also gives Abort, its one button with the reject role.
        if (answer == QMessageBox::Abort)
            return false;
    }
    // Reached only when attempts is below 1, without any prompt.
    return false;
}

} // namespace Orbel::UIUtil
