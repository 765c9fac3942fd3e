#include "widgets/dialogs/hyperlinkeditdialogbase.h"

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

namespace {

QLabel* label(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(false);
    return label;
}

QRadioButton* radio(QWidget* parent, const char* name)
{
    auto* button = new QRadioButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QPushButton* button(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A page of one line edit beside its label.
QWidget* linePage(QStackedWidget* stack, const char* pageName, const char* layoutName, const char* labelName,
                  QLabel** labelOut, const char* editName, QLineEdit** editOut, QGridLayout** layoutOut)
{
    auto* page = new QWidget();
    page->setObjectName(QString::fromLatin1(pageName));
    auto* layout = new QGridLayout(page);
    layout->setObjectName(QString::fromLatin1(layoutName));
    *labelOut = label(page, labelName);
    layout->addWidget(*labelOut, 0, 0);
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(editName));
    layout->addWidget(edit, 0, 1);
    (*labelOut)->setBuddy(edit);
    *editOut = edit;
    *layoutOut = layout;
    stack->addWidget(page);
    return page;
}

} // namespace

void HyperlinkEditDialogBase::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("HyperlinkEditDialogBase"));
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

    hyperlinkTypeBG = new QGroupBox(dialog);
    hyperlinkTypeBG->setObjectName(QStringLiteral("hyperlinkTypeBG"));
    hboxLayout1 = new QHBoxLayout(hyperlinkTypeBG);
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    fileTypeRB = radio(hyperlinkTypeBG, "fileTypeRB");
    hboxLayout1->addWidget(fileTypeRB);
    webTypeRB = radio(hyperlinkTypeBG, "webTypeRB");
    hboxLayout1->addWidget(webTypeRB);
    mailTypeRB = radio(hyperlinkTypeBG, "mailTypeRB");
    hboxLayout1->addWidget(mailTypeRB);
    ideaTypeRB = radio(hyperlinkTypeBG, "ideaTypeRB");
    hboxLayout1->addWidget(ideaTypeRB);
    otherTypeRB = radio(hyperlinkTypeBG, "otherTypeRB");
    hboxLayout1->addWidget(otherTypeRB);
    gridLayout->addWidget(hyperlinkTypeBG, 1, 0);

    stackedWidget = new QStackedWidget(dialog);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setFrameShape(QFrame::NoFrame);

    filePage = new QWidget();
    filePage->setObjectName(QStringLiteral("filePage"));
    gridLayout1 = new QGridLayout(filePage);
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    textLabel1 = label(filePage, "textLabel1");
    gridLayout1->addWidget(textLabel1, 0, 0);
    fileNameLE = new QLineEdit(filePage);
    fileNameLE->setObjectName(QStringLiteral("fileNameLE"));
    gridLayout1->addWidget(fileNameLE, 0, 1, 1, 4);
    textLabel1->setBuddy(fileNameLE);
    fileContainedCB = new QCheckBox(filePage);
    fileContainedCB->setObjectName(QStringLiteral("fileContainedCB"));
    gridLayout1->addWidget(fileContainedCB, 1, 0, 1, 2);
    gridLayout1->addItem(new QSpacerItem(51, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    saveFilePB = button(filePage, "saveFilePB");
    gridLayout1->addWidget(saveFilePB, 1, 3);
    browseFileNamePB = button(filePage, "browseFileNamePB");
    gridLayout1->addWidget(browseFileNamePB, 1, 4);
    stackedWidget->addWidget(filePage);

    httpPage = linePage(stackedWidget, "httpPage", "gridLayout2", "textLabel2", &textLabel2, "adressLE", &adressLE,
                        &gridLayout2);
    mailtoPage = linePage(stackedWidget, "mailtoPage", "gridLayout3", "textLabel3", &textLabel3, "emailAddressLE",
                          &emailAddressLE, &gridLayout3);
    urlPage = linePage(stackedWidget, "urlPage", "gridLayout4", "textLabel4", &textLabel4, "urlPathLE", &urlPathLE,
                       &gridLayout4);

    ideaPage = new QWidget();
    ideaPage->setObjectName(QStringLiteral("ideaPage"));
    gridLayout5 = new QGridLayout(ideaPage);
    gridLayout5->setObjectName(QStringLiteral("gridLayout5"));
    textLabel1_2 = label(ideaPage, "textLabel1_2");
    gridLayout5->addWidget(textLabel1_2, 0, 0);
    ideaCB = new QComboBox(ideaPage);
    ideaCB->setObjectName(QStringLiteral("ideaCB"));
    ideaCB->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    gridLayout5->addWidget(ideaCB, 0, 1);
    textLabel1_2->setBuddy(ideaCB);
    stackedWidget->addWidget(ideaPage);
    gridLayout->addWidget(stackedWidget, 2, 0);

    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    activatePB = button(dialog, "activatePB");
    activatePB->setAutoDefault(true);
    hboxLayout->addWidget(activatePB);
    okPB = button(dialog, "okPB");
    okPB->setAutoDefault(true);
    okPB->setDefault(true);
    hboxLayout->addWidget(okPB);
    cancelPB = button(dialog, "cancelPB");
    cancelPB->setAutoDefault(true);
    hboxLayout->addWidget(cancelPB);
    gridLayout->addLayout(hboxLayout, 3, 0);

    retranslateUi(dialog);
    stackedWidget->setCurrentIndex(0);

    QWidget::setTabOrder(activatePB, okPB);
    QWidget::setTabOrder(okPB, cancelPB);
}

void HyperlinkEditDialogBase::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("HyperlinkEditDialogBase", text); };
    dialog->setWindowTitle(tr("Hyperlink"));
    titleGB->setTitle(tr("&Title"));
    titleLE->setToolTip(tr("Title of the Hyperlink"));
    hyperlinkTypeBG->setTitle(tr("Hyperlink Type"));
    fileTypeRB->setText(tr("&File"));
    fileTypeRB->setShortcut(QKeySequence(tr("Alt+F")));
    webTypeRB->setText(tr("&Web"));
    webTypeRB->setShortcut(QKeySequence(tr("Alt+W")));
    mailTypeRB->setText(tr("&Mail"));
    mailTypeRB->setShortcut(QKeySequence(tr("Alt+M")));
    ideaTypeRB->setText(tr("&Idea"));
    ideaTypeRB->setShortcut(QKeySequence(tr("Alt+I")));
    otherTypeRB->setText(tr("&Other"));
    otherTypeRB->setShortcut(QKeySequence(tr("Alt+O")));
    textLabel1->setText(tr("File&name:"));
    fileContainedCB->setText(tr("Document &contains the file"));
    fileContainedCB->setShortcut(QKeySequence(tr("Alt+C")));
    saveFilePB->setText(tr("&Save..."));
    saveFilePB->setShortcut(QKeySequence(tr("Alt+S")));
    browseFileNamePB->setText(tr("&Browse..."));
    browseFileNamePB->setShortcut(QKeySequence(tr("Alt+B")));
    textLabel2->setText(tr("&Address:"));
    textLabel3->setText(tr("&E-mail address:"));
    textLabel4->setText(tr("&URL:"));
    textLabel1_2->setText(tr("&Idea:"));
    activatePB->setText(tr("&Activate"));
    activatePB->setShortcut(QKeySequence(tr("Alt+A")));
    okPB->setText(tr("&OK"));
    okPB->setShortcut(QKeySequence(tr("Alt+O")));
    cancelPB->setText(tr("&Cancel"));
    cancelPB->setShortcut(QKeySequence(tr("Alt+C")));
}

} // namespace Ui
