// The form of the colour palette dialog, written out by hand in the shape a
// form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context
// "FillTextOutlineColorPaletteDialogBase".
#pragma once

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

namespace Ui {

class FillTextOutlineColorPaletteDialogBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QTreeWidget* colorListView = nullptr;
    QGroupBox* groupBox16 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* textLabel2 = nullptr;
    QLabel* indexL = nullptr;
    QLabel* textLabel3 = nullptr;
    QComboBox* fillColorNameCB = nullptr;
    QLabel* fillColorSampleL = nullptr;
    QPushButton* chooseFillColorPB = nullptr;
    QLabel* label = nullptr;
    QComboBox* textColorNameCB = nullptr;
    QLabel* textColorSampleL = nullptr;
    QPushButton* chooseTextColorPB = nullptr;
    QLabel* outlineL = nullptr;
    QComboBox* outlineColorNameCB = nullptr;
    QLabel* outlineColorSampleL = nullptr;
    QPushButton* chooseOutlineColorPB = nullptr;
    QLabel* textLabel4 = nullptr;
    QLineEdit* sampleLE = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
