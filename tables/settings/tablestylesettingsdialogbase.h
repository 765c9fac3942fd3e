// The form of the table reference style page, written out by hand in the
// shape a form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context
// "TableStyleSettingsDialogBase".
#pragma once

// Holds the pointers to the form's widgets, along with the function that creates them and the one
// that sets their texts. All pointers are null until setupUi has run, and retranslateUi relies on
// them being set. Forward declarations are enough because the members are pointers; code that
// calls into a widget has to include its Qt header.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace Ui {

// This is no QObject and has no destructor: the widgets belong to the page given to setupUi, and
// the pointers dangle once that page is gone.
class TableStyleSettingsDialogBase
{
public:
    // Holds textStyleTab at index 0 and listRefStyleTab at index 1.
    QTabWidget* tabWidget = nullptr;
    QWidget* textStyleTab = nullptr;
    QLabel* inTextDirectLabel = nullptr;
    QLineEdit* inTextDirectTableReferenceMacroLE = nullptr;
    QPushButton* inTextDirectTableReferenceMacroHelpPB = nullptr;
    QLabel* inTextIndirectLabel = nullptr;
    QLineEdit* inTextIndirectTableReferenceMacroLE = nullptr;
    QPushButton* inTextIndirectTableReferenceMacroHelpPB = nullptr;
    QLabel* inListLabel = nullptr;
    QLineEdit* inListTableReferenceMacroLE = nullptr;
    QPushButton* inListTableReferenceMacroHelpPB = nullptr;
    QLabel* inTextConcatLabel = nullptr;
    QLineEdit* inTextConcatLE = nullptr;
    QPushButton* inTextConcatHelpPB = nullptr;
    QLabel* inTextLastConcatLabel = nullptr;
    QLineEdit* inTextLastConcatLE = nullptr;
    QPushButton* inTextLastConcatHelpPB = nullptr;
    QLabel* inCaptionLabel = nullptr;
    QLineEdit* inCaptionMacroLE = nullptr;
    QPushButton* inCaptionMacroHelpPB = nullptr;
    QLabel* inCaptionEmptyLabel = nullptr;
    QLineEdit* inCaptionEmptyMacroLE = nullptr;
    QPushButton* inCaptionEmptyMacroHelpPB = nullptr;
    QWidget* listRefStyleTab = nullptr;
    QCheckBox* tableSetsHaveTheSameNumberingSchemeCB = nullptr;
    QComboBox* tableReferencesNumberingSchemeCB = nullptr;
    QLabel* defaultTableSetLabel = nullptr;
    QComboBox* defaultTableSetNameCB = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QListWidget* tableSetsLW = nullptr;
    QToolButton* newTableSetTB = nullptr;
    QToolButton* deleteTableSetTB = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* tableSetNameLE = nullptr;
    QLabel* descriptionLabel = nullptr;
    QLineEdit* tableSetDescriptionLE = nullptr;
    QLabel* inTitleLabel = nullptr;
    QLineEdit* tableSetInTitleLE = nullptr;
    // Captions both edits that follow, but its shortcut leads to the singular one. inSentenceLabel
    // works the same way.
    QLabel* beginningLabel = nullptr;
    QLineEdit* tableSetInTextBeginningOfSentenceSingularLE = nullptr;
    QLineEdit* tableSetInTextBeginningOfSentencePluralLE = nullptr;
    QLabel* inSentenceLabel = nullptr;
    QLineEdit* tableSetInTextInSentenceSingularLE = nullptr;
    QLineEdit* tableSetInTextInSentencePluralLE = nullptr;
    QLabel* inListSetLabel = nullptr;
    QLineEdit* tableSetInListLE = nullptr;
    QLabel* numberingLabel = nullptr;
    QComboBox* tableSetNumberingSchemeCB = nullptr;

    // Calls retranslateUi itself, so a separate call is needed only after a change of language.
    void setupUi(QWidget* page);
    // The page is used only for its window title; the other texts go through the members.
    void retranslateUi(QWidget* page);
};

} // namespace Ui
