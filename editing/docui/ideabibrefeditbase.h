// The form of the reference idea editor, written out by hand in the shape a
// form generator gives. Form texts translate in the context
// "IdeaBibRefEditBase".
#pragma once

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Ui {

class IdeaBibRefEditBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* titleTL = nullptr;
    QLineEdit* titleLE = nullptr;
    QLabel* label_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QComboBox* bibRefTypeCB = nullptr;
    QToolButton* bibRefTypeHelpTB = nullptr;
    QLabel* label_3 = nullptr;
    QTableView* bibRefFieldsTV = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

} // namespace Ui
