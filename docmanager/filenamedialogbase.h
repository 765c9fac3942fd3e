// The form of the file-name prompt, written out by hand in the shape a form
// generator gives: widgets as public members, setupUi and retranslateUi.
// Form texts translate in the context "FileNameDialogBase".
#pragma once

class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace Ui {

class FileNameDialogBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* closeSaveLabel = nullptr;
    QLineEdit* fileNameLE = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
