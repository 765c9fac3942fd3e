/*
 * Builds the person list dialog's widgets inside a given dialog and ties its Ok and Cancel buttons
 * to accept and reject. setupUi must run before anything uses the widget members, which are null
 * until then, and it finishes with retranslateUi, which sets the texts. The dialog owns what is
 * made here through Qt's parents and layouts, so nothing is deleted by hand. The table gets no
 * model and the four row buttons get no connections here.
 */
#include "editing/docui/bibrefauthoreditbase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>

namespace Ui {

void BibRefAuthorEditBase::setupUi(QDialog* dialog)
{
    // A name the caller set beforehand is kept, so style sheets and lookups by that name go on
    // working.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("BibRefAuthorEditBase"));
    dialog->resize(400, 300);

    verticalLayout_2 = new QVBoxLayout(dialog);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    // Made without a parent because the dialog already has its top layout; addLayout below hands
    // over ownership.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    authorsTV = new QTableView(dialog);
    authorsTV->setObjectName(QStringLiteral("authorsTV"));
    horizontalLayout->addWidget(authorsTV);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    addPB = new QPushButton(dialog);
    addPB->setObjectName(QStringLiteral("addPB"));
    verticalLayout->addWidget(addPB);
    deletePB = new QPushButton(dialog);
    deletePB->setObjectName(QStringLiteral("deletePB"));
    verticalLayout->addWidget(deletePB);
    moveUpPB = new QPushButton(dialog);
    moveUpPB->setObjectName(QStringLiteral("moveUpPB"));
    verticalLayout->addWidget(moveUpPB);
    moveDownPB = new QPushButton(dialog);
    moveDownPB->setObjectName(QStringLiteral("moveDownPB"));
    verticalLayout->addWidget(moveDownPB);
    // Takes up the spare height, so the buttons stay together at the top when the dialog grows.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addLayout(verticalLayout);
    verticalLayout_2->addLayout(horizontalLayout);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout_2->addWidget(buttonBox);

    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

// Only sets texts, so it can run again after a language change, but it needs the buttons setupUi
// makes. The ampersand marks the shortcut letter: "&Add" answers to Alt+A where the platform uses
// mnemonics.
void BibRefAuthorEditBase::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("BibRefAuthorEditBase", "Person List"));
    addPB->setText(QCoreApplication::translate("BibRefAuthorEditBase", "&Add"));
    deletePB->setText(QCoreApplication::translate("BibRefAuthorEditBase", "&Delete"));
    moveUpPB->setText(QCoreApplication::translate("BibRefAuthorEditBase", "Move &Up"));
    moveDownPB->setText(QCoreApplication::translate("BibRefAuthorEditBase", "Move &Down"));
}

} // namespace Ui
