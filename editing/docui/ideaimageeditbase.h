// The form of the image idea editor, written out by hand in the shape a
// form generator gives. Form texts translate in the context
// "IdeaImageEditBase".
#pragma once

// Declared outside the namespace on purpose: inside it they would name new types such as
// Ui::QComboBox, not Qt's.
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Ui {

// Plain pointers into the widget tree, null until setupUi has run. The class owns none of them and
// has no destructor, so they dangle once the form is destroyed and must not be used after that.
class IdeaImageEditBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* imageTab = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* titleTL = nullptr;
    QLineEdit* titleLE = nullptr;
    QToolButton* zoomInTB = nullptr;
    QToolButton* zoomOutTB = nullptr;
    QComboBox* zoomPercentCB = nullptr;
    QScrollArea* imageSA = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* imageTL = nullptr;
    QFrame* frameWithInfo = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* imgSzTL = nullptr;
    QLabel* imageSizeTL = nullptr;
    QSpinBox* frameNoSB = nullptr;
    QToolButton* startStopTB = nullptr;
    QToolButton* saveAsTB = nullptr;
    QToolButton* browseTB = nullptr;
    QToolButton* copyTB = nullptr;
    QToolButton* pasteTB = nullptr;
    QHBoxLayout* horizontalLayoutCaption = nullptr;
    QComboBox* imageSetCB = nullptr;
    QLabel* imageNoTL = nullptr;
    QLineEdit* captionLE = nullptr;
    QWidget* referenceTab = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    // Empty after setupUi; horizontalLayout_2 is its row, ready for contents added later.
    QFrame* frameWithRefData = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;

    void setupUi(QWidget* form);
    // Only after setupUi, as it uses the pointers without testing them. It changes texts and
    // creates nothing, so it may be repeated.
    void retranslateUi(QWidget* form);
};

} // namespace Ui
