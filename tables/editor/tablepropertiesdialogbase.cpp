/*
 * Builds the dialog's widget tree in code: a tab widget with general, defaults and printing border
 * pages above a row of standard buttons. setupUi creates and nests the widgets without texts, then
 * calls retranslateUi, which fills in the texts and can be run again after a language change. Both
 * work on the same public widget pointers, so retranslateUi must not run before setupUi has set
 * them. Ownership passes to the Qt parents, and nothing here is deleted by hand.
 */
#include "tables/editor/tablepropertiesdialogbase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Ui {

namespace {

// Creates a child widget and gives it an object name, which connectSlotsByName, findChild and
// style sheets go by. The parent owns the result; with a null parent the caller must place it
// somewhere that takes ownership.
template <typename Widget>
Widget* made(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A framed 32 by 32 colour sample. Scaled contents stretch whatever pixmap is set to the label's
// area, so even a tiny single-colour pixmap fills it.
QLabel* swatch(QWidget* parent, const char* name)
{
    auto* label = made<QLabel>(parent, name);
    label->setFixedSize(32, 32);
    label->setFrameShape(QFrame::Box);
    label->setScaledContents(true);
    label->setWordWrap(false);
    return label;
}

} // namespace

// Call it once for a dialog: a second call would create a second set of widgets, and the dialog
// already has its layout.
void TablePropertiesDialogBase::setupUi(QDialog* dialog)
{
    // A name the caller has set before is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("TablePropertiesDialogBase"));
    dialog->resize(454, 335);
    dialog->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(dialog);
    propertiesTW = made<QTabWidget>(dialog, "propertiesTW");

    // The page starts without a parent; addTab below hands it to the tab widget, which then owns
    // it.
    generalTab = made<QWidget>(nullptr, "generalTab");
    auto* generalLayout = new QGridLayout(generalTab);
    label_4 = made<QLabel>(generalTab, "label_4");
    tableTitleLE = made<QLineEdit>(generalTab, "tableTitleLE");
    // The buddy receives the focus when the label's mnemonic is pressed. The mnemonic itself
    // arrives with the text in retranslateUi.
    label_4->setBuddy(tableTitleLE);
    label_5 = made<QLabel>(generalTab, "label_5");
    tableNotesPTE = made<QPlainTextEdit>(generalTab, "tableNotesPTE");
    label_5->setBuddy(tableNotesPTE);
    generalLayout->addWidget(label_4, 0, 0);
    generalLayout->addWidget(tableTitleLE, 0, 1);
    // Spans one row and two columns, so the notes label stands above its editor, not beside it.
    generalLayout->addWidget(label_5, 1, 0, 1, 2);
    generalLayout->addWidget(tableNotesPTE, 2, 0, 1, 2);
    // The tab title stays empty until retranslateUi looks the page up and names it.
    propertiesTW->addTab(generalTab, QString());

    defaultsTab = made<QWidget>(nullptr, "defaultsTab");
    auto* defaultsLayout = new QVBoxLayout(defaultsTab);
    auto* fontRow = new QHBoxLayout();
    label_10 = made<QLabel>(defaultsTab, "label_10");
    fontLE = made<QLineEdit>(defaultsTab, "fontLE");
    label_10->setBuddy(fontLE);
    chooseFontPB = made<QPushButton>(defaultsTab, "chooseFontPB");
    fontRow->addWidget(label_10);
    fontRow->addWidget(fontLE);
    fontRow->addWidget(chooseFontPB);
    defaultsLayout->addLayout(fontRow);
    auto* colors = new QGridLayout();
    label_11 = made<QLabel>(defaultsTab, "label_11");
    backgroundColorTL = swatch(defaultsTab, "backgroundColorTL");
    chooseBackgroundColorPB = made<QPushButton>(defaultsTab, "chooseBackgroundColorPB");
    // The button is the buddy because the swatch is a plain label and takes no keyboard focus.
    label_11->setBuddy(chooseBackgroundColorPB);
    label_12 = made<QLabel>(defaultsTab, "label_12");
    textColorTL = swatch(defaultsTab, "textColorTL");
    chooseTextColorPB = made<QPushButton>(defaultsTab, "chooseTextColorPB");
    label_12->setBuddy(chooseTextColorPB);
    colors->addWidget(label_11, 0, 0);
    colors->addWidget(backgroundColorTL, 0, 1);
    colors->addWidget(chooseBackgroundColorPB, 0, 2);
    colors->addWidget(label_12, 1, 0);
    colors->addWidget(textColorTL, 1, 1);
    colors->addWidget(chooseTextColorPB, 1, 2);
    defaultsLayout->addLayout(colors);
    label_8 = made<QLabel>(defaultsTab, "label_8");
    defaultsLayout->addWidget(label_8);
    // Takes up the spare height, so the rows above stay together at the top.
    defaultsLayout->addStretch(1);
    propertiesTW->addTab(defaultsTab, QString());

    borderTab = made<QWidget>(nullptr, "borderTab");
    auto* borderLayout = new QFormLayout(borderTab);
    label_2 = made<QLabel>(borderTab, "label_2");
    auto* widthRow = new QHBoxLayout();
    borderWidthSB = made<QSpinBox>(borderTab, "borderWidthSB");
    label_2->setBuddy(borderWidthSB);
    label_6 = made<QLabel>(borderTab, "label_6");
    widthRow->addWidget(borderWidthSB);
    widthRow->addWidget(label_6);
    borderLayout->addRow(label_2, widthRow);
    label_3 = made<QLabel>(borderTab, "label_3");
    auto* colorRow = new QHBoxLayout();
    borderColorTL = swatch(borderTab, "borderColorTL");
    chooseBorderColorPB = made<QPushButton>(borderTab, "chooseBorderColorPB");
    label_3->setBuddy(chooseBorderColorPB);
    colorRow->addWidget(borderColorTL);
    colorRow->addWidget(chooseBorderColorPB);
    borderLayout->addRow(label_3, colorRow);
    label = made<QLabel>(borderTab, "label");
    auto* paddingRow = new QHBoxLayout();
    cellPaddingSB = made<QSpinBox>(borderTab, "cellPaddingSB");
    label->setBuddy(cellPaddingSB);
    label_7 = made<QLabel>(borderTab, "label_7");
    paddingRow->addWidget(cellPaddingSB);
    paddingRow->addWidget(label_7);
    borderLayout->addRow(label, paddingRow);
    propertiesTW->addTab(borderTab, QString());
    layout->addWidget(propertiesTW);

    buttonBox = made<QDialogButtonBox>(dialog, "buttonBox");
    // Qt supplies the texts of the standard buttons, so retranslateUi does not set them.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    layout->addWidget(buttonBox);

    // Each call puts the second widget right after the first, so the calls form one chain and must
    // stay in this order. Both widgets must already be in the same window, which for the page
    // contents holds only after addTab.
    QWidget::setTabOrder(propertiesTW, tableTitleLE);
    QWidget::setTabOrder(tableTitleLE, tableNotesPTE);
    QWidget::setTabOrder(tableNotesPTE, fontLE);
    QWidget::setTabOrder(fontLE, chooseFontPB);
    QWidget::setTabOrder(chooseFontPB, chooseBackgroundColorPB);
    QWidget::setTabOrder(chooseBackgroundColorPB, chooseTextColorPB);
    QWidget::setTabOrder(chooseTextColorPB, borderWidthSB);
    QWidget::setTabOrder(borderWidthSB, chooseBorderColorPB);
    QWidget::setTabOrder(chooseBorderColorPB, cellPaddingSB);

    retranslateUi(dialog);
    // Opens on the second tab, not on the general page that was added first.
    propertiesTW->setCurrentWidget(defaultsTab);
    // Has to come after the children exist and have their names, since it matches slots of the
    // dialog against those names.
    QMetaObject::connectSlotsByName(dialog);
}

void TablePropertiesDialogBase::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("TablePropertiesDialogBase", text); };
    dialog->setWindowTitle(tr("Table Properties"));
    label_4->setText(tr("&Title:"));
    label_5->setText(tr("&Notes:"));
    label_10->setText(tr("F&ont:"));
    // The three choose buttons on the defaults page differ only in their mnemonic letter, o, C and
    // h, so each is a separate string to translate.
    chooseFontPB->setText(tr("Ch&oose..."));
    label_11->setText(tr("&Background Color:"));
    chooseBackgroundColorPB->setText(tr("&Choose..."));
    label_12->setText(tr("T&ext Color:"));
    chooseTextColorPB->setText(tr("C&hoose..."));
    label_8->setText(tr("These default settings will be used for new cells."));
    label_2->setText(tr("Border &Width:"));
    label_6->setText(tr("Pixels"));
    label_3->setText(tr("Border &Color:"));
    // Has no mnemonic of its own; the one of its label leads here through the buddy.
    chooseBorderColorPB->setText(tr("Choose..."));
    label->setText(tr("Cell P&adding:"));
    label_7->setText(tr("Pixels"));
    // Tabs are found by their page and not by a fixed number, so the titles stay right when pages
    // are reordered.
    propertiesTW->setTabText(propertiesTW->indexOf(generalTab), tr("&General"));
    propertiesTW->setTabText(propertiesTW->indexOf(defaultsTab), tr("&Defaults"));
    propertiesTW->setTabText(propertiesTW->indexOf(borderTab), tr("Printing B&order"));
}

} // namespace Ui
