/*
 * Builds the widgets of the image editor's form and gives them their texts. setupUi creates the
 * tree from the outside in: a tab widget with a picture page and a reference page, each page
 * filled row by row, then the keyboard order. It ends by calling retranslateUi, which can run
 * again later because it creates nothing. No signals are connected and no icons are set here;
 * whoever holds the form does that through the public pointers.
 */
#include "editing/docui/ideaimageeditbase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

namespace {

// Appends to the end of the row, so the order of the calls is the order of the buttons from left
// to right. The button has no text until retranslateUi runs.
QToolButton* toolButton(QWidget* parent, QHBoxLayout* row, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    row->addWidget(button);
    return button;
}

} // namespace

// Must run before any of the pointers is used. Every widget ends up below the form in Qt's parent
// tree, which deletes them with it; nothing here is to be deleted by hand.
void IdeaImageEditBase::setupUi(QWidget* form)
{
    // A name the caller has already given the form is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("IdeaImageEditBase"));
    form->resize(556, 451);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    tabWidget = new QTabWidget(form);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));

    // Made without a parent: addTab below hands the page to the tab widget, which then owns it.
    imageTab = new QWidget();
    imageTab->setObjectName(QStringLiteral("imageTab"));
    verticalLayout_4 = new QVBoxLayout(imageTab);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));

    // The row starts without a parent and joins the page through addLayout. Its widgets are
    // children of the page from the start, not of the row.
    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    titleTL = new QLabel(imageTab);
    titleTL->setObjectName(QStringLiteral("titleTL"));
    horizontalLayout_3->addWidget(titleTL);
    titleLE = new QLineEdit(imageTab);
    titleLE->setObjectName(QStringLiteral("titleLE"));
    horizontalLayout_3->addWidget(titleLE);
    zoomInTB = toolButton(imageTab, horizontalLayout_3, "zoomInTB");
    zoomOutTB = toolButton(imageTab, horizontalLayout_3, "zoomOutTB");
    zoomPercentCB = new QComboBox(imageTab);
    zoomPercentCB->setObjectName(QStringLiteral("zoomPercentCB"));
    horizontalLayout_3->addWidget(zoomPercentCB);
    verticalLayout_4->addLayout(horizontalLayout_3);

    imageSA = new QScrollArea(imageTab);
    imageSA->setObjectName(QStringLiteral("imageSA"));
    imageSA->setFrameShape(QFrame::NoFrame);
    imageSA->setFrameShadow(QFrame::Plain);
    imageSA->setLineWidth(0);
    // The contents follow the size of the viewport, so the geometry set below is only a starting
    // value. Scroll bars appear once the contents' minimum size exceeds the viewport.
    imageSA->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(QRect(0, 0, 510, 250));
    verticalLayout_3 = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    imageTL = new QLabel(scrollAreaWidgetContents);
    imageTL->setObjectName(QStringLiteral("imageTL"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setVerticalStretch(1);
    imageTL->setSizePolicy(policy);
    imageTL->setFrameShape(QFrame::NoFrame);
    imageTL->setLineWidth(0);
    // A picture smaller than the label sits in its middle instead of at the left edge.
    imageTL->setAlignment(Qt::AlignCenter);
    verticalLayout_3->addWidget(imageTL);
    // Comes after the contents have their layout: a layout added to them later would leave the
    // contents invisible in the scroll area.
    imageSA->setWidget(scrollAreaWidgetContents);
    verticalLayout_4->addWidget(imageSA);

    frameWithInfo = new QFrame(imageTab);
    frameWithInfo->setObjectName(QStringLiteral("frameWithInfo"));
    horizontalLayout = new QHBoxLayout(frameWithInfo);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    imgSzTL = new QLabel(frameWithInfo);
    imgSzTL->setObjectName(QStringLiteral("imgSzTL"));
    horizontalLayout->addWidget(imgSzTL);
    imageSizeTL = new QLabel(frameWithInfo);
    imageSizeTL->setObjectName(QStringLiteral("imageSizeTL"));
    horizontalLayout->addWidget(imageSizeTL);
    // The expanding space takes the spare width, which keeps the size text at the left and the
    // frame number and buttons at the right.
    horizontalLayout->addItem(new QSpacerItem(70, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    frameNoSB = new QSpinBox(frameWithInfo);
    frameNoSB->setObjectName(QStringLiteral("frameNoSB"));
    // The range begins one below frame 0, so stepping down from the first frame yields -1 instead
    // of stopping, and the editor can wrap round. The upper end is a fixed bound and does not
    // follow the length of an animation.
    frameNoSB->setRange(-1, 99999999);
    horizontalLayout->addWidget(frameNoSB);
    startStopTB = toolButton(frameWithInfo, horizontalLayout, "startStopTB");
    saveAsTB = toolButton(frameWithInfo, horizontalLayout, "saveAsTB");
    browseTB = toolButton(frameWithInfo, horizontalLayout, "browseTB");
    copyTB = toolButton(frameWithInfo, horizontalLayout, "copyTB");
    pasteTB = toolButton(frameWithInfo, horizontalLayout, "pasteTB");
    verticalLayout_4->addWidget(frameWithInfo);

    horizontalLayoutCaption = new QHBoxLayout();
    horizontalLayoutCaption->setObjectName(QStringLiteral("horizontalLayoutCaption"));
    imageSetCB = new QComboBox(imageTab);
    imageSetCB->setObjectName(QStringLiteral("imageSetCB"));
    horizontalLayoutCaption->addWidget(imageSetCB);
    imageNoTL = new QLabel(imageTab);
    imageNoTL->setObjectName(QStringLiteral("imageNoTL"));
    // Keeps a little width for the number even when its text is empty.
    imageNoTL->setMinimumSize(QSize(10, 0));
    horizontalLayoutCaption->addWidget(imageNoTL);
    captionLE = new QLineEdit(imageTab);
    captionLE->setObjectName(QStringLiteral("captionLE"));
    horizontalLayoutCaption->addWidget(captionLE);
    verticalLayout_4->addLayout(horizontalLayoutCaption);
    tabWidget->addTab(imageTab, QString());

    referenceTab = new QWidget();
    referenceTab->setObjectName(QStringLiteral("referenceTab"));
    verticalLayout_2 = new QVBoxLayout(referenceTab);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    // The frame gets an empty row without margins and no widgets of its own, so it is a place for
    // contents added from outside.
    frameWithRefData = new QFrame(referenceTab);
    frameWithRefData->setObjectName(QStringLiteral("frameWithRefData"));
    horizontalLayout_2 = new QHBoxLayout(frameWithRefData);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(7);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    verticalLayout_2->addWidget(frameWithRefData);
    tabWidget->addTab(referenceTab, QString());
    verticalLayout->addWidget(tabWidget);

    // Makes the "&T" in the label's text work: Alt+T moves the focus to the title field, as a
    // label needs a buddy for its shortcut.
    titleTL->setBuddy(titleLE);
    imgSzTL->setBuddy(imageSizeTL);
    // Each call links only two widgets, so the chain is built from neighbours: the 12 entries give
    // 11 calls, from title and zoom in to paste, image set and caption. A new widget belongs in
    // this list at its place. The loop runs after addTab because both widgets of a pair must be in
    // the same window.
    QWidget* const order[] = { titleLE, zoomInTB, zoomOutTB, zoomPercentCB, frameNoSB, startStopTB,
                               saveAsTB, browseTB, copyTB, pasteTB, imageSetCB, captionLE };
    for (std::size_t index = 1; index < std::size(order); ++index)
        QWidget::setTabOrder(order[index - 1], order[index]);
    tabWidget->setCurrentIndex(0);
    // Comes last, since it dereferences the widgets and finds the pages by their position in the
    // tab widget.
    retranslateUi(form);
}

// Sets texts only, but a repeated call also puts back the starting texts of labels that change in
// use: "N x M" for the size, "<nr>" for the number and "&Start" on the playback button. The caller
// has to fill those in again afterwards.
void IdeaImageEditBase::retranslateUi(QWidget* form)
{
    // The form is no QObject and has no tr of its own. The context string must stay as it is, or
    // existing translations are no longer found.
    const auto tr = [](const char* text) { return QCoreApplication::translate("IdeaImageEditBase", text); };
    form->setWindowTitle(tr("Form"));
    titleTL->setText(tr("Idea &Title:"));
    titleLE->setPlaceholderText(tr("[Idea Title]"));
    zoomInTB->setText(tr("&Zoom In"));
    zoomOutTB->setText(tr("&Zoom Out"));
    imgSzTL->setText(tr("Image Information:"));
    imageSizeTL->setText(tr("N x M"));
    startStopTB->setText(tr("&Start"));
    saveAsTB->setText(tr("&Save"));
    saveAsTB->setToolTip(tr("Save Image As..."));
    browseTB->setText(tr("&Open"));
    browseTB->setToolTip(tr("Load a different image..."));
    copyTB->setText(tr("&Copy"));
    copyTB->setToolTip(tr("Copy image to clipboard."));
    pasteTB->setText(tr("&Paste"));
    pasteTB->setToolTip(tr("Paste image from clipboard."));
    imageNoTL->setText(tr("<nr>"));
    captionLE->setPlaceholderText(tr("[Caption]"));
    // Looked up by page rather than by a fixed index, so the texts stay with their pages if the
    // tabs are reordered.
    tabWidget->setTabText(tabWidget->indexOf(imageTab), tr("&Image"));
    tabWidget->setTabText(tabWidget->indexOf(referenceTab), tr("&Reference"));
}

} // namespace Ui
