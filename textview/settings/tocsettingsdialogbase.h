// The form of the table of contents settings page, written out by hand in
// the shape a form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context
// "TOCSettingsDialogBase".
#pragma once

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace Ui {

class TOCSettingsDialogBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QTableWidget* ideaTypeTOCTW = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* maxTOCLevelCB = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* showWordCountMaxLevelTL = nullptr;
    QComboBox* showWordCountMaxLevelCB = nullptr;
    QCheckBox* useFullLabelNumberInTOCCB = nullptr;
    QCheckBox* dropTrailingDotInTOCCB = nullptr;
    QCheckBox* indentTOCLevelCB = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QGroupBox* columWidthGB = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label_4 = nullptr;
    QSpinBox* labelNumberWidthSB = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* label_5 = nullptr;
    QSpinBox* titleWidthSB = nullptr;
    QLabel* label_8 = nullptr;
    QLabel* label_6 = nullptr;
    QSpinBox* pageNumberWidthSB = nullptr;
    QLabel* label_9 = nullptr;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);
};

} // namespace Ui
