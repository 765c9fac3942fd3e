// The form of the converter, written out by hand in the shape a form
// generator gives. Form texts translate in the context
// "BatchConvertDialogBase".
#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace Ui {

class BatchConvertDialogBase
{
public:
    QVBoxLayout* mainLayout = nullptr;
    QLabel* textLabel8 = nullptr;
    QFrame* line = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QLabel* textLabel6 = nullptr;
    QLineEdit* inputFolderLE = nullptr;
    QPushButton* browseInputFolderPB = nullptr;
    QCheckBox* includeSubFoldersCB = nullptr;
    QCheckBox* orbelspaceCB = nullptr;
    QCheckBox* inspirationCB = nullptr;
    QCheckBox* mindViewCB = nullptr;
    QCheckBox* mindGeniusCB = nullptr;
    QCheckBox* mindManagerCB = nullptr;
    QLabel* textLabel7 = nullptr;
    QLineEdit* outputFolderLE = nullptr;
    QPushButton* browseOutputFolderPB = nullptr;
    QLabel* label = nullptr;
    QComboBox* outputFormatCB = nullptr;
    QPushButton* buttonHelp = nullptr;
    QPushButton* buttonGoOrCancel = nullptr;
    QPushButton* buttonCancelOrGo = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
