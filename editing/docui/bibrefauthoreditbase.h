// The form of the person list dialog, written out by hand in the shape a
// form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context "BibRefAuthorEditBase".
#pragma once

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace Ui {

class BibRefAuthorEditBase
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QTableView* authorsTV = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QPushButton* addPB = nullptr;
    QPushButton* deletePB = nullptr;
    QPushButton* moveUpPB = nullptr;
    QPushButton* moveDownPB = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
