// The form of the table editor options page, written out by hand in the
// shape a form generator gives: widgets as public members, setupUi and
// retranslateUi. Form texts translate in the context
// "TableEditOptionsDialogBase".
#pragma once

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace Ui {

class TableEditOptionsDialogBase
{
public:
    QGroupBox* groupBox7_2 = nullptr;
    QLabel* textLabel1_4 = nullptr;
    QSpinBox* initialTableEditWidthSpinBox = nullptr;
    QLabel* textLabel2_4 = nullptr;
    QSpinBox* initialTableEditHeightSpinBox = nullptr;
    QGroupBox* toolbarsShownGroupBox = nullptr;
    QCheckBox* tableEditShowFileToolbar = nullptr;
    QCheckBox* tableEditShowVAlignToolbar = nullptr;
    QCheckBox* tableEditShowEditToolbar = nullptr;
    QCheckBox* tableEditShowLinksToolbar = nullptr;
    QCheckBox* tableEditShowStyleToolbar = nullptr;
    QCheckBox* tableEditShowExtraToolbar = nullptr;
    QCheckBox* tableEditShowFindToolbar = nullptr;
    QCheckBox* tableEditShowUndoToolbar = nullptr;
    QCheckBox* tableEditShowFontToolbar = nullptr;
    QCheckBox* tableEditShowFormatToolbar = nullptr;
    QGroupBox* buttonSizeGB = nullptr;
    QRadioButton* smallButtonSizeRB = nullptr;
    QRadioButton* mediumButtonSizeRB = nullptr;
    QRadioButton* largeButtonSizeRB = nullptr;
    QCheckBox* tableEditUseMenuBarCheckBox = nullptr;
    QGroupBox* toolBarPositionBG = nullptr;
    QRadioButton* tableEditToolBarsAtTopRB = nullptr;
    QRadioButton* tableEditToolBarsAtBottomRB = nullptr;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);
};

} // namespace Ui
