/*
 * Builds the widgets and layouts of the table of contents settings page and gives them their
 * texts. setupUi() creates the parts from top to bottom, stores them in the public members and
 * finishes with retranslateUi(), which changes nothing but texts and so can run again later.
 * retranslateUi() uses the members unchecked, so setupUi() has to come first.
 */
#include "textview/settings/tocsettingsdialogbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Ui {

namespace {

// The lookup happens at the time of the call, in the form's own context; if no translation is
// installed for the text, the source text comes back.
QString formText(const char* text)
{
    return QCoreApplication::translate("TOCSettingsDialogBase", text);
}

// Makes a child of the given parent, so Qt deletes it together with that parent. Callers pass the
// member's name as the object name, which lets findChild() or a style sheet address the widget by
// it.
template <typename T>
T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

void TOCSettingsDialogBase::setupUi(QWidget* page)
{
    page->setObjectName(QStringLiteral("TOCSettingsDialogBase"));
    page->resize(350, 521);
    verticalLayout = new QVBoxLayout(page);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    ideaTypeTOCTW = named<QTableWidget>(page, "ideaTypeTOCTW");
    ideaTypeTOCTW->setColumnCount(3);
    // The header items start without text, but they must exist: the lines below and
    // retranslateUi() use horizontalHeaderItem() without a null check.
    for (int column = 0; column < 3; ++column)
        ideaTypeTOCTW->setHorizontalHeaderItem(column, new QTableWidgetItem);
    ideaTypeTOCTW->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ideaTypeTOCTW->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ideaTypeTOCTW->horizontalHeader()->setStretchLastSection(true);
    verticalLayout->addWidget(ideaTypeTOCTW);

    // Created without a parent; addLayout() below hands it to the vertical layout, which takes it
    // over.
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    label_2 = named<QLabel>(page, "label_2");
    maxTOCLevelCB = named<QComboBox>(page, "maxTOCLevelCB");
    // The buddy gets the keyboard focus when the label's mnemonic is used, here the L marked in
    // "&level".
    label_2->setBuddy(maxTOCLevelCB);
    horizontalLayout->addWidget(label_2);
    horizontalLayout->addWidget(maxTOCLevelCB);
    horizontalLayout->addStretch();
    verticalLayout->addLayout(horizontalLayout);

    horizontalLayout_3 = new QHBoxLayout;
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    showWordCountMaxLevelTL = named<QLabel>(page, "showWordCountMaxLevelTL");
    showWordCountMaxLevelCB = named<QComboBox>(page, "showWordCountMaxLevelCB");
    showWordCountMaxLevelTL->setBuddy(showWordCountMaxLevelCB);
    horizontalLayout_3->addWidget(showWordCountMaxLevelTL);
    horizontalLayout_3->addWidget(showWordCountMaxLevelCB);
    horizontalLayout_3->addStretch();
    verticalLayout->addLayout(horizontalLayout_3);

    useFullLabelNumberInTOCCB = named<QCheckBox>(page, "useFullLabelNumberInTOCCB");
    dropTrailingDotInTOCCB = named<QCheckBox>(page, "dropTrailingDotInTOCCB");
    indentTOCLevelCB = named<QCheckBox>(page, "indentTOCLevelCB");
    verticalLayout->addWidget(useFullLabelNumberInTOCCB);
    verticalLayout->addWidget(dropTrailingDotInTOCCB);
    verticalLayout->addWidget(indentTOCLevelCB);

    horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    columWidthGB = named<QGroupBox>(page, "columWidthGB");
    gridLayout = new QGridLayout(columWidthGB);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Builds one row of title, spin box and percent sign. The pointers come in by reference so
    // that the form's members get set. The widgets are children of the group box, so disabling
    // that box disables them too.
    const auto widthRow = [&](int row, QLabel*& title, QSpinBox*& width, QLabel*& percent, const char* titleName,
                              const char* widthName, const char* percentName, int maximum) {
        title = named<QLabel>(columWidthGB, titleName);
        width = named<QSpinBox>(columWidthGB, widthName);
        // A value outside the range is moved to the nearest end: with a maximum of 90, setValue(0)
        // gives 5 and setValue(120) gives 90.
        width->setRange(5, maximum);
        percent = named<QLabel>(columWidthGB, percentName);
        gridLayout->addWidget(title, row, 0);
        gridLayout->addWidget(width, row, 1);
        gridLayout->addWidget(percent, row, 2);
    };
    widthRow(0, label_4, labelNumberWidthSB, label_7, "label_4", "labelNumberWidthSB", "label_7", 90);
    widthRow(1, label_5, titleWidthSB, label_8, "label_5", "titleWidthSB", "label_8", 90);
    // The page number column has a much narrower range than the other two, 5 to 10.
    widthRow(2, label_6, pageNumberWidthSB, label_9, "label_6", "pageNumberWidthSB", "label_9", 10);
    horizontalLayout_2->addWidget(columWidthGB);
    horizontalLayout_2->addStretch();
    verticalLayout->addLayout(horizontalLayout_2);

    // Comes last because it needs the widgets and header items made above.
    retranslateUi(page);
}

void TOCSettingsDialogBase::retranslateUi(QWidget* page)
{
    page->setWindowTitle(formText("Text View Style"));
    ideaTypeTOCTW->horizontalHeaderItem(0)->setText(formText("Idea Type"));
    ideaTypeTOCTW->horizontalHeaderItem(1)->setText(formText("Uses Label Number"));
    ideaTypeTOCTW->horizontalHeaderItem(2)->setText(formText("Appears in Table of Contents"));
    label_2->setText(formText("Table of contents contains ideas up to &level:"));
    showWordCountMaxLevelTL->setText(formText("Show word counts up to le&vel: "));
    useFullLabelNumberInTOCCB->setText(formText("Use the f&ull label number in table of contents."));
    dropTrailingDotInTOCCB->setText(formText("Drop &trailing dot in label number."));
    indentTOCLevelCB->setText(formText("&Indent each level in table of contents."));
    columWidthGB->setTitle(formText("&Column width"));
    label_4->setText(formText("Label number:"));
    label_7->setText(formText("%"));
    label_5->setText(formText("Title:"));
    label_8->setText(formText("%"));
    label_6->setText(formText("Page number:"));
    label_9->setText(formText("%"));
}

} // namespace Ui
