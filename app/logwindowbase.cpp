/*
 * Builds the widgets of the log window by hand and puts two pages into one stacked widget, logSW.
 * setupUi() creates everything and then calls retranslateUi() for the texts, so that method needs
 * a completed setupUi(). No signals are connected and no progress is shown here; the owner does
 * that through the public widget pointers.
 */
#include "app/logwindowbase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Orbel::UIUtil {

namespace {

// The parent may be null, as for the two pages, which belong to nobody until logSW->addWidget()
// adopts them.
template <typename Widget>
Widget* named(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Passing the parent installs the layout as that widget's top layout, so this suits only one
// layout per widget. The button rows are nested and are made without a parent.
template <typename Layout>
Layout* namedLayout(QWidget* parent, const char* name)
{
    auto* layout = new Layout(parent);
    layout->setObjectName(QLatin1String(name));
    return layout;
}

QString text(const char* source)
{
    return QCoreApplication::translate("LogWindowBase", source);
}

} // namespace

void LogWindowBase::setupUi(QWidget* form)
{
    // A name the caller has already given is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("LogWindowBase"));
    form->resize(947, 599);

    verticalLayout_3 = namedLayout<QVBoxLayout>(form, "verticalLayout_3");
    logSW = named<QStackedWidget>(form, "logSW");

    page = named<QWidget>(nullptr, "page");
    verticalLayout = namedLayout<QVBoxLayout>(page, "verticalLayout");
    // The expanding spacer takes up the free height and keeps the step line and progress bar at
    // the bottom.
    verticalLayout->addItem(new QSpacerItem(20, 512, QSizePolicy::Minimum, QSizePolicy::Expanding));
    logStepTL = named<QLabel>(page, "logStepTL");
    logStepTL->setWordWrap(true);
    verticalLayout->addWidget(logStepTL);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    logProgressBar = named<QProgressBar>(page, "logProgressBar");
    horizontalLayout->addWidget(logProgressBar);
    showDetailsTB = named<QToolButton>(page, "showDetailsTB");
    cancelTB = named<QToolButton>(page, "cancelTB");
    retryTB = named<QToolButton>(page, "retryTB");
    hideTB = named<QToolButton>(page, "hideTB");
    logoutTB = named<QToolButton>(page, "logoutTB");
    quitTB = named<QToolButton>(page, "quitTB");
    for (QToolButton* button : { showDetailsTB, cancelTB, retryTB, hideTB, logoutTB, quitTB })
        horizontalLayout->addWidget(button);
    verticalLayout->addLayout(horizontalLayout);
    // The first page added becomes the current one, so the window starts on the compact page.
    logSW->addWidget(page);

    page_2 = named<QWidget>(nullptr, "page_2");
    verticalLayout_2 = namedLayout<QVBoxLayout>(page_2, "verticalLayout_2");
    logTextLabel = named<QLabel>(page_2, "logTextLabel");
    logTextLabel->setWordWrap(true);
    verticalLayout_2->addWidget(logTextLabel);
    logTB = named<QTextBrowser>(page_2, "logTB");
    verticalLayout_2->addWidget(logTB);
    buttonLayout = new QHBoxLayout();
    buttonLayout->setObjectName(QStringLiteral("buttonLayout"));
    logDetailTL = named<QLabel>(page_2, "logDetailTL");
    buttonLayout->addWidget(logDetailTL);
    logDetailCB = named<QComboBox>(page_2, "logDetailCB");
    buttonLayout->addWidget(logDetailCB);
    buttonLayout->addItem(new QSpacerItem(128, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    retryPB = named<QPushButton>(page_2, "retryPB");
    cancelPB = named<QPushButton>(page_2, "cancelPB");
    hidePB = named<QPushButton>(page_2, "hidePB");
    logoutPB = named<QPushButton>(page_2, "logoutPB");
    quitPB = named<QPushButton>(page_2, "quitPB");
    for (QPushButton* button : { retryPB, cancelPB, hidePB, logoutPB, quitPB })
        buttonLayout->addWidget(button);
    verticalLayout_2->addLayout(buttonLayout);
    logSW->addWidget(page_2);

    verticalLayout_3->addWidget(logSW);
    // The buddy makes the "&" in "D&etail:" work: Alt+E moves the focus to the filter box.
    logDetailTL->setBuddy(logDetailCB);
    QWidget::setTabOrder(logDetailCB, retryPB);
    // Tab goes from Retry to Hide and only then to Cancel, although Cancel stands between them on
    // screen.
    QWidget::setTabOrder(retryPB, hidePB);

    retranslateUi(form);
}

// Changes texts only, so it can run again after a language change.
void LogWindowBase::retranslateUi(QWidget* form)
{
    form->setWindowTitle(text("Form"));
    // This label and logTextLabel get filler text, so an owner showing its own messages must set
    // them again after each call.
    logStepTL->setText(text("TextLabel"));
    showDetailsTB->setToolTip(text("Show startup details."));
    showDetailsTB->setText(text("D"));
    cancelTB->setToolTip(text("Cancel"));
    cancelTB->setText(text("C"));
    retryTB->setToolTip(text("Retry"));
    retryTB->setText(text("R"));
    hideTB->setToolTip(text("Hide"));
    hideTB->setText(text("H"));
    logoutTB->setText(text("L"));
    quitTB->setText(text("Q"));
    logTextLabel->setText(text("TextLabel"));
    logDetailTL->setText(text("D&etail:"));
    retryPB->setText(text("Retry"));
    cancelPB->setText(text("Cancel"));
    hidePB->setText(text("Hide"));
    logoutPB->setText(text("Log Out"));
    quitPB->setText(text("Quit"));
}

} // namespace Orbel::UIUtil
