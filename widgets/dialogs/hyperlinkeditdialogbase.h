// The form of the hyperlink edit dialog, written out by hand in the shape a
// form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context
// "HyperlinkEditDialogBase".
#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

namespace Ui {

// Every pointer starts null. The class declares no destructor and holds plain pointers, so
// destroying the form object deletes no widgets; their lifetime is a matter of Qt parentage. A
// pointer kept here therefore does not go null when its widget is deleted.
class HyperlinkEditDialogBase
{
public:
    QGridLayout* gridLayout = nullptr;
    QGroupBox* titleGB = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QLineEdit* titleLE = nullptr;
    QGroupBox* hyperlinkTypeBG = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QRadioButton* fileTypeRB = nullptr;
    QRadioButton* webTypeRB = nullptr;
    QRadioButton* mailTypeRB = nullptr;
    QRadioButton* ideaTypeRB = nullptr;
    QRadioButton* otherTypeRB = nullptr;
    // Named stackedWidget here, while the embedded editor's form calls its own stack widgetStack,
    // so code written against one form does not compile against the other unchanged.
    QStackedWidget* stackedWidget = nullptr;
    QWidget* filePage = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QLabel* textLabel1 = nullptr;
    QLineEdit* fileNameLE = nullptr;
    QCheckBox* fileContainedCB = nullptr;
    QPushButton* saveFilePB = nullptr;
    QPushButton* browseFileNamePB = nullptr;
    QWidget* httpPage = nullptr;
    QGridLayout* gridLayout2 = nullptr;
    QLabel* textLabel2 = nullptr;
    // Spelled with one d, unlike addressLE in the embedded editor's form. The spelling is part of
    // this form's public interface, and changing it means changing each use along with it.
    QLineEdit* adressLE = nullptr;
    QWidget* mailtoPage = nullptr;
    QGridLayout* gridLayout3 = nullptr;
    QLabel* textLabel3 = nullptr;
    QLineEdit* emailAddressLE = nullptr;
    QWidget* urlPage = nullptr;
    QGridLayout* gridLayout4 = nullptr;
    QLabel* textLabel4 = nullptr;
    QLineEdit* urlPathLE = nullptr;
    QWidget* ideaPage = nullptr;
    QGridLayout* gridLayout5 = nullptr;
    QLabel* textLabel1_2 = nullptr;
    QComboBox* ideaCB = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* activatePB = nullptr;
    QPushButton* okPB = nullptr;
    QPushButton* cancelPB = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
