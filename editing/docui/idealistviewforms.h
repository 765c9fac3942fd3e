// The forms of the list-of-images and list-of-tables views, written out by
// hand in the shape a form generator gives. The two are alike but for
// their names and texts; form texts translate in the context of each
// form's own name.
#pragma once

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace Ui {

class IdeaLOIViewBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* titleTL = nullptr;
    QLineEdit* titleLE = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QComboBox* imageSetCB = nullptr;
    QTableView* imagesTV = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* closePB = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

class IdeaLOTViewBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* titleTL = nullptr;
    QLineEdit* titleLE = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QComboBox* tableSetCB = nullptr;
    QTableView* tablesTV = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* closePB = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

} // namespace Ui
