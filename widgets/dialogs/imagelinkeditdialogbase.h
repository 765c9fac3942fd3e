// The form of the image link dialog, written out by hand in the shape a
// form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context
// "ImageLinkEditDialogBase".
#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace Ui {

class ImageLinkEditDialogBase
{
public:
    QGridLayout* gridLayout_3 = nullptr;
    QGroupBox* fileNameGB = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLineEdit* fileNameLE = nullptr;
    QCheckBox* fileContainedCB = nullptr;
    QPushButton* saveFilePB = nullptr;
    QPushButton* browsePB = nullptr;
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout_1 = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* nameTL = nullptr;
    QLabel* label = nullptr;
    QLabel* geometryTL = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* formatTL = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* sizeTL = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* previewPixmapLabel = nullptr;
    QGroupBox* groupBox1 = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* textLabel2 = nullptr;
    QSpinBox* heightSB = nullptr;
    QLabel* textLabel3 = nullptr;
    QSpinBox* widthSB = nullptr;
    QCheckBox* maintainAspectRatioCB = nullptr;
    QLabel* alignmentTL = nullptr;
    QComboBox* alignmentCB = nullptr;
    QLabel* borderSizeTL = nullptr;
    QSpinBox* borderSizeSB = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* copyImageToClipboardPB = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
