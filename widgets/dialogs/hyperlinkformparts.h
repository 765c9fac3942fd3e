// The parts the hyperlink widget's and the hyperlink dialog's forms share:
// the five kind buttons, the file controls and the pages of one field, made
// and translated alike in each form's own context.
#pragma once

class QCheckBox;
class QGridLayout;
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
