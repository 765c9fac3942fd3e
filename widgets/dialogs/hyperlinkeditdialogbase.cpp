/*
 * Builds the dialog's form in a grid of four rows: title, link kind, a stack with one page per
 * kind, and the buttons. setupUi() creates the widgets and stores their pointers in the members,
 * taking the repeated parts from the HyperlinkFormParts helpers, and then calls retranslateUi()
 * for the texts. It has to run once before anything touches those members, as HyperlinkEditDialog
 * does at the start of its constructor.
 */
#include "widgets/dialogs/hyperlinkeditdialogbase.h"

#include "widgets/dialogs/hyperlinkformparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStackedWidget>

namespace Ui {

using namespace HyperlinkFormParts;

void HyperlinkEditDialogBase::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("HyperlinkEditDialogBase"));
    // Only a starting size: HyperlinkEditDialog fits the window to its contents after hiding the
    // parts it does not need.
    dialog->resize(428, 237);
    dialog->setSizeGripEnabled(false);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    titleGB = new QGroupBox(dialog);
    titleGB->setObjectName(QStringLiteral("titleGB"));
    hboxLayout2 = new QHBoxLayout(titleGB);
    hboxLayout2->setObjectName(QStringLiteral("hboxLayout2"));
    titleLE = new QLineEdit(titleGB);
    titleLE->setObjectName(QStringLiteral("titleLE"));
    hboxLayout2->addWidget(titleLE);
    gridLayout->addWidget(titleGB, 0, 0);

    // The helper hands back the group box and its buttons in one struct; the pointers are copied
    // to members because the dialog connects and checks each button by itself.
    const KindButtons kinds = addKindButtons(dialog, "hboxLayout1");
    hyperlinkTypeBG = kinds.group;
    hboxLayout1 = kinds.layout;
    fileTypeRB = kinds.file;
    webTypeRB = kinds.web;
    mailTypeRB = kinds.mail;
    ideaTypeRB = kinds.idea;
    otherTypeRB = kinds.other;
    gridLayout->addWidget(hyperlinkTypeBG, 1, 0);

    stackedWidget = new QStackedWidget(dialog);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setFrameShape(QFrame::NoFrame);

    // Created without a parent: addWidget() below gives the page to the stack, which then owns it.
    // The dialog selects pages by index, so the order in which they enter the stack must agree
    // with the constants it uses, such as FilePage.
    filePage = new QWidget();
    filePage->setObjectName(QStringLiteral("filePage"));
    gridLayout1 = new QGridLayout(filePage);
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    textLabel1 = makeLabel(filePage, "textLabel1");
    gridLayout1->addWidget(textLabel1, 0, 0);
    fileNameLE = new QLineEdit(filePage);
    fileNameLE->setObjectName(QStringLiteral("fileNameLE"));
    // The field spans columns 1 to 4. In the row below, the check box takes columns 0 and 1, and
    // the expanding spacer in column 2 pushes the two buttons to the right edge.
    gridLayout1->addWidget(fileNameLE, 0, 1, 1, 4);
    // Lets the label's mnemonic key move the focus to the field.
    textLabel1->setBuddy(fileNameLE);
    fileContainedCB = new QCheckBox(filePage);
    fileContainedCB->setObjectName(QStringLiteral("fileContainedCB"));
    gridLayout1->addWidget(fileContainedCB, 1, 0, 1, 2);
    gridLayout1->addItem(new QSpacerItem(51, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    saveFilePB = makeButton(filePage, "saveFilePB");
    gridLayout1->addWidget(saveFilePB, 1, 3);
    browseFileNamePB = makeButton(filePage, "browseFileNamePB");
    gridLayout1->addWidget(browseFileNamePB, 1, 4);
    stackedWidget->addWidget(filePage);

    const LinePage http = addLinePage(stackedWidget, "httpPage", "gridLayout2", "textLabel2", "adressLE", false);
    httpPage = http.page;
    gridLayout2 = http.layout;
    textLabel2 = http.label;
    adressLE = http.edit;
    const LinePage mail =
        addLinePage(stackedWidget, "mailtoPage", "gridLayout3", "textLabel3", "emailAddressLE", false);
    mailtoPage = mail.page;
    gridLayout3 = mail.layout;
    textLabel3 = mail.label;
    emailAddressLE = mail.edit;
    const LinePage url = addLinePage(stackedWidget, "urlPage", "gridLayout4", "textLabel4", "urlPathLE", false);
    urlPage = url.page;
    gridLayout4 = url.layout;
    textLabel4 = url.label;
    urlPathLE = url.edit;

    const ComboPage idea = addComboPage(stackedWidget, "ideaPage", "gridLayout5", "textLabel1_2", "ideaCB", false);
    ideaPage = idea.page;
    gridLayout5 = idea.layout;
    textLabel1_2 = idea.label;
    ideaCB = idea.combo;
    gridLayout->addWidget(stackedWidget, 2, 0);

    // Has no parent until addLayout() places it in row 3 of the grid; the buttons are children of
    // the dialog from the start.
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    activatePB = makeButton(dialog, "activatePB");
    activatePB->setAutoDefault(true);
    hboxLayout->addWidget(activatePB);
    okPB = makeButton(dialog, "okPB");
    okPB->setAutoDefault(true);
    // Enter presses OK unless another auto-default button has the focus, in which case that one is
    // pressed.
    okPB->setDefault(true);
    hboxLayout->addWidget(okPB);
    cancelPB = makeButton(dialog, "cancelPB");
    cancelPB->setAutoDefault(true);
    hboxLayout->addWidget(cancelPB);
    gridLayout->addLayout(hboxLayout, 3, 0);

    // Called after the last widget is made, since it dereferences nearly all of the pointers set
    // above.
    retranslateUi(dialog);
    stackedWidget->setCurrentIndex(0);

    // Each call places its second widget right after its first, so the calls run in the order of
    // the chain: activate, OK, cancel.
    QWidget::setTabOrder(activatePB, okPB);
    QWidget::setTabOrder(okPB, cancelPB);
}

void HyperlinkEditDialogBase::retranslateUi(QDialog* dialog)
{
    // The context string is the key under which translations are looked up, so it has to stay the
    // same as in the translation files and in the retranslate() call below.
    const auto tr = [](const char* text) { return QCoreApplication::translate("HyperlinkEditDialogBase", text); };
    dialog->setWindowTitle(tr("Hyperlink"));
    titleGB->setTitle(tr("&Title"));
    titleLE->setToolTip(tr("Title of the Hyperlink"));
    hyperlinkTypeBG->setTitle(tr("Hyperlink Type"));
    retranslate("HyperlinkEditDialogBase",
                { fileTypeRB, webTypeRB, mailTypeRB, ideaTypeRB, otherTypeRB, textLabel1, fileContainedCB, saveFilePB,
                  browseFileNamePB, textLabel2, textLabel3, textLabel4, textLabel1_2 });
    activatePB->setText(tr("&Activate"));
    // Must follow setText(), which replaces a button's shortcut with the one derived from the
    // ampersand in its text. The same order holds for the two buttons below.
    activatePB->setShortcut(QKeySequence(tr("Alt+A")));
    okPB->setText(tr("&OK"));
    okPB->setShortcut(QKeySequence(tr("Alt+O")));
    cancelPB->setText(tr("&Cancel"));
    cancelPB->setShortcut(QKeySequence(tr("Alt+C")));
}

} // namespace Ui
