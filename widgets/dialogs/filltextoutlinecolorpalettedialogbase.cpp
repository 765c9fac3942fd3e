/*
 * Builds the palette form on a dialog supplied by the caller: a five-column colour list on the
 * left, a box with the properties of one entry on the right, and the Ok, Cancel and Apply buttons
 * below. setupUi creates the widgets, stores them in the public members and calls retranslateUi
 * last of these, because that function writes through the same pointers. No signals are connected
 * here, so whoever calls setupUi wires the widgets. The widgets end up owned by the dialog through
 * Qt's parent tree, which is why nothing is deleted here.
 */
#include "widgets/dialogs/filltextoutlinecolorpalettedialogbase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Ui {

namespace {

// The object name repeats the member name, so that findChild and style sheets can address the
// widget. The parent owns the label.
QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(false);
    return label;
}

QComboBox* makeCombo(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* makeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

void FillTextOutlineColorPaletteDialogBase::setupUi(QDialog* dialog)
{
    // A name the caller has already set stays; only an unnamed dialog takes this one.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("FillTextOutlineColorPaletteDialogBase"));
    dialog->resize(871, 281);

    // Built with the dialog as parent, this layout becomes the dialog's own. The horizontal one
    // has no parent until addLayout below puts it inside.
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));

    colorListView = new QTreeWidget(dialog);
    colorListView->setObjectName(QStringLiteral("colorListView"));
    // Columns 0 to 4 must agree with the header texts written in retranslateUi.
    colorListView->setColumnCount(5);
    colorListView->setSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding));
    colorListView->setMinimumSize(0, 0);
    // A click selects one cell, not the whole row; currentItem() of the view still gives the item
    // of that row.
    colorListView->setSelectionBehavior(QAbstractItemView::SelectItems);
    colorListView->setSelectionMode(QAbstractItemView::SingleSelection);
    colorListView->setIndentation(10);
    // With sorting on, a click on a header reorders the rows, so the row of an entry does not tell
    // its number.
    colorListView->setSortingEnabled(true);
    colorListView->header()->setVisible(true);
    colorListView->header()->setCascadingSectionResizes(false);
    colorListView->header()->setMinimumSectionSize(20);
    colorListView->header()->setDefaultSectionSize(50);
    horizontalLayout_2->addWidget(colorListView);

    groupBox16 = new QGroupBox(dialog);
    groupBox16->setObjectName(QStringLiteral("groupBox16"));
    gridLayout = new QGridLayout(groupBox16);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // The grid keeps captions in column 0, fields in 1, colour samples in 3 and buttons in 4.
    // Column 2 holds only the spacer and the end of the sample line.
    textLabel2 = makeLabel(groupBox16, "textLabel2");
    gridLayout->addWidget(textLabel2, 0, 0);
    indexL = makeLabel(groupBox16, "indexL");
    gridLayout->addWidget(indexL, 0, 1);

    textLabel3 = makeLabel(groupBox16, "textLabel3");
    gridLayout->addWidget(textLabel3, 1, 0);
    fillColorNameCB = makeCombo(groupBox16, "fillColorNameCB");
    gridLayout->addWidget(fillColorNameCB, 1, 1);
    fillColorSampleL = makeLabel(groupBox16, "fillColorSampleL");
    gridLayout->addWidget(fillColorSampleL, 1, 3);
    chooseFillColorPB = makeButton(groupBox16, "chooseFillColorPB");
    gridLayout->addWidget(chooseFillColorPB, 1, 4);
    textLabel3->setBuddy(fillColorNameCB);

    label = makeLabel(groupBox16, "label");
    gridLayout->addWidget(label, 2, 0);
    textColorNameCB = makeCombo(groupBox16, "textColorNameCB");
    gridLayout->addWidget(textColorNameCB, 2, 1);
    textColorSampleL = makeLabel(groupBox16, "textColorSampleL");
    gridLayout->addWidget(textColorSampleL, 2, 3);
    chooseTextColorPB = makeButton(groupBox16, "chooseTextColorPB");
    gridLayout->addWidget(chooseTextColorPB, 2, 4);
    label->setBuddy(textColorNameCB);

    outlineL = makeLabel(groupBox16, "outlineL");
    // font() gives read access only, so a copy is changed and set back.
    QFont outlineFont = outlineL->font();
    outlineFont.setPointSize(10);
    outlineL->setFont(outlineFont);
    gridLayout->addWidget(outlineL, 3, 0);
    outlineColorNameCB = makeCombo(groupBox16, "outlineColorNameCB");
    gridLayout->addWidget(outlineColorNameCB, 3, 1);
    outlineColorSampleL = makeLabel(groupBox16, "outlineColorSampleL");
    gridLayout->addWidget(outlineColorSampleL, 3, 3);
    chooseOutlineColorPB = makeButton(groupBox16, "chooseOutlineColorPB");
    gridLayout->addWidget(chooseOutlineColorPB, 3, 4);
    outlineL->setBuddy(outlineColorNameCB);

    textLabel4 = makeLabel(groupBox16, "textLabel4");
    gridLayout->addWidget(textLabel4, 4, 0);
    sampleLE = new QLineEdit(groupBox16);
    sampleLE->setObjectName(QStringLiteral("sampleLE"));
    // Spans one row and two columns from column 1, so it ends in column 2, before the colour
    // samples.
    gridLayout->addWidget(sampleLE, 4, 1, 1, 2);
    // Takes up the spare height in row 5, which keeps rows 0 to 4 together at the top. The layout
    // owns the spacer.
    gridLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 2);
    horizontalLayout_2->addWidget(groupBox16);
    verticalLayout->addLayout(horizontalLayout_2);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    verticalLayout->addWidget(buttonBox);

    retranslateUi(dialog);

    // Each call puts its second widget right after its first, so the calls must follow the chain
    // from front to back.
    QWidget::setTabOrder(colorListView, fillColorNameCB);
    QWidget::setTabOrder(fillColorNameCB, chooseFillColorPB);
    QWidget::setTabOrder(chooseFillColorPB, textColorNameCB);
    QWidget::setTabOrder(textColorNameCB, chooseTextColorPB);
    QWidget::setTabOrder(chooseTextColorPB, outlineColorNameCB);
    QWidget::setTabOrder(outlineColorNameCB, chooseOutlineColorPB);
    QWidget::setTabOrder(chooseOutlineColorPB, sampleLE);
}

void FillTextOutlineColorPaletteDialogBase::retranslateUi(QDialog* dialog)
{
    // One context serves all the form texts. Where no translation is found, translate() gives back
    // the source text.
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("FillTextOutlineColorPaletteDialogBase", text);
    };
    dialog->setWindowTitle(tr("Color Palette"));
    QTreeWidgetItem* header = colorListView->headerItem();
    header->setText(0, tr("Index"));
    header->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    header->setText(1, tr("Fill Color"));
    header->setText(2, tr("Text Color"));
    header->setText(3, tr("Outline Color"));
    header->setText(4, tr("Sample"));
    groupBox16->setTitle(tr("Color Properties"));
    textLabel2->setText(tr("Index:  "));
    // A starting text, like the "Sample" texts of the three colour labels: the dialog replaces
    // them with a number and with pixmaps. Calling retranslateUi again brings them back until an
    // entry is shown anew.
    indexL->setText(tr("(1)"));
    // The mnemonics in this box (I, C, E, H, L, O) all differ, so each Alt key has one target;
    // keep that when changing a text.
    textLabel3->setText(tr("F&ill Color:   "));
    fillColorSampleL->setText(tr("Sample"));
    chooseFillColorPB->setText(tr("&Choose..."));
    label->setText(tr("T&ext Color:"));
    textColorSampleL->setText(tr("Sample"));
    chooseTextColorPB->setText(tr("C&hoose..."));
    outlineL->setText(tr("Out&line Color:"));
    outlineColorSampleL->setText(tr("Sample"));
    chooseOutlineColorPB->setText(tr("Ch&oose..."));
    textLabel4->setText(tr("Sample:"));
}

} // namespace Ui
