// The form of the text view settings page, written out by hand in the shape
// a form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context
// "TViewSettingsDialogBase".
#pragma once

// Forward declarations are enough because the class holds nothing but pointers. Code that calls
// methods on a member has to include that widget's Qt header itself.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QWidget;

namespace Ui {

// A plain holder of pointers, neither a QObject nor a widget. The members are null until setupUi
// has run and do not own what they point to: the widgets are deleted with the page, after which
// the pointers dangle. Copying the object copies the pointers, so both copies refer to the same
// widgets.
class TViewSettingsDialogBase
{
public:
    QTabWidget* tabWidget = nullptr;

    // "Titles/Numbering"
    QWidget* titlePage = nullptr;
    QScrollArea* scrollArea = nullptr;
    // Parent of the controls on this tab; the scroll area shows it and owns it.
    QWidget* scrollAreaWidgetContents = nullptr;
    QLabel* label_11 = nullptr;
    // The digit is the position from left to right, 1 to 9. setupUi fills these through an array
    // of their addresses, so a renamed member needs a change there as well as in its object name.
    QLineEdit* lt1LE = nullptr;
    QLineEdit* lt2LE = nullptr;
    QLineEdit* lt3LE = nullptr;
    QLineEdit* lt4LE = nullptr;
    QLineEdit* lt5LE = nullptr;
    QLineEdit* lt6LE = nullptr;
    QLineEdit* lt7LE = nullptr;
    QLineEdit* lt8LE = nullptr;
    QLineEdit* lt9LE = nullptr;
    QCheckBox* includeIdeaTitlesCheckBox = nullptr;
    QLabel* ideaTitlesMaxLevelTextLabel = nullptr;
    QSpinBox* ideaTitlesMaxLevelSpinBox = nullptr;
    // Shows empty brackets after each retranslateUi call.
    QLabel* ideaTitlesMaxLevelTypeLabel = nullptr;
    QCheckBox* includeLabelNumbersCheckBox = nullptr;
    QLabel* labelNumberMaxLevelTextLabel = nullptr;
    QSpinBox* labelNumberMaxLevelSpinBox = nullptr;
    QLabel* labelNumberMaxLevelTypeLabel = nullptr;
    QGroupBox* ideaTitlesColorsButtonGroup = nullptr;
    QCheckBox* useIdeasColorCheckBox = nullptr;
    QCheckBox* useIdeasTextColorCheckBox = nullptr;
    QCheckBox* useIdeasFillColorCheckBox = nullptr;
    QGroupBox* groupBox4 = nullptr;
    QLabel* presetStyleTL = nullptr;
    QComboBox* presetStyleCB = nullptr;
    QGroupBox* groupBox3 = nullptr;
    // One combo box for each of nine levels, filled by the same kind of loop as the level edits.
    QComboBox* h1CB = nullptr;
    QComboBox* h2CB = nullptr;
    QComboBox* h3CB = nullptr;
    QComboBox* h4CB = nullptr;
    QComboBox* h5CB = nullptr;
    QComboBox* h6CB = nullptr;
    QComboBox* h7CB = nullptr;
    QComboBox* h8CB = nullptr;
    QComboBox* h9CB = nullptr;
    QCheckBox* useEntireNumberCB = nullptr;
    QGroupBox* inTextReferencesGB = nullptr;
    QLabel* label_12 = nullptr;
    QLineEdit* inTextDirectRefMacroLE = nullptr;
    QPushButton* inTextDirectRefMacroHelpPB = nullptr;
    QLabel* label_13 = nullptr;
    QLineEdit* inTextIndirectRefMacroLE = nullptr;
    QPushButton* inTextIndirectRefMacroHelpPB = nullptr;

    // "Print Style"
    QWidget* tab = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QCheckBox* insertPageBreakCB = nullptr;
    QComboBox* pageBreakLevelCB = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    // Caption of the spin box that follows; label_4 is the percent sign behind it.
    QLabel* label_3 = nullptr;
    QSpinBox* lineHeightSB = nullptr;
    QLabel* label_4 = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QLabel* label = nullptr;
    QSpinBox* paragraphIndentSB = nullptr;
    QLabel* label_2 = nullptr;
    QGroupBox* headerFooterGB = nullptr;
    // label_15 to label_17, label_20 and label_21 are column captions, while label_14 and label_18
    // are the row titles for header and footer.
    QLabel* label_15 = nullptr;
    QLabel* label_16 = nullptr;
    QLabel* label_17 = nullptr;
    QLabel* label_20 = nullptr;
    QLabel* label_21 = nullptr;
    QLabel* label_14 = nullptr;
    QLineEdit* headerLeftLE = nullptr;
    QLineEdit* headerCentreLE = nullptr;
    QLineEdit* headerRightLE = nullptr;
    QSpinBox* headerStartPageSB = nullptr;
    QCheckBox* headerAddHorizontalLineCB = nullptr;
    // Shared by the header and footer rows, and created between them.
    QPushButton* helpHeaderFooterPB = nullptr;
    QLabel* label_18 = nullptr;
    QLineEdit* footerLeftLE = nullptr;
    QLineEdit* footerCentreLE = nullptr;
    QLineEdit* footerRightLE = nullptr;
    QSpinBox* footerStartPageSB = nullptr;
    QCheckBox* footerAddHorizontalLineCB = nullptr;
    QCheckBox* swapHeaderFooterLeftRightCB = nullptr;

    // "Text Style"
    QWidget* textStyleTabPage = nullptr;
    QTreeWidget* fontListView = nullptr;
    QGroupBox* groupBox9 = nullptr;
    QLabel* itemTL = nullptr;
    QLineEdit* itemLineEdit = nullptr;
    QLabel* itemFontTL = nullptr;
    QLineEdit* itemFontLE = nullptr;
    QPushButton* chooseItemFontPB = nullptr;
    QLabel* itemColorTextLabel = nullptr;
    QLabel* itemColorTL = nullptr;
    QPushButton* chooseItemColorPB = nullptr;
    QLabel* itemSampleTL = nullptr;
    QLineEdit* itemSampleLineEdit = nullptr;

    // "Editor Colors"
    QWidget* colorsPage = nullptr;
    // In the colour rows the name ending in TextLabel is the caption, the one ending in TL is the
    // swatch and the one starting with choose is the button. Elsewhere, as in itemTL, the ending
    // TL marks an ordinary caption.
    QLabel* backgroundColorTextLabel = nullptr;
    QLabel* backgroundColorTL = nullptr;
    QPushButton* chooseBackgroundColorPB = nullptr;
    QLabel* selectionBackgroundColorTextLabel = nullptr;
    QLabel* selectionBackgroundColorTL = nullptr;
    QPushButton* chooseSelectionBackgroundColorPB = nullptr;
    QLabel* selectionTextColorTextLabel = nullptr;
    QLabel* selectionTextColorTL = nullptr;
    QPushButton* chooseSelectionTextColorPB = nullptr;
    QLabel* findBackgroundColorTextLabel = nullptr;
    QLabel* findBackgroundColorTL = nullptr;
    QPushButton* chooseFindBackgroundColorPB = nullptr;
    QLabel* findTextColorTextLabel = nullptr;
    QLabel* findTextColorTL = nullptr;
    QPushButton* chooseFindTextColorPB = nullptr;
    QLabel* brokenLinkColorTextLabel = nullptr;
    QLabel* brokenLinkColorTL = nullptr;
    QPushButton* chooseBrokenLinkColorPB = nullptr;
    QLabel* colorExampleTL = nullptr;
    QTextEdit* textEditExampleTE = nullptr;

    // "Paragraph Structure"
    QWidget* paragraphStructurePage = nullptr;
    QCheckBox* showParagraphStructureCB = nullptr;
    QLabel* paragraphStructureStyleTL = nullptr;
    QComboBox* paragraphStructureStyleCB = nullptr;
    QLabel* topicColorTextLabel = nullptr;
    QLabel* topicColorTL = nullptr;
    // This button and its two counterparts below are disabled after setupUi, so the code using the
    // form has to enable them.
    QPushButton* chooseTopicColorPB = nullptr;
    QLabel* mainArgumentColorTextLabel = nullptr;
    QLabel* mainArgumentColorTL = nullptr;
    QPushButton* chooseMainArgumentColorPB = nullptr;
    QLabel* conclusionColorTextLabel = nullptr;
    QLabel* conclusionColorTL = nullptr;
    QPushButton* chooseConclusionColorPB = nullptr;
    QLabel* paragraphStructureExampleTL = nullptr;
    QTextEdit* paragraphStructureExampleTE = nullptr;

    // Call this before touching any member. The page must not be null and becomes the root of the
    // widget tree.
    void setupUi(QWidget* page);
    // setupUi already calls this once; call it again when the application language changes.
    void retranslateUi(QWidget* page);
};

} // namespace Ui
