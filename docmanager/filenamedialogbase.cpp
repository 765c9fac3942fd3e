/*
 * Builds the widgets of the file-name prompt in one column: label, line edit, button row. setupUi
 * must run first, since it creates the widgets that retranslateUi writes to; retranslateUi can
 * then be called again to renew the texts.
 */
#include "docmanager/filenamedialogbase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Ui {

void FileNameDialogBase::setupUi(QDialog* dialog)
{
    // A name the caller has already set is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("FileNameDialogBase"));
    dialog->resize(424, 110);
    QFont font = dialog->font();
    font.setPointSize(12);
    dialog->setFont(font);
    dialog->setFocusPolicy(Qt::TabFocus);
    dialog->setModal(true);

    // Constructing the layout with the dialog installs it there, so no setLayout() call is needed.
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    closeSaveLabel = new QLabel(dialog);
    closeSaveLabel->setObjectName(QStringLiteral("closeSaveLabel"));
    closeSaveLabel->setFont(font);
    closeSaveLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    verticalLayout->addWidget(closeSaveLabel);

    fileNameLE = new QLineEdit(dialog);
    fileNameLE->setObjectName(QStringLiteral("fileNameLE"));
    verticalLayout->addWidget(fileNameLE);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setEnabled(true);
    buttonBox->setFont(font);
    buttonBox->setOrientation(Qt::Horizontal);
    // All four buttons are created here; FileNameDialogImpl afterwards deletes those its caller
    // did not ask for.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Save | QDialogButtonBox::Cancel
                                  | QDialogButtonBox::Discard);
    buttonBox->setCenterButtons(false);
    verticalLayout->addWidget(buttonBox);

    // Has to come after closeSaveLabel is created, because the text is set through that pointer.
    retranslateUi(dialog);
}

void FileNameDialogBase::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("FileNameDialogBase", "File Name"));
    closeSaveLabel->setText(QCoreApplication::translate("FileNameDialogBase", "File Name:"));
}

} // namespace Ui
