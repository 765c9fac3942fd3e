/*
 * Lays out the long message dialog as one column: the message, the text browser, a row with icon
 * and question, and a row of buttons, both rows set between stretching spacers. setupUi() creates
 * the widgets as children of the dialog and then calls retranslateUi(), which puts in sample texts
 * that LongMessageDialogImpl replaces with its own.
 */
#include "widgets/dialogs/longmessagedialogbase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace Ui {

// Run it once, before the members are used; they are null until then.
void LongMessageDialogBase::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("LongMessageDialogBase"));
    dialog->resize(390, 299);
    dialog->setSizeGripEnabled(true);

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    messageTL = new QLabel(dialog);
    messageTL->setObjectName(QStringLiteral("messageTL"));
    messageTL->setAlignment(Qt::AlignVCenter);
    messageTL->setWordWrap(false);
    verticalLayout->addWidget(messageTL);

    longMessageTB = new QTextBrowser(dialog);
    longMessageTB->setObjectName(QStringLiteral("longMessageTB"));
    verticalLayout->addWidget(longMessageTB);

    // No parent here: addLayout() further down attaches it to verticalLayout.
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->addItem(new QSpacerItem(31, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    messageTypeIconPL = new QLabel(dialog);
    messageTypeIconPL->setObjectName(QStringLiteral("messageTypeIconPL"));
    messageTypeIconPL->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    // Scales the icon to the label, whose Fixed policy keeps it at the size hint its pixmap gives.
    messageTypeIconPL->setScaledContents(true);
    messageTypeIconPL->setWordWrap(false);
    hboxLayout->addWidget(messageTypeIconPL);
    vboxLayout = new QVBoxLayout();
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    questionTL = new QLabel(dialog);
    questionTL->setObjectName(QStringLiteral("questionTL"));
    questionTL->setAlignment(Qt::AlignVCenter);
    questionTL->setWordWrap(false);
    vboxLayout->addWidget(questionTL);
    hboxLayout->addLayout(vboxLayout);
    hboxLayout->addItem(new QSpacerItem(31, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(hboxLayout);

    hboxLayout1 = new QHBoxLayout();
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    hboxLayout1->addItem(new QSpacerItem(21, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    // A starting set; LongMessageDialogImpl clears it and adds the requested buttons.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    hboxLayout1->addWidget(buttonBox);
    hboxLayout1->addItem(new QSpacerItem(41, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(hboxLayout1);

    retranslateUi(dialog);
}

// Calling it once the dialog has its real texts would overwrite title, message and question with
// these samples.
void LongMessageDialogBase::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("LongMessageDialogBase", "caption"));
    messageTL->setText(QCoreApplication::translate("LongMessageDialogBase", "message"));
    questionTL->setText(QCoreApplication::translate("LongMessageDialogBase", "question"));
}

} // namespace Ui
