// The forms of the three AI dialogs, written out by hand in the shape a form
// generator gives: widgets as public members, setupUi and retranslateUi.
// Form texts translate in the context of each form's name.
#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Ui {

class AIQualifyLinksDialogBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* label_3 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* themeCB = nullptr;
    QLabel* label_4 = nullptr;
    QCheckBox* useSubtreeIdeasCB = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class AIMarkIdeasDialogBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* label_3 = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* label = nullptr;
    QComboBox* searchThemeCB = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* ideaStatusCB = nullptr;
    QCheckBox* useSubtreeIdeasCB = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class AISummarizeIdeasDialogBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* label_3 = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* label = nullptr;
    QComboBox* themeCB = nullptr;
    QCheckBox* useSubtreeIdeasCB = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
