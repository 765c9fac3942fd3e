// The form of the cell properties dialog, written out by hand in the shape a
// form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context
// "TableCellPropertiesDialogBase".
#pragma once

// Declares the form as a set of plain widget pointers, for which forward declarations are enough,
// so including this header does not pull in Qt's widget headers. The pointers are null until
// setupUi has created the widgets, and retranslateUi then writes the texts through them.
class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace Ui {

// Has no Qt base class, so a dialog can inherit it beside QDialog, as TableCellPropertiesDialog
// does. The pointers own nothing: the widgets belong to the dialog given to setupUi and are gone
// once it is destroyed.
class TableCellPropertiesDialogBase
{
public:
    QLabel* label_13 = nullptr;
    QLineEdit* selectedCellsLE = nullptr;
    QTabWidget* propertiesTW = nullptr;
    QWidget* generalTab = nullptr;
    QLabel* label_7 = nullptr;
    QComboBox* displayTypeCB = nullptr;
    QWidget* alignmentTab = nullptr;
    QLabel* label_8 = nullptr;
    QComboBox* horizontalAlignmentCB = nullptr;
    QLabel* label_9 = nullptr;
    QComboBox* verticalAlignmentCB = nullptr;
    QWidget* fontTab = nullptr;
    QLabel* label_10 = nullptr;
    QLineEdit* fontLE = nullptr;
    QPushButton* chooseFontPB = nullptr;
    QWidget* borderTab = nullptr;
    // Holds borderNormalPage at index 0 and borderHiddenPage at index 1; setupUi selects index 0.
    QStackedWidget* borderTabWS = nullptr;
    QWidget* borderNormalPage = nullptr;
    QGroupBox* groupBox = nullptr;
    QPushButton* presetBorderNonePB = nullptr;
    QPushButton* presetBorderOutlinePB = nullptr;
    QPushButton* presetBorderInsidePB = nullptr;
    QLabel* label = nullptr;
    QComboBox* borderLeftCB = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* borderVerticalInsideCB = nullptr;
    QLabel* label_3 = nullptr;
    QComboBox* borderRightCB = nullptr;
    QLabel* label_4 = nullptr;
    QComboBox* borderTopCB = nullptr;
    QLabel* label_5 = nullptr;
    QComboBox* borderHorizontalInsideCB = nullptr;
    QLabel* label_6 = nullptr;
    QComboBox* borderBottomCB = nullptr;
    QWidget* widget_2 = nullptr;
    QFrame* frame = nullptr;
    QWidget* borderHiddenPage = nullptr;
    QLabel* borderTabCommentTL = nullptr;
    QWidget* colorTab = nullptr;
    QLabel* label_11 = nullptr;
    QLabel* backgroundColorTL = nullptr;
    QPushButton* chooseBackgroundColorPB = nullptr;
    QLabel* label_12 = nullptr;
    QLabel* textColorTL = nullptr;
    QPushButton* chooseTextColorPB = nullptr;
    QWidget* spanTab = nullptr;
    QLabel* label_14 = nullptr;
    QSpinBox* rowSpanSB = nullptr;
    QLabel* label_15 = nullptr;
    QSpinBox* colSpanSB = nullptr;
    QWidget* protectionTab = nullptr;
    QCheckBox* cellsLockedCB = nullptr;
    QCheckBox* cellsHiddenCB = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // Call once, before any member is used. It calls retranslateUi itself.
    void setupUi(QDialog* dialog);
    // For a later change of language; it dereferences the members, so setupUi must have run.
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
