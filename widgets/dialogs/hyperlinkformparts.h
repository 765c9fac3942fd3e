// The parts the hyperlink widget's and the hyperlink dialog's forms share:
// the five kind buttons, the file controls and the pages of one field, made
// and translated alike in each form's own context.
#pragma once

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

namespace Ui::HyperlinkFormParts {

QLabel* makeLabel(QWidget* parent, const char* name);
QRadioButton* makeRadio(QWidget* parent, const char* name);
QPushButton* makeButton(QWidget* parent, const char* name);

// The group of the five kind buttons in a row, in their order.
struct KindButtons
{
    QGroupBox* group = nullptr;
    QHBoxLayout* layout = nullptr;
    QRadioButton* file = nullptr;
    QRadioButton* web = nullptr;
    QRadioButton* mail = nullptr;
    QRadioButton* idea = nullptr;
    QRadioButton* other = nullptr;
};
KindButtons addKindButtons(QWidget* parent, const char* layoutName);

// A page of the stack: the label, its buddy line edit beside it and, when
// asked, room below them.
struct LinePage
{
    QWidget* page = nullptr;
    QGridLayout* layout = nullptr;
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
};
LinePage addLinePage(QStackedWidget* stack, const char* pageName, const char* layoutName, const char* labelName,
                     const char* editName, bool roomBelow);

// The idea page: the label and the list of ideas beside it, which takes the
// width.
struct ComboPage
{
    QWidget* page = nullptr;
    QGridLayout* layout = nullptr;
    QLabel* label = nullptr;
    QComboBox* combo = nullptr;
};
ComboPage addComboPage(QStackedWidget* stack, const char* pageName, const char* layoutName, const char* labelName,
                       const char* comboName, bool roomBelow);

// The texts both forms give their shared parts, translated in the context.
struct Texts
{
    QRadioButton* fileType;
    QRadioButton* webType;
    QRadioButton* mailType;
    QRadioButton* ideaType;
    QRadioButton* otherType;
    QLabel* fileLabel;
    QCheckBox* fileContained;
    QPushButton* saveFile;
    QPushButton* browseFile;
    QLabel* addressLabel;
    QLabel* mailLabel;
    QLabel* urlLabel;
    QLabel* ideaLabel;
};
void retranslate(const char* context, const Texts& parts);

} // namespace Ui::HyperlinkFormParts
