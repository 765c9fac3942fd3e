/*
 * Builds the widgets of the embedded link editor and sets their texts. setupUi() stacks four parts
 * from top to bottom: picture with title and body, the kind buttons, one page per kind, and the
 * launch button. Shared helpers make the kind buttons and the simpler pages, and their results are
 * copied into the public members through which the editor reaches them. retranslateUi() only sets
 * texts, so it can run again after a language change, but not before setupUi() has made the
 * widgets.
 */
#include "widgets/dialogs/hyperlinkeditwidgetbase.h"

#include "widgets/dialogs/hyperlinkformparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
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
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

using namespace HyperlinkFormParts;

void HyperlinkEditWidgetBase::setupUi(QWidget* widget)
{
    // A name the caller has already given is kept.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("HyperlinkEditWidgetBase"));
    widget->resize(437, 333);

    // Giving the widget to the constructor installs this as its main layout. The inner layouts are
    // made without a parent and get one when addLayout() puts them in place.
    verticalLayout_2 = new QVBoxLayout(widget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));

    horizontalLayout_5 = new QHBoxLayout();
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    imageTL = makeLabel(widget, "imageTL");
    // Stretch 1 here against 4 for the title and body column: 400 pixels would be shared as 80 and
    // 320, as far as the size limits of the widgets allow.
    horizontalLayout_5->addWidget(imageTL, 1);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    titleLE = new QLineEdit(widget);
    titleLE->setObjectName(QStringLiteral("titleLE"));
    verticalLayout->addWidget(titleLE);
    textTE = new QTextEdit(widget);
    textTE->setObjectName(QStringLiteral("textTE"));
    textTE->setFrameShape(QFrame::NoFrame);
    textTE->setFrameShadow(QFrame::Plain);
    verticalLayout->addWidget(textTE);
    horizontalLayout_5->addLayout(verticalLayout, 4);
    verticalLayout_2->addLayout(horizontalLayout_5);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    const KindButtons kinds = addKindButtons(widget, "hboxLayout");
    hyperlinkTypeBG = kinds.group;
    hboxLayout = kinds.layout;
    fileTypeRB = kinds.file;
    webTypeRB = kinds.web;
    mailTypeRB = kinds.mail;
    ideaTypeRB = kinds.idea;
    otherTypeRB = kinds.other;
    // One kind is checked from the start, so commitLink() finds a checked button even before a
    // link is loaded.
    otherTypeRB->setChecked(true);
    horizontalLayout->addWidget(hyperlinkTypeBG);
    verticalLayout_2->addLayout(horizontalLayout);

    widgetStack = new QStackedWidget(widget);
    widgetStack->setObjectName(QStringLiteral("widgetStack"));
    widgetStack->setFrameShape(QFrame::NoFrame);

    // Made without a parent; the stack takes ownership when the page is added below.
    filePage = new QWidget();
    filePage->setObjectName(QStringLiteral("filePage"));
    verticalLayout_4 = new QVBoxLayout(filePage);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    textLabel1 = makeLabel(filePage, "textLabel1");
    horizontalLayout_2->addWidget(textLabel1);
    fileNameLE = new QLineEdit(filePage);
    fileNameLE->setObjectName(QStringLiteral("fileNameLE"));
    horizontalLayout_2->addWidget(fileNameLE);
    // Makes a mnemonic in the label's text move the focus to the file name field.
    textLabel1->setBuddy(fileNameLE);
    verticalLayout_4->addLayout(horizontalLayout_2);
    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    fileContainedCB = new QCheckBox(filePage);
    fileContainedCB->setObjectName(QStringLiteral("fileContainedCB"));
    horizontalLayout_3->addWidget(fileContainedCB);
    // The expanding spacer takes the spare width, keeping the check box at the left and the two
    // buttons at the right.
    horizontalLayout_3->addItem(new QSpacerItem(51, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    saveFilePB = makeButton(filePage, "saveFilePB");
    horizontalLayout_3->addWidget(saveFilePB);
    browseFileNamePB = makeButton(filePage, "browseFileNamePB");
    horizontalLayout_3->addWidget(browseFileNamePB);
    verticalLayout_4->addLayout(horizontalLayout_3);
    // Takes the spare height, so the two rows stay together at the top of the page.
    verticalLayout_4->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The editor selects pages by index, so the order of the pages in the stack must agree with
    // the page constants it uses. The file page is added first and has index 0.
    widgetStack->addWidget(filePage);

    const LinePage http = addLinePage(widgetStack, "httpPage", "gridLayout", "textLabel2", "addressLE", true);
    httpPage = http.page;
    gridLayout = http.layout;
    textLabel2 = http.label;
    addressLE = http.edit;
    const LinePage mail = addLinePage(widgetStack, "mailtoPage", "gridLayout1", "textLabel3", "emailAddressLE", true);
    mailtoPage = mail.page;
    gridLayout1 = mail.layout;
    textLabel3 = mail.label;
    emailAddressLE = mail.edit;
    const LinePage url = addLinePage(widgetStack, "urlPage", "gridLayout2", "textLabel4", "urlPathLE", true);
    urlPage = url.page;
    gridLayout2 = url.layout;
    textLabel4 = url.label;
    urlPathLE = url.edit;

    const ComboPage idea = addComboPage(widgetStack, "ideaPage", "gridLayout3", "textLabel1_2", "ideaCB", true);
    ideaPage = idea.page;
    gridLayout3 = idea.layout;
    textLabel1_2 = idea.label;
    ideaCB = idea.combo;
    verticalLayout_2->addWidget(widgetStack);

    horizontalLayout_4 = new QHBoxLayout();
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    launchPB = makeButton(widget, "launchPB");
    horizontalLayout_4->addWidget(launchPB);
    verticalLayout_2->addLayout(horizontalLayout_4);

    // Must come after the last widget is made, because it uses the pointers without testing them.
    retranslateUi(widget);
    // Only a starting page; the editor's init() chooses the one that fits the link.
    widgetStack->setCurrentIndex(1);

    // Each call places its second widget right after its first, so the calls have to run in chain
    // order. A new field needs the link before it and the one after it changed together. Fields on
    // pages that are not showing are passed over when tabbing.
    QWidget::setTabOrder(fileTypeRB, webTypeRB);
    QWidget::setTabOrder(webTypeRB, mailTypeRB);
    QWidget::setTabOrder(mailTypeRB, ideaTypeRB);
    QWidget::setTabOrder(ideaTypeRB, otherTypeRB);
    QWidget::setTabOrder(otherTypeRB, addressLE);
    QWidget::setTabOrder(addressLE, emailAddressLE);
    QWidget::setTabOrder(emailAddressLE, urlPathLE);
    QWidget::setTabOrder(urlPathLE, ideaCB);
    QWidget::setTabOrder(ideaCB, fileNameLE);
    QWidget::setTabOrder(fileNameLE, fileContainedCB);
    QWidget::setTabOrder(fileContainedCB, saveFilePB);
    QWidget::setTabOrder(saveFilePB, browseFileNamePB);
    QWidget::setTabOrder(browseFileNamePB, launchPB);
}

void HyperlinkEditWidgetBase::retranslateUi(QWidget*)
{
    // The context is part of the lookup key: a translation filed under another context is not
    // found, and the English text is shown. The retranslate() call below names the same context.
    const auto tr = [](const char* text) { return QCoreApplication::translate("HyperlinkEditWidgetBase", text); };
    titleLE->setToolTip(tr("Title of the Hyperlink"));
    hyperlinkTypeBG->setTitle(tr("Hyperlink Type"));
    // For a file link, the text given to browseFileNamePB here is replaced by updateLinkFields(),
    // which chooses between loading and browsing. After a repeated call the button needs that
    // refresh again.
    retranslate("HyperlinkEditWidgetBase",
                { fileTypeRB, webTypeRB, mailTypeRB, ideaTypeRB, otherTypeRB, textLabel1, fileContainedCB, saveFilePB,
                  browseFileNamePB, textLabel2, textLabel3, textLabel4, textLabel1_2 });
    // The ampersand makes G the button's shortcut letter; a literal ampersand would have to be
    // doubled.
    launchPB->setText(tr("&Go"));
}

} // namespace Ui
