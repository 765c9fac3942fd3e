// The form of the hyperlink edit widget, written out by hand in the shape a
// form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context
// "HyperlinkEditWidgetBase".
#pragma once

// Keeps pointers to the widgets, layouts and stack pages of one form and declares the two
// functions that take the form's host widget. Each pointer starts null, so a member can be used
// only after it has been assigned. The class has no destructor and deletes none of these objects.
// Qt types are only forward declared, so a source that calls into a member must include that
// widget's header itself.
class QComboBox;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;
class QWidget;

namespace Ui {

class HyperlinkEditWidgetBase
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QLabel* imageTL = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLineEdit* titleLE = nullptr;
    QTextEdit* textTE = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QGroupBox* hyperlinkTypeBG = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QRadioButton* fileTypeRB = nullptr;
    QRadioButton* webTypeRB = nullptr;
    QRadioButton* mailTypeRB = nullptr;
    QRadioButton* ideaTypeRB = nullptr;
    QRadioButton* otherTypeRB = nullptr;
    // Pages are reached by index, and the Page enum of hyperlinkforms.h counts file 0, web 1, mail
    // 2, other 3, idea 4. The radio buttons run file, web, mail, idea, other, so a button's
    // position is not its page index.
    QStackedWidget* widgetStack = nullptr;
    QWidget* filePage = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* textLabel1 = nullptr;
    QLineEdit* fileNameLE = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QCheckBox* fileContainedCB = nullptr;
    QPushButton* saveFilePB = nullptr;
    QPushButton* browseFileNamePB = nullptr;
    QWidget* httpPage = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* textLabel2 = nullptr;
    QLineEdit* addressLE = nullptr;
    QWidget* mailtoPage = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QLabel* textLabel3 = nullptr;
    QLineEdit* emailAddressLE = nullptr;
    QWidget* urlPage = nullptr;
    QGridLayout* gridLayout2 = nullptr;
    QLabel* textLabel4 = nullptr;
    QLineEdit* urlPathLE = nullptr;
    QWidget* ideaPage = nullptr;
    QGridLayout* gridLayout3 = nullptr;
    QLabel* textLabel1_2 = nullptr;
    QComboBox* ideaCB = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QPushButton* launchPB = nullptr;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

} // namespace Ui
