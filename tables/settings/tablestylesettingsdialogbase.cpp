/*
 * Builds the two-tab form for the reference macros and the table sets, and connects no signals.
 * setupUi creates the widgets, stores them in the public pointers and ends by calling
 * retranslateUi, which supplies the texts. retranslateUi follows those pointers and addresses the
 * tabs by position, so it can run only once both tabs are in place. The widgets hang below the
 * page through Qt parents, so they go when the page goes and nothing here deletes them.
 */
#include "tables/settings/tablestylesettingsdialogbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Ui {

namespace {

// The context string has to match the one in the translation files. A text without a translation
// comes back as it was passed in.
QString formText(const char* text)
{
    return QCoreApplication::translate("TableStyleSettingsDialogBase", text);
}

// The parent passed to the constructor takes ownership. The object name lets findChild and style
// sheets reach the widget.
template <typename T>
T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Two edits side by side with "/" between them.
QHBoxLayout* pair(QWidget* parent, QLineEdit* singular, QLineEdit* plural)
{
    // The row starts without a parent, so the caller must add it to another layout, which then
    // owns it. Only the slash label is made here; the two edits exist already.
    auto* row = new QHBoxLayout;
    row->addWidget(singular);
    row->addWidget(new QLabel(QStringLiteral("/"), parent));
    row->addWidget(plural);
    return row;
}

} // namespace

// Call this once, on a page without a layout: Qt refuses a second layout on the same widget, and a
// second run would overwrite the pointers to the first set of widgets.
void TableStyleSettingsDialogBase::setupUi(QWidget* page)
{
    page->setObjectName(QStringLiteral("TableStyleSettingsDialogBase"));
    auto* outer = new QVBoxLayout(page);
    tabWidget = named<QTabWidget>(page, "tabWidget");
    outer->addWidget(tabWidget);

    textStyleTab = named<QWidget>(tabWidget, "textStyleTab");
    auto* macros = new QGridLayout(textStyleTab);
    int row = 0;
    // The pointers come in by reference, so each call fills three members of the form. It also
    // advances the shared row counter: the seven calls below fill rows 0 to 6 and leave row at 7.
    const auto macroRow = [&](QLabel*& label, QLineEdit*& edit, QPushButton*& help, const char* editName,
                              const char* helpName) {
        // The label stays empty here because retranslateUi sets its text.
        label = new QLabel(textStyleTab);
        edit = named<QLineEdit>(textStyleTab, editName);
        help = named<QPushButton>(textStyleTab, helpName);
        // The ampersand in a label's text works as a shortcut to the edit only through this buddy
        // link.
        label->setBuddy(edit);
        macros->addWidget(label, row, 0);
        macros->addWidget(edit, row, 1);
        macros->addWidget(help, row, 2);
        ++row;
    };
    // The order of these calls sets the order on screen and also the Tab order, which by default
    // follows the creation of the widgets.
    macroRow(inTextDirectLabel, inTextDirectTableReferenceMacroLE, inTextDirectTableReferenceMacroHelpPB,
             "inTextDirectTableReferenceMacroLE", "inTextDirectTableReferenceMacroHelpPB");
    macroRow(inTextIndirectLabel, inTextIndirectTableReferenceMacroLE, inTextIndirectTableReferenceMacroHelpPB,
             "inTextIndirectTableReferenceMacroLE", "inTextIndirectTableReferenceMacroHelpPB");
    macroRow(inListLabel, inListTableReferenceMacroLE, inListTableReferenceMacroHelpPB, "inListTableReferenceMacroLE",
             "inListTableReferenceMacroHelpPB");
    macroRow(inTextConcatLabel, inTextConcatLE, inTextConcatHelpPB, "inTextConcatLE", "inTextConcatHelpPB");
    macroRow(inTextLastConcatLabel, inTextLastConcatLE, inTextLastConcatHelpPB, "inTextLastConcatLE",
             "inTextLastConcatHelpPB");
    macroRow(inCaptionLabel, inCaptionMacroLE, inCaptionMacroHelpPB, "inCaptionMacroLE", "inCaptionMacroHelpPB");
    macroRow(inCaptionEmptyLabel, inCaptionEmptyMacroLE, inCaptionEmptyMacroHelpPB, "inCaptionEmptyMacroLE",
             "inCaptionEmptyMacroHelpPB");
    // Row is 7 here, an empty row. It takes the spare height, so the seven macro rows stay
    // together at the top.
    macros->setRowStretch(row, 1);
    // This tab must be added first: retranslateUi titles it as index 0.
    tabWidget->addTab(textStyleTab, QString());

    listRefStyleTab = named<QWidget>(tabWidget, "listRefStyleTab");
    auto* sets = new QVBoxLayout(listRefStyleTab);
    auto* schemeRow = new QHBoxLayout;
    tableSetsHaveTheSameNumberingSchemeCB = named<QCheckBox>(listRefStyleTab, "tableSetsHaveTheSameNumberingSchemeCB");
    tableReferencesNumberingSchemeCB = named<QComboBox>(listRefStyleTab, "tableReferencesNumberingSchemeCB");
    schemeRow->addWidget(tableSetsHaveTheSameNumberingSchemeCB);
    schemeRow->addWidget(tableReferencesNumberingSchemeCB);
    sets->addLayout(schemeRow);
    auto* defaultRow = new QHBoxLayout;
    defaultTableSetLabel = new QLabel(listRefStyleTab);
    defaultTableSetNameCB = named<QComboBox>(listRefStyleTab, "defaultTableSetNameCB");
    defaultTableSetLabel->setBuddy(defaultTableSetNameCB);
    defaultRow->addWidget(defaultTableSetLabel);
    defaultRow->addWidget(defaultTableSetNameCB);
    sets->addLayout(defaultRow);

    groupBox_3 = named<QGroupBox>(listRefStyleTab, "groupBox_3");
    auto* box = new QHBoxLayout(groupBox_3);
    auto* listColumn = new QVBoxLayout;
    tableSetsLW = named<QListWidget>(groupBox_3, "tableSetsLW");
    listColumn->addWidget(tableSetsLW);
    auto* buttons = new QHBoxLayout;
    newTableSetTB = named<QToolButton>(groupBox_3, "newTableSetTB");
    deleteTableSetTB = named<QToolButton>(groupBox_3, "deleteTableSetTB");
    buttons->addWidget(newTableSetTB);
    buttons->addWidget(deleteTableSetTB);
    // The stretch takes the remaining width and keeps both buttons at the left under the list.
    buttons->addStretch();
    listColumn->addLayout(buttons);
    box->addLayout(listColumn);
    auto* form = new QFormLayout;
    // Makes a label, stores it in the member and returns it for use in addRow. The buddy is set by
    // hand because QFormLayout does so only when it makes the label itself from a text and a
    // widget.
    const auto labelled = [&](QLabel*& label, QWidget* field) {
        label = new QLabel(groupBox_3);
        label->setBuddy(field);
        return label;
    };
    // The fields are created before the rows are laid out, singular before plural, so that Tab
    // visits them in the order in which they are shown.
    tableSetNameLE = named<QLineEdit>(groupBox_3, "tableSetNameLE");
    tableSetDescriptionLE = named<QLineEdit>(groupBox_3, "tableSetDescriptionLE");
    tableSetInTitleLE = named<QLineEdit>(groupBox_3, "tableSetInTitleLE");
    tableSetInTextBeginningOfSentenceSingularLE = named<QLineEdit>(groupBox_3, "tableSetInTextBeginningOfSentenceSingularLE");
    tableSetInTextBeginningOfSentencePluralLE = named<QLineEdit>(groupBox_3, "tableSetInTextBeginningOfSentencePluralLE");
    tableSetInTextInSentenceSingularLE = named<QLineEdit>(groupBox_3, "tableSetInTextInSentenceSingularLE");
    tableSetInTextInSentencePluralLE = named<QLineEdit>(groupBox_3, "tableSetInTextInSentencePluralLE");
    tableSetInListLE = named<QLineEdit>(groupBox_3, "tableSetInListLE");
    tableSetNumberingSchemeCB = named<QComboBox>(groupBox_3, "tableSetNumberingSchemeCB");
    form->addRow(labelled(nameLabel, tableSetNameLE), tableSetNameLE);
    form->addRow(labelled(descriptionLabel, tableSetDescriptionLE), tableSetDescriptionLE);
    form->addRow(labelled(inTitleLabel, tableSetInTitleLE), tableSetInTitleLE);
    // One label serves two edits here. Its shortcut goes to the singular edit, and the plural one
    // is the next Tab stop.
    form->addRow(labelled(beginningLabel, tableSetInTextBeginningOfSentenceSingularLE),
                 pair(groupBox_3, tableSetInTextBeginningOfSentenceSingularLE, tableSetInTextBeginningOfSentencePluralLE));
    form->addRow(labelled(inSentenceLabel, tableSetInTextInSentenceSingularLE),
                 pair(groupBox_3, tableSetInTextInSentenceSingularLE, tableSetInTextInSentencePluralLE));
    form->addRow(labelled(inListSetLabel, tableSetInListLE), tableSetInListLE);
    form->addRow(labelled(numberingLabel, tableSetNumberingSchemeCB), tableSetNumberingSchemeCB);
    box->addLayout(form);
    sets->addWidget(groupBox_3);
    // Becomes index 1, the position retranslateUi uses for the table sets title.
    tabWidget->addTab(listRefStyleTab, QString());
    tabWidget->setCurrentIndex(0);
    // Has to come last, since it writes to labels, buttons and tabs created throughout this
    // function.
    retranslateUi(page);
}

// Writes only fixed captions and leaves edits, combo boxes and the list alone, so a later call for
// a new language keeps what the user has entered.
void TableStyleSettingsDialogBase::retranslateUi(QWidget* page)
{
    page->setWindowTitle(formText("Table Reference Style"));
    // The indexes follow the order of the addTab calls in setupUi. Putting another tab in front
    // means changing them here too.
    tabWidget->setTabText(0, formText("&In-Text Style"));
    tabWidget->setTabText(1, formText("T&able Sets"));
    inTextDirectLabel->setText(formText("In-Text Table Reference (&Direct):"));
    inTextIndirectLabel->setText(formText("In-Text Table Reference (&Indirect):"));
    inListLabel->setText(formText("In-&List Table Reference:"));
    inTextConcatLabel->setText(formText("Text to &connect two table references:"));
    inTextLastConcatLabel->setText(formText("Text to connect the last two table references (&between):"));
    inCaptionLabel->setText(formText("In-&Caption (Macro):"));
    inCaptionEmptyLabel->setText(formText("In-Caption (if &empty) (Macro):"));
    // These five use E as their shortcut letter while the two caption buttons use H. The two
    // spellings are separate source texts, so each needs its own translation.
    for (QPushButton* help : { inTextDirectTableReferenceMacroHelpPB, inTextIndirectTableReferenceMacroHelpPB,
                               inListTableReferenceMacroHelpPB, inTextConcatHelpPB, inTextLastConcatHelpPB })
        help->setText(formText("H&elp..."));
    inCaptionMacroHelpPB->setText(formText("&Help..."));
    inCaptionEmptyMacroHelpPB->setText(formText("&Help..."));
    tableSetsHaveTheSameNumberingSchemeCB->setText(formText("Numbering scheme the same for each table set."));
    defaultTableSetLabel->setText(formText("D&efault Table Set:"));
    groupBox_3->setTitle(formText("Table Sets"));
    // These captions bypass formText and are the same in every language.
    newTableSetTB->setText(QStringLiteral("..."));
    deleteTableSetTB->setText(QStringLiteral("..."));
    nameLabel->setText(formText("&Name:"));
    descriptionLabel->setText(formText("&Description:"));
    inTitleLabel->setText(formText("In T&itle:"));
    // The line break makes a two-line label, and its second line gives the order of the two edits
    // beside it.
    beginningLabel->setText(formText("In-Text &Beginning of Sentence\nSingular/Plural:"));
    inSentenceLabel->setText(formText("In-Text In-&Sentence\nSingular/Plural:"));
    inListSetLabel->setText(formText("In-&List:"));
    numberingLabel->setText(formText("N&umbering Scheme:"));
}

} // namespace Ui
