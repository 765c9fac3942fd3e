/*
 * Builds the widgets of an options page in code, then sets their texts. setupUi() makes the groups
 * from top to bottom, places each in a row of its own, chains the tab order and ends with
 * retranslateUi(), which touches texts and shortcuts alone. Widgets and layouts belong to their Qt
 * parents, so nothing here is deleted by hand. The member pointers are set only in setupUi(),
 * which has to run before anything uses them.
 */
#include "tables/settings/tableeditoptionsdialogbase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

namespace {

// The context is a fixed string that has to match the one in the translation files; text without a
// translation comes back as it is.
QString formText(const char* text)
{
    return QCoreApplication::translate("TableEditOptionsDialogBase", text);
}

// The step of 10 applies to the arrows, not to typing: 105 can be entered, while values set
// outside 100 to 5000 are limited to that range.
QSpinBox* sizeBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(100, 5000);
    box->setSingleStep(10);
    return box;
}

// T needs a constructor that can take the parent alone. The parent owns the result, and the object
// name lets findChild() and style sheets reach it.
template <typename T>
T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A row that ends in a stretch, as each row of the page does.
void addRow(QVBoxLayout* column, QWidget* widget)
{
    // Created without a parent, as addLayout() makes it a child of the column. The stretch takes
    // the spare width, so the widget keeps to the start of the row.
    auto* row = new QHBoxLayout;
    row->addWidget(widget);
    row->addStretch();
    column->addLayout(row);
}

} // namespace

// Meant for one call on a page without a layout, since Qt refuses a second layout on the same
// widget.
void TableEditOptionsDialogBase::setupUi(QWidget* page)
{
    page->setObjectName(QStringLiteral("TableEditOptionsDialogBase"));
    page->resize(382, 455);
    auto* column = new QVBoxLayout(page);

    groupBox7_2 = named<QGroupBox>(page, "groupBox7_2");
    auto* sizeRow = new QHBoxLayout(groupBox7_2);
    textLabel1_4 = named<QLabel>(groupBox7_2, "textLabel1_4");
    initialTableEditWidthSpinBox = sizeBox(groupBox7_2, "initialTableEditWidthSpinBox");
    textLabel2_4 = named<QLabel>(groupBox7_2, "textLabel2_4");
    initialTableEditHeightSpinBox = sizeBox(groupBox7_2, "initialTableEditHeightSpinBox");
    // A label's & shortcut works through its buddy: Alt+W moves the focus to the width box.
    textLabel1_4->setBuddy(initialTableEditWidthSpinBox);
    textLabel2_4->setBuddy(initialTableEditHeightSpinBox);
    sizeRow->addWidget(textLabel1_4);
    sizeRow->addWidget(initialTableEditWidthSpinBox);
    sizeRow->addWidget(textLabel2_4);
    sizeRow->addWidget(initialTableEditHeightSpinBox);
    addRow(column, groupBox7_2);

    toolbarsShownGroupBox = named<QGroupBox>(page, "toolbarsShownGroupBox");
    auto* grid = new QGridLayout(toolbarsShownGroupBox);
    tableEditShowFileToolbar = named<QCheckBox>(toolbarsShownGroupBox, "tableEditShowFileToolbar");
    tableEditShowVAlignToolbar = named<QCheckBox>(toolbarsShownGroupBox, "tableEditShowVAlignToolbar");
    tableEditShowEditToolbar = named<QCheckBox>(toolbarsShownGroupBox, "tableEditShowEditToolbar");
    tableEditShowLinksToolbar = named<QCheckBox>(toolbarsShownGroupBox, "tableEditShowLinksToolbar");
    tableEditShowStyleToolbar = named<QCheckBox>(toolbarsShownGroupBox, "tableEditShowStyleToolbar");
    tableEditShowExtraToolbar = named<QCheckBox>(toolbarsShownGroupBox, "tableEditShowExtraToolbar");
    tableEditShowFindToolbar = named<QCheckBox>(toolbarsShownGroupBox, "tableEditShowFindToolbar");
    tableEditShowUndoToolbar = named<QCheckBox>(toolbarsShownGroupBox, "tableEditShowUndoToolbar");
    tableEditShowFontToolbar = named<QCheckBox>(toolbarsShownGroupBox, "tableEditShowFontToolbar");
    tableEditShowFormatToolbar = named<QCheckBox>(toolbarsShownGroupBox, "tableEditShowFormatToolbar");
    // The order here sets the place in the grid: entry 3, the links box, goes to row 3 / 2 = 1 and
    // column 3 % 2 = 1. The loop's 10 has to follow the number of entries.
    const QCheckBox* const boxes[] = { tableEditShowFileToolbar,  tableEditShowVAlignToolbar, tableEditShowEditToolbar,
                                       tableEditShowLinksToolbar, tableEditShowStyleToolbar,  tableEditShowExtraToolbar,
                                       tableEditShowFindToolbar,  tableEditShowUndoToolbar,   tableEditShowFontToolbar,
                                       tableEditShowFormatToolbar };
    for (int i = 0; i < 10; ++i)
        grid->addWidget(const_cast<QCheckBox*>(boxes[i]), i / 2, i % 2);
    addRow(column, toolbarsShownGroupBox);

    buttonSizeGB = named<QGroupBox>(page, "buttonSizeGB");
    auto* sizes = new QVBoxLayout(buttonSizeGB);
    // Radio buttons with the same parent exclude each other, so having this group box as parent
    // keeps the three apart from the two position buttons.
    smallButtonSizeRB = named<QRadioButton>(buttonSizeGB, "smallButtonSizeRB");
    mediumButtonSizeRB = named<QRadioButton>(buttonSizeGB, "mediumButtonSizeRB");
    largeButtonSizeRB = named<QRadioButton>(buttonSizeGB, "largeButtonSizeRB");
    sizes->addWidget(smallButtonSizeRB);
    sizes->addWidget(mediumButtonSizeRB);
    sizes->addWidget(largeButtonSizeRB);
    addRow(column, buttonSizeGB);

    tableEditUseMenuBarCheckBox = named<QCheckBox>(page, "tableEditUseMenuBarCheckBox");
    addRow(column, tableEditUseMenuBarCheckBox);

    toolBarPositionBG = named<QGroupBox>(page, "toolBarPositionBG");
    auto* position = new QHBoxLayout(toolBarPositionBG);
    tableEditToolBarsAtTopRB = named<QRadioButton>(toolBarPositionBG, "tableEditToolBarsAtTopRB");
    tableEditToolBarsAtBottomRB = named<QRadioButton>(toolBarPositionBG, "tableEditToolBarsAtBottomRB");
    position->addWidget(tableEditToolBarsAtTopRB);
    position->addWidget(tableEditToolBarsAtBottomRB);
    addRow(column, toolBarPositionBG);
    column->addStretch();

    QWidget::setTabOrder(initialTableEditWidthSpinBox, initialTableEditHeightSpinBox);
    QWidget* previous = initialTableEditHeightSpinBox;
    // setTabOrder() links one pair, so each control is chained to the one before it, starting from
    // the height box. The list type is spelled out because the pointers differ in type. Hidden
    // controls may stay in the chain; Tab passes over them.
    for (QWidget* next : std::initializer_list<QWidget*>{
             tableEditShowFileToolbar, tableEditShowVAlignToolbar, tableEditShowEditToolbar, tableEditShowLinksToolbar,
             tableEditShowStyleToolbar, tableEditShowExtraToolbar, tableEditShowFindToolbar, tableEditShowUndoToolbar,
             tableEditShowFontToolbar, tableEditShowFormatToolbar, smallButtonSizeRB, mediumButtonSizeRB,
             largeButtonSizeRB, tableEditUseMenuBarCheckBox, tableEditToolBarsAtTopRB, tableEditToolBarsAtBottomRB }) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    retranslateUi(page);
}

// May be called again after a language change, since it creates nothing and only looks the texts
// up anew.
void TableEditOptionsDialogBase::retranslateUi(QWidget* page)
{
    page->setWindowTitle(formText("TableEdit Options"));
    groupBox7_2->setTitle(formText("Initial Size"));
    textLabel1_4->setText(formText("&Width:"));
    textLabel2_4->setText(formText("Heigh&t:"));
    toolbarsShownGroupBox->setTitle(formText("&Toolbars Initially Shown"));
    tableEditShowFileToolbar->setText(formText("&File"));
    tableEditShowVAlignToolbar->setText(formText("Vertical &Alignment"));
    tableEditShowEditToolbar->setText(formText("&Edit"));
    tableEditShowLinksToolbar->setText(formText("&Links"));
    tableEditShowStyleToolbar->setText(formText("St&yle"));
    tableEditShowExtraToolbar->setText(formText("&Spell/Speech"));
    tableEditShowFindToolbar->setText(formText("F&ind"));
    tableEditShowUndoToolbar->setText(formText("U&ndo/Redo"));
    tableEditShowFontToolbar->setText(formText("F&ont"));
    tableEditShowFormatToolbar->setText(formText("Fo&rmat"));
    buttonSizeGB->setTitle(formText("Button Size"));
    smallButtonSizeRB->setText(formText("s&mall (16x16)"));
    mediumButtonSizeRB->setText(formText("&medium (24x24)"));
    largeButtonSizeRB->setText(formText("&large (32x32)"));
    tableEditUseMenuBarCheckBox->setText(formText("Use Menubar"));
    toolBarPositionBG->setTitle(formText("Toolbar P&osition"));
    tableEditToolBarsAtTopRB->setText(formText("To&p"));
    // Must follow setText(), which replaces the shortcut with the one from the & in the text. The
    // key is translated on its own, so a translation can make it differ from the marked letter.
    tableEditToolBarsAtTopRB->setShortcut(QKeySequence(formText("Alt+P")));
    tableEditToolBarsAtBottomRB->setText(formText("&Bottom"));
    tableEditToolBarsAtBottomRB->setShortcut(QKeySequence(formText("Alt+B")));
}

} // namespace Ui
