/*
 * Builds a one-checkbox tool window for the dotted drawing of reference links and passes its
 * toggles to a receiver. The static open makes the dialog, and the constructor has the form built
 * before open touches the box. From there showCheckBox takes over: it fills the box, links it to
 * the dialog's signal, links that signal to the receiver and shows the window.
 */
#include "mapview/dialogs/linkstylesettingsdialog.h"

#include "mapview/dialogs/settingsdialogopening.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace Ui {

void LinkStyleSettingsDialogBase::setupUi(QDialog* dialog)
{
    // Set only when empty, so a name chosen by the caller survives.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("LinkStyleSettingsDialogBase"));
    dialog->resize(243, 45);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // The dialog is the parent and deletes the box with itself; the member pointer is not an
    // owner.
    drawReferenceLinksAsDottedLineCB = new QCheckBox(dialog);
    drawReferenceLinksAsDottedLineCB->setObjectName(QStringLiteral("drawReferenceLinksAsDottedLineCB"));
    verticalLayout->addWidget(drawReferenceLinksAsDottedLineCB);
    // Texts are set last because retranslateUi dereferences the check box.
    retranslateUi(dialog);
}

void LinkStyleSettingsDialogBase::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(
        QCoreApplication::translate("LinkStyleSettingsDialogBase", "Advanced Link Style Settings"));
    drawReferenceLinksAsDottedLineCB->setText(
        QCoreApplication::translate("LinkStyleSettingsDialogBase", "Draw &Reference Links as Dotted Line"));
}

} // namespace Ui

namespace Orbel::MMView {

LinkStyleSettingsDialog::LinkStyleSettingsDialog(QWidget* parent)
    : QDialog(parent, SettingsDialogOpening::toolWindowFlags)
{
    setupUi(this);
    // The dialog frees itself on close, or earlier with its parent, so callers must not delete it
    // afterwards or keep a bare pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
}

LinkStyleSettingsDialog* LinkStyleSettingsDialog::open(QWidget* parent, QObject* receiver, bool value,
                                                       const char* slot)
{
    if (!parent || !receiver)
        return nullptr;
    auto* dialog = new LinkStyleSettingsDialog(parent);
    // The box must exist by now, which the constructor's setupUi call ensures. The tool tip is
    // rich text and loads its picture from the Qt resources, scaled to 500 by 200.
    SettingsDialogOpening::showCheckBox(
        dialog, dialog->drawReferenceLinksAsDottedLineCB, value,
        tr("<html><body><img src=\":Images/referencelink.png\" width=500 height=200><br><p><b>Draw "
           "Reference Link as Dotted Line</b></p><p>If checked all reference link are drawn as dotted "
           "line.</p><p>A <i>normal</i> link is used to determine the order of the ideas in the text "
           "view. A <i>reference</i> link instead is only used to show a relationship between two "
           "ideas. Note that you cannot create a loop consisting of <i>normal</i> links "
           "only.</p></body></html> "),
        SIGNAL(dottedReferenceLinkChanged(bool)), receiver, slot);
    return dialog;
}

} // namespace Orbel::MMView
