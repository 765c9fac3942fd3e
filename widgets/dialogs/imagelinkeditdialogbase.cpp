/*
 * Builds the widget tree of the image link dialog: a file name group on top, an information group
 * and a size and alignment group below it on the left, a framed preview on the right, OK and
 * Cancel at the bottom. setupUi() creates the widgets, stores them in the public members and
 * places them in nested grids, then has retranslateUi() fill in the texts. The widgets are
 * children of the dialog or of a group in it and die with it. No signal is connected here, so the
 * buttons have no effect until the form's user connects them.
 */
#include "widgets/dialogs/imagelinkeditdialogbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Ui {

namespace {

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(false);
    return label;
}

// The width is a size hint, not a limit: with the Expanding policy the spacer takes up spare width
// and pushes its neighbours apart. The layout it is added to takes ownership.
QSpacerItem* horizontalSpacer(int width)
{
    return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

// Call it once per dialog and before using a member: until then the members are null, and a second
// call would build a second set of widgets over the first.
void ImageLinkEditDialogBase::setupUi(QDialog* dialog)
{
    // A name the caller has already given is kept, so style sheets and findChild() lookups that
    // use it still work.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ImageLinkEditDialogBase"));
    dialog->resize(573, 457);
    dialog->setSizeGripEnabled(false);

    gridLayout_3 = new QGridLayout(dialog);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));

    fileNameGB = new QGroupBox(dialog);
    fileNameGB->setObjectName(QStringLiteral("fileNameGB"));
    fileNameGB->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
    gridLayout = new QGridLayout(fileNameGB);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    fileNameLE = new QLineEdit(fileNameGB);
    fileNameLE->setObjectName(QStringLiteral("fileNameLE"));
    // Spans the four columns that the row below fills with check box, spacer, Save and Browse, so
    // the line edit runs the full width of the group.
    gridLayout->addWidget(fileNameLE, 0, 0, 1, 4);
    fileContainedCB = new QCheckBox(fileNameGB);
    fileContainedCB->setObjectName(QStringLiteral("fileContainedCB"));
    gridLayout->addWidget(fileContainedCB, 1, 0);
    gridLayout->addItem(horizontalSpacer(31), 1, 1);
    saveFilePB = new QPushButton(fileNameGB);
    saveFilePB->setObjectName(QStringLiteral("saveFilePB"));
    gridLayout->addWidget(saveFilePB, 1, 2);
    browsePB = new QPushButton(fileNameGB);
    browsePB->setObjectName(QStringLiteral("browsePB"));
    gridLayout->addWidget(browsePB, 1, 3);
    gridLayout_3->addWidget(fileNameGB, 0, 0, 1, 4);

    groupBox = new QGroupBox(dialog);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    gridLayout_1 = new QGridLayout(groupBox);
    gridLayout_1->setObjectName(QStringLiteral("gridLayout_1"));
    // Each row pairs a caption in column 0 with its value in column 1; retranslateUi() gives the
    // value labels a neutral text until real data is set.
    label_2 = makeLabel(groupBox, "label_2");
    gridLayout_1->addWidget(label_2, 0, 0);
    nameTL = makeLabel(groupBox, "nameTL");
    gridLayout_1->addWidget(nameTL, 0, 1);
    label = makeLabel(groupBox, "label");
    gridLayout_1->addWidget(label, 1, 0);
    geometryTL = makeLabel(groupBox, "geometryTL");
    gridLayout_1->addWidget(geometryTL, 1, 1);
    label_3 = makeLabel(groupBox, "label_3");
    gridLayout_1->addWidget(label_3, 2, 0);
    formatTL = makeLabel(groupBox, "formatTL");
    gridLayout_1->addWidget(formatTL, 2, 1);
    label_5 = makeLabel(groupBox, "label_5");
    gridLayout_1->addWidget(label_5, 3, 0);
    sizeTL = makeLabel(groupBox, "sizeTL");
    gridLayout_1->addWidget(sizeTL, 3, 1);
    gridLayout_3->addWidget(groupBox, 1, 0);
    gridLayout_3->addItem(horizontalSpacer(104), 1, 1);

    frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(4);
    frame->setMinimumSize(256, 256);
    frame->setSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding));
    verticalLayout = new QVBoxLayout(frame);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    previewPixmapLabel = makeLabel(frame, "previewPixmapLabel");
    // 234 is 22 less than the frame's minimum of 256, which leaves 11 pixels on each side for
    // margins and border before the frame has to grow.
    previewPixmapLabel->setMinimumSize(234, 234);
    previewPixmapLabel->setFrameShape(QFrame::Box);
    previewPixmapLabel->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(previewPixmapLabel);
    // Starts in row 1 and spans two rows, so the preview stands beside both the information group
    // and the size group.
    gridLayout_3->addWidget(frame, 1, 3, 2, 1);

    groupBox1 = new QGroupBox(dialog);
    groupBox1->setObjectName(QStringLiteral("groupBox1"));
    gridLayout_2 = new QGridLayout(groupBox1);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    textLabel2 = makeLabel(groupBox1, "textLabel2");
    gridLayout_2->addWidget(textLabel2, 0, 0);
    heightSB = new QSpinBox(groupBox1);
    heightSB->setObjectName(QStringLiteral("heightSB"));
    // A spin box stops at 99 by default and would clamp larger sizes.
    heightSB->setMaximum(99999);
    gridLayout_2->addWidget(heightSB, 0, 1);
    textLabel3 = makeLabel(groupBox1, "textLabel3");
    gridLayout_2->addWidget(textLabel3, 0, 2);
    widthSB = new QSpinBox(groupBox1);
    widthSB->setObjectName(QStringLiteral("widthSB"));
    widthSB->setMaximum(99999);
    gridLayout_2->addWidget(widthSB, 0, 3);
    textLabel2->setBuddy(heightSB);
    textLabel3->setBuddy(heightSB);
    gridLayout_2->addItem(new QSpacerItem(52, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    maintainAspectRatioCB = new QCheckBox(groupBox1);
    maintainAspectRatioCB->setObjectName(QStringLiteral("maintainAspectRatioCB"));
    gridLayout_2->addWidget(maintainAspectRatioCB, 1, 1, 1, 3);
    alignmentTL = makeLabel(groupBox1, "alignmentTL");
    gridLayout_2->addWidget(alignmentTL, 2, 0);
    alignmentCB = new QComboBox(groupBox1);
    alignmentCB->setObjectName(QStringLiteral("alignmentCB"));
    gridLayout_2->addWidget(alignmentCB, 2, 1, 1, 2);
    alignmentTL->setBuddy(alignmentCB);
    borderSizeTL = makeLabel(groupBox1, "borderSizeTL");
    gridLayout_2->addWidget(borderSizeTL, 3, 0);
    borderSizeSB = new QSpinBox(groupBox1);
    borderSizeSB->setObjectName(QStringLiteral("borderSizeSB"));
    gridLayout_2->addWidget(borderSizeSB, 3, 1, 1, 2);
    borderSizeTL->setBuddy(borderSizeSB);
    // Made without a parent because it is nested: addLayout() below hands it to gridLayout_2.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    copyImageToClipboardPB = new QPushButton(groupBox1);
    copyImageToClipboardPB->setObjectName(QStringLiteral("copyImageToClipboardPB"));
    horizontalLayout->addWidget(copyImageToClipboardPB);
    horizontalLayout->addItem(horizontalSpacer(40));
    gridLayout_2->addLayout(horizontalLayout, 4, 0, 1, 3);
    gridLayout_3->addWidget(groupBox1, 2, 0, 1, 2);
    gridLayout_3->addItem(horizontalSpacer(0), 2, 2);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    gridLayout_3->addWidget(buttonBox, 3, 3);

    // Has to come after the last widget is created, since it dereferences the members.
    retranslateUi(dialog);

    // Each call puts the second widget right after the first, so the pairs form one chain and must
    // stay in this order. It follows the form from top to bottom.
    QWidget::setTabOrder(fileNameLE, fileContainedCB);
    QWidget::setTabOrder(fileContainedCB, saveFilePB);
    QWidget::setTabOrder(saveFilePB, browsePB);
    QWidget::setTabOrder(browsePB, heightSB);
    QWidget::setTabOrder(heightSB, widthSB);
    QWidget::setTabOrder(widthSB, maintainAspectRatioCB);
    QWidget::setTabOrder(maintainAspectRatioCB, alignmentCB);
    QWidget::setTabOrder(alignmentCB, borderSizeSB);
    QWidget::setTabOrder(borderSizeSB, copyImageToClipboardPB);
}

// Can be called again after a language change, but it also resets the four value labels to their
// starting text, so the image data must be set again afterwards.
void ImageLinkEditDialogBase::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("ImageLinkEditDialogBase", text); };
    dialog->setWindowTitle(tr("Image Parameters"));
    fileNameGB->setTitle(tr("&Filename"));
    fileContainedCB->setText(tr("Document &contains the image"));
    fileContainedCB->setShortcut(QKeySequence(tr("Alt+C")));
    saveFilePB->setText(tr("&Save..."));
    // The shortcut comes after the text because setText() derives a shortcut from the ampersand
    // and replaces the one in place. The separate string lets a translation choose a key that
    // differs from the letter marked in the text.
    saveFilePB->setShortcut(QKeySequence(tr("Alt+S")));
    browsePB->setText(tr("&Browse..."));
    browsePB->setShortcut(QKeySequence(tr("Alt+B")));
    groupBox->setTitle(tr("Image Information"));
    label_2->setText(tr("Name:"));
    nameTL->setText(tr("unknown"));
    label->setText(tr("Geometry:"));
    geometryTL->setText(tr("unknown"));
    label_3->setText(tr("Format:"));
    formatTL->setText(tr("unknown"));
    label_5->setText(tr("Size:"));
    sizeTL->setText(tr("unknown"));
    groupBox1->setTitle(tr("Image Parameters"));
    textLabel2->setText(tr("V&isible Size:"));
    textLabel3->setText(tr("x"));
    maintainAspectRatioCB->setText(tr("Maintain aspect ratio"));
    alignmentTL->setText(tr("A&lignment:"));
    borderSizeTL->setText(tr("B&order size:"));
    copyImageToClipboardPB->setText(tr("&Copy to Clipboard"));
}

} // namespace Ui
