// The form of the long message dialog, written out by hand in the shape a
// form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context "LongMessageDialogBase".
#pragma once

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QTextBrowser;
class QVBoxLayout;

namespace Ui {

class LongMessageDialogBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* messageTL = nullptr;
    QTextBrowser* longMessageTB = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* messageTypeIconPL = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* questionTL = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
