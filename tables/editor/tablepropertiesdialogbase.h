// The form of the table properties dialog, written out by hand in the shape
// a form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context
// "TablePropertiesDialogBase".
#pragma once

class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace Ui {

class TablePropertiesDialogBase
{
public:
    QTabWidget* propertiesTW = nullptr;
    QWidget* generalTab = nullptr;
    QLabel* label_4 = nullptr;
    QLineEdit* tableTitleLE = nullptr;
    QLabel* label_5 = nullptr;
    QPlainTextEdit* tableNotesPTE = nullptr;
    QWidget* defaultsTab = nullptr;
    QLabel* label_10 = nullptr;
    QLineEdit* fontLE = nullptr;
    QPushButton* chooseFontPB = nullptr;
    QLabel* label_11 = nullptr;
    QLabel* backgroundColorTL = nullptr;
    QPushButton* chooseBackgroundColorPB = nullptr;
    QLabel* label_12 = nullptr;
    QLabel* textColorTL = nullptr;
    QPushButton* chooseTextColorPB = nullptr;
    QLabel* label_8 = nullptr;
    QWidget* borderTab = nullptr;
    QLabel* label_2 = nullptr;
    QSpinBox* borderWidthSB = nullptr;
    QLabel* label_6 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* borderColorTL = nullptr;
    QPushButton* chooseBorderColorPB = nullptr;
    QLabel* label = nullptr;
    QSpinBox* cellPaddingSB = nullptr;
    QLabel* label_7 = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
